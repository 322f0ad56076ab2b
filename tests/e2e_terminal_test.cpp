// End-to-end tests on a real terminal: the programs run in a detached tmux at
// a fixed size, keys go in with send-keys, and the screen comes back with
// capture-pane (with -e, its colours). Each program runs from a shell in the
// pane, so that what the terminal is like afterwards can be seen too: the
// normal screen back, the cursor shown, and typed commands echoed and run.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using namespace std::chrono_literals;

using testing_tmux::HaveTmux;
using testing_tmux::Output;
using testing_tmux::Pane;
using testing_tmux::Quote;

// The terminal is as the shell wants it: normal screen, cursor shown, and a
// typed command echoed and run (echo and line editing are back on).
void ExpectTerminalUsable(const Pane& pane) {
  EXPECT_TRUE(pane.WaitForFormat("#{alternate_on}", "0"));
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  pane.Type("echo usable$((40+2))");
  pane.Keys("Enter");
  EXPECT_TRUE(pane.WaitFor("usable42")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("echo usable$((40+2))"), std::string::npos) << "typed text not echoed";
}

int ProbePid(const Pane& pane) {
  const std::string s = pane.Screen();
  const size_t at = s.find("PID ");
  return at == std::string::npos ? 0 : static_cast<int>(std::strtol(s.c_str() + at + 4, nullptr, 10));
}

class TerminalProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  }
  void StartProbe(const Pane& pane) {
    pane.Run(LOMVIK_TERM_PROBE);
    ASSERT_TRUE(pane.WaitFor("KEYS:")) << pane.Screen();
    ASSERT_TRUE(pane.WaitForFormat("#{alternate_on}", "1"));
  }
};

TEST_F(TerminalProbe, DrawsGlyphsInPcColoursAndReadsKeys) {
  Pane pane(80, 25);
  StartProbe(pane);
  const std::string plain = pane.Screen();
  EXPECT_EQ(plain.rfind("PROBE │─┌☺", 0), 0u) << plain;  // drawn from the top-left corner
  const std::string coloured = pane.Screen(true);
  // Yellow (14) on blue (1): ANSI bright yellow on ANSI blue.
  EXPECT_NE(coloured.find("\x1b[93m\x1b[44mPROBE"), std::string::npos) << coloured;
  // PC blue is ANSI 4, PC red ANSI 1, PC brown ANSI 3; 8-15 are the bright ones.
  for (const char* sgr :
       {"\x1b[34mC1", "\x1b[31mC4", "\x1b[33mC6", "\x1b[90mC8", "\x1b[97mCF", "\x1b[41mBLINK", "\x1b[5m"})
    EXPECT_NE(coloured.find(sgr), std::string::npos) << sgr;

  pane.Keys("Up PageDown Home End IC DC F1 F5 M-q");
  EXPECT_TRUE(pane.WaitFor("KEYS:   0  72   0  81   0  71   0  79   0  82   0  83   0  59   0  63   0  16"))
      << pane.Screen();
  pane.Keys("M-m C-r");
  ASSERT_TRUE(pane.WaitFor(" 18\n")) << pane.Screen();
  // Esc alone, so that it is not taken for Alt with the next key: the next
  // keys go once it has been read as Esc.
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor(" 18  27\n")) << pane.Screen();
  pane.Keys("BSpace Tab Enter a");
  EXPECT_TRUE(pane.WaitFor("   0  50  18  27   8   9  13  97\n")) << pane.Screen();

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  // The screen stays on the terminal's own screen, colours and all.
  EXPECT_NE(pane.Screen().find("BYE"), std::string::npos);
  EXPECT_NE(pane.Screen(true).find("\x1b[93m\x1b[44mPROBE"), std::string::npos);
  ExpectTerminalUsable(pane);
}

TEST_F(TerminalProbe, SigtermPutsTheTerminalBack) {
  Pane pane(80, 25);
  StartProbe(pane);
  const int pid = ProbePid(pane);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(pane.WaitFor("EXIT=143")) << pane.Screen();
  ExpectTerminalUsable(pane);
}

TEST_F(TerminalProbe, CtrlCRunsTheBreakHandlerAndKeepsItsText) {
  Pane pane(80, 25);
  StartProbe(pane);
  pane.Keys("C-c");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("BREAK"), std::string::npos) << pane.Screen();
  ExpectTerminalUsable(pane);
}

TEST_F(TerminalProbe, ResizeIsReportedAndTooSmallShowsANotice) {
  Pane pane(80, 25);
  StartProbe(pane);
  pane.Tmux("resize-window -t t -x 100 -y 30");
  EXPECT_TRUE(pane.WaitFor("RESIZED 100x30")) << pane.Screen();
  pane.Tmux("resize-window -t t -x 70 -y 20");
  EXPECT_TRUE(pane.WaitFor("Lomvik needs 80 x 24; the terminal is 70 x 20.")) << pane.Screen();
  pane.Tmux("resize-window -t t -x 80 -y 25");
  EXPECT_TRUE(pane.WaitFor("PROBE │─┌☺")) << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0"));
}

// The real program over a small BBS tree with today's log.
class LomvikOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string name = testing_program::TodaysLog();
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
  Pane pane(80, 25, {Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("REZO Dod Uvoviv")) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("JOHN DOE")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  const std::string after = pane.Screen();
  EXPECT_NE(after.find("Harrowgate Softcrafts"), std::string::npos) << after;
  EXPECT_NE(after.find("══════════"), std::string::npos) << after;
  EXPECT_NE(pane.Screen(true).find("\x1b[36mHarrowgate"), std::string::npos) << "wallpaper in cyan";
  ExpectTerminalUsable(pane);
}

// On the BBS's own types, which have no alternate screen, the wallpaper
// after F10 replaces the full-screen display from its top-left corner,
// wherever the cursor last stood: its top rule is whole at column 1 and the
// row below it is the stream's second row. ASCII, so that the pane shows the
// rules (CP437 bytes are no UTF-8).
TEST_F(LomvikOnTerminal, OnPcTypesTheWallpaperStartsAtTheFirstColumn) {
  std::string stream;
  for (int i = 0; i < 60; ++i) stream += "Harrowgate Softcrafts    Lomvik 1.2    ";
  for (const char* term : {"pc3", "scoansi"}) {
    Pane pane(80, 25, {Node()});
    pane.Run(std::string("TERM=") + term + " LOMVIK_CHARSET=ascii " + LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("JOHN DOE")) << term << pane.Screen();
    pane.Keys("Down");
    pane.Keys("F10");
    // The program has ended when the shell is the pane's command again (a
    // wallpaper drawn out of place may break "EXIT=0" over two rows).
    ASSERT_TRUE(pane.WaitForFormat("#{pane_current_command}", "sh")) << term << pane.Screen();
    // The rows scrolled away by the shell's own lines are in the history.
    const std::string all = pane.Tmux("capture-pane -p -S -5 -t t");
    std::vector<std::string> rows;
    for (size_t at = 0, end; at < all.size(); at = end + 1) {
      end = all.find('\n', at);
      if (end == std::string::npos) end = all.size();
      rows.push_back(all.substr(at, end - at));
    }
    size_t rule = 0;
    while (rule < rows.size() &&
           !(rows[rule].size() == 80 && rows[rule].find_first_not_of(rows[rule][0]) == std::string::npos &&
             rows[rule][0] != ' '))
      ++rule;
    ASSERT_LT(rule + 1, rows.size()) << term << ": no rule of 80 columns\n" << all;
    EXPECT_EQ(rows[rule + 1], stream.substr(80, 80)) << term << "\n" << all;
    ExpectTerminalUsable(pane);
  }
}

// The pid of the program the pane's shell runs.
int ProgramPid(const Pane& pane) {
  return static_cast<int>(std::strtol(Output("pgrep -P " + pane.Format("#{pane_pid}")).c_str(), nullptr, 10));
}

TEST_F(LomvikOnTerminal, SigtermAndSighupPutTheTerminalBack) {
  struct Case {
    int sig;
    const char* exit;
  };
  for (const Case c : {Case{SIGTERM, "EXIT=143"}, Case{SIGHUP, "EXIT=129"}}) {
    Pane pane(80, 25, {Node()});
    pane.Run(LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("REZO Dod Uvoviv")) << pane.Screen();
    const int pid = ProgramPid(pane);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.sig), 0);
    EXPECT_TRUE(pane.WaitFor(c.exit)) << c.sig << pane.Screen();
    ExpectTerminalUsable(pane);
  }
}

// Ctrl-C typed and SIGINT sent both end the run through the break handler:
// the terminal comes back, then the abort text is written on it whole.
TEST_F(LomvikOnTerminal, CtrlCAndSigintAbortAndLeaveTheMessageOnTheTerminal) {
  for (const bool typed : {true, false}) {
    Pane pane(80, 25, {Node()});
    pane.Run(LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("JOHN DOE")) << pane.Screen();
    if (typed) {
      pane.Keys("C-c");
    } else {
      const int pid = ProgramPid(pane);
      ASSERT_GT(pid, 0);
      ASSERT_EQ(::kill(pid, SIGINT), 0);
    }
    ASSERT_TRUE(pane.WaitFor("EXIT=0")) << typed << pane.Screen();
    EXPECT_NE(pane.Screen().find("\nUser Abort: Shuting Down... - Done.\nEXIT=0"), std::string::npos)
        << typed << pane.Screen();
    ExpectTerminalUsable(pane);
  }
}

TEST_F(LomvikOnTerminal, RefusesATerminalSmallerThan80By24) {
  Pane pane(60, 20, {Node()});
  pane.Run(LOMVIK_BINARY);
  // The message wraps at the pane's 60 columns.
  EXPECT_TRUE(pane.WaitFor("Lomvik needs a terminal of at least 80 x 24; this one is 60\nx 20.")) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("EXIT=1")) << pane.Screen();
  ExpectTerminalUsable(pane);
}

TEST(LomvikWithoutTerminal, BuildWfcRunsWithNoTerminalAndWritesWfcAns) {
  testing_program::BbsTree tree;
  const std::string name = testing_program::TodaysLog();
  tree.Write(name, "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  const std::string cmd =
      "SBBSNODE=" + Quote(tree.Node()) + " " + LOMVIK_BINARY + " build.wfc </dev/null >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(tree.Exists("text/menu/WFC.ANS") || tree.Exists("text/menu/wfc.ans"));
}

// The viewer under older and PC terminal types in a terminal that sends
// xterm's keys (tmux): no padding marker ($<2>) on the screen, PgDn moves by
// a page, and F10 (ESC [ 21 ~) ends the program under each.
TEST(TerminalTypesOnTerminal, Vt100Vt220AndScoansiShowNoPaddingAndF10Quits) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 100; ++i) log += "   Modem Error " + std::to_string(100 + i) + "\r\n";
  tree.Write(testing_program::TodaysLog(), log);
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  for (const char* term : {"vt100", "vt220", "scoansi"}) {
    Pane pane(80, 25, {"SBBSNODE=" + tree.Node()});
    pane.Run(std::string("TERM=") + term + " " + LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("Modem Error 120", true, 20s)) << term << "\n" << pane.Screen();
    pane.Keys("PageDown");
    ASSERT_TRUE(pane.WaitFor("Modem Error 141", true, 20s)) << term << "\n" << pane.Screen();
    EXPECT_EQ(pane.Screen().find("$<"), std::string::npos) << term << "\n" << pane.Screen();
    pane.Keys("F10");
    EXPECT_TRUE(pane.WaitFor("EXIT=0", true, 20s)) << term << "\n" << pane.Screen();
  }
}

}  // namespace
