// The jump to a time or a day (@): the typed texts it takes and refuses, the
// time each daily-log line carries in both dialects and both clock forms, the
// window it leaves on the headless screen, and the day logs it opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/read_file.h"
#include "documents/time_jump.h"
#include "program/filter_state.h"
#include "stats/line_times.h"
#include "store/quiet_load.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

using documents::MonthDay;
using documents::TimeJump;
using testing_program::BbsTree;
using testing_program::TestProgram;

constexpr int H(int hour, int minute) { return hour * 60 + minute; }

// --- what is typed ---

struct TypedTime {
  const char* text;
  std::optional<int> minute;
};
void PrintTo(const TypedTime& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TypedTimes : public ::testing::TestWithParam<TypedTime> {};

TEST_P(TypedTimes, GiveTheMinuteOfTheDayOrNothing) {
  EXPECT_EQ(documents::ParseTypedTime(GetParam().text), GetParam().minute);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypedTimes,
    ::testing::Values(TypedTime{"03:10", H(3, 10)}, TypedTime{"3:10", H(3, 10)}, TypedTime{"3:10a", H(3, 10)},
                      TypedTime{"3:10am", H(3, 10)}, TypedTime{"3:10 pm", H(15, 10)}, TypedTime{"3:10P", H(15, 10)},
                      TypedTime{"3:10 PM", H(15, 10)}, TypedTime{"12:05a", H(0, 5)}, TypedTime{"12:05p", H(12, 5)},
                      TypedTime{"12:05", H(12, 5)}, TypedTime{"0:00", 0}, TypedTime{"00:00", 0},
                      TypedTime{"23:59", H(23, 59)}, TypedTime{"11:59p", H(23, 59)}, TypedTime{" 7:45p ", H(19, 45)},
                      // refused
                      TypedTime{"25:00", {}}, TypedTime{"24:00", {}}, TypedTime{"13:10p", {}}, TypedTime{"0:10a", {}},
                      TypedTime{"3:60", {}}, TypedTime{"3:1", {}}, TypedTime{"310", {}}, TypedTime{"abc", {}},
                      TypedTime{"3:10x", {}}, TypedTime{"3:10 pmx", {}}, TypedTime{"3:10m", {}}, TypedTime{":10", {}},
                      TypedTime{"123:10", {}}, TypedTime{"", {}}));

struct TypedJump {
  const char* text;
  std::optional<TimeJump> jump;
};
void PrintTo(const TypedJump& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TypedJumps : public ::testing::TestWithParam<TypedJump> {};

TEST_P(TypedJumps, GiveADayATimeOrBoth) { EXPECT_EQ(documents::ParseTimeJump(GetParam().text), GetParam().jump); }

INSTANTIATE_TEST_SUITE_P(Table, TypedJumps,
                         ::testing::Values(TypedJump{"12-20", TimeJump{MonthDay{12, 20}, {}}},
                                           TypedJump{"1-5", TimeJump{MonthDay{1, 5}, {}}},
                                           TypedJump{"02-29", TimeJump{MonthDay{2, 29}, {}}},
                                           TypedJump{"12-20 03:10", TimeJump{MonthDay{12, 20}, H(3, 10)}},
                                           TypedJump{"12-20  3:10 pm", TimeJump{MonthDay{12, 20}, H(15, 10)}},
                                           TypedJump{"3:10a", TimeJump{{}, H(3, 10)}},
                                           // refused
                                           TypedJump{"13-45", {}}, TypedJump{"13-01", {}}, TypedJump{"00-10", {}},
                                           TypedJump{"12-00", {}}, TypedJump{"02-30", {}}, TypedJump{"04-31", {}},
                                           TypedJump{"12-32", {}}, TypedJump{"12-20 25:00", {}},
                                           TypedJump{"12-20x", {}}, TypedJump{"12-20-2026", {}}, TypedJump{"12 20", {}},
                                           TypedJump{"letters", {}}, TypedJump{"03:10 12-20", {}}));

struct DayBack {
  MonthDay day;
  console::Date today;
  console::Date date;
  int back;
};
void PrintTo(const DayBack& c, std::ostream* os) {
  *os << c.day.month << "-" << c.day.day << " on " << c.today.year << "-" << c.today.month << "-" << c.today.day;
}

class DaysOfTheYear : public ::testing::TestWithParam<DayBack> {};

TEST_P(DaysOfTheYear, AreTheLatestNotAfterToday) {
  const DayBack& c = GetParam();
  const console::Date d = documents::LatestDateOf(c.day, c.today);
  EXPECT_EQ(d.year, c.date.year);
  EXPECT_EQ(d.month, c.date.month);
  EXPECT_EQ(d.day, c.date.day);
  EXPECT_EQ(documents::DaysBack(d, c.today), c.back);
}

INSTANTIATE_TEST_SUITE_P(Table, DaysOfTheYear,
                         ::testing::Values(DayBack{{12, 20}, {2026, 12, 25}, {2026, 12, 20}, 5},
                                           DayBack{{12, 25}, {2026, 12, 25}, {2026, 12, 25}, 0},
                                           DayBack{{12, 26}, {2026, 12, 25}, {2025, 12, 26}, 364},
                                           DayBack{{1, 1}, {2026, 1, 1}, {2026, 1, 1}, 0},
                                           DayBack{{12, 31}, {2026, 1, 1}, {2025, 12, 31}, 1},
                                           DayBack{{2, 29}, {2026, 12, 25}, {2024, 2, 29}, 1030},
                                           DayBack{{2, 29}, {2101, 3, 1}, {2096, 2, 29}, 1826}));

// --- the times of the lines ---

struct StampCase {
  const char* line;
  std::optional<int> minute;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class Stamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(Stamps, AreReadInBothClockForms) { EXPECT_EQ(stats::StampMinute(GetParam().line), GetParam().minute); }

INSTANTIATE_TEST_SUITE_P(
    Table, Stamps,
    ::testing::Values(
        // the DOS BBS
        StampCase{"@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)", H(19, 15)},
        StampCase{"@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1", H(19, 45)},
        StampCase{"L! 03:12a  Tue Mar 04 1997  End of preexisting log entry (possible crash)", H(3, 12)},
        StampCase{"!: Node  1  Tue Mar 04 1997 03:00 am", H(3, 0)},
        StampCase{"!: Node  1  Tue Mar 04 1997 12:30 am", H(0, 30)},
        StampCase{"@  12:05a  Wed Mar 05 1997            Node   2  2400bps (2400)", H(0, 5)},
        StampCase{"@  12:40p  Wed Mar 05 1997            Node   2  2400bps (2400)", H(12, 40)},
        // 3.x, 24-hour and 12-hour
        StampCase{"@  22:05   Mon Jan 01 2024            Node   3", H(22, 5)},
        StampCase{"@  00:07   Mon Jan 01 2024            Node   3", H(0, 7)},
        StampCase{"@- 22:40   T:2100   R:  3   P:  0   E:  1   F:  0   U:   0 0   D:   0 0", H(22, 40)},
        StampCase{"@- 10:40p  T:  12 sec", H(22, 40)}, StampCase{"!: Node  3  Mon Jan 01 2024 22:05:09", H(22, 5)},
        StampCase{"!: Node  3  Mon Jan 01 2024 10:05 pm", H(22, 5)},
        // no stamp
        StampCase{"!= New Day - Prev: Mon Jan 01 2024 10:05 pm ", {}},
        StampCase{"++ (0012)  John Doe                   Logon 4101 - 1", {}},
        StampCase{"@+ Telnet  vert.synchro.net [71.95.196.34]", {}},
        StampCase{"   Estimated Time: 00:01:12  Transfer Time: 00:01:30", {}},
        StampCase{"JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1", {}},
        StampCase{"@  25:05   Mon Jan 01 2024", {}}, StampCase{"@  13:05p  Mon Jan 01 2024", {}}, StampCase{"@ ", {}},
        StampCase{"", {}}));

// A document of the lines given, as the loader indexes them.
struct Lines {
  std::vector<std::string> text;
  store::Document doc;
  explicit Lines(std::vector<std::string> lines) : text(std::move(lines)) { store::PutLines(doc, text); }
};

TEST(LineMinutes, LinesTakeTheLastStampAndACallFromBeforeMidnightComesFirst) {
  const int16_t none = stats::kNoTime;
  // The first call connected at 11:50 pm the day before and logged off after
  // midnight; its lines come before every time of the day, its log-off at 12:10 am.
  Lines twelve({"   before any stamp", "@  11:50p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)",
                "++ (0012)  JOHN DOE                   Logon 1234 - 1", "@- 12:10a  T: 20   R:  0", "",
                "!: Node  1  Wed Mar 05 1997 03:00 am", "   Ran system daily event",
                "@  03:10a  Wed Mar 05 1997            Node   2  2400bps (2400)", "   E,ER", "@- 03:40a  T: 30",
                "@  07:15p  Wed Mar 05 1997            Node   1  Local", "   Hung up"});
  const std::vector<int16_t> expected = {none, -10, -10, 10, 10, 180, 180, 190, 190, 220, 1155, 1155};
  EXPECT_EQ(stats::LineMinutes(twelve.doc), expected);

  Lines twentyFour({"   before any stamp", "@  23:50   Mon Jan 01 2024            Node   1", "++ (0012)  John Doe",
                    "@- 00:10   T: 1200", "", "!: Node  1  Tue Jan 02 2024 03:00:41", "   Ran system daily event",
                    "@  03:10   Tue Jan 02 2024            Node   2", "   E,ER", "@- 03:40   T:1800",
                    "@  19:15   Tue Jan 02 2024            Node   1", "   Hung up"});
  EXPECT_EQ(stats::LineMinutes(twentyFour.doc), expected);

  // A call without its log-off (a crash) keeps its own time.
  Lines crashed({"@  11:50p  Tue Mar 04 1997            Node   1", "   E", "L! 11:58p  Tue Mar 04 1997  End"});
  EXPECT_EQ(stats::LineMinutes(crashed.doc), (std::vector<int16_t>{1430, 1430, 1438}));

  // A call within one minute, its "@ " and "@-" times the same, is of the
  // log's own day.
  Lines oneMinute({"@  11:30p  Wed Mar 05 1997            Node   1  Local", "   Hung up", "@- 11:30p  T:  12 sec"});
  EXPECT_EQ(stats::LineMinutes(oneMinute.doc), (std::vector<int16_t>{1410, 1410, 1410}));
}

// Runs a script of the tree's to write a day.
void Generate(const std::string& script) {
  const std::string command = "python3 " LOMVIK_SOURCE_DIR "/scripts/" + script + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// One day written with the 12-hour and the 24-hour clock: the same calls, so
// each line has the same time in both, and each "@ " line's time is the one
// the 24-hour log writes, read here by its own digits: a day earlier for the
// call that began on 19 December.
TEST(LineMinutes, AGeneratedDayHasTheSameTimesInBothClocks) {
  BbsTree twelve, twentyFour;
  Generate("make-v3-day.py " + twelve.Base() + " --seed 6 --date 2026-12-20 --clock 12");
  Generate("make-v3-day.py " + twentyFour.Base() + " --seed 6 --date 2026-12-20 --clock 24");
  store::Document d12, d24;
  ASSERT_EQ(store::LoadQuietly(twelve.Base() + "data/logs/122026.log", false, d12), 0);
  ASSERT_EQ(store::LoadQuietly(twentyFour.Base() + "data/logs/122026.log", false, d24), 0);
  ASSERT_EQ(d12.FileLines, d24.FileLines);
  const std::vector<int16_t> m12 = stats::LineMinutes(d12), m24 = stats::LineMinutes(d24);
  EXPECT_EQ(m12, m24);
  int connections = 0, before = 0;
  for (int32_t n = 0; n < d24.FileLines; ++n) {
    const std::string line(store::LineText(d24, n));
    const auto digit = [&line](size_t i) { return line[i] - '0'; };
    if (line.starts_with("@  ") && line.size() > 8 && line[5] == ':') {
      ++connections;
      const int dayBefore = line.find(" Dec 19 2026 ") != std::string::npos ? 24 * 60 : 0;
      before += dayBefore != 0 ? 1 : 0;
      EXPECT_EQ(m12[static_cast<size_t>(n)], H(digit(3) * 10 + digit(4), digit(6) * 10 + digit(7)) - dayBefore)
          << "line " << n << ": " << line;
    }
    if (n > 0) {  // the log starts with "@ "
      EXPECT_NE(m12[static_cast<size_t>(n)], stats::kNoTime) << "line " << n;
    }
  }
  EXPECT_GT(connections, 100);
  EXPECT_EQ(before, 1);
}

// The DOS demo day: every connection, log-off, event and crash line is read
// as a stamp.
TEST(LineMinutes, EveryStampOfTheDosDemoDayIsRead) {
  BbsTree tree;
  Generate("make-demo-tree.py " + tree.Base() + " --date 2026-03-05");
  store::Document doc;
  ASSERT_EQ(store::LoadQuietly(tree.Base() + "data/logs/030526.log", false, doc), 0);
  int stamps = 0;
  for (int32_t n = 0; n < doc.FileLines; ++n) {
    const std::string_view line = store::LineText(doc, n);
    const bool stamped =
        line.starts_with("@  ") || line.starts_with("@- ") || line.starts_with("!: ") || line.starts_with("L! ");
    EXPECT_EQ(stats::StampMinute(line).has_value(), stamped) << "line " << n << ": " << line;
    stamps += stamped;
  }
  EXPECT_GT(stamps, 20);
}

// --- the jump on the headless screen ---

// A day of five calls and an event, in the 12-hour or the 24-hour form:
//   0-10  11:50 pm (the day before) to 12:10 am   (@ on 0, @- on 9)
//  11-21  01:00 am to 01:30 am                    (@ on 11, @- on 20)
//  22-32  03:10 am to 03:40 am                    (@ on 22, @- on 31)
//  33-34  the event at 04:00 am
//  35-45  12:05 pm to 12:30 pm                    (@ on 35, @- on 44)
//  46-56  07:15 pm to 07:45 pm                    (@ on 46, @- on 55)
// Each call: "@ ", "++", seven lines of keys ("   E,ER,F <n>"), "@-", an empty line.
std::string Clock(int minute, bool twelve) {
  char text[16];
  const int h = minute / 60, m = minute % 60;
  if (twelve) std::snprintf(text, sizeof text, "%02d:%02d%c", h % 12 == 0 ? 12 : h % 12, m, h >= 12 ? 'p' : 'a');
  else std::snprintf(text, sizeof text, "%02d:%02d ", h, m);
  return text;
}
std::vector<std::string> DayOfCalls(bool twelve) {
  std::vector<std::string> lines;
  const auto call = [&](int from, int to) {
    lines.push_back("@  " + Clock(from, twelve) + "  Wed Mar 05 1997            Node   1  14400bps (14.4/ARQ)");
    lines.push_back("++ (0012)  JOHN DOE                   Logon 1234 - 1");
    for (int k = 0; k < 7; ++k) lines.push_back("   E,ER,F " + std::to_string(lines.size()));
    lines.push_back("@- " + Clock(to, twelve) + "  T: 30   R: 12   P:  1   E:  0   F:  0");
    lines.emplace_back("");
  };
  call(H(23, 50), H(0, 10));
  call(H(1, 0), H(1, 30));
  call(H(3, 10), H(3, 40));
  lines.push_back(twelve ? "!: Node  1  Wed Mar 05 1997 04:00 am" : "!: Node  1  Wed Mar 05 1997 04:00:12");
  lines.emplace_back("   Ran system daily event");
  call(H(12, 5), H(12, 30));
  call(H(19, 15), H(19, 45));
  return lines;
}

struct Jump {
  const char* typed;
  int line;  // the first line at or after the time; -1: none
};
void PrintTo(const Jump& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// The typed times in both clock forms of the log.
class TimeJumps : public ::testing::TestWithParam<std::tuple<bool, Jump>> {};

TEST_P(TimeJumps, PutTheFirstLineAtOrAfterTheTimeOnTheBottomRow) {
  const auto [twelve, c] = GetParam();
  testing_viewer::Viewer v;
  const std::vector<std::string> lines = DayOfCalls(twelve);
  v.Load(lines);
  v.P().view.CurLine = 21;  // the first page
  const std::vector<std::string> firstPage = v.Window();
  v.backend.AddKeys(std::string(c.typed) + "\r");
  v.Press('@');
  const int rows = 22;  // 25 rows: the window is rows 4 to 25
  if (c.line < 0) {
    EXPECT_EQ(v.View().CurLine, 21);
    EXPECT_EQ(v.Window(), firstPage);  // the window stays
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2, 1, 20), "No line at or after ");
    return;
  }
  const int bottom = std::max(c.line, rows - 1);
  EXPECT_EQ(v.View().CurLine, bottom);
  EXPECT_EQ(v.Row(25, 1, 20), std::string(lines[static_cast<size_t>(bottom)] + std::string(20, ' ')).substr(0, 20));
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2).find("No line"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeJumps,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(Jump{"0:00", 9}, Jump{"12:05a", 9}, Jump{"12:15a", 11},
                                                              Jump{"3:10a", 22}, Jump{"03:10", 22}, Jump{"3:11 am", 31},
                                                              Jump{"4:00a", 33}, Jump{"12:05p", 35}, Jump{"12:06", 44},
                                                              Jump{"19:15", 46}, Jump{"7:45p", 55},
                                                              // after the last stamp, and the call
                                                              // of the day before
                                                              Jump{"7:46p", -1}, Jump{"11:50p", -1})));

TEST(TimeJump, TheFilteredViewGoesToItsFirstShownLineAtOrAfterTheTime) {
  testing_viewer::Viewer v;
  v.Load(DayOfCalls(true));
  program::Program& p = v.P();
  // the key lines only: no stamp among them
  documents::ApplyFilter(p, program::FilterKind::kText, "E,ER");
  const struct {
    const char* typed;
    int32_t real;
  } cases[] = {{"12:05p", 37}, {"3:11a", 37}, {"3:10a", 24}, {"7:15p", 48}};
  for (const auto& c : cases) {
    v.backend.AddKeys(std::string(c.typed) + "\r");
    v.Press('@');
    // The line is on the bottom row, or in the first page when fewer lines are above it.
    const int32_t shown =
        static_cast<int32_t>(std::find(p.filter.real.begin(), p.filter.real.end(), c.real) - p.filter.real.begin());
    EXPECT_EQ(p.view.CurLine, std::max(shown, 21)) << c.typed;
    EXPECT_EQ(program::RealLine(p, shown), c.real) << c.typed;
  }
}

TEST(TimeJump, ADocumentThatIsNoDailyLogHasNoTimes) {
  testing_viewer::Viewer v;
  v.Load(DayOfCalls(true), store::Kind::kErrorLog);
  v.P().view.CurLine = 21;
  v.backend.AddKeys("3:10a\r");
  v.Press('@');
  EXPECT_EQ(v.View().CurLine, 21);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 26), "This document has no times");
}

// Whether a row of the last presented screen holds the text.
bool ShownSomewhere(const console::HeadlessBackend& b, int rows, const std::string& text) {
  for (int r = 1; r <= rows; ++r)
    if (testing_screen::RowText(b.LastShown(), r).find(text) != std::string::npos) return true;
  return false;
}

TEST(TimeJump, BadInputIsToldAndNothingMoves) {
  for (const char* typed : {"25:00", "13-45", "letters", "12-20 3:61"}) {
    testing_viewer::Viewer v;
    v.Load(DayOfCalls(true));
    v.P().view.CurLine = 21;
    const std::string path = v.P().paths.CurrentPath;
    const std::vector<std::string> firstPage = v.Window();
    v.backend.AddKeys(std::string(typed) + "\r ");  // the text, then a key for the message box
    v.Press('@');
    EXPECT_TRUE(ShownSomewhere(v.backend, 25, std::string("Not a time or a day: ") + typed)) << typed;
    EXPECT_EQ(v.View().CurLine, 21) << typed;
    EXPECT_EQ(v.P().paths.CurrentPath, path) << typed;
    EXPECT_EQ(v.Window(), firstPage) << typed;
  }
}

// --- the day ---

// Today is 25 December 2026 and its log is shown; the 20th's log holds the
// day of calls, and logs of 1 November and of 26 December 2025 are there too.
// The 21st has none.
struct Days : ::testing::Test {
  BbsTree tree;
  TestProgram t;
  program::Program& p = t.P();

  void SetUp() override {
    t.UseTree(tree);
    t.backend.SetDate({2026, 12, 25});
    std::string calls;
    for (const std::string& l : DayOfCalls(true)) calls += l + "\r\n";
    tree.Write("data/logs/122026.log", calls);
    tree.Write("data/logs/122526.log", "@  08:00a  Fri Dec 25 2026            Node   1\r\ntoday\r\n");
    tree.Write("data/logs/110126.log", "@  08:00a  Sun Nov 01 2026            Node   1\r\nthe first of November\r\n");
    tree.Write("data/logs/122625.log", "@  08:00a  Fri Dec 26 2025            Node   1\r\nlast year\r\n");
    p.paths.CurrentPath = p.paths.LogsDir + "122526.LOG";
    documents::SetDocKind(p, store::Kind::kDailyLog);
    documents::ReadFile(p);
  }
  void Type(const std::string& keys) {
    t.backend.AddKeys(keys);
    p.view.KeyCode = '@';
    app::RunCommand(p, '@');
  }
  std::string Shown() const { return p.paths.CurrentPath.substr(p.paths.LogsDir.size()); }
};

TEST_F(Days, ADayOpensItsLogAsTheDayKeysDo) {
  const struct {
    const char* typed;
    const char* log;
    const char* firstLine;
  } cases[] = {
      {"12-20\r", "122026.LOG", "@  11:50p"},              // five days back
      {"11-01\r", "110126.LOG", "@  08:00a"},              // more than nine days back
      {"12-26\r", "122625.LOG", "@  08:00a  Fri Dec 26"},  // after today: last year's
      {"12-25\r", "122526.LOG", "@  08:00a  Fri Dec 25"},  // today
  };
  for (const auto& c : cases) {
    const std::string before = p.paths.CurrentPath;
    Type(c.typed);
    EXPECT_EQ(Shown(), c.log) << c.typed;
    EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog)) << c.typed;
    EXPECT_EQ(p.paths.PreviousPath, before) << c.typed;
    EXPECT_EQ(std::string(store::LineText(p.doc, 0)).substr(0, std::string(c.firstLine).size()), c.firstLine)
        << c.typed;
  }
}

TEST_F(Days, ADayWithoutALogIsNamedAndTheShownDocumentStays) {
  const std::string before = p.paths.CurrentPath;
  const store::DocumentText* const index = p.doc.Text.get();
  Type("12-21 9:00p\r ");  // the text, then a key for the message box
  EXPECT_TRUE(ShownSomewhere(t.backend, 25, "Can not open:")) << testing_screen::RowText(t.backend.LastShown(), 12);
  EXPECT_TRUE(ShownSomewhere(t.backend, 25, "122126.log"));
  EXPECT_EQ(p.paths.CurrentPath, before);
  EXPECT_EQ(p.doc.Text.get(), index);
  EXPECT_EQ(std::string(store::LineText(p.doc, 1)), "today");
  EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog));
  EXPECT_EQ(p.notice.text, "");  // no time was looked for in the document that stayed
}

TEST_F(Days, ADayAndATimeOpenTheDayAtTheTime) {
  Type("12-20 3:10a\r");
  EXPECT_EQ(Shown(), "122026.LOG");
  EXPECT_EQ(p.view.CurLine, 22);
  EXPECT_EQ(testing_screen::RowText(p.con, 25, 1, 9), "@  03:10a");
}

TEST_F(Days, ADayOpenedFromAFilteredViewDropsTheFilterBeforeTheTime) {
  documents::ApplyFilter(p, program::FilterKind::kText, "today");
  ASSERT_TRUE(p.filter.On());
  Type("12-20 3:10a\r");
  EXPECT_FALSE(p.filter.On());
  EXPECT_EQ(Shown(), "122026.LOG");
  EXPECT_EQ(p.view.CurLine, 22);
  EXPECT_EQ(testing_screen::RowText(p.con, 25, 1, 9), "@  03:10a");
  EXPECT_EQ(p.notice.text, "");
}

}  // namespace

namespace {

// Through the key loop: @ and F6 (its code) both ask; the notice of a jump
// that found nothing stands on row 2 until the next key.
TEST(TimeJump, AtAndF6AskInTheKeyLoopAndTheNoticeGoesWithTheNextKey) {
  for (const bool f6 : {false, true}) {
    testing_viewer::Viewer v;
    v.Load(DayOfCalls(true));
    v.View().CurLine = 21;
    if (f6) v.backend.AddExtended(64);
    else v.backend.AddKey('@');
    v.backend.AddKeys("3:10a\r");
    v.backend.AddKey('@');
    v.backend.AddKeys("9:00p\r");
    v.backend.AddExtended(console::HeadlessBackend::kF10);
    v.View().KeyCode = 0;
    app::KeyLoop(v.P());
    EXPECT_EQ(v.View().CurLine, 22) << f6;
    EXPECT_EQ(v.Row(2, 1, 26), "No line at or after 21:00 ") << f6;  // shown when F10 was read
  }
  testing_viewer::Viewer w;
  w.Load(DayOfCalls(true));
  w.backend.AddKey('@');
  w.backend.AddKeys("9:00p\r");
  w.backend.AddKey('z' + 1);  // a key without a command
  w.backend.AddExtended(console::HeadlessBackend::kF10);
  w.View().KeyCode = 0;
  app::KeyLoop(w.P());
  EXPECT_EQ(w.Row(2).find("No line"), std::string::npos);
}

}  // namespace
