// The b panel on the headless screen: the shown day beside ctrl/dsts.ini's
// Today with a figure that differs marked, the counters of another day told,
// the history pages by day, week and month with Tab, Left, Home and End, and
// the keys that close it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "console/pc_keys.h"
#include "documents/doc_select.h"
#include "program/program.h"
#include "search/history_panel.h"
#include "tests/test_program.h"

namespace {

struct CellsRecorder : console::HeadlessBackend {
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    // Each screen once, however often it was presented.
    const console::CellBuffer& c = s.Cells();
    bool same = !frames.empty();
    for (int y = 1; same && y <= c.Rows(); ++y)
      for (int x = 1; same && x <= 80; ++x) same = c.At(x, y) == frames.back().At(x, y);
    if (!same) frames.push_back(c);
  }
  std::vector<console::CellBuffer> frames;
};

std::string Text(const console::CellBuffer& cells, int y, int left, int right) {
  std::string bytes;
  for (int x = left; x <= right; ++x) bytes += static_cast<char>(cells.At(x, y).ch);
  std::string s = console::Cp437ToUtf8(bytes);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Two calls of 2024-03-10: one of the sysop, one of a user who posted and
// uploaded 403K (written "403K" at log-off).
constexpr std::string_view kLog =
    "@  10:05a  Sun Mar 10 2024            Node   1\r\n"
    "@+ Telnet  <no name> [127.0.0.1]\r\n"
    "++ (0001)  Nightowl                   Logon 10 - 1\r\n"
    "@- 10:20a  T: 15   R:  0   P:  0   E:  0   F:  0   U:  0K 0   D:  0K 0\r\n\r\n"
    "@  11:05a  Sun Mar 10 2024            Node   2\r\n"
    "@+ Telnet  <no name> [127.0.0.1]\r\n"
    "++ (0012)  John Doe                   Logon 11 - 1\r\n"
    "@- 11:30a  T: 25   R:  4   P:  2   E:  1   F:  0   U:403K 1   D:  0K 0\r\n\r\n";

std::string Dsts(std::string_view date) {
  return "Date=" + std::string(date) +
         "\nLastWrite=Sun Mar 10 11:30:00 2024 by logonstats\n\n[Today]\n\tLogons=1\n\tTimeon=40\n\tUploads=1\n"
         "\tUploadB=412900\n\tDnloads=0\n\tDnloadB=0\n\tPosts=2\n\tEmail=1\n\tFeedback=0\n\tNewUsers=0\n";
}

std::string Record(std::string fields) {
  fields.resize(127, '\t');
  return fields + "\n";
}

// Rows of Mar 2 to Mar 10 (of Mar 1 to 9), Mar 6 missing: the row of Mar 7
// holds Mar 5 and 6.
std::string Csts() {
  std::string t =
      Record("Date\tLogons\tTimeon\tUploads\tUploadB\tDnloads\tDnloadB\tPosts\tEmail\tFeedback\tNewUsers\t");
  const int logons[] = {0, 2, 4, 6, 8, 0, 9, 3, 1, 5};  // by the row's day of March
  for (int d = 2; d <= 10; ++d)
    if (d != 6)
      t += Record("202403" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "\t" + std::to_string(logons[d - 1]) +
                  "\t10\t0\t0\t0\t0\t1\t0\t0\t0\t");
  return t;
}

class HistoryPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_.SetDate(kToday);
    backend_.SetAvailableRows(25);
    program_ = std::make_unique<program::Program>(backend_);
    P().paths.BaseDir = tree_.Base();
    P().paths.LogsDir = tree_.Base() + "data/logs/";
    tree_.Write("data/logs/031024.log", kLog);
    tree_.Write("ctrl/csts.tab", Csts());
  }
  program::Program& P() { return *program_; }
  void OpenToday() {
    P().kind.Set(store::Kind::kDailyLog);
    P().view.KeyCode = '0';
    app::RunCommand(P(), '0');
  }
  // Opens the panel with the keys given waiting; the screens it showed.
  std::vector<console::CellBuffer> PressB(const std::vector<std::pair<uint8_t, uint8_t>>& keys) {
    for (const auto& [key, scan] : keys) {
      if (key == 0) {
        backend_.AddExtended(scan);
      } else {
        backend_.AddKey(key);
      }
    }
    backend_.frames.clear();
    P().view.KeyCode = 'b';
    app::RunCommand(P(), 'b');
    return backend_.frames;
  }

  static constexpr console::Date kToday{2024, 3, 10};
  testing_program::BbsTree tree_;
  CellsRecorder backend_;
  std::unique_ptr<program::Program> program_;
};

constexpr uint8_t kBlueBack = console::kBlue << 4;

TEST_F(HistoryPanel, TheCountersPageMarksTheFigureThatDiffersAndNamesTheReasons) {
  tree_.Write("ctrl/dsts.ini", Dsts("Mar 10 2024"));
  OpenToday();
  const std::vector<console::CellBuffer> shown = PressB({{'x', 0}});
  ASSERT_FALSE(shown.empty());
  const console::CellBuffer& f = shown.front();
  EXPECT_EQ(Text(f, 4, 1, 38), "┌─ The day beside the BBS's counters ─");
  EXPECT_EQ(Text(f, 5, 2, 78), " Mar 10 2024: the log's own figures beside ctrl/dsts.ini's Today");
  EXPECT_EQ(Text(f, 7, 2, 78), "                               The log            The BBS");
  // Two logons in the log, the sysop's not among the counters' one.
  EXPECT_EQ(Text(f, 8, 2, 78), "   Logons                            2                  1  ◄ differs");
  EXPECT_EQ(f.At(10, 8).attr, kBlueBack | console::kLightRed);
  EXPECT_EQ(Text(f, 9, 2, 78), "   Time on (min)                    40                 40");
  EXPECT_EQ(f.At(10, 9).attr, kBlueBack | console::kLightGray);
  // 412,900 bytes is 403.2K: within the log's rounding of "403K".
  EXPECT_EQ(Text(f, 11, 2, 78), "   Upload bytes                ~412672             412900");
  EXPECT_EQ(Text(f, 14, 2, 78), "   Posts                             2                  2");
  EXPECT_EQ(Text(f, 19, 2, 78), " Why a log and the counters can differ:");
  EXPECT_EQ(Text(f, 21, 2, 78), "  The sysop's own logons are in the log but not in the counters.");
}

TEST_F(HistoryPanel, CountersOfAnotherDayAreNotSetBesideTheLog) {
  struct Case {
    const char* dsts;
    const char* told;
  };
  const Case cases[] = {
      {"Mar  9 2024", " The counters are of Mar  9 2024: the BBS has not rolled over yet."},
      {"Mar 11 2024", " The counters are of Mar 11 2024, a later day than the log's."},
      {"Never", " The counters' Date is no day: the BBS has not rolled over yet."},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    if (c.dsts != nullptr) tree_.Write("ctrl/dsts.ini", Dsts(c.dsts));
    if (c.dsts == nullptr) std::filesystem::remove(tree_.Path("ctrl/dsts.ini"));
    OpenToday();
    const std::vector<console::CellBuffer> shown = PressB({{'x', 0}});
    ASSERT_FALSE(shown.empty());
    const console::CellBuffer& f = shown.front();
    EXPECT_EQ(Text(f, 5, 2, 78), " Mar 10 2024: the log's own figures");
    if (c.told != nullptr) {
      EXPECT_EQ(Text(f, 6, 2, 78), c.told);
    } else {
      EXPECT_EQ(Text(f, 6, 2, 78).find(" No counters: " + tree_.Path("ctrl/dsts.ini") + ": No such file"), 0u);
    }
    EXPECT_EQ(Text(f, 8, 2, 78), "   Logons                            2") << "no figure of another day beside it";
    EXPECT_EQ(Text(f, 19, 2, 78).find("differ"), std::string::npos);
  }
}

// 25 rows: the bars on rows 6 to 20, the axis on 21, the cursor's period on 22.
constexpr int kBarTop = 6, kBarBottom = 20, kAxis = 21, kCursorRow = 22, kWholeRow = 23;
constexpr int Column(int period) { return 7 + period; }

TEST_F(HistoryPanel, TheHistoryByDayWeekAndMonth) {
  tree_.Write("ctrl/dsts.ini", Dsts("Mar 10 2024"));
  OpenToday();
  const std::vector<console::CellBuffer> shown = PressB({{0, console::kScanPgDn},
                                                         {0, console::kScanLeft},
                                                         {0, console::kScanLeft},
                                                         {0, console::kScanHome},
                                                         {'\t', 0},
                                                         {0, console::kScanPgDn},
                                                         {0, console::kScanPgDn},
                                                         {0, console::kScanPgUp},
                                                         {'x', 0}});
  ASSERT_GE(shown.size(), 9u);  // a screen a key until the panel closes
  const console::CellBuffer& days = shown[1];
  EXPECT_EQ(Text(days, 4, 1, 37), "┌─ The BBS's history by day: Logons ─");
  EXPECT_EQ(Text(days, 5, 2, 37), " 8 rows: 2024-03-01 to 2024-03-09");
  // Mar 1 to 9 a column each (2, 4, 6, 8, none, 9, 3, 1, 5 logons); the
  // most, 9 on Mar 6 (the row of Mar 7, for Mar 5 and 6), fills the 15 rows.
  EXPECT_EQ(Text(days, kBarTop, 2, 6), "   9│");
  for (int y = kBarTop; y <= kBarBottom; ++y) EXPECT_EQ(days.At(Column(5), y).ch, 0xDB) << y;
  EXPECT_EQ(days.At(Column(5), kBarTop).attr, kBlueBack | console::kLightMagenta) << "a row of two days";
  // Mar 5: no row of its own, a shade at its foot.
  EXPECT_EQ(days.At(Column(4), kBarBottom).ch, 0xB0);
  EXPECT_EQ(days.At(Column(4), kBarBottom).attr, kBlueBack | console::kLightMagenta);
  EXPECT_EQ(days.At(Column(4), kBarBottom - 1).ch, ' ');
  // Mar 3: 6 of 9, 80 eighths of 120: ten full rows.
  EXPECT_EQ(days.At(Column(2), kBarBottom - 9).ch, 0xDB);
  EXPECT_EQ(days.At(Column(2), kBarBottom - 10).ch, ' ');
  EXPECT_EQ(days.At(Column(2), kBarBottom).attr, kBlueBack | console::kYellow);
  // Mar 4: 8 of 9, 107 eighths: thirteen full rows and three eighths.
  EXPECT_EQ(days.At(Column(3), kBarBottom - 13).eighths, 3);
  EXPECT_EQ(Text(days, kAxis, 7, 78), "        ▲") << "the first day's label yields to the cursor's mark";
  EXPECT_EQ(days.At(Column(8), kBarBottom).attr, kBlueBack | console::kWhite) << "the cursor's day";
  EXPECT_EQ(Text(days, kCursorRow, 2, 78), " 2024-03-09: 5 logons, 5.0 a day");
  // The busiest day is Mar 4's own 8, not the two days' 9.
  EXPECT_EQ(Text(days, kWholeRow, 2, 78), " All 8 days: 38, mean 4.8 a day; busiest day 2024-03-04 (8)");

  // two days left
  EXPECT_EQ(Text(shown[3], kCursorRow, 2, 78), " 2024-03-07: 3 logons, 3.0 a day");
  EXPECT_EQ(Text(shown[4], kCursorRow, 2, 78), " 2024-03-01: 2 logons, 2.0 a day");  // Home
  EXPECT_EQ(Text(shown[4], kAxis, 7, 78), "▲") << "nine columns leave no room for the last day's label";
  EXPECT_EQ(Text(shown[5], 4, 1, 44), "┌─ The BBS's history by day: Time on (min) ─");
  EXPECT_EQ(Text(shown[6], 4, 1, 45), "┌─ The BBS's history by week: Time on (min) ─");
  // Weeks from Sunday: Feb 25 (Mar 1 and 2), Mar 3 (Mar 3 to 9).
  EXPECT_EQ(Text(shown[6], kCursorRow, 2, 78),
            " week of 2024-03-03: 60 time on (min), 8.6 a day, 7/7 days, busiest 03-03 (1");
  EXPECT_EQ(Text(shown[7], 4, 1, 46), "┌─ The BBS's history by month: Time on (min) ─");
  EXPECT_EQ(Text(shown[7], kCursorRow, 2, 78),
            " 2024-03: 80 time on (min), 8.9 a day, 9/31 days, busiest 03-01 (10); a 2-da");
  EXPECT_EQ(Text(shown[8], 4, 1, 45), "┌─ The BBS's history by week: Time on (min) ─");
}

TEST_F(HistoryPanel, AnyOtherKeyClosesItF10QuitsAndAMissingHistoryIsTold) {
  OpenToday();
  const console::CellBuffer before = P().con.Screen().Cells();
  PressB({{0, console::kScanPgDn}, {27, 0}});
  EXPECT_EQ(P().view.KeyCode, 'b');
  for (int y = 1; y <= P().con.Rows(); ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(P().con.Screen().At(x, y), before.At(x, y)) << x << "," << y;
  PressB({{0, console::HeadlessBackend::kF10}});
  EXPECT_EQ(P().view.KeyCode, store::kQuitCode);

  std::filesystem::remove(tree_.Path("ctrl/csts.tab"));
  OpenToday();
  const std::vector<console::CellBuffer> shown = PressB({{0, console::kScanPgDn}, {'x', 0}});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Text(shown[1], 5, 2, 78), " " + tree_.Path("ctrl/csts.tab") + ": No such file or directory.");
}

}  // namespace
