// The heights and the following of the log end to end: the real binary in a
// detached tmux, at 80 x 24 and at 80 x 60, lines appended to today's log
// from outside, and a resize from 80 x 60 to 80 x 24 and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

std::string TextLine(int i) {
  char line[40];
  std::snprintf(line, sizeof line, "   Text line %03d", i);
  return line;
}

class FollowOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string log;
    for (int i = 0; i < 200; ++i) log += TextLine(i) + "\r\n";
    tree_.Write(testing_program::TodaysLog(), log);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  void Append(const std::string& text) const {
    std::ofstream(tree_.Path(testing_program::TodaysLog()), std::ios::binary | std::ios::app) << text;
  }
  testing_program::BbsTree tree_;
};

TEST_F(FollowOnTerminal, At80By24EveryRowIsUsedAndAppendedLinesScrollIn) {
  Pane pane(80, 24, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Line: 20 of: ")) << pane.Screen();
  std::string s = pane.Screen();
  EXPECT_NE(RowOf(s, 1).find("REZO Dod Uvoviv"), std::string::npos) << s;
  EXPECT_EQ(RowOf(s, 4).rfind(TextLine(0), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 24).rfind(TextLine(20), 0), 0u) << s;

  pane.Keys("End");
  ASSERT_TRUE(pane.WaitFor("Line: 200 of: 200")) << pane.Screen();  // the missing logon list's line
  Append(TextLine(200) + "\r\n" + TextLine(201) + "\r\n");
  ASSERT_TRUE(pane.WaitFor(TextLine(201))) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Line: 201 of: 202")) << pane.Screen();
  s = pane.Screen();
  EXPECT_EQ(RowOf(s, 24).rfind(TextLine(201), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 23).rfind(TextLine(200), 0), 0u) << s;

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

// The logs folder removed while today's log is followed, then made again
// with a new log: the viewer picks the new file up and follows it.
TEST_F(FollowOnTerminal, ALogsFolderRemovedAndMadeAgainIsFollowedAgain) {
  Pane pane(80, 24, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Line: 20 of: ")) << pane.Screen();
  std::filesystem::remove_all(tree_.Path("data/logs"));
  tree_.Write(testing_program::TodaysLog(), "   A new log after the folder came back\r\n");
  ASSERT_TRUE(pane.WaitFor("A new log after the folder came back")) << pane.Screen();
  Append("   And a line appended to it\r\n");
  ASSERT_TRUE(pane.WaitFor("And a line appended to it")) << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

TEST_F(FollowOnTerminal, At80By60TheTallModeUsesEveryRowAndFollowsAResize) {
  Pane pane(80, 60, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Line: 56 of: ")) << pane.Screen();
  std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 4).rfind(TextLine(0), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 60).rfind(TextLine(56), 0), 0u) << s;

  pane.Tmux("resize-window -t t -x 80 -y 24");
  ASSERT_TRUE(pane.WaitFor(TextLine(35), false)) << pane.Screen();
  s = pane.Screen();
  EXPECT_EQ(RowOf(s, 4).rfind(TextLine(36), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 24).rfind(TextLine(56), 0), 0u) << s;

  pane.Tmux("resize-window -t t -x 80 -y 60");
  ASSERT_TRUE(pane.WaitFor(TextLine(0))) << pane.Screen();
  s = pane.Screen();
  EXPECT_EQ(RowOf(s, 4).rfind(TextLine(0), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 60).rfind(TextLine(56), 0), 0u) << s;

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

}  // namespace
