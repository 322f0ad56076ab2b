// The emulated text screen: wrapping, scrolling, control bytes, clearing,
// inserting rows, saving and restoring, modes, and the headless back end.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <variant>

#include "console/charset.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "console/overlay.h"
#include "tests/cp437_oracle.h"
#include "tests/screen_text.h"

namespace {

using console::Console;
using console::HeadlessBackend;

TEST(TextScreen, WrapsAtWindowRightEdgeAndScrollsAtItsBottom) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  con.Window(11, 5, 15, 6);  // 5 columns x 2 rows
  con.Write("abcdefghijklm");
  // "abcde" wrapped to "fghij", then "klm" scrolled the window up one row.
  EXPECT_EQ(testing_screen::RowText(con, 5, 11, 15), "fghij");
  EXPECT_EQ(testing_screen::RowText(con, 6, 11, 15), "klm  ");
  EXPECT_EQ(con.WhereX(), 4);
  EXPECT_EQ(con.WhereY(), 2);
  EXPECT_EQ(testing_screen::RowText(con, 4, 11, 15), "     ");  // nothing outside the window
}

TEST(TextScreen, ControlBytesActAndOthersAreStored) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  con.Write("ab\ncd\rX\bY\a");
  EXPECT_EQ(testing_screen::RowText(con, 1, 1, 4), "ab  ");
  // "\n" went down a row keeping the column, "\r" back to column 1, "\b" one back.
  EXPECT_EQ(testing_screen::RowText(con, 2, 1, 4), "Y cd");
  con.Write("\x1b\x01\x7f");
  EXPECT_EQ(con.Screen().At(2, 2).ch, 0x1b);
  EXPECT_EQ(con.Screen().At(3, 2).ch, 0x01);
  con.Refresh();
  EXPECT_EQ(b.Bells(), 1);
}

TEST(TextScreen, ClearToEndOfRowAndInsertRowUseTheBackground) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  con.Window(1, 4, 80, 25);
  for (int i = 0; i < 22; ++i) con.Print("line %02d\r%s", i, i < 21 ? "\n" : "");
  con.GotoXY(5, 1);
  con.TextBackground(1);
  con.ClearToEndOfRow();
  EXPECT_EQ(testing_screen::RowText(con, 4, 1, 8), "line    ");
  EXPECT_EQ(con.Screen().At(80, 4).attr, console::MakeAttr(console::kLightGray, console::kBlue));
  con.GotoXY(1, 2);
  con.InsertRow();
  EXPECT_EQ(testing_screen::RowText(con, 5, 1, 7), "       ");
  EXPECT_EQ(testing_screen::RowText(con, 6, 1, 7), "line 01");
  EXPECT_EQ(testing_screen::RowText(con, 25, 1, 7), "line 20");  // line 21 was lost
}

TEST(TextScreen, SaveAndRestoreKeepCharactersAndAttributes) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  con.SetColors(console::kYellow, console::kBlue);
  con.GotoXY(10, 10);
  con.Write("Hi");
  const console::Rect r{10, 10, 11, 10};
  const auto saved = con.Save(r);
  con.SetColors(console::kBlack, console::kBlack);
  con.GotoXY(10, 10);
  con.Write("  ");
  con.Restore(r, saved);
  EXPECT_EQ(con.Screen().At(10, 10), (console::Cell{'H', 0x1E}));
  EXPECT_EQ(con.Screen().At(11, 10), (console::Cell{'i', 0x1E}));
}

TEST(TextScreen, CursorIsWindowRelativeAndBadPositionsAreIgnored) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  con.Window(30, 9, 51, 14);
  con.GotoXY(8, 3);
  con.Write("X");
  EXPECT_EQ(con.Screen().At(37, 11).ch, 'X');
  EXPECT_EQ(con.WhereX(), 9);
  con.GotoXY(23, 1);  // outside the 22-column window
  EXPECT_EQ(con.WhereX(), 9);
  con.Window(0, 1, 80, 25);  // invalid: ignored
  EXPECT_EQ(con.Info().winLeft, 30);
}

TEST(TextScreen, TextModesFollowTheDisplay) {
  struct Case {
    int available, mode, rows, startMode, startRows;
    bool set;
  };
  // clang-format off
  const Case cases[] = {
      {24, 64, 24, 3, 24, false}, {25, 64, 25, 3, 25, false}, {26, 3, 25, 64, 26, true},
      {43, 64, 43, 64, 43, true}, {50, 64, 50, 64, 50, true}, {60, 3, 25, 64, 60, true},
      {200, 64, 200, 64, 200, true}, {300, 64, 200, 64, 200, true}, {24, 3, 24, 3, 24, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    HeadlessBackend b;
    b.SetAvailableRows(c.available);
    Console con(b);
    EXPECT_EQ(con.Mode(), c.startMode) << c.available;
    EXPECT_EQ(con.Rows(), c.startRows) << c.available;
    EXPECT_EQ(con.SetTextMode(c.mode), c.set) << c.available;
    EXPECT_EQ(con.Rows(), c.rows) << c.available;
  }
}

TEST(Cp437, GlyphTableAndLiterals) {
  EXPECT_EQ(console::Cp437Glyph(0x01), U'\u263A');
  EXPECT_EQ(console::Cp437Glyph(0x7F), U'\u2302');
  EXPECT_EQ(console::Cp437Glyph(0xB3), U'\u2502');
  EXPECT_EQ(console::Cp437Glyph(0xFA), U'\u00B7');
  EXPECT_EQ(console::Cp437Glyph(0xF9), U'\u2219');
  EXPECT_EQ(console::Cp437Glyph('A'), U'A');
  EXPECT_EQ(console::Cp437("┌─∙■█"), "\xDA\xC4\xF9\xFE\xDB");
  // Every code 1-255 has a printable glyph of its own (NUL and the blank
  // both show as a blank), so every byte survives the round trip.
  std::set<char32_t> glyphs;
  for (int i = 1; i < 256; ++i) {
    const char32_t g = console::Cp437Glyph(static_cast<uint8_t>(i));
    EXPECT_TRUE(g >= 0x20 && !(g >= 0x7F && g < 0xA0)) << i;
    glyphs.insert(g);
  }
  EXPECT_EQ(glyphs.size(), 255u);
  EXPECT_EQ(console::Cp437Glyph(0), U' ');
  std::string all;
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(console::Cp437(console::Cp437ToUtf8(all)), all);
}

// All 256 codes against the oracle (iconv's CP437 and the PC's control
// glyphs), both ways: a glyph typed in UTF-8 becomes its code again.
TEST(Cp437, EveryGlyphIsCodePage437s) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    EXPECT_EQ(console::Cp437Glyph(c), testing_cp437::Glyph(c)) << "code " << code;
    if (code == 0) continue;
    std::string utf8;
    console::AppendUtf8(utf8, testing_cp437::Glyph(c));
    EXPECT_EQ(console::Cp437(utf8), std::string(1, static_cast<char>(c))) << "code " << code;
  }
}

// Text typed in UTF-8 made CP437 exactly: every character by its code (a
// control's glyph by the control), and where it cannot be, the place and
// the character CP437 has not, or the byte that is not whole UTF-8.
TEST(Cp437, ExactConversionRefusesWhatCp437HasNot) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;  // empty: refused
    size_t offset;
    char32_t character;
  };
  const Case kCases[] = {
      {"ascii", "Read mail", "Read mail", 0, 0},
      {"letters and boxes", "Björn ─┐", "Bj\x94rn \xC4\xBF", 0, 0},
      {"a control's glyph", "☺⌂", "\x01\x7F", 0, 0},
      {"no such character", "Bj€rn", "", 2, U'\u20AC'},
      {"outside the plane", "a\xF0\x9F\x98\x80", "", 1, U'\U0001F600'},
      {"a Latin-1 byte", "Bj\xF6rn", "", 2, 0},
      {"cut short", "Bj\xC3", "", 2, 0},
      {"a continuation alone", "\x80", "", 0, 0},
      {"overlong", "\xC0\xAF", "", 0, 0},
      {"overlong of three", "\xE0\x80\xAF", "", 0, 0},
      {"a surrogate", "\xED\xA0\x80", "", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto got = console::Cp437Exact(c.utf8);
    if (!c.cp437.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::string>(got));
      EXPECT_EQ(std::get<std::string>(got), c.cp437);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<console::NotCp437>(got)) << std::get<std::string>(got);
    EXPECT_EQ(std::get<console::NotCp437>(got).offset, c.offset);
    EXPECT_EQ(std::get<console::NotCp437>(got).character, c.character);
  }
}

// Every box line of CP437 has a line-drawing letter, and the letter draws
// the same shape in the DEC special graphics set (double lines as single
// ones); no other code has one.
TEST(Cp437, BoxLinesGoToTheLineDrawingLetterOfTheirShape) {
  int boxes = 0;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = testing_cp437::Glyph(static_cast<uint8_t>(code));
    const std::optional<char> letter = console::LineDrawingChar(static_cast<uint8_t>(code));
    ASSERT_EQ(letter.has_value(), testing_cp437::IsBoxLine(glyph)) << "code " << code;
    if (!letter) continue;
    ++boxes;
    EXPECT_EQ(testing_cp437::DecGraphic(static_cast<unsigned char>(*letter)), testing_cp437::SingleShape(glyph))
        << "code " << code << " letter " << *letter;
  }
  EXPECT_EQ(boxes, 40);
}

TEST(Headless, WaitingRunsTheTestClockForward) {
  HeadlessBackend b;
  Console con(b);
  const uint32_t start = con.NowSeconds();
  for (int i = 0; i < 180; ++i) con.WaitForKeyOrSecond();
  EXPECT_EQ(con.NowSeconds() - start, 180u);
  b.AddKey('x', start + 200);
  EXPECT_FALSE(con.KeyWaiting());
  EXPECT_EQ(con.ReadKey(), 'x');  // a blocking read moves the clock to the key
  EXPECT_EQ(con.NowSeconds(), start + 200);
  EXPECT_THROW(con.ReadKey(), console::ScriptExhausted);
}

// Paced presents during long work: the first call starts the count, then the
// screen goes out once 50 ms have passed since it last went; work that takes
// no time sends nothing, and neither does a run without an operator.
TEST(Console, PresentPacedSendsAtMostEveryFiftyMilliseconds) {
  struct Case {
    const char* name;
    bool interactive;
    uint64_t msPerRead;  // the work between two calls
    int presents;        // after 100 calls
  };
  const Case cases[] = {
      {"no time", true, 0, 0},
      {"10 ms a call: every fifth after the first", true, 10, 19},
      {"49 ms a call: every second from the third", true, 49, 49},
      {"50 ms a call: every call but the first", true, 50, 99},
      {"no operator", false, 50, 0},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    b.SetInteractive(c.interactive);
    Console con(b);
    b.SetClockStepPerRead(c.msPerRead);
    for (int i = 0; i < 100; ++i) con.PresentPaced();
    EXPECT_EQ(b.Presents(), c.presents) << c.name;
  }
  HeadlessBackend b;
  Console con(b);
  b.SetClockStepPerRead(20);
  con.Refresh();  // a key wait's present also restarts the count
  con.PresentPaced();
  con.PresentPaced();
  EXPECT_EQ(b.Presents(), 1);
  con.PresentPaced();
  EXPECT_EQ(b.Presents(), 2);
}

TEST(Headless, ReadLineEditsAndLimits) {
  HeadlessBackend b;
  b.SetAvailableRows(25);
  Console con(b);
  b.AddKeys("abc\bd");
  b.AddExtended(HeadlessBackend::kLeft);
  b.AddExtended(HeadlessBackend::kHome);  // ignored
  b.AddKeys("xyz\r");
  EXPECT_EQ(con.ReadLine(4), "abxy");
  EXPECT_EQ(testing_screen::RowText(con, 1, 1, 5), "abxy ");
}

}  // namespace

// An overlay puts back the cells, window, cursor and colours it covered,
// when closed, again after reopening, and when its scope is left by an
// exception.
TEST(Overlay, PutsBackWhatItCoveredOnCloseAndOnEarlyExit) {
  console::HeadlessBackend backend;
  console::Console con(backend);
  con.SetTextMode(console::kModeC80);
  con.SetColors(console::kLightGray, console::kBlack);
  con.Window(1, 4, 80, 25);
  con.Text("under the panel");
  const console::CellBuffer before = con.Screen().Cells();
  const auto unchanged = [&] {
    for (int y = 1; y <= 25; ++y)
      for (int x = 1; x <= 80; ++x)
        if (!(con.Screen().At(x, y) == before.At(x, y))) return false;
    const console::TextInfo info = con.Info();
    return info.winTop == 4 && info.winLeft == 1 && info.curX == 16 && info.curY == 1 &&
           info.attribute == console::MakeAttr(console::kLightGray, console::kBlack);
  };
  const console::Rect area = console::CentredRect(con, 15, 3);
  EXPECT_EQ(area, (console::Rect{25, 9, 55, 15}));
  const auto scribble = [&con] {
    con.SetColors(console::kYellow, console::kBlue);
    con.ClearWindow();
    con.Text("panel");
  };
  {
    console::Overlay panel(con, area);
    EXPECT_EQ(con.Screen().CurrentWindow(), area);
    scribble();
    panel.Close();
    EXPECT_TRUE(unchanged());
    panel.Open(area);
    scribble();
    panel.Close();
    panel.Close();  // a second close changes nothing
    EXPECT_TRUE(unchanged());
  }
  EXPECT_THROW(
      {
        console::Overlay panel(con, area);
        scribble();
        throw std::runtime_error("break");
      },
      std::runtime_error);
  EXPECT_TRUE(unchanged());

  // Closed into another window: the cursor goes to its saved place there.
  console::Overlay panel(con, area);
  panel.Close(console::Rect{1, 2, 80, 25});
  EXPECT_EQ(con.Screen().CurrentWindow(), (console::Rect{1, 2, 80, 25}));
  EXPECT_EQ(con.WhereX(), 16);
}
