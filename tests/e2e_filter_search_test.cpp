// The filtered view and the ten-day search end to end on a real terminal,
// over the demo BBS tree (written for a fixed day, its logs renamed to today
// and the days before): the quick filters and a text filter on today's log,
// then the ten-day search panel, Esc, and Enter opening a day.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

std::string Stem(int back, bool demoDay) {
  std::tm tm{};
  if (demoDay) {
    tm.tm_year = 1997 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 4;
  } else {
    const std::time_t t = std::time(nullptr);
    ::localtime_r(&t, &tm);
  }
  tm.tm_mday -= back;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char stem[16];
  std::strftime(stem, sizeof stem, "%m%d%y", &tm);
  return stem;
}

class FilterAndSearchOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string make = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-demo-tree.py " +
                             testing_tmux::Quote(tree_.Base()) + " --date 1997-03-04 >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    namespace fs = std::filesystem;
    const fs::path logs = tree_.Path("data/logs");
    for (int back = 9; back >= 0; --back)
      for (const char* ext : {".log", ".lol"})
        fs::rename(logs / (Stem(back, true) + ext), logs / (Stem(back, false) + ext));
    fs::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
    fs::remove(tree_.Path("data/error.log"));
  }
  testing_program::BbsTree tree_;
};

TEST_F(FilterAndSearchOnTerminal, QuickFiltersATextFilterAndTheTenDaySearch) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("data/logs/" + Stem(0, false) + ".log")) << pane.Screen();

  pane.Keys("p");
  ASSERT_TRUE(pane.WaitFor("Filter problems")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 4), "!! NODE.DAB COLLISION - Count: 3") << pane.Screen();
  pane.Keys("p");
  ASSERT_TRUE(pane.WaitFor("Filter logons")) << pane.Screen();
  for (int row = 4; row <= 25; ++row) {
    const std::string line = RowOf(pane.Screen(), row);
    EXPECT_TRUE(line.rfind("++", 0) == 0 || line.rfind("@-", 0) == 0 || line.rfind('_', 0) == 0) << line;
  }

  // f over a quick filter asks for a text; f again clears it.
  pane.Keys("f");
  ASSERT_TRUE(pane.WaitFor("Show the lines holding")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Filter \"baron\"")) << pane.Screen();
  EXPECT_NE(RowOf(pane.Screen(), 4).find("RED BARON"), std::string::npos) << pane.Screen();
  pane.Keys("f");
  ASSERT_TRUE(pane.WaitFor("File: ")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Filter "), std::string::npos);

  pane.Keys("s");
  ASSERT_TRUE(pane.WaitFor("Search the last ten days")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days: \"baron\"")) << pane.Screen();
  const std::string panel = pane.Screen();
  EXPECT_NE(RowOf(panel, 5).find("Every day was read."), std::string::npos) << panel;
  EXPECT_NE(RowOf(panel, 6).find("RED BARON"), std::string::npos) << panel;
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor("Last ten days", false)) << pane.Screen();

  pane.Keys("s");
  ASSERT_TRUE(pane.WaitFor("Search the last ten days")) << pane.Screen();
  pane.Type("zed shaw");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days: \"zed shaw\"")) << pane.Screen();
  const std::string first = RowOf(pane.Screen(), 6);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days", false)) << pane.Screen();
  // The day of the first match, its line on the bottom row.
  const std::string line = first.substr(15);
  EXPECT_NE(RowOf(pane.Screen(), 25).find(line.substr(0, 30)), std::string::npos) << first << "\n" << pane.Screen();
  EXPECT_NE(RowOf(pane.Screen(), 3).find("Line: " + std::to_string(std::stoi(first.substr(9, 5)))), std::string::npos)
      << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

}  // namespace
