// DrawLine's frame for every kind: rows past the document's end, Ctrl-A
// colour codes, the choice of classification, the line end; and the viewer's
// ShowLine and DrawWindowFrom over a small document.
#include <gtest/gtest.h>

#include "tests/line_colour_fixture.h"

namespace {

using namespace line_colour;

TEST(DrawLine, RowsPastTheEndShowAnUnderscore) {
  LineDrawing d;
  d.view.CurLine = 101;  // LastLine is 100
  d.Draw("@  07:15p  Node   1");
  EXPECT_EQ(d.Shown(0, 3), "_  ");
  EXPECT_EQ(d.AttrAt(0), d.Normal());

  LineDrawing last;
  last.view.CurLine = 100;
  last.Draw("@! DCD high");
  EXPECT_EQ(last.Shown(0, 11), "@! DCD high");
  EXPECT_EQ(last.AttrAt(0), last.A(&CS::ModemError));

  // A "|" line is drawn past the end too (the colour editor's preview).
  LineDrawing bar;
  bar.view.CurLine = 150;
  bar.Draw("| JOHN DOE");
  EXPECT_EQ(bar.Shown(0, 11), "| JOHN DOE ");
  EXPECT_EQ(bar.AttrAt(0), bar.Normal());  // no logon list loaded

  LineDrawing codes;
  codes.view.CurLine = 150;
  codes.Draw("\x01hHi");
  EXPECT_EQ(codes.Shown(0, 3), "_  ");
}

// The viewer's line end: a break unless the command is a move that writes
// its own, and only when one is asked for.
TEST(DrawLine, LineEndOnlyOutsideMovesAndWhenAsked) {
  struct Case {
    uint16_t key;
    uint8_t lineEnd;  // 1: the caller asks for the viewer's line end, 0: for none
    bool ended;
  };
  for (const Case c : {Case{32, 1, true}, Case{72, 1, true}, Case{32, 0, false}, Case{80, 1, false}, Case{71, 1, false},
                       Case{79, 1, false}, Case{81, 1, false}, Case{73, 1, false}, Case{81, 0, false}}) {
    LineDrawing d;
    d.view.KeyCode = c.key;
    d.Draw("P+ Posted on MAIN", c.lineEnd == 1 ? colouring::LineEndDuring(c.key) : colouring::LineEnd::kNone);
    EXPECT_EQ(d.con.WhereY(), c.ended ? 2 : 1) << c.key << "/" << int{c.lineEnd};
    EXPECT_EQ(d.con.WhereX(), c.ended ? 1 : 18) << c.key << "/" << int{c.lineEnd};
    // The normal colour is set again, whatever the line ended in.
    EXPECT_EQ(d.con.Screen().Attribute(), d.Normal()) << c.key;
  }
}

// A line that begins with Ctrl-A, in any kind: green, white after "h", cyan
// after "n"; the codes are not shown.
TEST(DrawLine, ColourCodes) {
  const Key green = C('g', 2, 0), white = C('W', 15, 0), cyan = C('c', 3, 0);
  const std::vector<Key> keys = {green, white, cyan};
  struct Case {
    std::string line;
    std::string shown;
    std::string colours;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"\x01hHi\x01nthere", "Hithere", "WWccccc"},
      // Another code's letter is shown, after a later Ctrl-A.
      {"\x01" "cX\x01yZ", "XyZ", "ggg"},
      {"\x01nA\x01\x01hB", "AB", "cW"},
      {"\x01hA\x01", "A", "W"},
      {"\x01", "", ""},
      {"\x01h", "", ""},
      {"\x01nJOHN DOE\x01h hung up", "JOHN DOE hung up", "ccccccccWWWWWWWW"},
  };
  // clang-format on
  for (char kind : std::string_view("BELOGFVHN")) {
    for (const Case& c : cases) {
      LineDrawing d(kind);
      d.Draw(c.line);
      const int n = static_cast<int>(c.shown.size());
      EXPECT_EQ(d.Shown(0, n + 1), c.shown + " ") << kind << ": " << c.shown;
      EXPECT_EQ(d.Letters(n, keys), c.colours) << kind << ": " << c.shown;
    }
  }
}

// The kinds with their own colours are looked at in the order L O G E F V H,
// so a Telix flag set for a moment on top of a daily log takes over, but not
// on top of a logon list.
TEST(DrawLine, KindOrder) {
  const std::string telix = "88-05-29  00:13:06  Hangup";
  LineDrawing daily('B');
  daily.kind.Set('V');
  daily.Draw(telix);
  EXPECT_EQ(daily.AttrAt(20), 0x0C);

  LineDrawing list('L');
  list.kind.Set('V');
  list.Draw(telix);
  EXPECT_EQ(list.AttrAt(1), list.A(&CS::LolTime));
}

// ShowLine fetches (at most 78 characters) and draws; DrawWindowFrom fills the
// window without scrolling it and leaves CurLine on the bottom row's line.
TEST(DrawLine, DrawWindowFromFillsTheWindow) {
  LineDrawing d;
  const std::string longLine = "S+ " + std::string(97, 'x');
  const char* lines[] = {"@! DCD high\n", "++ (12)  JOHN DOE\n", longLine.c_str(), "   Hung up\n"};
  for (size_t i = 0; i < std::size(lines); ++i) d.doc.FileIndex[i] = lines[i];
  d.doc.LastLine = 3;
  d.view.DocRows = 22;
  colouring::DrawWindowFrom(d.Ctx(), d.doc, 0);

  EXPECT_EQ(testing_screen::RowText(d.con, 4, 1, 12), "@! DCD high ");
  EXPECT_EQ(testing_screen::Attr(d.con, 1, 4), d.A(&CS::ModemError));
  EXPECT_EQ(testing_screen::Attr(d.con, 4, 5), d.A(&CS::LogonUnum));
  EXPECT_EQ(testing_screen::RowText(d.con, 6, 76, 80), "xxx  ");
  EXPECT_EQ(testing_screen::Attr(d.con, 78, 6), d.A(&CS::SysopEnaFuc));
  EXPECT_EQ(testing_screen::RowText(d.con, 7, 1, 10), "   Hung up");
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(testing_screen::RowText(d.con, row, 1, 2), "_ ") << row;
  EXPECT_EQ(d.view.CurLine, 21);
  EXPECT_EQ(d.con.WhereY(), 22);
  EXPECT_EQ(d.con.WhereX(), 2);
}

}  // namespace

namespace {

// Control codes inside a document's text are shown as their glyphs: a bell,
// a carriage return, a backspace or an escape in a log never acts.
TEST(DrawLine, ControlCodesInTheTextAreShownNotObeyed) {
  const std::string line = std::string("E  a\ab\rc\bd\x1b[2J") + "e";
  line_colour::LineDrawing d;
  d.Draw(line);
  EXPECT_EQ(d.Shown(0, static_cast<int>(line.size())), line);
  d.con.Refresh();
  EXPECT_EQ(d.backend.Bells(), 0);
}

}  // namespace
