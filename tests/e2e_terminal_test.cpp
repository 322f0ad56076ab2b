// End-to-end tests on a real terminal: the programs run in a detached tmux at
// a fixed size, keys go in with send-keys, and the screen comes back with
// capture-pane (with -e, its colours). Each program runs from a shell in the
// pane, so that what the terminal is like afterwards can be seen too: the
// normal screen back, the cursor shown, and typed commands echoed and run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/test_program.h"

namespace {

using namespace std::chrono_literals;

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// One tmux server of its own, with one pane running a shell.
class Tmux {
 public:
  Tmux(int columns, int rows, const std::string& environment = "") {
    static int serial = 0;
    socket_ = "lomvik-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    conf_ = (std::filesystem::temp_directory_path() / (socket_ + ".conf")).string();
    std::ofstream(conf_) << "set -g default-terminal tmux-256color\nset -g status off\n";
    std::string cmd = "new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                      " -s t -e LC_ALL=C.UTF-8 -e PS1='$ '";
    if (!environment.empty()) cmd += " -e " + Quote(environment);
    Tmux::Command(cmd + " sh");
  }
  ~Tmux() {
    Command("kill-server");
    std::filesystem::remove(conf_);
  }

  std::string Command(const std::string& args) const {
    return Output("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f " + conf_ + " " + args + " 2>&1");
  }
  void Keys(const std::string& keys) const { Command("send-keys -t t " + keys); }
  void Type(const std::string& text) const { Command("send-keys -t t -l " + Quote(text)); }
  // A command line typed into the shell, with its exit code shown after it.
  void RunInShell(const std::string& line) const {
    Type(line + "; echo EXIT=$?");
    Keys("Enter");
  }
  std::string Screen(bool colours = false) const { return Command(std::string("capture-pane -p -t t") + (colours ? " -e" : "")); }
  std::string Format(const std::string& f) const {
    std::string s = Command("display-message -p -t t " + Quote(f));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Waits up to five seconds for the screen to hold a text.
  bool WaitFor(const std::string& text, bool colours = false) const {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
      if (Screen(colours).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  bool WaitForFormat(const std::string& f, const std::string& value) const {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
      if (Format(f) == value) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string socket_;
  std::string conf_;
};

// The terminal is as the shell wants it: normal screen, cursor shown, and a
// typed command echoed and run (echo and line editing are back on).
void ExpectTerminalUsable(const Tmux& tmux) {
  EXPECT_TRUE(tmux.WaitForFormat("#{alternate_on}", "0"));
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  tmux.Type("echo usable$((40+2))");
  tmux.Keys("Enter");
  EXPECT_TRUE(tmux.WaitFor("usable42")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("echo usable$((40+2))"), std::string::npos) << "typed text not echoed";
}

int ProbePid(const Tmux& tmux) {
  const std::string s = tmux.Screen();
  const size_t at = s.find("PID ");
  return at == std::string::npos ? 0 : std::atoi(s.c_str() + at + 4);
}

class TerminalProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  void StartProbe(const Tmux& tmux) {
    tmux.RunInShell(LOMVIK_TERM_PROBE);
    ASSERT_TRUE(tmux.WaitFor("KEYS:")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitForFormat("#{alternate_on}", "1"));
  }
};

TEST_F(TerminalProbe, DrawsGlyphsInPcColoursAndReadsKeys) {
  Tmux tmux(80, 25);
  StartProbe(tmux);
  const std::string plain = tmux.Screen();
  EXPECT_EQ(plain.rfind("PROBE │─┌☺", 0), 0u) << plain;  // drawn from the top-left corner
  const std::string coloured = tmux.Screen(true);
  // Yellow (14) on blue (1): ANSI bright yellow on ANSI blue.
  EXPECT_NE(coloured.find("\x1b[93m\x1b[44mPROBE"), std::string::npos) << coloured;
  // PC blue is ANSI 4, PC red ANSI 1, PC brown ANSI 3; 8-15 are the bright ones.
  for (const char* sgr : {"\x1b[34mC1", "\x1b[31mC4", "\x1b[33mC6", "\x1b[90mC8", "\x1b[97mCF", "\x1b[41mBLINK", "\x1b[5m"})
    EXPECT_NE(coloured.find(sgr), std::string::npos) << sgr;

  tmux.Keys("Up PageDown Home End IC DC F1 F5 M-q");
  EXPECT_TRUE(tmux.WaitFor("KEYS:   0  72   0  81   0  71   0  79   0  82   0  83   0  59   0  63   0  16"))
      << tmux.Screen();
  tmux.Keys("M-m C-r");
  ASSERT_TRUE(tmux.WaitFor(" 18\n")) << tmux.Screen();
  std::this_thread::sleep_for(150ms);
  tmux.Keys("Escape");  // alone, so that it is not taken for Alt with the next key
  std::this_thread::sleep_for(150ms);
  tmux.Keys("BSpace Tab Enter a");
  EXPECT_TRUE(tmux.WaitFor("   0  50  18  27   8   9  13  97\n")) << tmux.Screen();

  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  // The screen stays on the terminal's own screen, colours and all.
  EXPECT_NE(tmux.Screen().find("BYE"), std::string::npos);
  EXPECT_NE(tmux.Screen(true).find("\x1b[93m\x1b[44mPROBE"), std::string::npos);
  ExpectTerminalUsable(tmux);
}

TEST_F(TerminalProbe, SigtermPutsTheTerminalBack) {
  Tmux tmux(80, 25);
  StartProbe(tmux);
  const int pid = ProbePid(tmux);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(tmux.WaitFor("EXIT=143")) << tmux.Screen();
  ExpectTerminalUsable(tmux);
}

TEST_F(TerminalProbe, CtrlCRunsTheBreakHandlerAndKeepsItsText) {
  Tmux tmux(80, 25);
  StartProbe(tmux);
  tmux.Keys("C-c");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("BREAK"), std::string::npos) << tmux.Screen();
  ExpectTerminalUsable(tmux);
}

TEST_F(TerminalProbe, ResizeIsReportedAndTooSmallShowsANotice) {
  Tmux tmux(80, 25);
  StartProbe(tmux);
  tmux.Command("resize-window -t t -x 100 -y 30");
  EXPECT_TRUE(tmux.WaitFor("RESIZED 100x30")) << tmux.Screen();
  tmux.Command("resize-window -t t -x 70 -y 20");
  EXPECT_TRUE(tmux.WaitFor("Lomvik needs 80 x 25; the terminal is 70 x 20.")) << tmux.Screen();
  tmux.Command("resize-window -t t -x 80 -y 25");
  EXPECT_TRUE(tmux.WaitFor("PROBE │─┌☺")) << tmux.Screen();
  tmux.Keys("F10");
  EXPECT_TRUE(tmux.WaitFor("EXIT=0"));
}

// The real program over a small BBS tree with today's log.
class LomvikOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char name[32];
    std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &tm);
    tree_.Write(name,
                "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\r\n"
                "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n"
                "E  Read mail\r\n"
                "   Hung up\r\n");
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  std::string Node() const { return "SBBSNODE=" + tree_.Node(); }
  testing_program::BbsTree tree_;
};

TEST_F(LomvikOnTerminal, ShowsTodaysLogAndLeavesTheWallpaperAfterF10) {
  Tmux tmux(80, 25, Node());
  tmux.RunInShell(LOMVIK_BINARY);
  ASSERT_TRUE(tmux.WaitFor("REZO Dod Uvoviv")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("JOHN DOE")) << tmux.Screen();
  EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
  tmux.Keys("F10");
  ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << tmux.Screen();
  const std::string after = tmux.Screen();
  EXPECT_NE(after.find("Harrowgate Softcrafts"), std::string::npos) << after;
  EXPECT_NE(after.find("══════════"), std::string::npos) << after;
  EXPECT_NE(tmux.Screen(true).find("\x1b[36mHarrowgate"), std::string::npos) << "wallpaper in cyan";
  ExpectTerminalUsable(tmux);
}

// The pid of the program the pane's shell runs.
int ProgramPid(const Tmux& tmux) { return std::atoi(Output("pgrep -P " + tmux.Format("#{pane_pid}")).c_str()); }

TEST_F(LomvikOnTerminal, SigtermAndSighupPutTheTerminalBack) {
  struct Case {
    int sig;
    const char* exit;
  };
  for (const Case c : {Case{SIGTERM, "EXIT=143"}, Case{SIGHUP, "EXIT=129"}}) {
    Tmux tmux(80, 25, Node());
    tmux.RunInShell(LOMVIK_BINARY);
    ASSERT_TRUE(tmux.WaitFor("REZO Dod Uvoviv")) << tmux.Screen();
    const int pid = ProgramPid(tmux);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.sig), 0);
    EXPECT_TRUE(tmux.WaitFor(c.exit)) << c.sig << tmux.Screen();
    ExpectTerminalUsable(tmux);
  }
}

// Ctrl-C typed and SIGINT sent both end the run through the break handler:
// the terminal comes back, then the abort text is written on it whole.
TEST_F(LomvikOnTerminal, CtrlCAndSigintAbortAndLeaveTheMessageOnTheTerminal) {
  for (const bool typed : {true, false}) {
    Tmux tmux(80, 25, Node());
    tmux.RunInShell(LOMVIK_BINARY);
    ASSERT_TRUE(tmux.WaitFor("JOHN DOE")) << tmux.Screen();
    if (typed) {
      tmux.Keys("C-c");
    } else {
      const int pid = ProgramPid(tmux);
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, SIGINT), 0);
    }
    ASSERT_TRUE(tmux.WaitFor("EXIT=0")) << typed << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("\nUser Abort: Shuting Down... - Done.\nEXIT=0"), std::string::npos)
        << typed << tmux.Screen();
    ExpectTerminalUsable(tmux);
  }
}

TEST_F(LomvikOnTerminal, RefusesATerminalSmallerThan80By25) {
  Tmux tmux(60, 20, Node());
  tmux.RunInShell(LOMVIK_BINARY);
  // The message wraps at the pane's 60 columns.
  EXPECT_TRUE(tmux.WaitFor("Lomvik needs a terminal of at least 80 x 25; this one is 60\nx 20.")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("EXIT=1")) << tmux.Screen();
  ExpectTerminalUsable(tmux);
}

TEST(LomvikWithoutTerminal, BuildWfcRunsWithNoTerminalAndWritesWfcAns) {
  testing_program::BbsTree tree;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char name[32];
  std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &tm);
  tree.Write(name, "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  const std::string cmd = "SBBSNODE=" + Quote(tree.Node()) + " " + LOMVIK_BINARY + " build.wfc </dev/null >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(tree.Exists("text/menu/WFC.ANS") || tree.Exists("text/menu/wfc.ans"));
}

}  // namespace
