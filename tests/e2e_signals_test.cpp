// The terminal comes back whatever ends the viewer: SIGTERM, SIGHUP and
// Ctrl-C, each while the document alone is shown and while the help panel,
// Quick Stats or the find panel is open. The real program runs from the
// shell of a detached tmux pane; afterwards the pane must be the shell's
// again: the marker after the program printed, the normal screen and the
// cursor back, typed text echoed, and the line discipline in canonical mode
// with echo on. Ctrl-Z stops it as a job of that shell, and fg brings it back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;

// How the run is ended, and the shell's $? afterwards.
struct Ending {
  const char* name;
  int signal;  // 0: Ctrl-C typed on the terminal
  int status;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
constexpr Ending kEndings[] = {{"Sigterm", SIGTERM, 128 + SIGTERM}, {"Sighup", SIGHUP, 128 + SIGHUP}, {"CtrlC", 0, 0}};

// What is open when it ends: the key that opens it and a text it shows.
struct Opened {
  const char* name;
  const char* keys;  // tmux key names; empty: only the document
  const char* shows;
};
void PrintTo(const Opened& o, std::ostream* os) { *os << o.name; }
constexpr Opened kOpened[] = {
    {"Viewer", "", "Logon 1005"},
    {"HelpPanel", "F1", "Log # of days back"},
    {"QuickStats", "q", "User Logons"},
    {"FindPanel", "M-f", "Enter text to find"},
};

class SignalsOnTerminal : public ::testing::TestWithParam<std::tuple<Ending, Opened>> {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string name = testing_program::TodaysLog();
    std::string log;
    for (int i = 0; i < 60; ++i)
      log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
    tree_.Write(name, log);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  int ProgramPid() const {
    std::ifstream in(tree_.Path("lomvik.pid"));
    int pid = 0;
    in >> pid;
    return pid;
  }
  testing_program::BbsTree tree_;
};

TEST_P(SignalsOnTerminal, GiveTheShellBackAUsableTerminal) {
  const auto& [ending, opened] = GetParam();
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  // The inner shell names its pid and becomes the program.
  pane.TypeLine("sh -c 'echo $$ >" + tree_.Path("lomvik.pid") + "; exec " + LOMVIK_BINARY + "'; echo AFTER-$?");
  ASSERT_TRUE(pane.WaitFor("Logon 1005")) << pane.Screen();
  if (*opened.keys) pane.Keys(opened.keys);
  ASSERT_TRUE(pane.WaitFor(opened.shows)) << pane.Screen();
  ASSERT_EQ(pane.Format("#{alternate_on}"), "1");

  if (ending.signal != 0) {
    const int pid = ProgramPid();
    ASSERT_GT(pid, 1);
    ASSERT_EQ(::kill(pid, ending.signal), 0);
  } else {
    pane.Keys("C-c");
  }
  ASSERT_TRUE(pane.WaitFor("AFTER-" + std::to_string(ending.status) + "\n")) << pane.Screen();

  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  // Echo and canonical input are back: the typed line shows, and stty says so.
  tree_.Write("tty.sh", "stty -a | tr -s ' ;' '\\n\\n' | grep -E '^-?(echo|icanon)$' | sort | tr '\\n' ,; echo STTY\n");
  const std::string check = "sh " + tree_.Path("tty.sh");
  pane.TypeLine(check);
  EXPECT_TRUE(pane.WaitFor("echo,icanon,STTY")) << pane.Screen();
  EXPECT_NE(pane.Screen().find(check + "\n"), std::string::npos) << "typed text not echoed\n" << pane.Screen();
}

INSTANTIATE_TEST_SUITE_P(EveryEndingInEveryState, SignalsOnTerminal,
                         ::testing::Combine(::testing::ValuesIn(kEndings), ::testing::ValuesIn(kOpened)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "While" + std::get<1>(test.param).name;
                         });

}  // namespace

namespace {

// Ctrl-Z typed at the viewer started from an interactive shell: the job
// stops with the shell's terminal back (the normal screen, canonical input
// and echo), `jobs` lists it as stopped, and `fg` draws the whole screen
// again, its keys working.
TEST(JobControl, CtrlZStopsTheViewerAndFgDrawsItAgain) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 60; ++i)
    log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
  tree.Write(testing_program::TodaysLog(), log);
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  tree.Write("tty.sh", "stty -a | tr -s ' ;' '\\n\\n' | grep -E '^-?(echo|icanon)$' | sort | tr '\\n' ,; echo STTY\n");
  Pane pane(80, 25, {"SBBSNODE=" + tree.Node()});
  pane.TypeLine(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Logon 1005")) << pane.Screen();
  ASSERT_EQ(pane.Format("#{alternate_on}"), "1");

  pane.Keys("C-z");
  ASSERT_TRUE(pane.WaitForFormat("#{alternate_on}", "0")) << pane.Screen();
  pane.TypeLine("jobs");
  EXPECT_TRUE(pane.WaitFor("Stopped")) << pane.Screen();
  pane.TypeLine("sh " + tree.Path("tty.sh"));
  EXPECT_TRUE(pane.WaitFor("echo,icanon,STTY")) << pane.Screen();

  pane.TypeLine("fg; echo AFTER-$?");
  ASSERT_TRUE(pane.WaitForFormat("#{alternate_on}", "1")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Logon 1005")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Stopped"), std::string::npos) << pane.Screen();
  pane.Keys("End");
  EXPECT_TRUE(pane.WaitFor("Logon 1059")) << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("AFTER-0")) << pane.Screen();
}

}  // namespace
