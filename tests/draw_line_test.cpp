// DrawLine's frame for every kind: rows past the document's end, Ctrl-A
// colour codes, the choice of classification, the line end; and the viewer's
// ShowLine and DrawWindowFrom over a small document.
#include <gtest/gtest.h>

#include <string>

#include "documents/doc_select.h"
#include "tests/kind_print.h"
#include "tests/line_colour_fixture.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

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

// The line end is the caller's: a break moves the cursor to the next row's
// first column, none leaves it after the text, whatever command is running.
TEST(DrawLine, LineEndIsTheCallers) {
  struct Case {
    uint16_t key;
    colouring::LineEnd end;
    bool ended;
  };
  for (const Case c : {Case{32, colouring::LineEnd::kBreak, true}, Case{81, colouring::LineEnd::kBreak, true},
                       Case{80, colouring::LineEnd::kBreak, true}, Case{32, colouring::LineEnd::kNone, false},
                       Case{81, colouring::LineEnd::kNone, false}}) {
    LineDrawing d;
    d.view.KeyCode = c.key;
    d.Draw("P+ Posted on MAIN", c.end);
    EXPECT_EQ(d.con.WhereY(), c.ended ? 2 : 1) << c.key << "/" << c.ended;
    EXPECT_EQ(d.con.WhereX(), c.ended ? 1 : 18) << c.key << "/" << c.ended;
    // The normal colour is set again, whatever the line ended in.
    EXPECT_EQ(d.con.Screen().Attribute(), d.Normal()) << c.key;
  }
}

// A line that begins with Ctrl-A, in any kind, starts in green; each code
// then changes the colour as the BBS shows it: a letter the foreground (the
// bright bit kept), a digit the background, "h" bright, "i" blink, "n" light
// grey on black. A code that is not a colour is dropped with its letter, a
// bell alone; no code letter is ever shown.
TEST(DrawLine, ColourCodes) {
  // Attributes written out: foreground | background << 4 | blink 0x80.
  const std::vector<Key> keys = {
      {'g', 0x02}, {'G', 0x0A}, {'n', 0x07}, {'W', 0x0F}, {'M', 0x0D}, {'m', 0x05}, {'c', 0x03}, {'y', 0x06},
      {'b', 0x47}, {'B', 0xCF}, {'r', 0x14}, {'Y', 0x0E}, {'k', 0x00}, {'L', 0x1A}, {'C', 0x0B},
  };
  struct Case {
    std::string line;
    std::string shown;
    std::string colours;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"\x01hHi\x01nthere", "Hithere", "GGnnnnn"},
      // Codes that are not colours go with their letter: here a cursor move,
      // a delay, a clear-screen, a pause; case does not matter.
      {"\x01" "cX\x01yZ", "XZ", "cy"},
      {"\x01" "CX\x01<\x01,\x01lY\x01pZ", "XYZ", "ccc"},
      // A Ctrl-A after a Ctrl-A is a code of its own (text for some users
      // only), so the "h" after it is text.
      {"\x01nA\x01\x01hB", "AhB", "nnn"},
      {"\x01hA\x01", "A", "G"},
      {"\x01", "", ""},
      {"\x01h", "", ""},
      // A foreground keeps the bright bit; "n" drops it.
      {"\x01h\x01mAB\x01n\x01mC", "ABC", "MMm"},
      // Backgrounds by digit (1 red, 4 blue), blink by "i"; a foreground keeps
      // the background.
      {"\x01n\x01" "1A\x01h\x01w\x01iB", "AB", "bB"},
      {"\x01r\x01" "4X", "X", "r"},
      // "+" saves the colour and "-" takes it back; "-" with nothing saved is
      // normal after a bright colour.
      {"\x01y\x01+\x01hA\x01-B", "AB", "Yy"},
      {"\x01hA\x01-B", "AB", "Gn"},
      // Saved colours are taken back last saved first: two "+" and two "-".
      {"\x01y\x01+\x01" "c\x01+\x01hA\x01-B\x01-C", "ABC", "Ccy"},
      // A bell is dropped, the text on either side kept.
      {"\x01k\aA\aB", "AB", "kk"},
      // hungup.log: the names bright, the words between them normal.
      {"\x01n\x01hJOHN DOE\x01n hung up", "JOHN DOE hung up", "WWWWWWWWnnnnnnnn"},
      // The user theme, by default "GH" and "G": "U" and "u" are two codes,
      // each setting the whole attribute (a background before it goes, one
      // after it stays), and "-" after "U" is normal, "U" being bright.
      {"\x01UBob\x01u sent", "Bob sent", "GGGggggg"},
      {"\x01uA\x01UB\x01uC", "ABC", "gGg"},
      {"\x01n\x01" "1A\x01UB\x01" "4C", "ABC", "bGL"},
      {"\x01UA\x01-B", "AB", "Gn"},
  };
  // clang-format on
  for (store::Kind kind : store::kKinds) {
    for (const Case& c : cases) {
      LineDrawing d(kind);
      d.Draw(c.line);
      const int n = static_cast<int>(c.shown.size());
      EXPECT_EQ(d.Shown(0, n + 1), c.shown + " ") << static_cast<char>(kind) << ": " << testing::PrintToString(c.line);
      EXPECT_EQ(d.Letters(n, keys), c.colours) << kind << ": " << testing::PrintToString(c.line);
    }
  }
}

// The logon list that 3.x writes, every field behind its colour codes: the
// record's 79 shown characters all on the row, no code letter among them, in
// the record's own colours.
TEST(DrawLine, ColouredLogonListRecordShowsWhole) {
  const std::string record =
      "\x01n\x01h\x01m2  \x01n\x01m48213  \x01w\x01hLady Ada                  \x01mLondon                   "
      "\x01n\x01m14:05 \x01hTelnet   \x01n\x01m  3";
  const std::string shown = "2  48213  Lady Ada                  London                   14:05 Telnet     3";
  ASSERT_EQ(shown.size(), 79u);
  LineDrawing d(store::Kind::kLogonList);
  d.Draw(record);
  EXPECT_EQ(d.Shown(0, 80), shown + " ");
  const std::vector<Key> keys = {{'M', 0x0D}, {'m', 0x05}, {'W', 0x0F}};
  EXPECT_EQ(d.Letters(79, keys), std::string(3, 'M') + std::string(7, 'm') + std::string(26, 'W') +
                                     std::string(25, 'M') + std::string(6, 'm') + std::string(9, 'M') +
                                     std::string(3, 'm'));
}

// Codes inside a line that does not begin with one: the line is classified
// by its shown text and drawn in its kind's colours until the first colour
// code, whose colour then holds. A line is cut at 78 shown characters.
TEST(DrawLine, CodesInsideALineOverrideTheKindsColours) {
  LineDrawing d;
  d.Draw("C  Paged \x01hSYSOP\x01n now");
  EXPECT_EQ(d.Shown(0, 19), "C  Paged SYSOP now ");
  const uint8_t chat = d.A(&CS::Chat);
  const uint8_t brightChat = static_cast<uint8_t>(chat | 0x08);
  EXPECT_EQ(d.AttrAt(0), chat);
  EXPECT_EQ(d.AttrAt(8), chat);
  EXPECT_EQ(d.AttrAt(9), brightChat);
  EXPECT_EQ(d.AttrAt(13), brightChat);
  EXPECT_EQ(d.AttrAt(14), console::MakeAttr(console::kLightGray, console::kBlack));
  EXPECT_EQ(d.AttrAt(17), console::MakeAttr(console::kLightGray, console::kBlack));

  // The code's colour holds where the kind would change its pair ("X-"
  // takes ExternEven after the colon); a code that is not a colour (a delay)
  // leaves the kind's colours as they were.
  LineDrawing door;
  door.Draw("X- Ran \x01rDOOR: X");
  EXPECT_EQ(door.Shown(0, 13), "X- Ran DOOR: ");
  const uint8_t redDoor = static_cast<uint8_t>((door.A(&CS::ExternOdd) & 0xF8) | 4);
  EXPECT_EQ(door.AttrAt(6), door.A(&CS::ExternOdd));
  EXPECT_EQ(door.AttrAt(7), redDoor);
  EXPECT_EQ(door.AttrAt(12), redDoor);
  LineDrawing delayed;
  delayed.Draw("X- Ran \x01,DOOR: X");
  EXPECT_EQ(delayed.Shown(0, 13), "X- Ran DOOR: ");
  EXPECT_EQ(delayed.AttrAt(7), delayed.A(&CS::ExternOdd));
  EXPECT_EQ(delayed.AttrAt(12), delayed.A(&CS::ExternEven));

  // A node message under its "C" line: a bell and codes, none shown.
  LineDrawing message;
  message.Draw("   \a\x01_\x01w\x01hNode  2: \x01UBob\x01u sent all nodes a message:");
  EXPECT_EQ(message.Shown(0, 45), "   Node  2: Bob sent all nodes a message:    ");
  EXPECT_EQ(message.AttrAt(3), console::MakeAttr(console::kWhite, console::kBlack));

  LineDrawing longLine;
  const std::string text = "E  " + std::string(100, 'x');
  longLine.Draw(text.substr(0, 3) + "\x01h" + text.substr(3));
  EXPECT_EQ(longLine.Shown(0, 80), "E  " + std::string(75, 'x') + "  ");
}

// A node message as the BBS formats it (text.dat's NodeMsgFmt, "\1w\1hNode
// %2d: \1U%s\1u sent you a message:", then "\1w\1h\1" "4%s\1n"): the node
// bright white, the name in the theme's high colour, the words after it in
// its low one, the body in its own codes; in every kind and both dialects,
// under a daily log's three blanks or at a line's start behind its bell.
// (A Telix log shows only part of a line with a colon, by its own rule.)
TEST(DrawLine, NodeMessageTakesTheUserTheme) {
  const std::string header = "\a\x01_\x01w\x01hNode  2: \x01UBob\x01u sent you a message:";
  const std::string body =
      "\x01w\x01h\x01"
      "4Hello\x01n";
  struct Theme {
    config::UserTheme theme;
    uint8_t high, low;
  };
  // "GH" and "G" by default; the theme's attributes whole, background and
  // blink too, when attr.ini changes them.
  const Theme themes[] = {{config::DefaultUserTheme(), 0x0A, 0x02}, {{0x1E, 0x85}, 0x1E, 0x85}};
  for (const Theme& t : themes) {
    for (const store::LogDialect dialect : {store::LogDialect::kDos, store::LogDialect::kV3}) {
      for (const store::Kind kind : store::kKinds) {
        if (kind == store::Kind::kTelixLog) continue;
        for (const std::string& indent : {std::string("   "), std::string()}) {
          const std::string what = std::string(1, static_cast<char>(kind)) +
                                   (dialect == store::LogDialect::kV3 ? " v3" : " dos") +
                                   (indent.empty() ? " at the start" : " indented");
          const store::LogFormat format =
              dialect == store::LogDialect::kV3 ? store::LogFormat::kV3 : store::LogFormat::kDos;
          LineDrawing d(kind);
          d.doc.Format = format;
          d.doc.Dialect = dialect;
          d.scheme.Theme = t.theme;
          d.Draw(indent + header);
          const int at = static_cast<int>(indent.size());
          ASSERT_EQ(d.Shown(at, 32), "Node  2: Bob sent you a message:") << what;
          for (int i = 0; i < 8; ++i)
            EXPECT_EQ(d.AttrAt(at + i), console::MakeAttr(console::kWhite, console::kBlack)) << what << " at " << i;
          EXPECT_EQ(d.AttrAt(at + 8), console::MakeAttr(console::kWhite, console::kBlack))
              << what;  // the blank before the name
          for (int i = 9; i < 12; ++i) EXPECT_EQ(d.AttrAt(at + i), t.high) << what << " at " << i;
          for (int i = 12; i < 32; ++i) EXPECT_EQ(d.AttrAt(at + i), t.low) << what << " at " << i;

          LineDrawing b(kind);
          b.doc.Format = format;
          b.doc.Dialect = dialect;
          b.scheme.Theme = t.theme;
          b.Draw(body);
          EXPECT_EQ(b.Shown(0, 6), "Hello ") << what;
          for (int i = 0; i < 5; ++i)
            EXPECT_EQ(b.AttrAt(i), console::MakeAttr(console::kWhite, console::kBlue)) << what << " at " << i;
        }
      }
    }
  }
}

// The kinds with their own colours are looked at in the order L O G E F V H,
// so a Telix flag set for a moment on top of a daily log takes over, but not
// on top of a logon list.
TEST(DrawLine, KindOrder) {
  const std::string telix = "88-05-29  00:13:06  Hangup";
  LineDrawing daily(store::Kind::kDailyLog);
  daily.kind.Set(store::Kind::kTelixLog);
  daily.Draw(telix);
  EXPECT_EQ(daily.AttrAt(20), console::MakeAttr(console::kLightRed, console::kBlack));

  LineDrawing list(store::Kind::kLogonList);
  list.kind.Set(store::Kind::kTelixLog);
  list.Draw(telix);
  EXPECT_EQ(list.AttrAt(1), list.A(&CS::LolTime));
}

// ShowLine fetches (at most 78 characters) and draws; DrawWindowFrom fills the
// window without scrolling it and leaves CurLine on the bottom row's line.
TEST(DrawLine, DrawWindowFromFillsTheWindow) {
  LineDrawing d;
  const std::string longLine = "S+ " + std::string(97, 'x');
  store::PutLines(d.doc, {"@! DCD high", "++ (12)  JOHN DOE", longLine, "   Hung up"});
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

// Control codes inside a document's text are shown as their glyphs: a
// carriage return, a backspace or an escape in a log never acts. A bell is
// dropped, as the BBS's own display drops it.
TEST(DrawLine, ControlCodesInTheTextAreShownNotObeyed) {
  const std::string line = std::string("E  a\ab\rc\bd\x1b[2J") + "e";
  const std::string shown = std::string("E  ab\rc\bd\x1b[2J") + "e";
  line_colour::LineDrawing d;
  d.Draw(line);
  EXPECT_EQ(d.Shown(0, static_cast<int>(shown.size()) + 1), shown + " ");
  d.con.Refresh();
  EXPECT_EQ(d.backend.Bells(), 0);
}

// The loader reads a long line as pieces of 255 characters. A piece that
// ends in a Ctrl-A leaves the code's letter at the start of the next: the
// letter is read as that code, not shown, in the file's lines and in the
// logon list's, and in a filtered view too. A closed code at the cut (an
// even run of Ctrl-A), or a line that ends in a Ctrl-A with its line feed
// (a piece of 255 bytes that is no cut), leaves the next line's first
// character as text.
struct CutCode {
  const char* what;
  int row;
  std::string text;  // the row's first characters
  int fore;          // the foreground of the row's first cell; -1: not looked at
};

TEST(DrawLine, ACodeThePieceCutSplitsIsReadWithItsLetter) {
  const std::string openAtCut = "E  " + std::string(251, 'a') + "\x01" + "rRED TEXT\r\n";
  const std::string closedAtCut = "E  " + std::string(250, 'b') + "\x01\x01" + "gGREEN\r\n";
  const std::string endsInCode = "E  " + std::string(250, 'c') + "\x01" + "\n" + "rSHOWN\r\n";
  const std::string threeAtCut = "E  " + std::string(249, 'd') + "\x01\x01\x01" + "cCYAN\r\n";
  testing_program::BbsTree tree;
  tree.Write("data/logs/031596.log",
             "@  06:05a  Tue Mar 15 1996  Node 1\r\n" + openAtCut + closedAtCut + endsInCode + threeAtCut);
  tree.Write("data/logs/031596.lol",
             "JOHN DOE                  1  28800  10:00  10:15\r\n" + std::string(254, 'L') + "\x01" + "yYELLOW\r\n");
  testing_viewer::Viewer v;
  program::Program& p = v.P();
  p.paths.BaseDir = tree.Base();
  p.paths.LogsDir = tree.Base() + "data/logs/";
  documents::SetDocKind(p, store::Kind::kDailyLog);
  documents::LoadDayLog(p, 0);
  ASSERT_EQ(p.doc.FileLines, 9);
  // clang-format off
  const CutCode cases[] = {
      {"the code's letter begins the next piece", 6,  "RED TEXT", console::kRed},
      {"a closed code at the cut",                8,  "gGREEN",   -1},
      {"a line ended after its Ctrl-A",           10, "rSHOWN",   -1},
      {"an odd run of Ctrl-A at the cut",         12, "CYAN",     console::kCyan},
      {"in the logon list, behind its \"| \"",   22, "| YELLOW", -1},
  };
  // clang-format on
  for (const CutCode& c : cases) {
    EXPECT_EQ(v.Row(c.row, 1, static_cast<int>(c.text.size())), c.text) << c.what;
    if (c.fore >= 0) {
      EXPECT_EQ(testing_screen::Attr(v.Con(), 1, c.row) & 15, c.fore) << c.what;
    }
  }
  // The list's code took too: brown, the list's bright bit kept.
  EXPECT_EQ(testing_screen::Attr(v.Con(), 3, 22) & 7, console::kBrown);

  // The view's line before it is another line of the file: the cut is the file's.
  v.backend.AddKeys("RED\r");
  v.Press('f');
  ASSERT_TRUE(p.filter.On());
  EXPECT_EQ(v.Row(4, 1, 8), "RED TEXT");
  EXPECT_EQ(testing_screen::Attr(v.Con(), 5, 4) & 15, console::kRed);  // past the highlighted match
}

}  // namespace
