// The terminal back end's signals and faults on a pseudo-terminal of the
// test's own, whose master side the test reads (or stops reading): SIGTERM
// ends the program while the terminal has stopped reading; after SIGSTOP
// and SIGCONT raw mode and the whole screen come back and keys work;
// SIGPIPE ends it as a hang-up and leaves the modes sane. And writes over
// the file-size limit (ulimit -f): a BUILD.WFC run and a colour-editor save
// tell what failed, keep the old file and leave no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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

class PtyProgram {
 public:
  // maxFiles > 0: the child runs with that limit of open files (ulimit -n).
  explicit PtyProgram(const char* path, const char* term = "xterm-256color", int maxFiles = 0) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int slave = -1;
    if (::openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(master_);
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
      ::setenv("TERM", term, 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::unsetenv("LOMVIK_CHARSET");
      if (maxFiles > 0) {
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        const rlimit limit{static_cast<rlim_t>(maxFiles), static_cast<rlim_t>(maxFiles)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
      }
      ::execl(path, path, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(slave);
  }
  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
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
  bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout = 5s) {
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
  termios Modes() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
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

  int master_ = -1;
  pid_t pid_ = -1;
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
  std::this_thread::sleep_for(300ms);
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
    std::this_thread::sleep_for(300ms);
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

// With no file descriptor left (ulimit -n 3: the three standard ones) the
// program says so, not that the terminal type cannot be used.
TEST(PtyTerminalTypes, NoDescriptorLeftIsToldAsSuch) {
  PtyProgram lomvik(LOMVIK_BINARY, "xterm-256color", 3);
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
  std::this_thread::sleep_for(300ms);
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
