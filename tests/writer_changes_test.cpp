// What an update costs when little or nothing changed: the screen's change
// record (the rows changed since a count, its scrolls as one hint), a writer
// that sends nothing and compares no row when nothing changed, and a writer
// that follows the screen's scrolls showing exactly what one that searches
// for them shows, on the reference terminal.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/screen_changes.h"
#include "console/term_writer.h"
#include "console/text_screen.h"
#include "tests/reference_terminal.h"

namespace {

using console::Charset;
using console::ScrollHint;
using console::TermCaps;
using console::TermWriter;
using console::TextScreen;
using testing_vterm::ReferenceTerminal;

// Scrolls of a 25-row screen 80 wide, then what ScrollsSince the count before
// them answers.
struct ScrollCase {
  const char* name;
  struct Scroll {
    int top, bottom, left, right;
    bool up;
  };
  std::vector<Scroll> before;  // scrolls the reader has seen
  std::vector<Scroll> since;
  std::optional<ScrollHint> want;
};

TEST(ScreenChanges, ScrollsSinceACountAreOneHintOrNone) {
  const ScrollCase cases[] = {
      {"none", {}, {}, ScrollHint{0, 0, 0, true}},
      {"one up", {}, {{4, 25, 1, 80, true}}, ScrollHint{4, 25, 1, true}},
      {"three up", {}, {{4, 25, 1, 80, true}, {4, 25, 1, 80, true}, {4, 25, 1, 80, true}}, ScrollHint{4, 25, 3, true}},
      {"two down", {}, {{4, 25, 1, 80, false}, {4, 25, 1, 80, false}}, ScrollHint{4, 25, 2, false}},
      {"seen ones left out", {{1, 25, 1, 80, false}}, {{4, 25, 1, 80, true}}, ScrollHint{4, 25, 1, true}},
      {"up then down", {}, {{4, 25, 1, 80, true}, {4, 25, 1, 80, false}}, std::nullopt},
      {"two regions", {}, {{4, 25, 1, 80, true}, {5, 25, 1, 80, true}}, std::nullopt},
      {"not the whole width", {}, {{4, 25, 2, 80, true}}, std::nullopt},
      {"eight kept", {}, std::vector<ScrollCase::Scroll>(8, {4, 25, 1, 80, true}), ScrollHint{4, 25, 8, true}},
      {"more than are kept", {}, std::vector<ScrollCase::Scroll>(9, {4, 25, 1, 80, true}), std::nullopt},
      {"many seen, one new",
       std::vector<ScrollCase::Scroll>(20, {1, 25, 1, 80, false}),
       {{4, 25, 1, 80, true}},
       ScrollHint{4, 25, 1, true}},
  };
  for (const ScrollCase& c : cases) {
    console::ScreenChanges changes;
    changes.Reset(25, 80);
    for (const auto& s : c.before) changes.Scrolled(s.top, s.bottom, s.left, s.right, s.up);
    const uint64_t seen = changes.Count();
    for (const auto& s : c.since) changes.Scrolled(s.top, s.bottom, s.left, s.right, s.up);
    const std::optional<ScrollHint> got = changes.ScrollsSince(seen);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->count, c.want->count) << c.name;
    if (got->count == 0) continue;
    EXPECT_EQ(got->top, c.want->top) << c.name;
    EXPECT_EQ(got->bottom, c.want->bottom) << c.name;
    EXPECT_EQ(got->up, c.want->up) << c.name;
  }
}

// Each operation of the screen marks the rows it changed, and only those.
TEST(ScreenChanges, EachOperationMarksTheRowsItChanged) {
  const struct {
    const char* name;
    void (*edit)(TextScreen&);
    std::vector<int> rows;
  } cases[] = {
      {"a glyph", [](TextScreen& s) { s.GotoXY(3, 7), s.PutGlyph('x'); }, {7}},
      {"text wrapping", [](TextScreen& s) { s.GotoXY(79, 7), s.WriteGlyphs("abc"); }, {7, 8}},
      {"clear to the end", [](TextScreen& s) { s.GotoXY(5, 2), s.ClearToEndOfRow(); }, {2}},
      {"a window cleared", [](TextScreen& s) { s.Window(10, 3, 20, 5), s.ClearWindow(); }, {3, 4, 5}},
      // A scroll of the whole width moves the rows' marks with the rows.
      {"a line feed at the foot", [](TextScreen& s) { s.Window(1, 22, 80, 25), s.GotoXY(1, 4), s.Write("\n"); }, {25}},
      {"a row written, then a line feed",
       [](TextScreen& s) { s.Window(1, 22, 80, 25), s.GotoXY(1, 3), s.Write("x\n\n"); },
       {23, 25}},
      {"a row inserted", [](TextScreen& s) { s.Window(1, 20, 80, 23), s.GotoXY(1, 2), s.InsertRow(); }, {21}},
      {"a row written, then one inserted above",
       [](TextScreen& s) { s.Window(1, 20, 80, 23), s.GotoXY(1, 3), s.Write("x"), s.GotoXY(1, 1), s.InsertRow(); },
       {20, 23}},
      // A narrower window's scroll: every row of it.
      {"a narrow window's line feed",
       [](TextScreen& s) { s.Window(2, 22, 80, 25), s.GotoXY(1, 4), s.Write("\n"); },
       {22, 23, 24, 25}},
      {"a rectangle restored",
       [](TextScreen& s) {
         s.Restore(console::Rect{1, 9, 2, 10}, std::vector<console::Cell>(4));
       },
       {9, 10}},
      {"the cursor only", [](TextScreen& s) { s.GotoXY(40, 12), s.SetCursorShape(console::CursorShape::kSolid); }, {}},
  };
  for (const auto& c : cases) {
    TextScreen s;
    const uint64_t seen = s.Changes().Count();
    c.edit(s);
    std::vector<int> changed;
    for (int y = 1; y <= s.Rows(); ++y)
      if (s.Changes().RowChangedSince(y, seen)) changed.push_back(y);
    EXPECT_EQ(changed, c.rows) << c.name;
  }
}

TermCaps Caps(const char* term) {
  const auto caps = console::LoadTermCaps(term);
  if (!caps) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return *caps;
}

// An update with nothing changed sends nothing and compares no row, however
// often it comes (the key wait and each key read refresh); a change of one
// row compares that row only; a copy of the screen is another screen, so
// every row is compared.
TEST(WriterChanges, NothingChangedSendsNothingAndComparesNoRow) {
  TermWriter w(Caps("xterm-256color"), Charset::kUtf8);
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kNormal);
  s.WriteGlyphs("Status");
  w.Begin(25);
  EXPECT_FALSE(w.Update(s).empty());
  const uint64_t first = w.RowsCompared();
  EXPECT_EQ(first, 25u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Update(s), "") << "refresh " << i;
  EXPECT_EQ(w.RowsCompared(), first);

  s.GotoXY(10, 12);  // the shown cursor moves: a move, no row compared
  EXPECT_EQ(w.Update(s), "\x1b[12;10H");
  EXPECT_EQ(w.RowsCompared(), first);

  s.GotoXY(1, 20);
  s.WriteGlyphs("x");
  EXPECT_EQ(w.Update(s), "\x1b[20Hx");
  EXPECT_EQ(w.RowsCompared(), first + 1);

  const TextScreen copy = s;
  EXPECT_EQ(w.Update(copy), "");
  EXPECT_EQ(w.RowsCompared(), first + 1 + 25);
}

// A line of 60 characters unlike those of its neighbours.
std::string DocumentLine(int i) { return "Line " + std::string(55, static_cast<char>('a' + i % 26)); }

// A document window of rows 4 to `rows` with `lines` lines and a status row.
void FillDocument(TextScreen& s, int rows, int lines) {
  s.SetMode(rows == 25 ? console::kModeC80 : console::kModeC4350, rows);
  s.SetCursorShape(console::CursorShape::kHidden);
  s.WriteGlyphs("Status row");
  s.Window(1, 4, 80, rows);
  for (int i = 0; i < lines; ++i) {
    s.Write("\r\n");
    s.WriteGlyphs(DocumentLine(i));
  }
}

// A row changed outside the rows that scrolled goes out with the scroll: the
// status row above the document window, in the same update as a Down, and
// one below a region that an inserted row scrolled down.
TEST(WriterChanges, ARowChangedOutsideTheScrolledRowsStillGoesOut) {
  for (const char* term : {"xterm-256color", "pc3"}) {
    const TermCaps caps = Caps(term);
    const bool wrapAtOnce = caps.am && !caps.xenl;
    TermWriter w(caps, Charset::kCp437);
    ReferenceTerminal ref(25, Charset::kCp437, false, testing_vterm::OptionsFor(caps));
    TextScreen s;
    s.SetMode(console::kModeC80, 25);
    s.SetCursorShape(console::CursorShape::kHidden);
    s.Window(1, 4, 80, 25);
    for (int i = 0; i < 30; ++i) {
      s.Write("\r\n");
      s.WriteGlyphs(DocumentLine(i));
    }
    ref.Feed(w.Begin(25));
    ref.Feed(w.Update(s));
    for (int i = 0; i < 3; ++i) {
      s.Write("\r\n");
      s.WriteGlyphs("Down " + std::to_string(i));
      s.Window(1, 1, 80, 25);
      s.GotoXY(1, 2);
      s.WriteGlyphs("Line " + std::to_string(31 + i) + " of 100");
      s.Window(1, 4, 80, 25);
      s.GotoXY(1, 22);
      ref.Feed(w.Update(s));
      EXPECT_EQ(ref.Differences(s, caps.colours < 16, wrapAtOnce), "") << term << " Down " << i;
    }
    s.Window(1, 4, 80, 20);
    s.GotoXY(1, 1);
    s.InsertRow();
    s.WriteGlyphs("Inserted");
    s.Window(1, 1, 80, 25);
    s.GotoXY(1, 24);
    s.WriteGlyphs("Below the region");
    ref.Feed(w.Update(s));
    EXPECT_EQ(ref.Differences(s, caps.colours < 16, wrapAtOnce), "") << term << " insert";
  }
}

size_t Occurrences(std::string_view bytes, std::string_view what) {
  size_t n = 0;
  for (size_t at = bytes.find(what); at != std::string_view::npos; at = bytes.find(what, at + 1)) ++n;
  return n;
}

// Two Downs before one update scroll the terminal by two lines, and only
// the two new rows are written: on pc3 two delete-lines at row 4, on xterm
// (its region kept after the first Downs) two line feeds at the bottom row,
// where the cursor is after the last Down's row.
TEST(WriterChanges, TwoDownsInOneUpdateScrollTwoLines) {
  const struct {
    const char* term;
    const char* scroll;
  } cases[] = {{"pc3", "\x1b[4H\x1b[M\x1b[M\x1b["}, {"xterm-256color", "\r\n\n\x1b["}};
  for (const auto& c : cases) {
    const TermCaps caps = Caps(c.term);
    TermWriter w(caps, Charset::kCp437);
    ReferenceTerminal ref(25, Charset::kCp437, false, testing_vterm::OptionsFor(caps));
    TextScreen s;
    FillDocument(s, 25, 40);
    ref.Feed(w.Begin(25));
    ref.Feed(w.Update(s));
    for (int i = 0; i < 2; ++i) {  // two Downs, one update each: the region is kept from here
      s.Write("\r\n");
      s.WriteGlyphs("One more " + std::to_string(i));
      ref.Feed(w.Update(s));
    }
    s.Write("\r\n");
    s.WriteGlyphs("First of two");
    s.Write("\r\n");
    s.WriteGlyphs("Second of two");
    const std::string bytes = w.Update(s);
    ref.Feed(bytes);
    EXPECT_EQ(ref.Differences(s, caps.colours < 16, caps.am && !caps.xenl), "") << c.term;
    EXPECT_EQ(bytes.substr(0, std::string_view(c.scroll).size()), c.scroll) << c.term;
    EXPECT_NE(bytes.find("First of two"), std::string::npos) << c.term;
    EXPECT_EQ(Occurrences(bytes, "Line"), 0u) << c.term << ": the rows that moved are not written again";
  }
}

// A scroll region kept across Downs is set again after the terminal changes
// size (and after the notice of a terminal too small): the Downs that follow
// scroll the document's rows only, the status row stays.
TEST(WriterChanges, AKeptScrollRegionIsSetAgainAfterTheTerminalChangesSize) {
  const TermCaps caps = Caps("xterm-256color");
  TermWriter w(caps, Charset::kCp437);
  ReferenceTerminal ref(25, Charset::kCp437, false, testing_vterm::OptionsFor(caps));
  TextScreen s;
  FillDocument(s, 25, 40);
  ref.Feed(w.Begin(25));
  ref.Feed(w.Update(s));
  const auto downs = [&](const std::string& where) {
    for (int i = 0; i < 4; ++i) {
      s.Write("\r\n");
      s.WriteGlyphs(where + " " + std::to_string(i));
      ref.Feed(w.Update(s));
      ASSERT_EQ(ref.Differences(s), "") << where << " Down " << i;
    }
  };
  downs("before");
  for (const int rows : {30, 25}) {
    w.SetRows(rows);
    ref.Resize(rows);
    FillDocument(s, rows, 40);
    ref.Feed(w.Update(s));
    downs(std::to_string(rows) + " rows");
  }
  ref.Feed(w.Notice("Too small"));
  ref.Feed(w.Update(s));
  downs("after the notice");
}

// A screen size and a terminal type for the random edits.
struct Size {
  int columns, rows;
};

// Random edits of random screens, scrolls among them, several to an update:
// one writer is given the screen itself (it follows the screen's scrolls and
// compares the rows that changed), the other a copy each time (it searches
// for scrolls and compares every row). Both terminals show the screen
// exactly, and the first writer compared fewer rows.
TEST(WriterChanges, FollowingTheScreensScrollsShowsWhatTheSearchShows) {
  const Size sizes[] = {{80, 25}, {80, 50}, {132, 50}};
  for (const char* term : {"xterm-256color", "pc3"}) {
    for (const Size size : sizes) {
      const TermCaps caps = Caps(term);
      const bool wrapAtOnce = caps.am && !caps.xenl;
      // the reference wraps at 80
      if (wrapAtOnce && size.columns != console::kScreenWidth) continue;
      testing_vterm::TerminalOptions options = testing_vterm::OptionsFor(caps);
      options.columns = std::max(options.columns, size.columns);
      const std::string where =
          std::string(term) + " " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
      TermWriter hinted(caps, Charset::kCp437), searching(caps, Charset::kCp437);
      ReferenceTerminal hintedRef(size.rows, Charset::kCp437, false, options);
      ReferenceTerminal searchingRef(size.rows, Charset::kCp437, false, options);
      hintedRef.Feed(hinted.Begin(size.rows, size.columns));
      searchingRef.Feed(searching.Begin(size.rows, size.columns));
      TextScreen s;
      s.SetMode(console::kModeC4350, size.rows, size.columns);
      std::mt19937 rng(29);
      auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      const int w = size.columns, h = size.rows;
      for (int step = 0; step < 150; ++step) {
        for (int edit = pick(1, 3); edit > 0; --edit) {
          s.SetAttribute(static_cast<uint8_t>(pick(0, 127)));
          switch (pick(0, 6)) {
            case 0:
            case 1: {  // Downs: the document window scrolls up, new lines at its foot
              s.Window(1, 4, w, h);
              s.GotoXY(1, h - 3);
              for (int n = pick(1, 10); n > 0; --n) {
                s.Write("\n\r");
                s.WriteGlyphs("Line " + std::to_string(step) + std::string(static_cast<size_t>(pick(0, w)), 'd'));
              }
              break;
            }
            case 2: {  // Ups: rows inserted at the window's top
              s.Window(1, 4, w, h - pick(0, 1) * pick(1, 10));
              for (int n = pick(1, 3); n > 0; --n) {
                s.GotoXY(1, 1);
                s.InsertRow();
                s.WriteGlyphs("Up " + std::to_string(step));
              }
              break;
            }
            case 3: {  // a narrower window scrolls (no hint: not the whole width)
              s.Window(pick(1, 5), pick(1, h / 2), w - pick(0, 5), h);
              s.GotoXY(1, s.CurrentWindow().Height());
              s.Write("\n");
              break;
            }
            case 4: {  // the status rows
              s.Window(1, 1, w, h);
              s.GotoXY(pick(1, w - 20), pick(1, 3));
              s.WriteGlyphs("Status " + std::to_string(pick(0, 99999)));
              break;
            }
            case 5: {  // a run of text anywhere
              s.Window(1, 1, w, h);
              s.GotoXY(pick(1, w), pick(1, h));
              std::string text;
              for (int n = pick(1, 2 * w); n > 0; --n) text += static_cast<char>(pick(32, 255));
              s.WriteGlyphs(text);
              break;
            }
            default: {  // the window cleared and redrawn (a page)
              s.Window(1, 4, w, h);
              s.ClearWindow();
              for (int y = 1; y < h - 3; ++y) s.WriteGlyphs("Page " + std::to_string(step) + "\r\n");
            }
          }
        }
        hintedRef.Feed(hinted.Update(s));
        const TextScreen copy = s;
        searchingRef.Feed(searching.Update(copy));
        ASSERT_EQ(hintedRef.Differences(s, caps.colours < 16, wrapAtOnce), "") << where << " step " << step;
        ASSERT_EQ(searchingRef.Differences(s, caps.colours < 16, wrapAtOnce), "") << where << " step " << step;
      }
      EXPECT_LT(hinted.RowsCompared(), searching.RowsCompared()) << where;
    }
  }
}

// The literal forms of the moves: found for ECMA-48's cup and csr (with
// terminfo's %i), for a swapped cup, and for hpa; none where an expansion is
// not decimal digits in literal text (a binary %c, digits padded by %02d).
TEST(LiteralForms, FoundWhereTheExpansionIsLiteralTextAroundDigits) {
  const struct {
    const char* cap;
    int params, p1, p2;
    const char* want;  // nullptr: no literal form
  } cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 2, 24, 79, "\x1b[25;80H"},
      {"\x1b[%i%p1%d;%p2%dr", 2, 3, 24, "\x1b[4;25r"},
      {"\x1b[%i%p2%d;%p1%dH", 2, 0, 131, "\x1b[132;1H"},
      {"\x1b[%p1%d;%p2%dH", 2, 9, 199, "\x1b[9;199H"},
      {"\x1b[%i%p1%dG", 1, 131, 0, "\x1b[132G"},
      {"\x1b=%p1%' '%+%c%p2%' '%+%c", 2, 5, 6, nullptr},
      {"\x1b[%p1%02dG", 1, 5, 0, nullptr},
      {"", 2, 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    const console::LiteralForm form = console::FindLiteralForm(c.cap, c.params);
    if (c.want == nullptr) {
      EXPECT_EQ(form.params, 0) << c.cap;
      continue;
    }
    ASSERT_EQ(form.params, c.params) << c.cap;
    std::string out;
    form.AppendTo(out, c.p1, c.p2);
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(form.Length(c.p1, c.p2), std::string(c.want).size()) << c.cap;
  }
  const TermCaps xterm = Caps("xterm-256color");
  for (const console::LiteralForm* f : {&xterm.cupForm, &xterm.hpaForm, &xterm.vpaForm, &xterm.csrForm})
    EXPECT_NE(f->params, 0) << "xterm's moves and region are literal";
}

}  // namespace
