// The filtered view on the headless screen: which lines each filter keeps,
// that they keep their colours, the status row cell by cell, moves, find and
// the zoom inside a filter, clearing with the bottom line kept, and the
// filter put back over a log that grew and was read again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/pc_keys.h"
#include "documents/filter_view.h"
#include "documents/line_filter.h"
#include "documents/read_file.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

using program::FilterKind;
using testing_viewer::Viewer;

// Two calls, a failed logon and a node error: every quick filter has lines.
// clang-format off
const std::vector<std::string> kDayLog = {
    "@  06:05a  Tue Dec 22 2026            Node   1  14400bps (14.4/ARQ)",  // 0
    "++ (0012)  JOHN DOE                   Logon 1234 - 1",                  // 1
    "E  Read mail",                                                          // 2
    "E! Duplicate message",                                                  // 3
    "   Hung up",                                                            // 4
    "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1",  // 5
    "",                                                                      // 6
    "@  07:50p  Tue Dec 22 2026            Node   2  9600bps (9600/ARQ)",   // 7
    "++ (0057)  JANE ROE                   Logon 1235 - 1",                  // 8
    "E+ E-mailed JOHN DOE #12",                                              // 9
    "   Inactive",                                                           // 10
    "@- 08:00p  T: 10   R:  2   P:  0   E:  1   F:  0   U:  0k 0   D:  0k 0",  // 11
    "",                                                                      // 12
    "+! Unknown User 'BOB'",                                                 // 13
    "      file: LOGON.C",                                                   // 14
    "   E,ER,F,FD",                                                          // 15
    "S+ Changed into JANE ROE #57",                                          // 16
    "!! NODE.DAB COLLISION - Count: 3",                                      // 17
};
// clang-format on

// The rows of lines 0 to 17 as the unfiltered window draws them.
struct Drawn {
  std::vector<std::string> text, attrs;
};
Drawn DrawnUnfiltered(Viewer& v) {
  Drawn d;
  for (size_t n = 0; n < kDayLog.size(); ++n) {
    d.text.push_back(v.Row(4 + static_cast<int>(n)));
    d.attrs.push_back(testing_screen::RowAttrs(v.Con(), 4 + static_cast<int>(n)));
  }
  return d;
}

// The window shows exactly the lines given, each as the whole view drew
// it, then rows past the end.
void ExpectWindowShows(Viewer& v, const Drawn& whole, const std::vector<int32_t>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(v.Row(row), whole.text[static_cast<size_t>(lines[i])]) << "row " << row;
    EXPECT_EQ(testing_screen::RowAttrs(v.Con(), row), whole.attrs[static_cast<size_t>(lines[i])]) << "row " << row;
  }
  EXPECT_EQ(v.Row(4 + static_cast<int>(lines.size()), 1, 1), "_");
}

TEST(FilterRules, EachFilterKeepsItsLines) {
  Viewer v;
  v.Load(kDayLog);
  struct Case {
    FilterKind kind;
    std::string text;
    std::vector<int32_t> lines;
  };
  const Case cases[] = {
      {FilterKind::kText, "john doe", {1, 9}},
      {FilterKind::kText, "LOGON", {1, 8, 14}},
      {FilterKind::kProblems, "", {3, 4, 10, 13, 14, 17}},
      {FilterKind::kLogons, "", {1, 5, 8, 11}},
      // The call from its connection to its log-off, and the line naming him.
      {FilterKind::kWatchedUser, "john doe", {0, 1, 2, 3, 4, 5, 9}},
      {FilterKind::kWatchedUser, "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(documents::MatchingLines(v.P().doc, c.kind, c.text), c.lines) << program::FilterName(c.kind, c.text);
}

// The problem filter keeps the lines the colouring draws as errors,
// hang-ups, interrupted or inactive calls; in a 3.x log its new error codes
// and inactivity message too.
TEST(FilterRules, ProblemLinesAreTheColouringsErrorLines) {
  struct Case {
    std::string_view line;
    bool dos;
    bool v3;
  };
  // clang-format off
  const Case cases[] = {
      {"@! DCD high after hang up", true, true}, {"+! Unknown User 'BOB'", true, true},
      {"N! Failed magic word", true, true}, {"S! System password attempt", true, true},
      {"P! Duplicate message", true, true}, {"E! Duplicate message", true, true}, {"C! Chat failed", true, true},
      {"U! Attempted to upload", true, true}, {"D! Attempted to download", true, true},
      {"X! External failed", true, true}, {"$! Credit error", true, true}, {"*! Minute error", true, true},
      {"!! NODE.DAB COLLISION", true, true}, {"!* Auto-Deleted BOB", true, true},
      {"L! End of preexisting log entry", true, true}, {"L* error", true, true},
      {"   Hung up", true, true}, {"   Interrupted", true, true}, {"   Inactive", true, true},
      {"      file: LOGON.C", true, true}, {"  doserr: 2", true, true},
      // Key presses are no error, even with an error label among them.
      {"   file:,E,R", false, false},
      {"   Auto-Deleted ZED SHAW #66", false, false},
      {"   HUNG up", false, false},
      {"L: note", false, false}, {"@  07:15p", false, false}, {"++ (0012)  JOHN DOE", false, false},
      {"N  New user: BOB", false, false}, {"| JOHN DOE 14400", false, false}, {"", false, false},
      // What only 3.x writes.
      {"N- SSH !New user registration canceled", false, true}, {"Q! Invalid conference number 7", false, true},
      {"!% BOB #3 Expired", false, true}, {"   Maximum user input inactivity exceeded", false, true},
      {"@+ Telnet  host [1.2.3.4]", false, false}, {"EN sent NetMail to Bob", false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(documents::IsProblemLine(c.line, store::LogDialect::kDos), c.dos) << c.line;
    EXPECT_EQ(documents::IsProblemLine(c.line, store::LogDialect::kV3), c.v3) << c.line;
  }
}

// A watched user's call ends at its log-off, or where another call or
// another user's logon begins when the log-off is missing; back from the
// logon it reaches its connection line, but never past another's logon.
TEST(FilterRules, AWatchedCallNeverReachesIntoAnothersLogon) {
  Viewer v;
  v.Load({"@  07:15p  Node 1", "++ (0012)  JOHN DOE  Logon 1 - 1", "D- Downloaded X.ZIP",
          "++ (0057)  JANE ROE  Logon 2 - 1", "E  Read mail", "@- 07:45p  T: 30"});
  EXPECT_EQ(documents::MatchingLines(v.P().doc, FilterKind::kWatchedUser, "john doe"), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(documents::MatchingLines(v.P().doc, FilterKind::kWatchedUser, "jane roe"), (std::vector<int32_t>{3, 4, 5}));
}

TEST(FilterRules, TextIsComparedOverTheWholeLineCaseBlindAsFindComparesLetters) {
  const std::string beyond = std::string(78, '-') + "BOB";
  const std::string straddling = std::string(76, '-') + "bob";  // the 78th character is its "o"
  const std::string last = std::string(252, '-') + "bOb";       // a whole piece of 255
  Viewer v;
  v.Load({"bob", "Bob was here", beyond, "BO B", straddling, last});
  EXPECT_EQ(documents::MatchingLines(v.P().doc, FilterKind::kText, "bOb"), (std::vector<int32_t>{0, 1, 2, 4, 5}));
  // x leaves out the same lines, those with the text only past column 78 too.
  EXPECT_EQ(documents::MatchingLines(v.P().doc, FilterKind::kExcluded, "bOb"), (std::vector<int32_t>{3}));
}

TEST(FilterView, TextFilterShowsTheLinesInTheirColoursAndSaysSoOnTheStatusRow) {
  Viewer v;
  v.Load(kDayLog);
  const Drawn whole = DrawnUnfiltered(v);
  v.backend.AddKeys("john doe\r");
  v.Press('f');
  viewer::DrawStatusRows(v.P());
  // The filter's text is marked in the match pair (black on light grey),
  // swapped (light grey on black) where the text is in that pair already
  // (a logon line's name field); the rest of each line keeps its colours.
  Drawn marked = whole;
  const auto mark = [&marked](size_t line, size_t from, const char* attr) {
    for (size_t x = from; x < from + 8; ++x) marked.attrs[line].replace(3 * x, 2, attr);
  };
  mark(1, 11, "07");  // "++ (0012)  JOHN DOE"
  mark(9, 12, "70");  // "E+ E-mailed JOHN DOE #12"
  ExpectWindowShows(v, marked, {1, 9});

  const std::string row3 = "Filter \"john doe\" 2 lines  Line: 9 of: 17  File: /SBBS/DATA/LOGS/031596.LOG";
  EXPECT_EQ(v.Row(3), row3 + std::string(80 - row3.size(), ' '));
  std::string attrs;
  for (size_t x = 0; x < 80; ++x) {
    const bool name = x >= 7 && x < 17;  // "john doe" with its quotes
    attrs += name ? "3F" : "30";
    if (x < 79) attrs += ' ';
  }
  EXPECT_EQ(testing_screen::RowAttrs(v.Con(), 3), attrs);
}

TEST(FilterView, QuickFiltersCycleThroughProblemsLogonsAndTheWatchedUser) {
  Viewer v;
  v.Load(kDayLog);
  v.P().scheme.UserWatchName = "John Doe";
  const Drawn whole = DrawnUnfiltered(v);
  const std::vector<std::pair<std::string, std::vector<int32_t>>> steps = {
      {"Filter problems 6 lines  Line: 17 of: 17", {3, 4, 10, 13, 14, 17}},
      {"Filter logons 4 lines  Line: 11 of: 17", {1, 5, 8, 11}},
      {"Filter user John Doe 7 lines  Line: 9 of: 17", {0, 1, 2, 3, 4, 5, 9}},
  };
  for (const auto& [status, lines] : steps) {
    v.Press('p');
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(3).rfind(status, 0), 0u) << v.Row(3);
    ExpectWindowShows(v, whole, lines);
  }
  v.Press('p');  // and off again: the whole log, the status row as ever
  viewer::DrawStatusRows(v.P());
  EXPECT_FALSE(v.P().filter.On());
  // The window reaches past the end: "Line:" is the last line.
  EXPECT_EQ(v.Row(3).rfind("File: /SBBS/DATA/LOGS/031596.LOG Line: 17 of: 17", 0), 0u) << v.Row(3);
  EXPECT_EQ(v.Row(4 + 17), whole.text[17]);
}

// The watched user's filter names the user on the status row without the
// control bytes lomvik.ini may hold.
TEST(FilterView, TheStatusRowDropsControlBytesOfTheWatchedName) {
  Viewer v;
  v.Load(kDayLog);
  v.P().scheme.UserWatchName = "John\a\x1b Doe";
  v.Press('p');
  v.Press('p');
  v.Press('p');
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(3).rfind("Filter user John Doe ", 0), 0u) << v.Row(3);
  for (int x = 1; x <= 80; ++x) EXPECT_GE(v.P().con.Screen().At(x, 3).ch, 32) << x;
}

TEST(FilterView, EscAtThePromptClearsAQuickFilterAndAnEmptyTextChangesNothing) {
  Viewer v;
  v.Load(kDayLog);
  v.Press('p');
  v.backend.AddKeys("\r");
  v.Press('f');
  EXPECT_EQ(v.P().filter.kind, FilterKind::kProblems);
  v.backend.AddKeys("xy\x1b");
  v.Press('f');
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.P().doc.LastLine, 17);
}

// Every third line of 300 holds MATCH: filtered line i is line 3i.
std::vector<std::string> EveryThird() {
  std::vector<std::string> lines;
  lines.reserve(300);
  for (int i = 0; i < 300; ++i) lines.push_back(Viewer::Numbered(i) + (i % 3 == 0 ? " MATCH" : ""));
  return lines;
}

TEST(FilterView, MovesWorkOnTheFilteredLinesAndClearingKeepsTheBottomLine) {
  Viewer v;
  v.Load(EveryThird());
  v.backend.AddKeys("match\r");
  v.Press('f');
  EXPECT_EQ(v.P().doc.LastLine, 99);
  v.Press(console::kScanPgDn);
  v.Press(console::kScanDown);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.View().CurLine, 43);
  EXPECT_EQ(v.Row(25, 1, 16), "line 00129 MATCH");
  EXPECT_EQ(v.Row(4, 1, 16), "line 00066 MATCH");
  EXPECT_NE(v.Row(3).find("Line: 129 of: 299"), std::string::npos) << v.Row(3);

  v.Press('f');  // the same key again
  viewer::DrawStatusRows(v.P());
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.View().CurLine, 129);
  EXPECT_EQ(v.Row(25, 1, 10), "line 00129");
  EXPECT_EQ(v.Row(4, 1, 10), "line 00108");
  EXPECT_EQ(v.Window(), v.Expected(108, 299));

  v.backend.AddKeys("match\r");
  v.Press('f');
  v.Press(console::kScanEnd);
  EXPECT_EQ(v.Row(25, 1, 16), "line 00297 MATCH");
  EXPECT_EQ(program::RealLineAtBottom(v.P()), 297);
}

TEST(FilterView, FindSearchesTheFilteredLinesAndNamesTheWholeDocumentsLine) {
  Viewer v;
  v.Load(EveryThird());
  v.backend.AddKeys("match\r");
  v.Press('f');
  v.backend.record = true;
  v.backend.AddKeys("00150\rgx");  // the text, a global search, then quit at the match
  v.Press(console::AltScanCode('F'));
  EXPECT_EQ(v.Row(4, 1, 16), "line 00150 MATCH");
  EXPECT_EQ(v.View().CurLine, 50 + 21);
  bool named = false;
  for (const auto& f : v.backend.frames)
    named = named || f.Text(10).find("Text found at line 150.") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST(FilterView, TheZoomKeepsTheFilterAndItsBottomLine) {
  Viewer v(50);
  v.Con().SetTextMode(console::kModeC80);
  v.Load(EveryThird());
  v.backend.AddKeys("match\r");
  v.Press('f');
  v.Press(console::kScanPgDn);
  v.Press(console::kScanPgDn);  // filtered line 63, line 189
  v.Press('z');
  EXPECT_EQ(v.Con().Rows(), 50);
  EXPECT_TRUE(v.P().filter.On());
  EXPECT_EQ(v.Row(50, 1, 16), "line 00189 MATCH");
  EXPECT_EQ(v.Row(4, 1, 16), "line 00051 MATCH");
}

TEST(FilterView, QuickStatsCountsTheWholeDayUnderAFilter) {
  Viewer v;
  v.Load(kDayLog);
  v.Press('p');
  EXPECT_EQ(&program::DayDocument(v.P()), &v.P().filter.whole);
  EXPECT_EQ(program::DayDocument(v.P()).LastLine, 17);
}

// A log read from a tree: its growth is read again through ReadFile.
class FilterOverAFile : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.UseTree(tree_);
    log_ =
        "@  06:05a  Tue Dec 22 2026            Node   1  14400bps (14.4/ARQ)\r\n"
        "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n"
        "E! Duplicate message\r\n";
    for (int i = 0; i < 40; ++i) log_ += "E  Read mail\r\n";
    tree_.Write(testing_program::TodaysLog(), log_);
    std::string lol = "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n";
    std::string rel = testing_program::TodaysLog();
    tree_.Write(rel.replace(rel.size() - 3, 3, "lol"), lol);
    program::Program& p = t_.P();
    p.paths.CurrentPath = tree_.Path(testing_program::TodaysLog());
    p.kind.Set(store::Kind::kDailyLog);
    documents::ReadFile(p);
  }
  testing_program::BbsTree tree_;
  testing_program::TestProgram t_;
  std::string log_;
};

TEST_F(FilterOverAFile, FollowKeepsTheFilterOverTheGrownLog) {
  program::Program& p = t_.P();
  documents::ApplyFilter(p, FilterKind::kProblems, "");
  ASSERT_EQ(p.filter.real, (std::vector<int32_t>{2}));
  documents::KeepFilterWithDocument(p);  // as after the command

  tree_.Write(testing_program::TodaysLog(), log_ + "U! Attempted to upload A.ZIP (Not received)\r\n   Hung up\r\n");
  documents::ReadFile(p);
  documents::RefilterAfterLoad(p);
  viewer::DrawStatusRows(p);
  EXPECT_EQ(p.filter.real, (std::vector<int32_t>{2, 43, 44}));
  // the view was at the end: it follows
  EXPECT_EQ(testing_screen::RowText(t_.Con(), 6, 1, 10), "   Hung up");
  EXPECT_EQ(testing_screen::RowText(t_.Con(), 3).rfind("Filter problems 3 lines  Line: 44 of: ", 0), 0u)
      << testing_screen::RowText(t_.Con(), 3);
}

TEST_F(FilterOverAFile, ADocumentSwitchDropsTheFilterOnlyWhenItLoads) {
  program::Program& p = t_.P();
  p.view.KeyCode = 'p';
  app::RunCommand(p, 'p');
  p.view.KeyCode = 'e';
  t_.backend.AddKeys(" ");  // the message box of the missing error log
  app::RunCommand(p, 'e');
  EXPECT_TRUE(p.filter.On());
  EXPECT_EQ(p.doc.LastLine, 0);  // still the one problem line

  tree_.Write("data/error.log", "Unknown modem result code: 'NO CARRIER'\r\n");
  app::RunCommand(p, 'e');
  EXPECT_FALSE(p.filter.On());
  EXPECT_TRUE(p.kind.Is(store::Kind::kErrorLog));
  EXPECT_EQ(testing_screen::RowText(t_.Con(), 4, 1, 7), "Unknown");
}

}  // namespace
