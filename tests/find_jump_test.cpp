// Find text and jump to line on the headless screen: where each search
// starts and stops, what the panels show cell by cell, and which top line
// each typed number gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "colouring/draw_line.h"
#include "program/program.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/document_window.h"
#include "viewer/find_jump.h"

namespace {

using console::HeadlessBackend;
using testing_program::TestProgram;
using testing_screen::RowAttrs;
using testing_screen::RowText;

// A document built by hand: "line NNNNN" on every line but those replaced.
struct HandDoc {
  std::vector<std::string> lines;
  explicit HandDoc(int count) {
    char buf[16];
    for (int i = 0; i < count; ++i) {
      std::snprintf(buf, sizeof buf, "line %05d", i);
      lines.emplace_back(buf);
    }
  }
  void Into(program::Program& p) const { store::PutLines(p.doc, lines); }
};

// The document window drawn from line `top`, as the viewer leaves it.
void ShowFrom(program::Program& p, uint16_t top) {
  p.con.Window(1, 4, 80, p.con.Rows());
  p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  p.view.DocRows = static_cast<uint16_t>(p.con.Rows() - 3);
  p.con.ClearWindow();
  colouring::DrawWindowFrom(viewer::LineCtx(p), p.doc, top);
}

uint16_t TopLine(const program::Program& p) { return static_cast<uint16_t>(p.view.CurLine - (p.view.DocRows - 1)); }

// Whether the document window holds the characters of a plain view of the
// same document from line `top`, with the cursor where that view leaves it.
::testing::AssertionResult ShowsViewFrom(const program::Program& p, const HandDoc& doc, uint16_t top) {
  TestProgram ref{p.con.Rows()};
  doc.Into(ref.P());
  ShowFrom(ref.P(), top);
  for (int row = 4; row <= p.con.Rows(); ++row) {
    if (RowText(p.con, row) != RowText(ref.Con(), row))
      return ::testing::AssertionFailure() << "row " << row << ": \"" << RowText(p.con, row) << "\"";
  }
  if (p.con.WhereX() != ref.Con().WhereX() || p.con.WhereY() != ref.Con().WhereY())
    return ::testing::AssertionFailure() << "cursor at " << p.con.WhereX() << "," << p.con.WhereY();
  return ::testing::AssertionSuccess();
}

// --- FindText ---

// Sixty lines: BOB on 30, Bob on 50, a word beyond the 78th character on
// 40, a word only on the last line, 59.
struct FindFixture : ::testing::Test {
  TestProgram t{25};
  HandDoc doc{60};
  program::Program& p = t.P();

  // The lines are replaced before Into() takes their addresses; the other way round, the index
  // could point at text that an assignment has moved.
  void SetUp() override {
    doc.lines[30] = "xx BOB xx";
    doc.lines[50] = "yy Bob yy";
    // DEEP takes characters 79 to 82, just past the part of a line that is searched.
    doc.lines[40] = std::string(78, 'a') + "DEEP";
    doc.lines[59] = "only LASTWORD here";
    // Exactly 26 letters: the 27 characters typed in the last case can match this line only if the
    // final 1 is dropped.
    doc.lines[12] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    doc.Into(p);
    ShowFrom(p, 0);
    // An arbitrary mark: a search that wrote to UserLine would change the 7.
    p.view.UserLine = 7;
  }
  void Keys(std::string_view k) { t.backend.AddKeys(k); }
};

struct FindCase {
  const char* name;
  uint16_t startTop;
  const char* keys;  // typed text, Enter, the start prompt's key, the answers
  uint16_t top;      // top line afterwards
};

TEST_F(FindFixture, SearchesStartAndStopWhereTheKeysSay) {
  const FindCase cases[] = {
      {"lower case finds upper and mixed", 0, "bob\rxq", 30},
      {"Enter finds the next match", 0, "bob\rx\rq", 50},
      {"C starts at the bottom row's line", 29, "bob\rcq", 50},
      {"another key starts at line 0", 29, "bob\rxq", 30},
      {"Enter after the last match: not found", 0, "bob\rx\r\rk", 50},
      {"a text only on the last line", 0, "lastword\rxq", 59},
      {"beyond the 78th character: not found", 5, "deep\rxk", 5},
      {"empty text: not found at once", 5, "\rxk", 5},
      {"no match leaves the view", 5, "zzz\rck", 5},
      {"27 typed characters keep 26", 0, "abcdefghijklmnopqrstuvwxyz1\rxq", 12},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowFrom(p, c.startTop);
    Keys(c.keys);
    viewer::FindText(p, viewer::FindMode::kAsk);
    EXPECT_EQ(t.backend.KeysLeft(), 0u);
    EXPECT_EQ(TopLine(p), c.top);
    EXPECT_EQ(p.view.CurLine, c.top + 21);
    EXPECT_TRUE(ShowsViewFrom(p, doc, c.top));  // the panel gone, the cursor back
    // The document window back, UserLine untouched.
    const console::TextInfo after = p.con.Info();
    EXPECT_EQ(after.winTop, 4);
    EXPECT_EQ(after.winLeft, 1);
    EXPECT_EQ(after.winBottom, 25);
    EXPECT_EQ(after.winRight, 80);
    EXPECT_EQ(p.view.UserLine, 7);
  }
}

// When the keys run out the panel that was waiting takes itself away, as it
// does for a break; what it showed is the screen last presented.
TEST_F(FindFixture, InputPanelAndStartPrompt) {
  Keys("bob");
  EXPECT_THROW(viewer::FindText(p, viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_TRUE(ShowsViewFrom(p, doc, 0));  // left early: the cells, window and cursor back
  EXPECT_EQ(RowText(t.backend.LastShown(), 9, 25, 54), "┌────────────────────────────┐");
  EXPECT_EQ(RowText(t.backend.LastShown(), 10, 25, 54), "│     Enter text to find     │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 11, 25, 54), "├────────────────────────────┤");
  EXPECT_EQ(RowText(t.backend.LastShown(), 12, 25, 54), "│                            │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 13, 25, 54), "│ bob                        │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 15, 25, 54), "└────────────────────────────┘");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 13, 25, 30), "1E 1E 1B 1B 1B 1E");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 10, 25, 26), "1E 1E");
  EXPECT_EQ(p.con.Screen().Shape(), console::CursorShape::kSolid);
  // the window's last column stays as it was
  EXPECT_EQ(RowText(t.backend.LastShown(), 9, 55, 56), "  ");

  TestProgram t2{25};
  doc.Into(t2.P());
  ShowFrom(t2.P(), 0);
  t2.backend.AddKeys("bob\r");
  EXPECT_THROW(viewer::FindText(t2.P(), viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_EQ(RowText(t2.backend.LastShown(), 12, 25, 54), "│C - Search from current line│");
  EXPECT_EQ(RowText(t2.backend.LastShown(), 14, 25, 54), "│Any key - To search global  │");
  EXPECT_EQ(RowAttrs(t2.backend.LastShown(), 12, 26, 27), "1F 1F");
  EXPECT_EQ(t2.Con().Screen().Shape(), console::CursorShape::kHidden);
}

TEST_F(FindFixture, FoundPanelOverTheMatchOnTheTopRow) {
  Keys("bob\rx");
  EXPECT_THROW(viewer::FindText(p, viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_EQ(RowText(t.backend.LastShown(), 4, 1, 12), "xx BOB xx   ");
  EXPECT_EQ(RowText(t.backend.LastShown(), 9, 25, 54), "┌────────────────────────────┐");
  EXPECT_EQ(RowText(t.backend.LastShown(), 10, 25, 54), "│ Text found at line 30.     │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 11, 25, 54), "│ Displayed at top of screen.│");
  EXPECT_EQ(RowText(t.backend.LastShown(), 12, 25, 54), "│    ENTER to find again     │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 13, 25, 54), "├────────────────────────────┤");
  EXPECT_EQ(RowText(t.backend.LastShown(), 14, 25, 54), "│      Any key to Quit       │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 15, 25, 54), "└────────────────────────────┘");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 10, 25, 27), "71 71 71");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 12, 29, 30), "7E 7E");
  EXPECT_EQ(p.view.CurLine, 51);
}

TEST_F(FindFixture, NotFoundTextsOverEitherPanel) {
  Keys("zzz\rx");
  EXPECT_THROW(viewer::FindText(p, viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_EQ(RowText(t.backend.LastShown(), 12, 25, 54), "│ Searching...               │");
  EXPECT_EQ(RowText(t.backend.LastShown(), 14, 25, 54), "│       Text Not Found       │");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 12, 27, 28), "1F 1F");  // steady again
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 14, 32, 33), "9C 9C");  // light red, blinking

  TestProgram t2{25};
  doc.Into(t2.P());
  ShowFrom(t2.P(), 0);
  t2.backend.AddKeys("bob\rx\r\r");
  EXPECT_THROW(viewer::FindText(t2.P(), viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_EQ(RowText(t2.backend.LastShown(), 10, 25, 54), "│ Text found at line 50.     │");
  EXPECT_EQ(RowText(t2.backend.LastShown(), 12, 25, 54), "│ Searching...               │");
  EXPECT_EQ(RowText(t2.backend.LastShown(), 14, 25, 54), "│       Text Not Found       │");
  EXPECT_EQ(RowAttrs(t2.backend.LastShown(), 14, 32, 33), "FC FC");
}

TEST(FindText, ExtendedKeyAtThePromptIsReadWhole) {
  // Its scan code must not answer the not-found texts later.
  TestProgram t{25};
  HandDoc doc{1};
  doc.Into(t.P());
  ShowFrom(t.P(), 0);
  t.backend.AddKeys("q\r");
  t.backend.AddKey(0);
  t.backend.AddKey(HeadlessBackend::kDown);
  EXPECT_THROW(viewer::FindText(t.P(), viewer::FindMode::kAsk), console::ScriptExhausted);
  EXPECT_EQ(RowText(t.backend.LastShown(), 14, 25, 54), "│       Text Not Found       │");
}

TEST_F(FindFixture, WatchedUserIsSoughtFromTheFirstLineWithoutInput) {
  p.scheme.UserWatchName = "bob";
  ShowFrom(p, 40);
  Keys("q");
  viewer::FindText(p, viewer::FindMode::kWatchedUser);
  EXPECT_EQ(TopLine(p), 30);
  EXPECT_EQ(t.backend.KeysLeft(), 0u);

  // Not found: the texts stand on the document without a frame.
  p.scheme.UserWatchName = "nobody";
  ShowFrom(p, 0);
  EXPECT_THROW(viewer::FindText(p, viewer::FindMode::kWatchedUser), console::ScriptExhausted);
  EXPECT_EQ(RowText(t.backend.LastShown(), 9, 1, 54), "line 00005" + std::string(44, ' '));
  EXPECT_EQ(RowText(t.backend.LastShown(), 12, 25, 41), "  Searching...   ");
  EXPECT_EQ(RowText(t.backend.LastShown(), 14, 32, 48), " Text Not Found  ");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 12, 27, 27), "0F");
  EXPECT_EQ(RowAttrs(t.backend.LastShown(), 14, 33, 33), "8C");
}

// --- JumpToLine ---

struct JumpCase {
  const char* name;
  // Bytes rather than text, since an extended key contains a 0.
  std::vector<uint8_t> keys;
  uint16_t top;  // top line afterwards; CurLine is top + 21
};

// A view made from a literal ends at its first 0, so the extended-key case lists its bytes instead
// of calling this.
std::vector<uint8_t> K(std::string_view s) { return {s.begin(), s.end()}; }

TEST(JumpToLine, TypedNumbersAndTheTopLineTheyGive) {
  HandDoc doc{11999};  // lines 0 to 11,998, as many as the index holds
  const std::vector<JumpCase> cases = {
      {"sixth digit dropped by Enter", K("112346\r"), 11213},
      {"sixth digit dropped by the next key", K("1123467\r"), 11213},
      {"12345 is beyond the document", K("123456\r"), 200},
      {"Esc keeps the page", K("150\x1b"), 200},
      {"100 shows lines 79 to 100", K("100\r"), 79},
      {"a small number from further down", K("5\r"), 200},
      {"21 would start the window at line 0: the page stays", K("21\r"), 200},
      {"22 starts the window at line 1", K("22\r"), 1},
      {"the line shown as Line:", K("221\r"), 200},
      {"70000 is beyond the document", K("70000\r"), 200},
      {"40000 is beyond the document", K("40000\r"), 200},
      {"Backspace edits", K("35\b00\r"), 279},
      {"Backspace on an empty field", K("\b\b250\r"), 229},
      {"no digits", K("\r"), 200},
      {"an extended key is ignored whole", {'3', '0', 0, 48, '\r'}, 9},
      {"letters are ignored", K("2a5b0\r"), 229},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t{25};
    program::Program& p = t.P();
    doc.Into(p);
    ShowFrom(p, 200);
    p.view.UserLine = 9;
    for (uint8_t k : c.keys) t.backend.AddKey(k);
    viewer::JumpToLine(p);
    EXPECT_EQ(t.backend.KeysLeft(), 0u);
    EXPECT_EQ(p.view.CurLine, c.top + 21);
    EXPECT_EQ(RowText(p.con, 4, 1, 10), doc.lines[c.top]);
    EXPECT_EQ(RowText(p.con, 25, 1, 10), doc.lines[c.top + 21u]);
    EXPECT_TRUE(ShowsViewFrom(p, doc, c.top));  // the panel is gone
    const console::TextInfo info = p.con.Info();
    EXPECT_EQ(info.winTop, 4);
    EXPECT_EQ(info.winBottom, 25);
    EXPECT_EQ(info.winLeft, 1);
    EXPECT_EQ(info.winRight, 80);
    EXPECT_EQ(p.view.UserLine, 9);
  }
}

TEST(JumpToLine, PanelAndBlockField) {
  TestProgram t{25};
  HandDoc doc{300};
  doc.Into(t.P());
  ShowFrom(t.P(), 100);
  t.backend.AddKeys("123456");
  EXPECT_THROW(viewer::JumpToLine(t.P()), console::ScriptExhausted);
  const console::Console& con = t.Con();
  EXPECT_EQ(RowText(con, 9, 30, 51), "┌───────────────────┐ ");
  EXPECT_EQ(RowText(con, 10, 30, 51), "│                   │ ");
  EXPECT_EQ(RowText(con, 11, 30, 51), "│      123456       │ ");
  EXPECT_EQ(RowText(con, 12, 30, 51), "│                   │ ");
  EXPECT_EQ(RowText(con, 13, 30, 51), "│ Enter Line number │ ");
  EXPECT_EQ(RowText(con, 14, 30, 51), "└───────────────────┘ ");
  EXPECT_EQ(RowAttrs(con, 13, 30, 32), "1E 70 70");
  EXPECT_EQ(RowAttrs(con, 13, 49, 50), "70 1E");
  EXPECT_EQ(RowAttrs(con, 11, 36, 38), "1E 1F 1F");

  TestProgram t2{25};
  doc.Into(t2.P());
  ShowFrom(t2.P(), 100);
  t2.backend.AddKeys("12\b");
  EXPECT_THROW(viewer::JumpToLine(t2.P()), console::ScriptExhausted);
  EXPECT_EQ(RowText(t2.Con(), 11, 30, 51), "│      1█████       │ ");
  EXPECT_EQ(RowAttrs(t2.Con(), 11, 37, 38), "1F 1F");
  EXPECT_EQ(t2.Con().WhereX(), 9);  // the cursor waits on the removed digit's block
}

TEST(JumpToLine, SameFixedPlaceOnFiftyRows) {
  TestProgram t{50};
  HandDoc doc{300};
  doc.Into(t.P());
  ShowFrom(t.P(), 0);
  t.backend.AddKeys("200\r");
  viewer::JumpToLine(t.P());
  EXPECT_EQ(t.P().view.CurLine, 200);
  EXPECT_EQ(RowText(t.Con(), 4, 1, 10), "line 00154");  // 47 rows: 154 to 200
  EXPECT_EQ(RowText(t.Con(), 50, 1, 10), "line 00200");

  t.backend.AddKeys("12");
  EXPECT_THROW(viewer::JumpToLine(t.P()), console::ScriptExhausted);
  EXPECT_EQ(RowText(t.Con(), 9, 30, 50), "┌───────────────────┐");
}

// --- a document longer than 16 bits count ---

// 200,000 numbered lines; BOB on 65,540 and on 150,000.
struct LongFind : ::testing::Test {
  testing_viewer::Viewer v;
  void SetUp() override {
    std::vector<std::string> lines;
    lines.reserve(200'000);
    for (int i = 0; i < 200'000; ++i) lines.push_back(testing_viewer::Viewer::Numbered(i));
    lines[65'540] = "xx BOB xx";
    lines[150'000] = "yy Bob yy";
    v.Load(lines, store::Kind::kErrorLog);
  }
  int32_t Top() { return v.View().CurLine - 21; }
  // A numbered line as its row's first 11 columns show it.
  static std::string Shown(int32_t n) {
    std::string text = testing_viewer::Viewer::Numbered(n);
    text.resize(11, ' ');
    return text;
  }
};

// The field takes as many digits as the last line's number has (five at
// least, as the DOS program had), so every line can be reached.
TEST_F(LongFind, JumpTakesLinesPastTheSixteenBitBound) {
  const struct {
    int32_t from;  // the top line before
    const char* keys;
    int32_t top;
  } cases[] = {
      {0, "70000\r", 69'979},       {0, "99999\r", 99'978},
      {0, "65536\r", 65'515},       {99'978, "65536\r", 65'515},  // below CurLine
      {150'000, "32768\r", 32'747}, {0, "199999\r", 199'978},     // six digits: the last line's
      {100, "200000\r", 100},       {0, "1999990\r", 199'978},    // past the end; the seventh goes
      {70'000, "\x1b", 70'000},     {70'000, "70021\r", 70'000},  // the line shown as Line:
  };
  for (const auto& c : cases) {
    v.Con().ClearWindow();
    viewer::DrawWindowFrom(v.P(), c.from);
    v.backend.AddKeys(c.keys);
    viewer::JumpToLine(v.P());
    EXPECT_EQ(Top(), c.top) << c.keys;
    EXPECT_EQ(v.Row(4, 1, 11), Shown(c.top)) << c.keys;
    EXPECT_EQ(v.Row(25, 1, 11), Shown(c.top + 21)) << c.keys;
  }
}

TEST_F(LongFind, FindReachesAndNamesLinesPastTheSixteenBitBound) {
  const struct {
    int32_t from;  // the top line before
    const char* keys;
    int32_t top;
    const char* panel;  // the found panel's second row while it waits
  } cases[] = {
      {0, "bob\rx", 65'540, "│ Text found at line 65540.  │"},
      {0, "bob\rx\r", 150'000, "│ Text found at line 150000. │"},
      // from the bottom row's line, 70,021
      {70'000, "bob\rc", 150'000, "│ Text found at line 150000. │"},
      // Enter after the last: not found
      {0, "bob\rx\r\r", 150'000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    v.Con().ClearWindow();
    viewer::DrawWindowFrom(v.P(), c.from);
    v.backend.AddKeys(c.keys);
    EXPECT_THROW(viewer::FindText(v.P(), viewer::FindMode::kAsk), console::ScriptExhausted);
    EXPECT_EQ(Top(), c.top);
    const console::CellBuffer& shown = v.backend.LastShown();
    if (c.panel != nullptr) {
      EXPECT_EQ(RowText(shown, 10, 25, 54), c.panel);
      EXPECT_EQ(RowText(shown, 4, 1, 10), c.top == 65'540 ? "xx BOB xx " : "yy Bob yy ");
    } else {
      EXPECT_EQ(RowText(shown, 14, 25, 54), "│       Text Not Found       │");
    }
  }
}

TEST(FoundText, TheNumberStaysWholeWithinThePanel) {
  const struct {
    int32_t line;
    const char* text;
  } cases[] = {
      {30, " Text found at line 30."},
      {8'400'123, " Text found at line 8400123."},
      {12'345'678, "Text found at line 12345678."},
      {123'456'789, "Text found at line 123456789"},
      {2'147'483'647, "Found at line 2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(viewer::FoundText(c.line), c.text) << c.line;
}

}  // namespace
