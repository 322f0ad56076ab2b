// The key loop: command codes (upper-case letters, extended keys, quitting),
// the document commands, the idle time-out, and the two status rows cell by
// cell.
#include <gtest/gtest.h>

#include "app/key_loop.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

using console::HeadlessBackend;
using testing_viewer::Viewer;

// A viewer two pages into a 500-line daily log, so that every move can move.
struct Midway : Viewer {
  Midway() {
    LoadNumbered(500, store::Kind::kDailyLog, {5, 30});
    backend.AddExtended(HeadlessBackend::kPgDn);
    backend.AddExtended(HeadlessBackend::kPgDn);
  }
  void Run() { app::KeyLoop(P()); }
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int r = 1; r <= Con().Rows(); ++r) rows.push_back(Row(r));
    return rows;
  }
};

// An upper-case letter's byte is also the scan code of its key ('G' is 71, as Home is), so both
// forms must end in the same state.
TEST(KeyLoop, UpperCaseLettersMoveLikeTheirKeys) {
  struct Pair {
    char letter;
    uint8_t scan;
  };
  const Pair pairs[] = {{'G', HeadlessBackend::kHome}, {'H', HeadlessBackend::kUp},   {'I', HeadlessBackend::kPgUp},
                        {'O', HeadlessBackend::kEnd},  {'P', HeadlessBackend::kDown}, {'Q', HeadlessBackend::kPgDn}};
  // The baseline quits right after the two pages. Without it, a letter and a key that both did
  // nothing would compare equal and pass.
  Midway untouched;
  untouched.backend.AddExtended(HeadlessBackend::kF10);
  untouched.Run();
  for (const Pair& pr : pairs) {
    Midway byLetter, byKey;
    byLetter.backend.AddKey(static_cast<uint8_t>(pr.letter));
    byLetter.backend.AddExtended(HeadlessBackend::kF10);
    byKey.backend.AddExtended(pr.scan);
    byKey.backend.AddExtended(HeadlessBackend::kF10);
    byLetter.Run();
    byKey.Run();
    EXPECT_EQ(byLetter.Screen(), byKey.Screen()) << pr.letter;
    EXPECT_EQ(byLetter.View().CurLine, byKey.View().CurLine) << pr.letter;
    EXPECT_EQ(byLetter.View().UserLine, byKey.View().UserLine) << pr.letter;
    EXPECT_NE(byLetter.View().CurLine, untouched.View().CurLine) << pr.letter << " did not move";
  }
}

// 'D' is byte 68 and F10 has scan code 68, so both leave KeyCode at 68. The 'P' queued behind them
// would move a line down; it must stay in the queue, with CurLine still at 63.
TEST(KeyLoop, UpperCaseDAndF10QuitAndLeaveLaterKeysUnread) {
  for (bool letter : {true, false}) {
    Midway v;
    if (letter) {
      v.backend.AddKey('D');
    } else {
      v.backend.AddExtended(HeadlessBackend::kF10);
    }
    v.backend.AddKey('P');
    v.Run();
    EXPECT_EQ(v.View().KeyCode, 68);
    EXPECT_EQ(v.backend.KeysLeft(), 1u);
    EXPECT_EQ(v.View().CurLine, 63);
  }
}

TEST(KeyLoop, KeysWithoutACommandDoNothing) {
  Midway before;
  before.backend.AddExtended(HeadlessBackend::kF10);
  before.Run();
  // Other upper-case letters; in a document that is not a daily log, Quick
  // Stats (q, Alt-Q) and the colour editor (full stop) do nothing too.
  for (uint8_t key : std::string_view("ABCEFJKLMNRSTUVWXYZ")) {
    Midway v;
    v.backend.AddKey(key);
    v.backend.AddExtended(HeadlessBackend::kF10);
    v.Run();
    EXPECT_EQ(v.Screen(), before.Screen()) << key;
    EXPECT_EQ(v.View().CurLine, before.View().CurLine) << key;
  }
  for (uint8_t key : std::string_view("q.\x10")) {
    Viewer v;
    v.LoadNumbered(100, store::Kind::kErrorLog);
    const auto shown = v.Window();
    v.backend.AddKey(key);
    v.backend.AddExtended(HeadlessBackend::kF10);
    app::KeyLoop(v.P());
    EXPECT_EQ(v.Window(), shown) << int(key);
    EXPECT_EQ(v.backend.KeysLeft(), 0u);
  }
}

TEST(KeyLoop, ExtendedKeysGiveTheirScanCode) {
  HeadlessBackend b;
  console::Console con(b);
  b.AddKey(68);
  EXPECT_EQ(app::ReadKeyCode(con, 0), 68);
  EXPECT_EQ(app::ReadKeyCode(con, 'D'), 68);
  EXPECT_EQ(app::ReadKeyCode(con, 'd'), 'd');
}

TEST(KeyLoop, DocumentCommandsSwitchKindAndPath) {
  testing_program::BbsTree tree;
  tree.Write("data/error.log", "an error\n");
  tree.Write("data/logs/031496.log", "yesterday\n");
  struct Command {
    std::vector<uint8_t> keys;
    store::Kind kind;
    std::string pathEnd;
  };
  // clang-format off
  const Command commands[] = {
      {{18}, store::Kind::kErrorLog, "data/error.log"},            // Ctrl-R
      {{0, 18}, store::Kind::kErrorLog, "data/error.log"},         // Alt-E
      {{0, 49}, store::Kind::kDailyLog, "DATA/LOGS/031496.LOG"},   // Alt-N
      {{'y'}, store::Kind::kDailyLog, "DATA/LOGS/031496.LOG"},
  };
  // clang-format on
  for (const Command& c : commands) {
    Viewer v;
    v.P().paths.BaseDir = tree.Base();
    v.P().paths.LogsDir = tree.Base() + "data/logs/";
    v.LoadNumbered(100, store::Kind::kGuruLog);
    for (uint8_t k : c.keys) v.backend.AddKey(k);
    v.backend.AddExtended(HeadlessBackend::kF10);
    app::KeyLoop(v.P());
    EXPECT_TRUE(v.P().kind.Is(c.kind)) << c.pathEnd;
    EXPECT_TRUE(v.P().paths.CurrentPath.ends_with(c.pathEnd)) << v.P().paths.CurrentPath;
    EXPECT_EQ(v.P().paths.PreviousPath, "/SBBS/DATA/LOGS/031596.LOG");
  }
}

// TimeOut 0 is no time-out: the viewer stays until its quit key, however
// long it was left alone.
TEST(KeyLoop, TimeOutZeroStaysUntilF10) {
  Viewer v;
  v.LoadNumbered(100);
  v.P().scheme.TimeOut = 0;
  const uint32_t start = v.backend.Clock();
  v.backend.AddExtended(HeadlessBackend::kDown, start + 1'000);
  v.backend.AddExtended(HeadlessBackend::kF10, start + 90'000);
  app::KeyLoop(v.P());
  EXPECT_EQ(v.View().KeyCode, 68);
  EXPECT_EQ(v.backend.Clock(), start + 90'000);
  EXPECT_EQ(v.View().CurLine, 22);
  EXPECT_EQ(v.backend.Bells(), 0);
  EXPECT_EQ(v.Window(), v.Expected(1, 99));
}

TEST(KeyLoop, IdleTimeOutEndsTheLoop) {
  Viewer v;
  v.LoadNumbered(100);
  v.P().scheme.TimeOut = 30;
  const uint32_t start = v.backend.Clock();
  v.backend.AddExtended(HeadlessBackend::kDown, start + 10);
  app::KeyLoop(v.P());
  // Counted afresh from the Down key at 10 s.
  EXPECT_EQ(v.backend.Clock(), start + 40);
  EXPECT_EQ(v.View().CurLine, 22);
  EXPECT_EQ(v.Window(), v.Expected(1, 99));  // the countdown panel's cells are back
}

// --- status rows ---

struct StatusCase {
  const char* name;
  store::Kind kind;
  // Index of the document line shown as the user; 0 means none, and the row falls back to the
  // notice or the memory figures.
  int32_t userLine;
  // Counts only in a daily log without a user line: the 'E' case sets it to 1 and still expects
  // the memory figures.
  uint8_t errorLogFound;
  std::string row2;
  std::string attrs2;  // one hex digit pair per column, as RowAttrs gives them, for columns 1-80
};

// Spells out runs of equal attributes: {{2, "30"}, {1, "3F"}} gives "30 30 3F". The runs of a full
// row must add up to 80, and at least one must be non-empty, since the last space is popped.
std::string Attrs(std::initializer_list<std::pair<int, const char*>> runs) {
  std::string out;
  for (const auto& [n, a] : runs)
    for (int i = 0; i < n; ++i) out += std::string(a) + " ";
  out.pop_back();
  return out;
}

std::string Pad(std::string s, size_t n = 80) {
  // Counts box characters as one column.
  size_t cols = 0;
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the three bytes of "│"
  // (E2 94 82) add one column. Text already n columns or wider comes back unchanged.
  for (unsigned char c : s) cols += (c & 0xC0) != 0x80;
  if (cols < n) s += std::string(n - cols, ' ');
  return s;
}

TEST(StatusRows, FirstRowShowsTheUserTheNoticeOrTheMemory) {
  const std::string bar = "│ F1: Help F10: Quit";
  const StatusCase cases[] = {
      {"user", store::Kind::kDailyLog, 5, 1, Pad("User:" + std::string(26, ' ') + "++ user 5" + bar),
       Attrs({{5, "30"}, {35, "3F"}, {40, "30"}})},
      {"notice", store::Kind::kDailyLog, 0, 1, Pad(Pad("Synchronet Error.Log found. Press 'E' to view.", 58) + bar),
       Attrs({{58, "BF"}, {22, "30"}})},
      {"memory", store::Kind::kDailyLog, 0, 0, Pad("Memory Free: Bytes at run time 1000, now 900       " + bar),
       Attrs({{51, "3F"}, {29, "30"}})},
      {"other kinds: memory", store::Kind::kErrorLog, 5, 1,
       Pad("Memory Free: Bytes at run time 1000, now 900       " + bar), Attrs({{51, "3F"}, {29, "30"}})},
  };
  for (const StatusCase& c : cases) {
    Viewer v;
    v.LoadNumbered(100, c.kind, {5});
    v.P().doc.Mem.MemAtStart = 1000;
    v.P().doc.Mem.MemFree = 900;
    v.View().UserLine = c.userLine;
    v.P().run.ErrorLogFound = c.errorLogFound;
    v.Con().GotoXY(7, 9);
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2), c.row2) << c.name;
    EXPECT_EQ(testing_screen::RowAttrs(v.Con(), 2), c.attrs2) << c.name;
    EXPECT_EQ(v.Row(3), Pad("File: /SBBS/DATA/LOGS/031596.LOG Line: 21 of: 99 Bytes: " +
                            std::to_string(v.P().doc.Mem.FileLength)))
        << c.name;
    EXPECT_EQ(testing_screen::RowAttrs(v.Con(), 3), Attrs({{80, "30"}})) << c.name;
    // The document window and its cursor are back.
    const console::TextInfo info = v.Con().Info();
    EXPECT_EQ((console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom}), (console::Rect{1, 4, 80, 25}));
    EXPECT_EQ(v.Con().WhereX(), 7);
    EXPECT_EQ(v.Con().WhereY(), 9);
  }
}

// Row 2 keeps the key reminder whole: a user line longer than the room
// before it is cut there. The lines of the current BBS that are: a
// "Fast-Logon" line, a failed logon with the passwords echoed.
TEST(StatusRows, AUserLineGivesWayToTheKeyReminder) {
  const struct {
    std::string line;
    std::string row2;
  } cases[] = {
      {"+" + std::string(77, 'u'), "User:+" + std::string(54, 'u') + "│ F1: Help F10: Quit"},
      {"++ (0001)  Sysop                      Fast-Logon 1234 - 2",
       "User:++ (0001)  Sysop                      Fast-Logon 1234 -│ F1: Help F10: Quit"},
      {"+! (0007)  Bob Smith                  FAILED Password attempt",
       "User:+! (0007)  Bob Smith                  FAILED Password a│ F1: Help F10: Quit"},
      // just fits
      {"+ " + std::string(53, 'v'), "User:+ " + std::string(53, 'v') + "│ F1: Help F10: Quit"},
  };
  for (const auto& c : cases) {
    Viewer v;
    std::vector<std::string> lines(30, "x");
    lines[3] = c.line;
    v.Load(lines, store::Kind::kDailyLog);
    v.View().UserLine = 3;
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2), c.row2) << c.line;
    EXPECT_EQ(v.Row(3, 1, 22), "File: /SBBS/DATA/LOGS/") << c.line;
    EXPECT_EQ(v.Row(1), std::string(80, ' ')) << c.line;  // the status window never scrolled
  }
}

TEST(StatusRows, ControlBytesOfTheUserLineAndThePathShowAsGlyphs) {
  Viewer v;
  v.Load({"x",
          "+ a\rb\x07"
          "c\bd"},
         store::Kind::kDailyLog);
  v.P().paths.CurrentPath = "/SBBS/\r\x07.LOG";
  v.View().UserLine = 1;
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 40), "User:" + std::string(26, ' ') + "+ a♪b•c◘d");
  EXPECT_EQ(v.Row(3, 1, 18), "File: /SBBS/♪•.LOG");
  EXPECT_EQ(v.Con().Screen().TakeBells(), 0);
}

TEST(StatusRows, SecondRowShowsLineWholeAndTheTruncation) {
  Viewer v;
  v.LoadNumbered(100, store::Kind::kLogonList);
  v.P().doc.Mem.FileLength = 4'000'000'000u;  // printed unsigned
  v.P().doc.LastLine = 40123;                 // more lines than the index holds: none is read
  v.View().CurLine = 40000;
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(3), Pad("File: /SBBS/DATA/LOGS/031596.LOG Line: 40000 of: 40123 Bytes: 4000000000"));

  v.P().doc.Truncated = true;
  v.P().doc.FileLines = 11999;  // the lines a cut document kept
  v.P().doc.LastLine = 11998;
  v.View().CurLine = 11998;
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(3), Pad("File: /SBBS/DATA/LOGS/031596.LOG Line: 11998 of: 11998, first 11,999 lines only"));
}

// Line numbers and sizes of any width: the figures stay whole and the path,
// cut from its front behind "...", gives them room; column 80 stays blank.
TEST(StatusRows, WideFiguresTakeTheirRoomFromThePath) {
  const struct {
    int32_t curLine, lastLine;
    uint32_t length;
    std::string row;
  } cases[] = {
      {8'400'000, 8'400'123, 2'147'483'648u,
       "File: .../sbbs/data/logs/031596.LOG Line: 8400000 of: 8400123 Bytes: 2147483648 "},
      {2'147'483'647, 2'147'483'647, 4'294'967'295u,
       "File: ...data/logs/031596.LOG Line: 2147483647 of: 2147483647 Bytes: 4294967295 "},
  };
  for (const auto& c : cases) {
    Viewer v;
    v.LoadNumbered(100, store::Kind::kErrorLog);
    v.P().paths.CurrentPath = "/srv/synchronet/sysop-owned/bbs/tree/sbbs/data/logs/031596.LOG";
    v.P().doc.LastLine = c.lastLine;  // more lines than the index holds: none is read
    v.P().doc.Mem.FileLength = c.length;
    v.View().CurLine = c.curLine;
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(3), c.row);
    EXPECT_EQ(testing_screen::RowAttrs(v.Con(), 3), Attrs({{80, "30"}}));
    EXPECT_EQ(v.Row(2, 1, 12), "Memory Free:");  // the status window never scrolled
  }
  // A document of 200,000 lines at its end.
  Viewer v;
  v.LoadNumbered(200'000, store::Kind::kErrorLog);
  v.Press(79);  // End
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(3), Pad("File: /SBBS/DATA/LOGS/031596.LOG Line: 199999 of: 199999 Bytes: 2300000"));
}

TEST(StatusRows, APathTooLongForTheRowKeepsItsEndAndTheRowNeverScrolls) {
  for (bool truncated : {false, true}) {
    Viewer v;
    v.LoadNumbered(100, store::Kind::kErrorLog);
    v.P().doc.Truncated = truncated;
    v.P().paths.CurrentPath = "/" + std::string(60, 'P') + "/DATA/ERROR.LOG";
    viewer::DrawStatusRows(v.P());
    const std::string row = v.Row(3);
    EXPECT_EQ(row.substr(0, 9), "File: ...");
    EXPECT_NE(row.find("/DATA/ERROR.LOG Line: 21 of: 99"), std::string::npos) << row;
    EXPECT_EQ(row.back(), ' ');
    EXPECT_EQ(v.Row(2, 1, 12), "Memory Free:");
  }
}

// Scrolled sideways, row 3 ends in "Col: N" at its right end; the figures
// before it stay whole and the path, cut from its front behind "...", gives
// way, whatever its length.
TEST(StatusRows, TheColumnAndTheFiguresStayWholeAndThePathGivesWay) {
  const std::string p44 = "/home/sysop/bbs/sbbs-3.20/data/logs/0103.log";
  const std::string p86 = "/srv/" + std::string(60, 'n') + "/data/logs/010327.log";
  const struct {
    std::string path;
    uint16_t column;
    bool truncated;
    std::string row;
  } cases[] = {
      {"/SBBS/DATA/LOGS/031596.LOG", 20, false,
       "File: /SBBS/DATA/LOGS/031596.LOG Line: 21 of: 99 Bytes: 1100            Col: 21 "},
      {p44, 0, false, "File: /home/sysop/bbs/sbbs-3.20/data/logs/0103.log Line: 21 of: 99 Bytes: 1100  "},
      {p44, 20, false, "File: ...p/bbs/sbbs-3.20/data/logs/0103.log Line: 21 of: 99 Bytes: 1100 Col: 21 "},
      {p86, 1000, false, "File: ...nnnnnnnnnnn/data/logs/010327.log Line: 21 of: 99 Bytes: 1100 Col: 1001 "},
      {p86, 65535, true, "File: ...ta/logs/010327.log Line: 21 of: 99, first 11,999 lines only Col: 65536 "},
      {"/" + std::string(4000, 'q') + "/x.log", 20, false,
       "File: ...qqqqqqqqqqqqqqqqqqqqqqqqqqqq/x.log Line: 21 of: 99 Bytes: 1100 Col: 21 "},
  };
  for (const auto& c : cases) {
    Viewer v;
    v.LoadNumbered(100, store::Kind::kErrorLog);
    v.P().paths.CurrentPath = c.path;
    v.P().doc.Truncated = c.truncated;
    v.P().doc.FileLines = 11999;
    v.View().Column = c.column;
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(3), c.row) << c.path.size() << " " << c.column;
    EXPECT_EQ(testing_screen::RowAttrs(v.Con(), 3), Attrs({{80, "30"}})) << c.path.size();
    EXPECT_EQ(v.Row(2, 1, 12), "Memory Free:");  // the status window never scrolled
  }
}

// "Line:" is the bottom row's line, never past the last one: a document
// shorter than the window, however it came there (a load, a page move, a
// reload that shrank it), shows its last line.
TEST(StatusRows, LineIsNeverAboveOf) {
  const struct {
    int lines;
    int32_t curLine;
    const char* figures;
  } cases[] = {
      {5, 21, " Line: 4 of: 4 "},     // the window's rows past the end show "_"
      {3, 5, " Line: 2 of: 2 "},      // just past the end, as a load leaves a short one
      {40, 21, " Line: 21 of: 39 "},  // within the document: as it is
      {40, 39, " Line: 39 of: 39 "},
  };
  for (const auto& c : cases) {
    Viewer v;
    v.LoadNumbered(c.lines, store::Kind::kDailyLog);
    v.View().CurLine = c.curLine;
    viewer::DrawStatusRows(v.P());
    EXPECT_NE(v.Row(3).find(c.figures), std::string::npos) << v.Row(3);
  }
}

// Row 2 keeps its form while the figures fit and gives them in kB, MB or
// GB once they would not: never past column 80, never into row 3.
TEST(StatusRows, MemoryFiguresOfEveryWidthStayWithinTheRow) {
  const std::string bar = "│ F1: Help F10: Quit";
  const struct {
    uint64_t figure;
    std::string row;
  } cases[] = {
      {123'456'789u, "Memory Free: Bytes at run time 123456789, now 123456789 " + bar},
      {12'345'678'901u, "Memory Free: Bytes at run time 12345678901, now 12345678901" + bar},
      {123'456'789'012u, "Memory Free: kB at run time 120563270, now 120563270 " + bar},
      {1'234'567'890'123u, "Memory Free: kB at run time 1205632705, now 1205632705" + bar},
      {18'446'744'073'709'551'615u, "Memory Free: GB at run time 17179869183, now 17179869183" + bar},
  };
  for (const auto& c : cases) {
    Viewer v;
    v.LoadNumbered(100, store::Kind::kErrorLog);
    v.P().doc.Mem.MemAtStart = c.figure;
    v.P().doc.Mem.MemFree = c.figure;
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2), Pad(c.row)) << c.figure;
    EXPECT_EQ(v.Row(3).substr(0, 6), "File: ") << c.figure;
    EXPECT_EQ(v.Row(1), std::string(80, ' ')) << c.figure;
  }
}

}  // namespace
