// The activity panel on a real terminal in each encoding, at 80 x 24 and at
// 132 x 50: the program runs in tmux over a generated ten-day tree (CP437
// through a relay that shows a PC terminal's bytes in UTF-8), a opens the
// panel, Tab turns to the next event, any key closes it with the screen
// beneath back, and F10 on it quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

// One run of the test. The charset is handed to the program in LOMVIK_CHARSET and also picks how
// it is started; every string in glyphs has to be on the panel's first screen, and none of those
// in absent may be.
struct Terminal {
  const char* charset;
  int columns;
  int rows;
  std::vector<std::string> glyphs;  // block glyphs the bars show
  std::vector<std::string> absent;  // glyphs this encoding cannot show
};

// googletest finds this by argument-dependent lookup and prints a parameter as "utf-8 80x24"
// rather than as raw bytes.
void PrintTo(const Terminal& t, std::ostream* os) { *os << t.charset << " " << t.columns << "x" << t.rows; }

// The partial blocks other than the half block, which CP437 has too. They serve both ways: a UTF-8
// screen must show at least one, a CP437 screen none.
const std::vector<std::string> kEighths = {"▁", "▂", "▃", "▅", "▆", "▇"};

class ActivityPanelOnTerminal : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running as well.
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    // The tree is generated for today's local date, so its days do not go stale as the calendar
    // moves on.
    const std::string command =
        "python3 " LOMVIK_SOURCE_DIR "/scripts/make-demo-tree.py " + tree_.Base() + " --date " + date + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(ini), {});
    // Both strings are 14 characters, so only the digit changes. If the fixture loses this
    // setting, find gives npos and replace throws, which fails the test rather than running it
    // with the wrong settings.
    text.replace(text.find("DispErrorLog=1"), 14, "DispErrorLog=0");
    tree_.Write("exec/lomvik.ini", text);
  }
  testing_program::BbsTree tree_;
};

TEST_P(ActivityPanelOnTerminal, ShowsTheDayHourByHourAndPutsTheScreenBack) {
  const Terminal& t = GetParam();
  Pane pane(t.columns, t.rows, {"SBBSNODE=" + tree_.Node(), std::string("LOMVIK_CHARSET=") + t.charset});
  const bool cp437 = std::string(t.charset) == "cp437";
  pane.Run(cp437 ? "python3 " LOMVIK_SOURCE_DIR "/tests/tools/cp437_relay.py " LOMVIK_BINARY : LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("Harrowgate Softcrafts")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Line: ")) << pane.Screen();
  // Taken only after both waits, since the whole screen is compared with it, character for
  // character, once the panel has closed.
  const std::string before = pane.Screen();

  pane.Keys("a");
  ASSERT_TRUE(pane.WaitFor("Activity by hour: Calls")) << pane.Screen();
  std::string s = pane.Screen();
  // Ten days in the tree less the one on show leave nine for the mean.
  EXPECT_NE(s.find("mean of 9 days before"), std::string::npos) << s;
  // The panel reaches the last row: the frame below the keys, the busiest
  // hour and the hours above them.
  EXPECT_NE(RowOf(s, t.rows - 2).find("Busiest hour: "), std::string::npos) << s;
  // Rows are counted up from the bottom so that both sizes share the checks: with 24 rows the
  // hours are on row 21, the busiest hour on 22 and the keys on 23.
  EXPECT_NE(RowOf(s, t.rows - 3).find("00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23"),
            std::string::npos)
      << s;
  for (const std::string& g : t.glyphs) EXPECT_NE(s.find(g), std::string::npos) << g << "\n" << s;
  if (std::string(t.charset) == "utf-8") {
    // Which eighths turn up depends on the bars' heights, so any one of them will do.
    EXPECT_TRUE(std::any_of(kEighths.begin(), kEighths.end(),
                            [&s](const std::string& g) { return s.find(g) != std::string::npos; }))
        << "the bars end in eighths\n"
        << s;
  }
  for (const std::string& g : t.absent) EXPECT_EQ(s.find(g), std::string::npos) << g << "\n" << s;

  pane.Keys("Tab");
  ASSERT_TRUE(pane.WaitFor("Activity by hour: Logons")) << pane.Screen();
  // Downloads, uploads, errors, then the day by node and by connection.
  pane.Keys("Tab Tab Tab Tab");
  ASSERT_TRUE(pane.WaitFor("Activity by node")) << pane.Screen();
  s = pane.Screen();
  EXPECT_NE(RowOf(s, 6).find("Node          Calls    mean  Logons    mean  Minutes on    mean"), std::string::npos)
      << s;
  EXPECT_NE(RowOf(s, 7).find("Node   1 "), std::string::npos) << s;
  EXPECT_NE(RowOf(s, t.rows - 2).find("All "), std::string::npos) << s;
  EXPECT_NE(RowOf(s, t.rows - 1).find("Tab: By connection"), std::string::npos) << s;
  pane.Keys("Tab");
  ASSERT_TRUE(pane.WaitFor("Activity by connection")) << pane.Screen();
  s = pane.Screen();
  EXPECT_NE(s.find("bps "), std::string::npos) << "the older dialect's rates\n" << s;
  pane.Keys("Tab");
  // The seventh Tab comes round to the first view: five events by hour, then node and connection.
  ASSERT_TRUE(pane.WaitFor("Activity by hour: Calls")) << pane.Screen();
  pane.Keys("x");
  // With false the wait is for the title to go, so the screen is not compared while the panel is
  // still up.
  ASSERT_TRUE(pane.WaitFor("Activity by hour", false)) << pane.Screen();
  EXPECT_EQ(pane.Screen(), before) << "the screen beneath comes back, and x ran no command";

  pane.Keys("a");
  ASSERT_TRUE(pane.WaitFor("Activity by hour: Calls")) << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

const std::vector<std::string> kAsciiAbsent = {"█", "▄", "░", "▒", "▁", "▃", "▅", "▇"};

INSTANTIATE_TEST_SUITE_P(Encodings, ActivityPanelOnTerminal,
                         ::testing::Values(Terminal{"utf-8", 80, 24, {"█", "▄"}, {"░", "▒", "#"}},
                                           Terminal{"utf-8", 132, 50, {"█"}, {"░", "▒", "#"}},
                                           Terminal{"cp437", 80, 24, {"█", "▒"}, kEighths},
                                           Terminal{"cp437", 132, 50, {"█", "▒"}, kEighths},
                                           Terminal{"ascii", 80, 24, {"#"}, kAsciiAbsent},
                                           Terminal{"ascii", 132, 50, {"#"}, kAsciiAbsent}),
                         [](const ::testing::TestParamInfo<Terminal>& p) {
                           // Test names may hold only letters, digits and underscores, so "utf-8"
                           // at 80 by 24 becomes "utf8_80x24". The size keeps the two runs of each
                           // charset apart, as names must be unique.
                           std::string name = p.param.charset;
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name + "_" + std::to_string(p.param.columns) + "x" + std::to_string(p.param.rows);
                         });

}  // namespace
