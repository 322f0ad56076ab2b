// The jump to a time or a day (@) end to end on a real terminal, over a day
// of the current BBS written by scripts/make-v3-day.py for today, with the
// 12-hour and with the 24-hour clock, and a log fifteen days old beside it.
// Which line the time reaches is worked out here from the 24-hour log of the
// same day by its own digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

struct Day {
  std::string iso;    // YYYY-MM-DD
  std::string stem;   // MMDDYY
  std::string typed;  // MM-DD
  std::string dated;  // " DD YYYY ", as a connection line writes the date
};
Day DaysAgo(int back) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  tm.tm_mday -= back;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char iso[16], stem[16], typed[16], dated[16];
  std::strftime(iso, sizeof iso, "%Y-%m-%d", &tm);
  std::strftime(stem, sizeof stem, "%m%d%y", &tm);
  std::strftime(typed, sizeof typed, "%m-%d", &tm);
  std::strftime(dated, sizeof dated, " %d %Y ", &tm);
  return {iso, stem, typed, dated};
}

void MakeDay(const testing_program::BbsTree& tree, const Day& day, int clock) {
  const std::string command = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " +
                              testing_tmux::Quote(tree.Base()) + " --seed 6 --date " + day.iso + " --clock " +
                              std::to_string(clock) + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// "hh:mm" at s[at] as a minute of the day, read digit by digit; -1 when it is not there.
int HhMm(const std::string& s, size_t at) {
  const auto digit = [&](size_t i) { return at + i < s.size() && s[at + i] >= '0' && s[at + i] <= '9'; };
  if (!digit(0) || !digit(1) || at + 2 >= s.size() || s[at + 2] != ':' || !digit(3) || !digit(4)) return -1;
  const auto two = [&](size_t i) { return (s[at + i] - '0') * 10 + (s[at + i + 1] - '0'); };
  return two(0) * 60 + two(3);
}

// The minute a 24-hour line of the day is stamped with: "@  hh:mm",
// "@- hh:mm", or an event line ending in "hh:mm:ss"; -1 for the others and
// for the connection of the call that began the day before.
int Stamp24(const std::string& line, const Day& day) {
  if (line.starts_with("@  ")) return line.find(day.dated) != std::string::npos ? HhMm(line, 3) : -1;
  if (line.starts_with("@- ")) return HhMm(line, 3);
  if (line.starts_with("!: ") && line.size() >= 8) return HhMm(line, line.size() - 8);
  return -1;
}

// The first line of the day stamped at or after the minute.
int FirstAtOrAfter(const std::vector<std::string>& lines, const Day& day, int minute) {
  for (size_t n = 0; n < lines.size(); ++n)
    if (Stamp24(lines[n], day) >= minute) return static_cast<int>(n);
  return -1;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class TimeJumpOnTerminal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    MakeDay(tree_, today_, GetParam());
    MakeDay(oracle_, today_, 24);
    testing_program::BbsTree old;
    MakeDay(old, old_, GetParam());
    std::filesystem::copy_file(old.Path("data/logs/" + old_.stem + ".log"),
                               tree_.Path("data/logs/" + old_.stem + ".log"));
    std::filesystem::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
    std::filesystem::remove(tree_.Path("data/error.log"));
    lines_ = LinesOf(oracle_.Read("data/logs/" + today_.stem + ".log"));
    shown_ = LinesOf(tree_.Read("data/logs/" + today_.stem + ".log"));
  }
  // Types the text at @'s prompt.
  static void Jump(const Pane& pane, const std::string& typed) {
    pane.Keys("@");
    ASSERT_TRUE(pane.WaitFor("Time 3:10p, day 12-20, both")) << pane.Screen();
    pane.Type(typed);
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor("Time 3:10p, day 12-20, both", false)) << pane.Screen();
  }
  // Waits for the line to be on the bottom row and its number on row 3.
  void ExpectAtBottom(const Pane& pane, int line) const {
    ASSERT_GE(line, 21);
    EXPECT_TRUE(pane.WaitFor(" Line: " + std::to_string(line) + " of: ")) << line << "\n" << pane.Screen();
    EXPECT_EQ(Trimmed(RowOf(pane.Screen(), 25)), Trimmed(shown_[static_cast<size_t>(line)].substr(0, 78)))
        << pane.Screen();
  }

  testing_program::BbsTree tree_, oracle_;
  Day today_ = DaysAgo(0), old_ = DaysAgo(15);
  std::vector<std::string> lines_;  // today's log in the 24-hour form
  std::vector<std::string> shown_;  // today's log as shown
};

TEST_P(TimeJumpOnTerminal, ATimeReachesItsFirstLineAndALaterOneIsTold) {
  const bool twelve = GetParam() == 12;
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("data/logs/" + today_.stem + ".log Line: ")) << pane.Screen();

  Jump(pane, twelve ? "3:10a" : "03:10");
  ExpectAtBottom(pane, FirstAtOrAfter(lines_, today_, 3 * 60 + 10));
  Jump(pane, twelve ? "2:30 pm" : "14:30");
  ExpectAtBottom(pane, FirstAtOrAfter(lines_, today_, 14 * 60 + 30));

  // After the day's last stamp: the notice, and the window stays.
  int last = -1;
  for (const std::string& line : lines_) last = std::max(last, Stamp24(line, today_));
  ASSERT_LT(last, 23 * 60 + 59);
  char after[32];
  std::snprintf(after, sizeof after, "%02d:%02d", (last + 1) / 60, (last + 1) % 60);
  const std::string before = RowOf(pane.Screen(), 25);
  Jump(pane, after);
  EXPECT_TRUE(pane.WaitFor(std::string("No line at or after ") + after + " in this log")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), before);
  Jump(pane, "25:00");
  EXPECT_TRUE(pane.WaitFor("Not a time or a day: 25:00")) << pane.Screen();
  pane.Keys("Space");
  EXPECT_TRUE(pane.WaitFor("Not a time or a day", false)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 25), before);
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

TEST_P(TimeJumpOnTerminal, ADayFifteenDaysBackOpensAndAMissingOneIsNamed) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("data/logs/" + today_.stem + ".log Line: ")) << pane.Screen();

  Jump(pane, old_.typed);
  EXPECT_TRUE(pane.WaitFor("data/logs/" + old_.stem + ".log Line: ")) << pane.Screen();

  const Day missing = DaysAgo(14);
  Jump(pane, missing.typed + " 3:10a");
  EXPECT_TRUE(pane.WaitFor(missing.stem + ".log")) << pane.Screen();
  EXPECT_TRUE(pane.WaitFor("Can not open:")) << pane.Screen();
  pane.Keys("Space");
  EXPECT_TRUE(pane.WaitFor("data/logs/" + old_.stem + ".log Line: ")) << pane.Screen();

  // A day and a time: today's log at the time.
  Jump(pane, today_.typed + " 03:10");
  EXPECT_TRUE(pane.WaitFor("data/logs/" + today_.stem + ".log Line: ")) << pane.Screen();
  ExpectAtBottom(pane, FirstAtOrAfter(lines_, today_, 3 * 60 + 10));
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimeJumpOnTerminal, ::testing::Values(12, 24),
                         [](const ::testing::TestParamInfo<int>& clock) {
                           return std::to_string(clock.param) + "Hour";
                         });

}  // namespace
