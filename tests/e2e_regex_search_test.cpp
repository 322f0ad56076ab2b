// The regular-expression search on a real terminal: r brings a match to the
// bottom row with its characters in the match pair (black on light grey, by
// capture-pane -e), ] and [ go on and back and wrap with the notice on the
// first status row, and a bad pattern is told in the box while the search
// before it goes on working.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

class RegexSearchOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string log;
    for (int i = 0; i < 60; ++i) {
      log += "line " + std::to_string(100 + i);
      if (i == 5 || i == 30 || i == 55) log += " JOHN DOE";
      log += "\r\n";
    }
    tree_.Write(testing_program::TodaysLog(), log);
    std::filesystem::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
  }
  testing_program::BbsTree tree_;
};

TEST_F(RegexSearchOnTerminal, RAndTheBracketsMoveHighlightAndWrap) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("line 121")) << pane.Screen();

  pane.Keys("r");
  ASSERT_TRUE(pane.WaitFor("Search for the pattern")) << pane.Screen();
  pane.Type("j.hn\\s+doe$");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("line 130 JOHN DOE")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), "line 130 JOHN DOE") << pane.Screen();
  const std::vector<testing_tmux::PaneRow> cells = pane.Cells();
  ASSERT_GE(cells.size(), 25u);
  for (int x = 1; x <= 17; ++x) {
    const testing_tmux::PaneCell& c = cells[24][static_cast<size_t>(x - 1)];
    const bool marked = x >= 10;  // "JOHN DOE" from column 10
    EXPECT_EQ(c.fore, marked ? 0 : 7) << "column " << x;
    EXPECT_EQ(c.back, marked ? 7 : 0) << "column " << x;
  }

  pane.Type("]");
  ASSERT_TRUE(pane.WaitFor("line 155 JOHN DOE")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), "line 155 JOHN DOE") << pane.Screen();
  pane.Type("]");
  ASSERT_TRUE(pane.WaitFor("Search wrapped past the end to the first match")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 9), "line 105 JOHN DOE") << pane.Screen();  // on the first page
  pane.Type("[");
  ASSERT_TRUE(pane.WaitFor("Search wrapped past the start to the last match")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), "line 155 JOHN DOE") << pane.Screen();
  pane.Type("[");
  ASSERT_TRUE(pane.WaitFor("Search wrapped", false)) << pane.Screen();  // the notice lasts one key
  EXPECT_EQ(RowOf(pane.Screen(), 25), "line 130 JOHN DOE") << pane.Screen();

  pane.Keys("r");
  ASSERT_TRUE(pane.WaitFor("Search for the pattern")) << pane.Screen();
  pane.Type("doe)");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Bad pattern at offset 3:")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("unmatched closing parenthesis"), std::string::npos) << pane.Screen();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Bad pattern", false)) << pane.Screen();
  pane.Type("]");  // the search before it still goes on
  ASSERT_TRUE(pane.WaitFor("line 155 JOHN DOE")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), "line 155 JOHN DOE") << pane.Screen();

  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

TEST_F(RegexSearchOnTerminal, GrepPrintsTheMatchingLinesWithGrepsExitCodes) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(std::string(LOMVIK_BINARY) + " --grep 'JOHN DOE$' --days 2");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  const std::string stem = testing_program::TodaysLog().substr(10, 6);
  for (const char* line : {":5:line 105 JOHN DOE", ":30:line 130 JOHN DOE", ":55:line 155 JOHN DOE"})
    EXPECT_NE(pane.Screen().find(stem + line), std::string::npos) << pane.Screen();
  pane.Run(std::string(LOMVIK_BINARY) + " --grep 'john  doe'");
  ASSERT_TRUE(pane.WaitFor("EXIT=1")) << pane.Screen();
  pane.Run(std::string(LOMVIK_BINARY) + " --grep 'doe)'");
  ASSERT_TRUE(pane.WaitFor("EXIT=2")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("bad pattern: unmatched closing parenthesis at offset 3"), std::string::npos)
      << pane.Screen();
}

}  // namespace
