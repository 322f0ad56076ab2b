// The whole terminal end to end: the real binary in a detached tmux at
// 80 x 25, 132 x 50 and 200 x 60; a line of 124 characters whole or cut with
// its mark, Right and Left, the filter finding text past column 78, today's
// log followed past the index, and a terminal grown from 25 to 40 rows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using testing_tmux::Pane;
using testing_tmux::RowOf;

std::string TextLine(int i) {
  char line[40];
  std::snprintf(line, sizeof line, "   Text line %05d", i);
  return line;
}

// A transfer line of 124 characters; "[7348]" stands at columns 101-106.
std::string Transfer() {
  std::string s = "   Sent (Zmodem) /sbbs/files/main/some/deep/folder/";
  s += std::string(100 - s.size(), 'x') + "[7348].zip 123456 bytes!";
  return s;
}

class WideOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  void WriteLog(int lines, bool withTransfer) const {
    std::string log;
    for (int i = 0; i < lines; ++i) log += (withTransfer && i == 5 ? Transfer() : TextLine(i)) + "\r\n";
    tree_.Write(testing_program::TodaysLog(), log);
  }
  void Append(int from, int to) const {
    std::string text;
    for (int i = from; i < to; ++i) text += TextLine(i) + "\r\n";
    std::ofstream(tree_.Path(testing_program::TodaysLog()), std::ios::binary | std::ios::app) << text;
  }
  // The screen kept as a file where LOMVIK_CAPTURE_DIR names a folder.
  static void Save(const Pane& pane, const std::string& name) {
    if (const char* dir = std::getenv("LOMVIK_CAPTURE_DIR"))
      std::ofstream(std::string(dir) + "/" + name + ".txt") << pane.Screen();
  }
  testing_program::BbsTree tree_;
};

constexpr auto kLong = 20s;  // generous, for a loaded two-core machine

TEST_F(WideOnTerminal, A124CharacterLineIsWholeAt132And200AndCutWithTheMarkAt80) {
  WriteLog(40, true);
  const std::string transfer = Transfer();
  struct Size {
    int columns, rows;
  };
  for (const Size size : {Size{80, 25}, Size{132, 50}, Size{200, 60}}) {
    Pane pane(size.columns, size.rows, {"SBBSNODE=" + tree_.Node()});
    pane.Run(LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("File: ", true, kLong)) << pane.Screen();
    ASSERT_TRUE(pane.WaitFor("Text line 00004", true, kLong)) << pane.Screen();
    const std::string s = pane.Screen();
    Save(pane, "first-" + std::to_string(size.columns) + "x" + std::to_string(size.rows));
    EXPECT_NE(RowOf(s, 1).find("REZO Dod Uvoviv"), std::string::npos) << s;
    if (size.columns == 80) {
      EXPECT_EQ(RowOf(s, 9), transfer.substr(0, 78) + "»") << s;
    } else {
      EXPECT_EQ(RowOf(s, 9), transfer) << s;
      EXPECT_LE(RowOf(s, 3).size(), 79u) << s;  // the status rows keep their 80 columns
    }
    pane.Keys("F10");
    ASSERT_TRUE(pane.WaitFor("EXIT=0", true, kLong)) << pane.Screen();
  }
}

TEST_F(WideOnTerminal, RightAndLeftScrollAndTheFilterFindsTextPastColumn78) {
  WriteLog(40, true);
  const std::string transfer = Transfer();
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Text line 00004", true, kLong)) << pane.Screen();
  pane.Keys("Right");
  ASSERT_TRUE(pane.WaitFor("Col: 21", true, kLong)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 9), transfer.substr(20, 78) + "»") << pane.Screen();
  pane.Keys("Right");
  ASSERT_TRUE(pane.WaitFor("Col: 41", true, kLong)) << pane.Screen();
  Save(pane, "right-right-80x25");
  EXPECT_EQ(RowOf(pane.Screen(), 9), transfer.substr(40, 78) + "»") << pane.Screen();
  pane.Keys("Right");  // 124 > 40 + 78: once more, then the line ends in the window
  ASSERT_TRUE(pane.WaitFor("Col: 61", true, kLong)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 9), transfer.substr(60)) << pane.Screen();
  pane.Keys("Right Left");  // Right now does nothing
  ASSERT_TRUE(pane.WaitFor("Col: 41", true, kLong)) << pane.Screen();
  pane.Keys("Left Left");
  ASSERT_TRUE(pane.WaitFor("Col: ", false, kLong)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 9), transfer.substr(0, 78) + "»") << pane.Screen();

  pane.Keys("f");
  pane.TypeLine("7348]");
  ASSERT_TRUE(pane.WaitFor("1 line  Line: 5", true, kLong)) << pane.Screen();
  Save(pane, "filter-7348-80x25");
  EXPECT_EQ(RowOf(pane.Screen(), 4), transfer.substr(0, 78) + "»") << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0", true, kLong)) << pane.Screen();
}

TEST_F(WideOnTerminal, AFollowedLogGrowsPastTheIndexAndTheLastLineStaysInView) {
  WriteLog(11990, false);
  Pane pane(132, 50, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("File: ", true, kLong)) << pane.Screen();
  pane.Keys("End");
  // the missing logon list's line
  ASSERT_TRUE(pane.WaitFor("Line: 11990 of: 11990", true, kLong)) << pane.Screen();
  Append(11990, 12100);
  ASSERT_TRUE(pane.WaitFor("Line: 12099 of: 12100", true, kLong)) << pane.Screen();
  Save(pane, "follow-12100-132x50");
  const std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 50).rfind(TextLine(12099), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 49).rfind(TextLine(12098), 0), 0u) << s;
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0", true, kLong)) << pane.Screen();
}

TEST_F(WideOnTerminal, ATerminalGrownFrom25To40RowsIsUsedWhole) {
  WriteLog(200, false);
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Line: 21 of: ", true, kLong)) << pane.Screen();
  pane.Tmux("resize-window -t t -x 80 -y 40");
  // Line 21 has fewer lines above it than the 37 rows: the window starts at line 0.
  ASSERT_TRUE(pane.WaitFor("Line: 36 of: ", true, kLong)) << pane.Screen();
  Save(pane, "resize-25-to-40");
  const std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 40).rfind(TextLine(36), 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 4).rfind(TextLine(0), 0), 0u) << s;
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0", true, kLong)) << pane.Screen();
}

}  // namespace
