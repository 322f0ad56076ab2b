// The terminal back end's signals and faults on a pseudo-terminal of the
// test's own, whose master side the test reads (or stops reading): SIGTERM
// ends the program while the terminal has stopped reading; after SIGSTOP
// and SIGCONT raw mode and the whole screen come back and keys work;
// SIGPIPE ends it as a hang-up and leaves the modes sane; Ctrl-Z stops a job
// of a shell and changes nothing where there is no job control. And writes over
// the file-size limit (ulimit -f): a BUILD.WFC run and a colour-editor save
// tell what failed, keep the old file and leave no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reference_terminal.h"
#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using namespace std::chrono_literals;

// How the program is started on its pty: as the session's leader, or as a
// job of a shell (the leader), in a process group of its own in the
// foreground, so that SIGTSTP's default action is not discarded as it is for
// an orphaned group. The shell reports each stop and its signal.
enum class Start { kLeader, kJobOfAShell };

class PtyProgram {
 public:
  // maxFiles > 0: the child runs with that limit of open files (ulimit -n).
  // env: more NAME=value settings for the child.
  explicit PtyProgram(const char* path, const char* term = "xterm-256color", Start start = Start::kLeader,
                      int maxFiles = 0, const std::vector<std::string>& env = {}) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
    int report[2] = {-1, -1};
    if (start == Start::kJobOfAShell && ::pipe(report) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
      ::setenv("TERM", term, 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::unsetenv("LOMVIK_CHARSET");
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      if (maxFiles > 0) {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        const rlimit limit{static_cast<rlim_t>(maxFiles), static_cast<rlim_t>(maxFiles)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (start == Start::kJobOfAShell) RunAsJob(path, report[1]);
      ::execl(path, path, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(slave);
    if (start == Start::kJobOfAShell) {
      ::close(report[1]);
      report_ = report[0];
      leader_ = pid_;
      pid_ = -1;
      if (::read(report_, &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
    }
  }
  ~PtyProgram() {
    if (leader_ > 0) {
      if (pid_ > 0) ::kill(pid_, SIGKILL);
      ::kill(leader_, SIGKILL);
      ::waitpid(leader_, nullptr, 0);
      ::close(report_);
    } else if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }
  const std::string& Output() const { return out_; }
  // Everything the program wrote, ClearOutput or not.
  const std::string& AllOutput() const { return all_; }
  void ClearOutput() { out_.clear(); }

  // Reads until the output holds the text (or the time is up).
  bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout = 30s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (out_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }
  // Reads whatever arrives until the output has been quiet a while.
  void Drain() {
    while (ReadSome(200)) {
    }
  }
  void Send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
  // Fills the terminal's output buffer from its own side, as a terminal
  // that has stopped reading holds it: whatever the program writes next waits.
  void FillTheTerminal() {
    const int slave = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(slave, 0);
    // Output processing off meanwhile (a cooked terminal takes less), its
    // modes as they were afterwards.
    const termios before = Modes();
    termios plain = before;
    plain.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(master_, TCSANOW, &plain);
    // The line discipline moves what was written on in the background: full
    // is when, after a pass ending in single bytes, no room comes within 20 ms.
    const std::string junk(4096, '.');
    for (;;) {
      for (size_t chunk : {junk.size(), size_t{1}})
        while (::write(slave, junk.data(), chunk) > 0) {
        }
      pollfd room{slave, POLLOUT, 0};
      if (::poll(&room, 1, 20) != 1) break;
    }
    ::tcsetattr(master_, TCSANOW, &before);
    ::close(slave);
  }
  termios Modes() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
  }
  // A job of a shell: reads the output until the shell reports the program
  // stopped (at most `limit`); whether it did, by which signal in stopSignal.
  bool ReadUntilStopped(std::chrono::milliseconds limit, int& stopSignal) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{report_, POLLIN, 0};
      if (::poll(&p, 1, 0) == 1) {
        const bool read = ::read(report_, &stopSignal, sizeof stopSignal) == sizeof stopSignal;
        Drain();
        return read;
      }
      ReadSome(20);
    }
    return false;
  }
  // Whether the program is inside a write to its standard output (as
  // /proc shows the system call it is blocked in).
  // Whether the program is held by a terminal that takes nothing: in a write
  // to standard output, or waiting in poll for it to drain (standard output
  // is non-blocking while an update goes out) with the terminal's buffer
  // full of what it wrote.
  std::string SyscallNow() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/syscall");
    std::string line;
    std::getline(f, line);
    int unread = -1;
    ::ioctl(master_, FIONREAD, &unread);
    return line + " unread " + std::to_string(unread);
  }
  // Waits until the program is held by the terminal (see InWriteToTerminal).
  bool WaitUntilHeldByTheTerminal(std::chrono::milliseconds limit) const {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (InWriteToTerminal()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  bool InWriteToTerminal() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/syscall");
    std::string number, fd;
    f >> number >> fd;
    if (number == std::to_string(SYS_write) && fd == "0x1") return true;
    if (number != std::to_string(SYS_poll) && number != std::to_string(SYS_ppoll)) return false;
    int unread = 0;
    return ::ioctl(master_, FIONREAD, &unread) == 0 && unread >= 2048;
  }
  // Waits until the program waits on its output itself: in a write to
  // standard output, or in the poll of the terminal back end's output wait
  // (two descriptors, where the probe's key wait has one).
  bool WaitUntilInTheOutputWait(std::chrono::milliseconds limit) const {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      std::ifstream f("/proc/" + std::to_string(pid_) + "/syscall");
      std::string number, first, second;
      f >> number >> first >> second;
      if (number == std::to_string(SYS_write) && first == "0x1") return true;
      if (number == std::to_string(SYS_poll) && second == "0x2") return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  // Waits for the program to end, at most `limit`; its wait status, or -1.
  int WaitEnd(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      if (std::chrono::steady_clock::now() >= end) return -1;
      std::this_thread::sleep_for(5ms);
    }
  }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[8192];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, static_cast<size_t>(n));
    all_.append(buf, static_cast<size_t>(n));
    return true;
  }

  // In the child, the shell: the program started in a process group of its
  // own, made the terminal's foreground group before it runs; then each of
  // its stops reported on `report` until it ends.
  [[noreturn]] static void RunAsJob(const char* path, int report) {
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t job = ::fork();
    if (job == 0) {
      ::setpgid(0, 0);
      // The job waits until the shell has given it the terminal (at most 20 s).
      for (int tries = 0; ::tcgetpgrp(STDIN_FILENO) != ::getpid() && tries < 20'000; ++tries) ::usleep(1000);
      ::signal(SIGTTOU, SIG_DFL);
      ::execl(path, path, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    (void)!::write(report, &job, sizeof job);
    for (;;) {
      int status = 0;
      if (::waitpid(job, &status, WUNTRACED) != job || !WIFSTOPPED(status)) ::_exit(0);
      const int sig = WSTOPSIG(status);
      (void)!::write(report, &sig, sizeof sig);
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  pid_t leader_ = -1;  // the shell, when the program is its job
  int report_ = -1;
  bool ended_ = false;
  std::string out_;
  std::string all_;
};

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO); }

TEST(PtySignals, SigtermEndsTheProgramWhileTheTerminalHasStoppedReading) {
  PtyProgram probe(LOMVIK_TERM_PROBE);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  // Far more output than the pty holds, none of it read: the program blocks
  // in its write.
  probe.Send(std::string(200, 'f'));
  ASSERT_TRUE(probe.WaitUntilHeldByTheTerminal(20s)) << probe.SyscallNow();
  ASSERT_EQ(probe.WaitEnd(0ms), -1) << "the probe ended by itself";

  ASSERT_EQ(::kill(probe.Pid(), SIGTERM), 0);
  const int status = probe.WaitEnd(1000ms);
  ASSERT_NE(status, -1) << "still running a second after SIGTERM";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(Cooked(probe.Modes())) << "the terminal modes were not put back";
}

// SIGINT, a typed Ctrl-C and F10 while the terminal has stopped reading: the
// program is not held in its write; it ends, as SIGTERM does, with the
// modes put back (the bound is a second; the test allows more).
TEST(PtySignals, BreakAndF10EndTheProgramWhileTheTerminalHasStoppedReading) {
  enum class How { kSigint, kCtrlC, kF10 };
  for (const How how : {How::kSigint, How::kCtrlC, How::kF10}) {
    SCOPED_TRACE(how == How::kSigint ? "SIGINT" : how == How::kCtrlC ? "Ctrl-C" : "F10");
    PtyProgram probe(LOMVIK_TERM_PROBE);
    ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
    probe.Send(std::string(200, 'f'));
    ASSERT_TRUE(probe.WaitUntilHeldByTheTerminal(20s)) << probe.SyscallNow();
    ASSERT_EQ(probe.WaitEnd(0ms), -1) << "the probe ended by itself";

    if (how == How::kSigint) {
      ASSERT_EQ(::kill(probe.Pid(), SIGINT), 0);
    } else {
      probe.Send(how == How::kCtrlC ? "\x03" : "\x1b[21~");
    }
    const int status = probe.WaitEnd(5000ms);
    ASSERT_NE(status, -1) << "still running while the terminal takes nothing";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Cooked(probe.Modes())) << "the terminal modes were not put back";
  }
}

// The viewer's ways out while the terminal has stopped reading: F10 and D
// while the follow draws new lines, and the idle time-out (13 s here: its
// panel comes at the second second) while its panel is drawn, each end the
// program within a few seconds, the modes put back.
TEST(PtySignals, EveryWayOutOfTheViewerEndsItWhileTheTerminalHasStoppedReading) {
  struct WayOut {
    const char* name;
    const char* keys;  // sent once the terminal is full; empty: the time-out's
    const char* timeOut;
  };
  constexpr WayOut kWaysOut[] = {
      {"F10", "\x1b[21~", "TimeOut=180"}, {"D", "D", "TimeOut=180"}, {"TimeOut", "", "TimeOut=13"}};
  for (const WayOut& way : kWaysOut) {
    SCOPED_TRACE(way.name);
    testing_program::BbsTree tree;
    const std::string logName = testing_program::TodaysLog();
    std::string log;
    for (int i = 0; i < 5; ++i)
      log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
    tree.Write(logName, log);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    std::string settings(std::istreambuf_iterator<char>(ini), {});
    const size_t at = settings.find("TimeOut=180");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, 11, way.timeOut);
    tree.Write("exec/lomvik.ini", settings);

    PtyProgram viewer(LOMVIK_BINARY, "xterm-256color", Start::kLeader, 0, {"SBBSNODE=" + tree.Node()});
    ASSERT_TRUE(viewer.ReadUntil("Logon 1004")) << viewer.Output();
    viewer.Drain();
    viewer.FillTheTerminal();
    if (*way.keys) {
      for (int i = 5; i < 40; ++i)
        log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
      tree.Write(logName, log);  // the follow's update finds the terminal full
      ASSERT_TRUE(viewer.WaitUntilInTheOutputWait(20s)) << viewer.SyscallNow();
      viewer.Send(way.keys);
    }
    const int status = viewer.WaitEnd(way.keys[0] ? 10000ms : 25000ms);
    EXPECT_NE(status, -1) << "still running while the terminal takes nothing: " << viewer.SyscallNow();
    if (status == -1) continue;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(Cooked(viewer.Modes())) << "the terminal modes were not put back";
  }
}

// A stop that comes while the screen is redrawn after SIGCONT (the terminal
// full, the program waiting in a key read as a prompt's) is taken once the
// redraw is out: the program stops with the terminal put back.
TEST(PtySignals, AStopDuringTheRedrawAfterContinueStopsWithTheTerminalPutBack) {
  PtyProgram probe(LOMVIK_TERM_PROBE, "xterm-256color", Start::kJobOfAShell);
  ASSERT_GT(probe.Pid(), 0);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Send("r");
  ASSERT_TRUE(probe.ReadUntil("READING")) << probe.Output();
  probe.Drain();
  ASSERT_EQ(::kill(probe.Pid(), SIGTSTP), 0);
  int stopSignal = 0;
  ASSERT_TRUE(probe.ReadUntilStopped(20s, stopSignal)) << "not stopped";

  probe.FillTheTerminal();
  ASSERT_EQ(::kill(probe.Pid(), SIGCONT), 0);
  ASSERT_TRUE(probe.WaitUntilInTheOutputWait(20s)) << "the redraw never waited: " << probe.SyscallNow();
  ASSERT_EQ(::kill(probe.Pid(), SIGTSTP), 0);
  probe.ClearOutput();
  stopSignal = 0;
  ASSERT_TRUE(probe.ReadUntilStopped(20s, stopSignal)) << "the second stop was not taken: " << probe.SyscallNow();
  EXPECT_EQ(stopSignal, SIGTSTP);
  const std::string& out = probe.Output();
  const size_t restore = out.rfind("\x1b[?1049l");
  ASSERT_NE(restore, std::string::npos) << "the normal screen was not put back";
  EXPECT_EQ(out.find("PROBE", restore), std::string::npos) << "a redraw after the restore";
  EXPECT_TRUE(Cooked(probe.Modes())) << "the shell's modes were not put back";
}

TEST(PtySignals, AfterStopAndContinueRawModeAndTheWholeScreenComeBack) {
  PtyProgram probe(LOMVIK_TERM_PROBE);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Drain();
  ASSERT_FALSE(Cooked(probe.Modes()));
  ASSERT_EQ(::kill(probe.Pid(), SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(probe.Pid(), &status, WUNTRACED), probe.Pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  // The shell takes the terminal back while the program is stopped.
  termios sane = probe.Modes();
  sane.c_lflag |= ICANON | ECHO | ISIG;
  ::tcsetattr(probe.Master(), TCSANOW, &sane);
  probe.ClearOutput();
  ASSERT_EQ(::kill(probe.Pid(), SIGCONT), 0);
  ASSERT_TRUE(probe.ReadUntil("PROBE")) << "no redraw after SIGCONT: " << probe.Output();
  EXPECT_NE(probe.Output().find("\x1b[H\x1b[2J"), std::string::npos) << "the screen was not cleared first";
  EXPECT_NE(probe.Output().find("KEYS:"), std::string::npos);
  probe.Drain();
  EXPECT_FALSE(Cooked(probe.Modes())) << "raw mode not back";
  probe.Send("\x1b[B");  // Down
  ASSERT_TRUE(probe.ReadUntil("80")) << probe.Output();
  probe.Drain();
  testing_vterm::ReferenceTerminal screen(25, console::Charset::kUtf8, false);
  screen.Feed(probe.AllOutput());
  EXPECT_EQ(screen.RowText(1), "PROBE │─┌☺");
  EXPECT_EQ(screen.RowText(3), "KEYS:   0  80");
  EXPECT_EQ(probe.Output().find("^[[B"), std::string::npos) << "the key was echoed";
}

// SIGTSTP while an update is being written (the terminal has stopped
// reading): the update is finished first, then the terminal is put back
// (scroll region, line-drawing set, attributes, cursor, the normal screen,
// the shell's modes) and the program stops as by Ctrl-Z; SIGCONT redraws all.
TEST(PtySignals, StopFinishesTheUpdateThenLeavesTheTerminalAsTheShellHadIt) {
  PtyProgram probe(LOMVIK_TERM_PROBE, "xterm-256color", Start::kJobOfAShell);
  ASSERT_GT(probe.Pid(), 0);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Drain();
  probe.Send(std::string(100, 'f'));
  ASSERT_TRUE(probe.WaitUntilHeldByTheTerminal(20s)) << "the probe never blocked in a write: " << probe.SyscallNow();
  probe.ClearOutput();
  ASSERT_EQ(::kill(probe.Pid(), SIGTSTP), 0);
  int stopSignal = 0;
  ASSERT_TRUE(probe.ReadUntilStopped(20s, stopSignal)) << "not stopped";
  EXPECT_EQ(stopSignal, SIGTSTP);
  const std::string& out = probe.Output();
  // The last bytes before the stop are the restore sequence, whole: the
  // scroll region reset, the line-drawing set off, the cursor shown, the
  // normal screen; nothing of an update after it.
  const size_t restore = out.rfind("\x1b[1;25r");
  ASSERT_NE(restore, std::string::npos) << "the scroll region was not reset";
  const std::string tail = out.substr(restore);
  EXPECT_LT(tail.size(), 60u) << "more than the restore sequence after it";
  for (const char* part : {"\x1b(B", "\x1b[?25h", "\x1b[?1049l"})
    EXPECT_NE(tail.find(part), std::string::npos) << "missing from the restore sequence: " << part + 1;
  // Before it, the update under way went out whole: its rows 8-25 show one letter.
  testing_vterm::ReferenceTerminal screen(25, console::Charset::kUtf8, false);
  screen.Feed(probe.AllOutput().substr(0, probe.AllOutput().size() - tail.size()));
  const std::string row8 = screen.RowText(8);
  ASSERT_EQ(row8.size(), 80u) << row8;
  EXPECT_EQ(screen.RowText(24), row8);
  EXPECT_EQ(screen.RowText(25), row8.substr(0, 79));
  EXPECT_TRUE(Cooked(probe.Modes())) << "the shell's modes were not put back";

  probe.ClearOutput();
  ASSERT_EQ(::kill(probe.Pid(), SIGCONT), 0);
  ASSERT_TRUE(probe.ReadUntil("PROBE", 20s)) << "no redraw after SIGCONT: " << probe.Output();
  EXPECT_NE(probe.Output().find("\x1b[H\x1b[2J"), std::string::npos) << "the screen was not cleared first";
  probe.Drain();
  EXPECT_FALSE(Cooked(probe.Modes())) << "raw mode not back";
}

// Ctrl-Z, the terminal's suspend key, stops a job of a shell as SIGTSTP
// does, with the shell's modes back, here while a prompt reads a key; what
// is typed while it is stopped (and not read by the shell) is dropped when
// SIGCONT brings the whole screen back, at once, and the keys after that are
// the program's.
TEST(PtySignals, CtrlZStopsAJobAndTheKeysTypedBeforeTheRedrawAreDropped) {
  PtyProgram probe(LOMVIK_TERM_PROBE, "xterm-256color", Start::kJobOfAShell);
  ASSERT_GT(probe.Pid(), 0);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Send("r");
  ASSERT_TRUE(probe.ReadUntil("READING")) << probe.Output();
  probe.Drain();
  probe.ClearOutput();
  probe.Send("\x1a");
  int stopSignal = 0;
  ASSERT_TRUE(probe.ReadUntilStopped(20s, stopSignal)) << "Ctrl-Z did not stop it: " << probe.Output();
  EXPECT_EQ(stopSignal, SIGTSTP);
  EXPECT_NE(probe.Output().find("\x1b[?1049l"), std::string::npos) << "the normal screen was not put back";
  EXPECT_TRUE(Cooked(probe.Modes())) << "the shell's modes were not put back";

  probe.Send("f");
  probe.ClearOutput();
  ASSERT_EQ(::kill(probe.Pid(), SIGCONT), 0);
  ASSERT_TRUE(probe.ReadUntil("READING")) << "no redraw after SIGCONT: " << probe.Output();
  probe.Drain();
  EXPECT_FALSE(Cooked(probe.Modes())) << "raw mode not back";
  probe.Send("\x1b[B");  // Down
  ASSERT_TRUE(probe.ReadUntil("80")) << probe.Output();
  probe.Drain();
  testing_vterm::ReferenceTerminal screen(25, console::Charset::kUtf8, false);
  screen.Feed(probe.AllOutput());
  EXPECT_EQ(screen.RowText(3), "KEYS:   0  80") << "a key typed before the redraw was taken";
}

// Where no job control could continue it (the program leads a session of
// its own, its process group orphaned, as the BBS starts external
// programs), Ctrl-Z changes nothing: nothing is written for it, raw mode
// stays, and the keys after it are keys; Ctrl-\ is a key as before.
TEST(PtySignals, CtrlZWithoutJobControlChangesNothing) {
  PtyProgram probe(LOMVIK_TERM_PROBE);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Drain();
  probe.ClearOutput();
  probe.Send("\x1a");
  probe.Send("\x1c");
  probe.Send("\x1b[B");
  ASSERT_TRUE(probe.ReadUntil("80")) << probe.Output();
  probe.Drain();
  EXPECT_EQ(probe.Output().find("\x1b[?1049l"), std::string::npos) << "the screen was left";
  EXPECT_EQ(probe.Output().find("\x1b[2J"), std::string::npos) << "the screen was drawn again";
  EXPECT_FALSE(Cooked(probe.Modes())) << "the terminal is no longer raw";
  testing_vterm::ReferenceTerminal screen(25, console::Charset::kUtf8, false);
  screen.Feed(probe.AllOutput());
  EXPECT_EQ(screen.RowText(3), "KEYS:  28   0  80");
  EXPECT_EQ(probe.WaitEnd(0ms), -1) << "the probe ended";
}

// With no file descriptor left (ulimit -n 3: the three standard ones) the
// program says so, not that the terminal type cannot be used.
TEST(PtyTerminalTypes, NoDescriptorLeftIsToldAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to start";
#endif
  PtyProgram lomvik(LOMVIK_BINARY, "xterm-256color", Start::kLeader, 3);
  lomvik.ReadUntil("ulimit -n");
  const int status = lomvik.WaitEnd(5000ms);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(lomvik.Output().find("too many open files"), std::string::npos) << lomvik.Output();
  EXPECT_EQ(lomvik.Output().find("cannot use the terminal type"), std::string::npos) << lomvik.Output();
}

TEST(PtySignals, SigpipeEndsAsAHangUpWithTheModesSane) {
  PtyProgram probe(LOMVIK_TERM_PROBE);
  ASSERT_TRUE(probe.ReadUntil("KEYS:")) << probe.Output();
  probe.Drain();
  ASSERT_EQ(::kill(probe.Pid(), SIGPIPE), 0);
  const int status = probe.WaitEnd(5000ms);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
  EXPECT_TRUE(Cooked(probe.Modes()));
  EXPECT_TRUE(probe.ReadUntil("\x1b[?1049l")) << "the normal screen not back";
}

TEST(PtyTerminalTypes, DumbAndUnknownTypesAreRefusedWithTheMessage) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    PtyProgram lomvik(LOMVIK_BINARY, term);
    EXPECT_TRUE(lomvik.ReadUntil(std::string("Lomvik: cannot use the terminal type ") + term)) << lomvik.Output();
    const int status = lomvik.WaitEnd(5000ms);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << term << " " << status;
    EXPECT_EQ(lomvik.Output().find("\x1b["), std::string::npos) << "escape sequences sent to " << term;
  }
}

// Names in a folder other than the ones given.
std::vector<std::string> OtherFiles(const std::string& dir, const std::vector<std::string>& known) {
  std::vector<std::string> other;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) other.push_back(name);
  }
  return other;
}

TEST(FileSizeLimit, BuildWfcTellsKeepsTheOldFileAndEndsWithOne) {
  testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  tree.Write("text/menu/WFC.ANS", "OLD WALLPAPER");
  // The limit is the program's alone; its messages go into a pipe.
  const std::string cmd = "SBBSNODE=" + testing_tmux::Quote(tree.Node()) + " sh -c 'ulimit -f 0; exec " +
                          LOMVIK_BINARY + " build.wfc' </dev/null 2>&1";
  FILE* f = ::popen(cmd.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string out;
  char buf[512];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  const int status = ::pclose(f);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal " << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("Error creating WFC.ANS\nTried to open: "), std::string::npos) << out;
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), "OLD WALLPAPER");
  EXPECT_EQ(OtherFiles(tree.Path("text/menu"), {"WFC.ANS"}), std::vector<std::string>{});
}

TEST(FileSizeLimit, AColourEditorSaveTellsAndKeepsTheOldIni) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  const std::string old(std::istreambuf_iterator<char>(ini), {});
  tree.Write("exec/lomvik.ini", old);
  testing_tmux::Pane pane(80, 25, {"SBBSNODE=" + tree.Node()});
  pane.Run("sh -c 'ulimit -f 0; exec " + std::string(LOMVIK_BINARY) + "'");
  ASSERT_TRUE(pane.WaitFor("JOHN DOE")) << pane.Screen();
  pane.Keys("M-c");
  ASSERT_TRUE(pane.WaitFor("SAVE: Enter")) << pane.Screen();
  pane.Keys("Enter");  // save
  ASSERT_TRUE(pane.WaitFor("Could not creat INI file:")) << pane.Screen();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Could not creat INI file:", false)) << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_EQ(tree.Read("exec/lomvik.ini"), old);
  EXPECT_EQ(OtherFiles(tree.Path("exec"), {"lomvik.ini"}), std::vector<std::string>{});
}

}  // namespace
