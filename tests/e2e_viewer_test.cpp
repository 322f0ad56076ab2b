// The viewer end to end on a real terminal: the program runs in a detached
// tmux over a small BBS tree, keys go in with send-keys and the screen comes
// back with capture-pane. Page down, the help panel and its closing key, a
// resize of the pane, and F10 leaving the wallpaper with the cursor shown;
// with no idle time-out (TimeOut 0, or no digits) the viewer stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

class ViewerOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string name = testing_program::TodaysLog();
    std::string log;
    for (int i = 0; i < 200; ++i) {
      char line[40];
      std::snprintf(line, sizeof line, "   Text line %03d\r\n", i);
      log += line;
    }
    tree_.Write(name, log);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  testing_program::BbsTree tree_;
};

// TimeOut=0 and TimeOut=abc (read as 0) are no time-out: the viewer's first
// screen waits for keys, and they are taken until F10.
TEST_F(ViewerOnTerminal, WithNoTimeOutTheViewerStaysUntilF10) {
  for (const char* value : {"0", "abc"}) {
    SCOPED_TRACE(value);
    const std::string ini = tree_.Read("exec/lomvik.ini");
    tree_.Write("exec/lomvik.ini", std::regex_replace(ini, std::regex("\r\nTimeOut=[^\r]*\r\n"),
                                                      std::string("\r\nTimeOut=") + value + "\r\n"));
    Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
    pane.Run(LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("Line: 21 of: ")) << pane.Screen();
    pane.Keys("PageDown");
    ASSERT_TRUE(pane.WaitFor("Line: 42 of: ")) << pane.Screen();
    pane.Keys("F1");
    ASSERT_TRUE(pane.WaitFor("Log # of days back")) << pane.Screen();
    pane.Keys("Space");
    ASSERT_TRUE(pane.WaitFor("Log # of days back", false)) << pane.Screen();
    EXPECT_EQ(pane.Screen().find("EXIT="), std::string::npos) << pane.Screen();
    pane.Keys("F10");
    ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
    EXPECT_NE(tree_.Read("exec/lomvik.ini").find(std::string("\r\nTimeOut=") + value + "\r\n"), std::string::npos);
  }
}

// +G opens today's log at its end (the logon list's line included: here the
// one that says it is missing); +G FILE opens FILE there, and a file named
// +G is given as ./+G.
TEST_F(ViewerOnTerminal, PlusGOpensTheLogOrAFileAtItsEnd) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(std::string("cd ") + testing_tmux::Quote(tree_.Path("node1")) + " && " LOMVIK_BINARY " +G");
  ASSERT_TRUE(pane.WaitFor("Line: 200 of: 200")) << pane.Screen();
  std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 25).rfind("S! File Not Found > ", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 24).rfind("   Text line 199", 0), 0u) << s;
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();

  std::string file;
  for (int i = 0; i < 30; ++i) file += "line " + std::to_string(i) + "\r\n";
  tree_.Write("node1/+G", file + "the last line\r\n");
  pane.Tmux("send-keys -t t clear Enter");
  ASSERT_TRUE(pane.WaitFor("EXIT=0", false)) << pane.Screen();
  pane.Run(LOMVIK_BINARY " +G ./+G");
  ASSERT_TRUE(pane.WaitFor("Line: 30 of: 30")) << pane.Screen();
  s = pane.Screen();
  EXPECT_NE(RowOf(s, 3).find("File: ./+G "), std::string::npos) << s;
  EXPECT_EQ(RowOf(s, 25).rfind("the last line", 0), 0u) << s;
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

TEST_F(ViewerOnTerminal, PagesShowsHelpFollowsAResizeAndQuits) {
  Pane pane(80, 50, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("REZO Dod Uvoviv")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Text line 046")) << pane.Screen();  // 47 rows of the 50-row mode
  EXPECT_TRUE(pane.WaitFor("Line: 46 of: "));

  pane.Keys("PageDown");
  ASSERT_TRUE(pane.WaitFor("Line: 92 of: ")) << pane.Screen();
  std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 4).rfind("   Text line 046", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 50).rfind("   Text line 092", 0), 0u) << s;

  pane.Keys("F1");
  ASSERT_TRUE(pane.WaitFor("Log # of days back")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Lomvik 1.2"), std::string::npos);
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Log # of days back", false)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 5).rfind("   Text line 047", 0), 0u) << pane.Screen();

  // The tall mode takes the new height, 30 rows, the bottom line kept.
  pane.Tmux("resize-window -t t -x 80 -y 30");
  ASSERT_TRUE(pane.WaitFor("Line: 92 of: ")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Text line 065", false)) << pane.Screen();
  s = pane.Screen();
  EXPECT_EQ(RowOf(s, 1).find("REZO Dod Uvoviv") != std::string::npos, true) << s;
  EXPECT_EQ(RowOf(s, 4).rfind("   Text line 066", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 30).rfind("   Text line 092", 0), 0u) << s;

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  EXPECT_NE(pane.Screen().find("Harrowgate Softcrafts"), std::string::npos) << pane.Screen();
}

}  // namespace
