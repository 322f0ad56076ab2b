// The Quick Stats panel: its frame, title, the two columns with their labels
// and colours, the progress line, and the wait that leaves the key unread.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/headless.h"
#include "program/program.h"
#include "stats/quick_stats.h"
#include "tests/hand_document.h"
#include "tests/presented_frames.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"

namespace {

using testing_document::HandDocument;

// Dialogs that keep the screen as it was when the panel waited.
struct CapturingDialogs : console::Dialogs {
  // The console is held by reference, so it must outlive this object and must be the one the panel
  // draws on.
  explicit CapturingDialogs(console::Console& c) : con(c) {}
  void ShowMessage(std::string_view text) override { ADD_FAILURE() << "message: " << text; }
  // The screen and window are captured inside the wait because the panel puts the old screen back
  // before it returns. A second wait would overwrite the first capture, which is why the waits are
  // counted. The 0 returned stands in for a key; none is taken from the back end.
  uint16_t WaitKey(console::WaitMode m) override {
    mode = m;
    screen = con.Screen().Cells();
    window = con.Screen().CurrentWindow();
    ++waits;
    return 0;
  }
  // Columns are 1-based and both ends are included. The cells hold CP437 codes, so the bytes are
  // converted to let the tests compare them with UTF-8 literals. The default range is the full
  // width of the frame.
  std::string Row(int y, int left = 1, int right = 77) const {
    std::string bytes;
    for (int x = left; x <= right; ++x) bytes += static_cast<char>(screen.At(x, y).ch);
    return console::Cp437ToUtf8(bytes);
  }
  uint8_t Attr(int x, int y) const { return screen.At(x, y).attr; }

  console::Console& con;
  console::CellBuffer screen;
  console::Rect window{};
  // Empty until the first wait, so a panel that never waited cannot pass for one that used a
  // particular mode.
  std::optional<console::WaitMode> mode;
  int waits = 0;
};

// A console in 80-column text mode with the default colour scheme, built afresh for each use so
// that no capture or wait count carries over.
struct Panel {
  Panel() : con(backend), dialogs(con) {
    backend.SetAvailableRows(25);
    con.SetTextMode(console::kModeC80);
  }
  void Show(const store::Document& doc) { stats::ShowQuickStats(con, dialogs, scheme, doc); }
  // Members are built in the order declared here: the console needs the back end and the dialogs
  // need the console. Moving one of them up would hand a constructor an object that does not exist
  // yet.
  console::HeadlessBackend backend;
  console::Console con;
  CapturingDialogs dialogs;
  config::ColorScheme scheme;
};

// A day with one call, its last line a password attempt, and the line the
// logon-list loader appends when the day's list is missing.
HandDocument FixtureLog() {
  // The lines give known counts: the first makes one 14400 connection and one connection
  // established, the two "E  Read mail" lines make Read E-Mail 2, and "@-" makes one termination.
  // Two lines begin with "S!", yet Sysop Security error is expected to be 1, because the appended
  // line at the end must not be counted.
  return HandDocument({"@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)",
                       "++ (0012)  JOHN DOE                   Logon 1234 - 1", "E  Read mail", "E  Read mail",
                       "U+ Uploaded TEST.ZIP to MAIN Uploads", "@! Dropping DTR Failed", "   Hung up",
                       "!! NODE.DAB COLLISION - Count: 3", "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0",
                       "S! JOHN DOE #12 System password attempt: 'guess'", "S! File Not Found > "},
                      1);
}

TEST(QuickStats, PanelCellByCell) {
  Panel t;
  HandDocument log = FixtureLog();
  t.Show(log.doc);
  const CapturingDialogs& s = t.dialogs;
  ASSERT_EQ(s.waits, 1);
  EXPECT_TRUE(s.mode == console::WaitMode::kPeek);
  EXPECT_EQ(s.window, (console::Rect{1, 4, 80, 25}));  // the viewer's window while it waits

  std::string dashes;
  for (int i = 0; i < 75; ++i) dashes += "─";
  EXPECT_EQ(s.Row(3), "┌" + dashes + "┐");
  EXPECT_EQ(s.Row(4), "│   Lomvik Qwick Stats     Listing total number of events for current log   │");
  EXPECT_EQ(s.Row(5), "├" + dashes + "┤");
  const char* body[] = {
      "│ 14.4+ to 28800 Connection ∙∙∙  -      Read E-Mail∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  2    │",
      "│ 14400 Connection ∙∙∙∙∙∙∙∙∙∙∙∙  1      Deleted E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ 9600  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  -      Sent E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ 2400  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  -      E-Mail error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Modem Connection Established   1      Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1    │",
      "│ Modem Connection Terminated ∙  1      Removed Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Modem Connection RipScript ∙∙  -      Attempted Upload ∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Modem Error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1      Download ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ User Logons ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1      Attempted Download ∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Logon Errors ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -      External program execution ∙∙  -    │",
      "│ New user Begins application ∙  -      Gained credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ New user Finishes application  -      Lost credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ New user Fails application ∙∙  -      Gained minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Sysop Enabling function ∙∙∙∙∙  -      Lost minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Sysop Disabling function ∙∙∙∙  -      Read file in Text section ∙∙∙  -    │",
      "│ Sysop Security error ∙∙∙∙∙∙∙∙  1      Node ERROR ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1    │",
      "│ Posted Message ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -      Auto deleted user ∙∙∙∙∙∙∙∙∙∙∙  -    │",
      "│ Posting error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -      User Hang up ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1    │",
      "│ Chat Function ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -      User Inactive ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  -    │",
  };
  for (int r = 0; r < 19; ++r) EXPECT_EQ(s.Row(6 + r), body[r]) << "row " << 6 + r;
  EXPECT_EQ(s.Row(25), "└" + dashes + "┘");
  EXPECT_EQ(s.Row(3, 78, 80), "   ");  // the frame is 77 columns wide

  // Colours with the default scheme: the label pair at columns 3 and 41,
  // the count pair (or QwikZero) at columns 34 and 72.
  struct Colours {
    uint8_t leftLabel, leftCount, rightLabel, rightCount;
  };
  const Colours colours[] = {
      {0x03, 0x07, 0x02, 0x0A}, {0x03, 0x0B, 0x02, 0x07}, {0x03, 0x07, 0x02, 0x07}, {0x03, 0x07, 0x02, 0x07},
      {0x02, 0x0A, 0x03, 0x0B}, {0x02, 0x0A, 0x03, 0x07}, {0x02, 0x07, 0x03, 0x07}, {0x02, 0x8C, 0x02, 0x07},
      {0x03, 0x0B, 0x02, 0x07}, {0x03, 0x07, 0x03, 0x07}, {0x02, 0x07, 0x02, 0x07}, {0x02, 0x07, 0x02, 0x07},
      {0x02, 0x07, 0x03, 0x07}, {0x03, 0x07, 0x03, 0x07}, {0x03, 0x07, 0x02, 0x07}, {0x03, 0x8C, 0x03, 0x8C},
      {0x02, 0x07, 0x02, 0x07}, {0x02, 0x07, 0x03, 0x0C}, {0x03, 0x07, 0x03, 0x07},
  };
  for (int r = 0; r < 19; ++r) {
    const int y = 6 + r;
    EXPECT_EQ(s.Attr(3, y), colours[r].leftLabel) << "row " << y;
    EXPECT_EQ(s.Attr(33, y), colours[r].leftLabel) << "row " << y;
    EXPECT_EQ(s.Attr(34, y), colours[r].leftCount) << "row " << y;
    EXPECT_EQ(s.Attr(41, y), colours[r].rightLabel) << "row " << y;
    EXPECT_EQ(s.Attr(72, y), colours[r].rightCount) << "row " << y;
    // QwikBord
    EXPECT_EQ(s.Attr(1, y), console::MakeAttr(console::kLightMagenta, console::kBlack)) << "row " << y;
  }
  // The title's capitals in light cyan, the rest of the names in cyan, the
  // description in white, on the frame's background.
  const std::pair<int, uint8_t> title[] = {{1, 0x0D},  {2, 0x0B},  {5, 0x0B},  {6, 0x03},  {7, 0x0B},
                                           {8, 0x03},  {11, 0x03}, {12, 0x0B}, {13, 0x03}, {18, 0x0B},
                                           {19, 0x03}, {24, 0x0F}, {73, 0x0F}, {74, 0x0D}, {77, 0x0D}};
  for (auto [x, attr] : title) EXPECT_EQ(s.Attr(x, 4), attr) << "column " << x;
}

TEST(QuickStats, UserLogonsStandOutWhenTheyDifferFromConnections) {
  struct Case {
    int connections, logons;
    std::string shown;
    uint8_t attr;
  };
  const Case cases[] = {
      {12, 12, "12", console::MakeAttr(console::kLightCyan, console::kBlack)},  // QwikGroup2h
      {12, 11, "11", console::MakeAttr(console::kWhite, console::kBlack)},      // QwikSpe
      {12, 0, "- ", console::MakeAttr(console::kLightGray, console::kBlack)},   // QwikZero
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(c.connections) + static_cast<size_t>(c.logons));
    for (int i = 0; i < c.connections; ++i) lines.push_back("@  Node 1 300bps");
    for (int i = 0; i < c.logons; ++i) lines.push_back("++ (0012)  JOHN DOE");
    HandDocument log(lines);
    Panel t;
    t.Show(log.doc);
    EXPECT_EQ(t.dialogs.Row(14, 34, 35), c.shown) << c.logons;
    EXPECT_EQ(t.dialogs.Attr(34, 14), c.attr) << c.logons;
  }
}

TEST(QuickStats, FourDigitCountsKeepTheRightColumnInPlace) {
  // 1000 fills columns 72 to 75, leaving one blank before the border at 77; a single digit is
  // followed by four blanks instead. The two lines added below give counts of 1 in rows 7 and 24,
  // to show that rows after the wide number are not shifted.
  std::vector<std::string> lines(1000, "E  Read mail");
  lines.push_back("E- Deleted mail");
  lines.push_back("   Inactive");
  HandDocument log(lines);
  Panel t;
  t.Show(log.doc);
  EXPECT_EQ(t.dialogs.Row(6, 41, 77), "Read E-Mail∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1000 │");
  EXPECT_EQ(t.dialogs.Row(7, 41, 77), "Deleted E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1    │");
  EXPECT_EQ(t.dialogs.Row(24, 41, 77), "User Inactive ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  1    │");
  // The bottom border is still in row 25, so the wide count did not wrap or scroll the panel.
  EXPECT_EQ(t.dialogs.Row(25, 1, 2), "└─");
}

// Past 99,999 a count is shown in thousands, then in millions: never more
// than five characters, so the blank before the right column's label and
// the frame's right border stay.
TEST(QuickStats, LargeCountsKeepABlankBeforeTheNextLabelAndTheBorder) {
  // three speeds: 1,000,002
  const testing_document::RepeatedLines log(
      {{"@- 22000bps 24000bps 28800bps", 333'334}, {"E  Read mail", 100'000}, {"E- Deleted mail", 99'999}});
  Panel t;
  t.Show(log.doc);
  EXPECT_EQ(t.dialogs.Row(6, 3, 77), "14.4+ to 28800 Connection ∙∙∙  1M     Read E-Mail∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  100k │");
  EXPECT_EQ(t.dialogs.Row(7, 41, 77), "Deleted E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  99999│");
  EXPECT_EQ(t.dialogs.Row(11, 3, 40), "Modem Connection Terminated ∙  333k   ");
  for (int x : {34, 35})
    // QwikGroup2h
    EXPECT_EQ(t.dialogs.Attr(x, 6), console::MakeAttr(console::kLightCyan, console::kBlack)) << x;
  // QwikGroup1h
  EXPECT_EQ(t.dialogs.Attr(72, 6), console::MakeAttr(console::kLightGreen, console::kBlack));
  EXPECT_EQ(t.dialogs.Row(25, 1, 2), "└─");
}

TEST(QuickStats, EmptyDocumentShowsADashForEveryCount) {
  // With no lines at all the panel must still be drawn in full and wait, with both count columns
  // showing dashes in rows 6 to 24.
  HandDocument log({});
  Panel t;
  t.Show(log.doc);
  for (int y = 6; y <= 24; ++y) {
    EXPECT_EQ(t.dialogs.Row(y, 34, 34), "-") << y;
    EXPECT_EQ(t.dialogs.Row(y, 72, 72), "-") << y;
  }
}

TEST(QuickStats, TheClosingKeyStaysForTheViewerAndTheScreenComesBack) {
  testing_program::TestProgram tp;
  program::Program& p = tp.P();
  p.con.Window(1, 4, 80, 25);
  p.con.SetColors(console::kLightGray, console::kBlack);
  for (int i = 0; i < 22; ++i) p.con.Print("viewer line %d%s", i, i < 21 ? "\n\r" : "");
  p.con.GotoXY(5, 7);
  std::vector<std::string> before;
  for (int y = 1; y <= 25; ++y) before.push_back(testing_screen::RowText(p.con, y));
  tp.backend.AddExtended(console::HeadlessBackend::kPgDn);

  HandDocument log = FixtureLog();
  stats::ShowQuickStats(p.con, p.panels, p.scheme, log.doc);

  EXPECT_EQ(tp.backend.KeysLeft(), 2u);  // 0 and the Page Down scan code, unread
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(testing_screen::RowText(p.con, y), before[size_t(y - 1)]) << y;
  EXPECT_EQ(p.con.WhereX(), 5);
  EXPECT_EQ(p.con.WhereY(), 7);
  EXPECT_EQ(p.con.Info().winTop, 4);
}

// Nothing of the rows under the panel shows beside its right edge: the
// status row's end (its byte count, or "Quit" where the panel stands one row
// higher on 24 rows) and the document's lines are cleared right of the frame
// on every row it covers, and come back when it closes.
TEST(QuickStats, ItsRightEdgeIsCleanOnEveryHeight) {
  for (const int rows : {25, 24, 30}) {
    console::HeadlessBackend backend;
    backend.SetAvailableRows(rows);
    console::Console con(backend);
    con.SetTextMode(rows > 25 ? console::kModeC4350 : console::kModeC80);
    ASSERT_EQ(con.Rows(), rows);
    CapturingDialogs dialogs(con);
    config::ColorScheme scheme;
    // Rows 2 and 3 as the status rows leave them, the window full of text.
    con.Window(1, 1, 80, rows);
    con.SetColors(0, 3);
    con.GotoXY(1, 2);
    con.Text("Memory Free: Bytes at run time 1, now 1" + std::string(21, ' ') + "│ F1: Help F10: Quit");
    con.GotoXY(1, 3);
    con.Text("File: /sbbs/data/logs/010327.log Line: 21 of: 300 Bytes: 12345" + std::string(16, ' ') + "5");
    con.SetColors(7, 0);
    for (int y = 4; y <= rows; ++y) {
      con.GotoXY(1, y);
      con.Text(std::string(y < rows ? 80 : 79, 'd'));
    }
    con.DocumentWindow();
    const console::CellBuffer before = con.Screen().Cells();
    HandDocument log = FixtureLog();
    stats::ShowQuickStats(con, dialogs, scheme, log.doc);
    const int top = rows < 25 ? 2 : 3;  // the frame's top row
    EXPECT_EQ(dialogs.Row(top, 75, 80), "──┐   ") << rows;
    for (int y = top; y <= top + 22; ++y) {
      for (int x = 78; x <= 80; ++x) {
        EXPECT_EQ(dialogs.screen.At(x, y).ch, ' ') << rows << ": column " << x << " row " << y;
        EXPECT_EQ(dialogs.Attr(x, y), 0x07) << rows << ": column " << x << " row " << y;
      }
    }
    if (rows > 25) {
      EXPECT_EQ(dialogs.Row(26, 1, 80), std::string(80, 'd')) << rows;  // below the panel
    }
    for (int y = 1; y <= rows; ++y)
      for (int x = 1; x <= 80; ++x) ASSERT_EQ(con.Screen().At(x, y), before.At(x, y)) << rows << ": " << x << "," << y;
  }
}

// The progress line of a slow count reaches the display at a person's pace,
// its number rising (each reading of the test clock is 2 ms of work: 600
// lines take more than a second); a count that takes no time shows nothing
// before the panel's wait.
TEST(QuickStats, ASlowCountShowsItsSearchingLineAtAPersonsPace) {
  const std::vector<std::string> lines(600, "E  Read mail");
  const HandDocument log(lines);
  for (const uint64_t msPerRead : {0u, 2u}) {
    SCOPED_TRACE(msPerRead);
    testing_frames::FrameRecorder backend;
    backend.SetAvailableRows(25);
    console::Console con(backend);
    con.SetTextMode(console::kModeC80);
    CapturingDialogs dialogs(con);
    config::ColorScheme scheme;
    // The clock starts to advance after the set-up, so the time that passes belongs to the count.
    backend.SetClockStepPerRead(msPerRead);
    stats::ShowQuickStats(con, dialogs, scheme, log.doc);
    EXPECT_EQ(dialogs.waits, 1);
    if (msPerRead == 0) {
      EXPECT_TRUE(backend.frames.empty());
      continue;
    }
    // A fatal failure inside the helper ends just the helper; this wrapper ends the test too,
    // before the loop relies on the frames.
    ASSERT_NO_FATAL_FAILURE(testing_frames::ExpectPaced(backend, 0, 10));
    long last = -1;
    for (size_t i = 0; i < backend.frames.size(); ++i) {
      const std::string row = backend.Text(i, 9, 15, 40);
      ASSERT_EQ(row.rfind("Searching Line ", 0), 0u) << row;
      // "Searching Line " is 15 characters long, so the number starts at offset 15; stol stops at
      // the blanks after it.
      const long n = std::stol(row.substr(15));
      // Strictly greater: a frame that repeats the previous number fails.
      EXPECT_GT(n, last);
      EXPECT_LT(n, 600);
      last = n;
    }
  }
}

}  // namespace
