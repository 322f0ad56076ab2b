// Whether a stop would hold, asked of processes set up in each shape a
// program can be started in, and checked against the kernel itself: each
// process then raises SIGTSTP with its default action, and either stops
// (the test sees it in /proc) or goes on, the stop discarded.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "console/job_control.h"

namespace {

using namespace std::chrono_literals;

// How the asking process is placed.
enum class Shape {
  kOwnGroupInTheSession,  // a job of the test's session: the test is its parent in another group
  kChildInAJobsGroup,     // its parent in its group, but that parent's parent holds the group
  kSessionLeader,         // setsid: its parent is in another session
  // in its leader's group: every parent is in the group or outside the session
  kChildOfALeader,
  kJobOfALeader,  // a group of its own under a leader of the same session
};

struct ShapeCase {
  const char* name;
  Shape shape;
  bool holds;  // what the kernel does: a stop holds outside an orphaned group
};

struct Asked {
  char answer = '?';  // 'y' or 'n': StopWouldHold
  bool stopped = false;
  bool wentOn = false;  // the raise came back: the stop was discarded
};

// The asking process: its pid and answer to `report`, then SIGTSTP; if that
// returns, 'c' follows.
[[noreturn]] void Ask(int report) {
  const pid_t self = ::getpid();
  (void)!::write(report, &self, sizeof self);
  const char answer = console::StopWouldHold() ? 'y' : 'n';
  (void)!::write(report, &answer, 1);
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  (void)!::write(report, "c", 1);
  ::_exit(0);
}

// In the forked child: the shape, then Ask in the process placed so.
[[noreturn]] void Place(Shape shape, int report) {
  if (shape == Shape::kOwnGroupInTheSession || shape == Shape::kChildInAJobsGroup) {
    ::setpgid(0, 0);
    if (shape == Shape::kOwnGroupInTheSession || ::fork() == 0) Ask(report);
    for (;;) ::pause();
  }
  ::setsid();
  if (shape == Shape::kSessionLeader) Ask(report);
  const pid_t child = ::fork();
  if (child == 0) {
    if (shape == Shape::kJobOfALeader) ::setpgid(0, 0);
    Ask(report);
  }
  for (;;) ::pause();  // the leader stays until the test ends it
}

char State(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

Asked AskIn(Shape shape) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    Place(shape, fds[1]);
  }
  ::close(fds[1]);
  Asked a;
  pid_t asker = -1;
  if (::read(fds[0], &asker, sizeof asker) == sizeof asker && ::read(fds[0], &a.answer, 1) == 1) {
    for (const auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      pollfd p{fds[0], POLLIN, 0};
      char c = 0;
      if (::poll(&p, 1, 5) == 1 && ::read(fds[0], &c, 1) == 1 && c == 'c') {
        a.wentOn = true;
        break;
      }
      if (State(asker) == 'T') {
        a.stopped = true;
        break;
      }
    }
    if (asker != child) ::kill(asker, SIGKILL);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(fds[0]);
  return a;
}

TEST(StopWouldHold, AnswersAsTheKernelDoesInEveryShape) {
  constexpr ShapeCase kCases[] = {
      {"own group in the session", Shape::kOwnGroupInTheSession, true},
      {"child in a job's group", Shape::kChildInAJobsGroup, true},
      {"session leader", Shape::kSessionLeader, false},
      {"child of a leader, in its group", Shape::kChildOfALeader, false},
      {"job of a leader", Shape::kJobOfALeader, true},
  };
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Asked a = AskIn(c.shape);
    ASSERT_TRUE(a.stopped || a.wentOn) << "neither stopped nor went on";
    EXPECT_EQ(a.stopped, c.holds) << "the kernel did not do what the case says";
    EXPECT_EQ(a.answer, c.holds ? 'y' : 'n');
  }
}

}  // namespace
