// The terminal writer against a reference terminal (libvterm): after every
// update the terminal must show the emulated screen cell for cell, through a
// table of viewer scenarios on the whole program and thousands of random
// edits of random screens, in each encoding and on terminals that lack
// capabilities. And the bytes themselves: a one-line move scrolls, colours
// go as one sequence of what changed, nothing is sent when nothing changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/headless.h"
#include "console/term_writer.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "program/program.h"
#include "tests/reference_terminal.h"
#include "tests/test_program.h"

namespace {

using console::Charset;
using console::TermCaps;
using console::TermWriter;
using console::TextScreen;
using testing_vterm::ReferenceTerminal;

TermCaps Caps(const char* term) {
  const auto caps = console::LoadTermCaps(term);
  if (!caps) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return *caps;
}

// Terminals for the random edits: real entries, and xterm with capabilities
// taken away, so that every fallback of the writer is shown.
struct Variant {
  const char* name;
  const char* term;
  Charset charset;
  std::function<void(TermCaps&)> change;
};

const std::vector<Variant>& Variants() {
  static const std::vector<Variant> v = {
      {"Xterm", "xterm-256color", Charset::kUtf8, {}},
      {"XtermCp437", "xterm-256color", Charset::kCp437, {}},
      {"XtermAscii", "xterm-256color", Charset::kAscii, {}},
      {"AsciiWithoutLineDrawing", "xterm-256color", Charset::kAscii, [](TermCaps& c) { c.smacs.clear(); }},
      {"ScrollRegionOnly", "xterm-256color", Charset::kUtf8,
       [](TermCaps& c) {
         c.dl1.clear();
         c.il1.clear();
       }},
      {"NoScrolling", "xterm-256color", Charset::kUtf8,
       [](TermCaps& c) {
         c.dl1.clear();
         c.il1.clear();
         c.csr.clear();
       }},
      {"NoColumnMoveNoErase", "xterm-256color", Charset::kUtf8,
       [](TermCaps& c) {
         c.hpa.clear();
         c.el.clear();
         c.bce = false;
       }},
      {"Tmux", "tmux-256color", Charset::kUtf8, {}},
      {"Linux8Colours", "linux", Charset::kAscii, {}},
      // Synchronet's default type: CP437, 8 colours, no erase in colour, and
      // no deferred wrapping (the bottom-right cell would scroll).
      {"Pc3", "pc3", Charset::kCp437, {}},
      {"Scoansi", "scoansi", Charset::kCp437, {}},
  };
  return v;
}

class WriterOnReference : public ::testing::TestWithParam<size_t> {};

// The random edits' length: LOMVIK_WRITER_STEPS, 300 by default; CI's slow
// label runs 3,000.
int WriterSteps() {
  const char* steps = std::getenv("LOMVIK_WRITER_STEPS");
  const long n = steps ? std::strtol(steps, nullptr, 10) : 0;
  return n > 0 && n < 1'000'000 ? static_cast<int>(n) : 300;
}

// Random edits of random screens, each followed by an update; the seed is
// fixed, so a failure names the step that shows it.
TEST_P(WriterOnReference, RandomEditsShowExactly) {
  const Variant& v = Variants()[GetParam()];
  if (!console::LoadTermCaps(v.term)) GTEST_SKIP() << "no terminfo entry for " << v.term << " (ncurses-term)";
  TermCaps caps = Caps(v.term);
  if (v.change) v.change(caps);
  const bool noDeferredWrap = caps.am && !caps.xenl;
  const bool eight = caps.colours < 16;
  const bool acs = v.charset == Charset::kAscii && caps.AcsChar('q').has_value();
  TermWriter writer(caps, v.charset);
  int termRows = 50;
  ReferenceTerminal ref(termRows, v.charset, acs, testing_vterm::OptionsFor(caps));
  ref.Feed(writer.Begin(termRows));
  TextScreen s;
  s.SetMode(console::kModeC4350, 50);
  std::mt19937 rng(1996);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int steps = WriterSteps();
  for (int step = 0; step < steps; ++step) {
    for (int edit = pick(1, 3); edit > 0; --edit) {
      const int rows = s.Rows();
      switch (pick(0, 9)) {
        case 0:
        case 1:
        case 2: {  // a run of document text in one colour
          s.Window(1, 1, 80, rows);
          s.GotoXY(pick(1, 80), pick(1, rows));
          s.SetAttribute(static_cast<uint8_t>(pick(0, 255)));
          std::string text;
          for (int n = pick(1, 90); n > 0; --n) text += static_cast<char>(pick(0, 255));
          s.WriteGlyphs(text);
          break;
        }
        case 3: {  // the document window scrolls a line up, a new line at its foot
          const int top = pick(1, 5);
          s.Window(1, top, 80, rows);
          s.GotoXY(1, rows - top + 1);
          s.SetAttribute(static_cast<uint8_t>(pick(0, 127)));
          s.Write("\n");
          s.WriteGlyphs(std::string(static_cast<size_t>(pick(0, 80)), static_cast<char>(pick(32, 126))));
          break;
        }
        case 4: {  // a line comes in at the top
          s.Window(1, pick(1, 5), 80, rows - pick(0, 3));
          s.GotoXY(1, 1);
          s.SetAttribute(static_cast<uint8_t>(pick(0, 127)));
          s.InsertRow();
          s.WriteGlyphs("NEW " + std::to_string(step));
          break;
        }
        case 5: {  // a panel cleared in a colour
          const int left = pick(1, 60), top = pick(1, rows - 5);
          s.Window(left, top, pick(left, 80), pick(top, rows));
          s.SetAttribute(static_cast<uint8_t>(pick(0, 255)));
          s.ClearWindow();
          break;
        }
        case 6:
          s.SetCursorShape(static_cast<console::CursorShape>(pick(0, 2)));
          s.Window(1, 1, 80, rows);
          s.GotoXY(pick(1, 80), pick(1, rows));
          break;
        case 7:
          if (pick(0, 20) == 0) s.SetMode(pick(0, 1) ? console::kModeC80 : console::kModeC4350, pick(0, 1) ? 25 : 50);
          break;
        case 8:
          if (pick(0, 30) == 0) {  // the terminal changes size
            termRows = pick(0, 1) ? 50 : 60;
            writer.SetRows(termRows);
            ref.Resize(termRows);
            if (s.Rows() > termRows) s.SetMode(console::kModeC80, 25);
          }
          break;
        default: {  // single cells here and there
          for (int n = pick(1, 8); n > 0; --n) {
            s.Window(1, 1, 80, rows);
            s.GotoXY(pick(1, 80), pick(1, rows));
            s.SetAttribute(static_cast<uint8_t>(pick(0, 255)));
            s.PutGlyph(static_cast<uint8_t>(pick(0, 255)));
          }
        }
      }
    }
    ref.Feed(writer.Update(s));
    const std::string diff = ref.Differences(s, eight, noDeferredWrap && s.Rows() == termRows);
    ASSERT_EQ(diff, "") << v.name << " step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, WriterOnReference, ::testing::Range<size_t>(0, Variants().size()),
                         [](const auto& test) { return std::string(Variants()[test.param].name); });

// A back end that shows every update of the whole program on the reference
// terminal and checks it there.
class ReferenceBackend : public console::HeadlessBackend {
 public:
  ReferenceBackend(Charset charset, int rows)
      : writer_(Caps("xterm-256color"), charset), ref_(rows, charset, charset == Charset::kAscii) {
    SetAvailableRows(rows);
    ref_.Feed(writer_.Begin(rows));
  }
  void Present(const TextScreen& s) override {
    HeadlessBackend::Present(s);
    const std::string bytes = writer_.Update(s);
    ref_.Feed(bytes);
    const std::string diff = ref_.Differences(s);
    if (!diff.empty() && firstDifference.empty())
      firstDifference = "update " + std::to_string(Presents()) + ": " + diff;
    largest = std::max(largest, bytes.size());
  }
  std::string firstDifference;
  size_t largest = 0;

 private:
  TermWriter writer_;
  ReferenceTerminal ref_;
};

// The viewer's moves, zoom both ways, the help panel open and closed, a
// message box and Quick Stats, on today's log of a small BBS tree.
TEST(WriterOnReferenceScenarios, EveryUpdateOfTheViewerShowsExactly) {
  testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 300; ++i) {
    log += "@  07:" + std::to_string(10 + i % 50) + "p  Tue Mar 04 1997            Node   1  14400bps\r\n";
    log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
    log +=
        "E  Read mail \x1b[31m\x07\x9b"
        "2J\r\n";
    log += "   Hung up\r\n";
  }
  tree.Write("data/logs/031596.log", log);  // the headless back end's day
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  for (const Charset charset : {Charset::kUtf8, Charset::kCp437, Charset::kAscii, Charset::kCp437NoC1}) {
    ReferenceBackend b(charset, 50);
    using H = console::HeadlessBackend;
    for (uint8_t scan : {H::kDown, H::kDown, H::kUp, H::kPgDn, H::kEnd, H::kUp, H::kHome}) b.AddExtended(scan);
    b.AddKeys("z");  // zoom to 25 rows
    b.AddExtended(H::kDown);
    b.AddKeys("z");  // and back to 50
    b.AddExtended(H::kF1);
    b.AddKey(27);    // the help panel closed
    b.AddKeys("q");  // Quick Stats
    b.AddKey(27);
    b.AddExtended(console::AltScanCode('J'));  // the jump panel, a line past the end: a message box
    b.AddKeys("999999\r ");
    b.AddExtended(H::kF10);
    auto program = std::make_unique<program::Program>(b);
    app::RunLomvik(*program, std::nullopt, tree.Node().c_str(), [](std::string_view) {});
    EXPECT_EQ(b.firstDifference, "") << console::CharsetName(charset);
    EXPECT_GT(b.Presents(), 15) << console::CharsetName(charset);
  }
}

// The rows one Down changes, as the writer sends them.
struct DownBytes {
  std::string first;
  std::string down;
};

DownBytes OneDown(const TermCaps& caps) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kHidden);
  s.SetAttribute(console::MakeAttr(console::kYellow, console::kBlue));
  s.Write("Status row");
  s.Window(1, 4, 80, 25);
  for (int i = 0; i < 30; ++i) {
    s.SetAttribute(console::MakeAttr(static_cast<uint8_t>(9 + i % 3), 0));
    s.Write(("\r\nLine " + std::to_string(i)).c_str());
  }
  TermWriter w(caps, Charset::kUtf8);
  DownBytes d;
  d.first = w.Begin(25);
  d.first += w.Update(s);
  s.Write("\r\nLine 30");
  d.down = w.Update(s);
  return d;
}

// The same screen, then an Up: a line comes in at the window's top row.
std::string OneUp(const TermCaps& caps) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kHidden);
  s.Write("Status row");
  s.Window(1, 4, 80, 25);
  for (int i = 0; i < 30; ++i) s.Write(("\r\nLine " + std::to_string(i)).c_str());
  TermWriter w(caps, Charset::kUtf8);
  w.Begin(25);
  w.Update(s);
  s.GotoXY(1, 1);
  s.InsertRow();
  s.Write("Line -1");
  return w.Update(s);
}

// An Up scrolls rows 4 to 25 down by one: an inserted line at row 4, or the
// region of rows 4 to 25 and a reverse index at its top.
TEST(WriterBytes, AnUpScrollsTheWholeWindowDown) {
  const std::string lines = OneUp(Caps("xterm-256color"));
  EXPECT_EQ(lines.substr(0, 7), "\x1b[4H\x1b[L") << lines;
  EXPECT_NE(lines.find("Line -1"), std::string::npos);
  EXPECT_LT(lines.size(), 40u) << lines;
  TermCaps caps = Caps("xterm-256color");
  caps.dl1.clear();
  caps.il1.clear();
  const std::string region = OneUp(caps);
  EXPECT_EQ(region.substr(0, 13), "\x1b[4;25r\x1b[4H\x1bM") << region;
  EXPECT_LT(region.size(), 50u) << region;
}

TEST(WriterBytes, ADownScrollsByDeleteLineAndWritesTheNewLineOnly) {
  const DownBytes d = OneDown(Caps("xterm-256color"));
  // Row 4 deleted, the rows below move up; the new row 25 is written.
  EXPECT_EQ(d.down.substr(0, 7), "\x1b[4H\x1b[M") << d.down;
  EXPECT_NE(d.down.find("Line 30"), std::string::npos);
  EXPECT_LT(d.down.size(), 40u) << d.down;
}

TEST(WriterBytes, WithoutDeleteLineAScrollRegionOrRewrittenRows) {
  TermCaps caps = Caps("xterm-256color");
  caps.dl1.clear();
  caps.il1.clear();
  const DownBytes region = OneDown(caps);
  EXPECT_NE(region.down.find("\x1b[4;25r"), std::string::npos) << region.down;
  caps.csr.clear();
  const DownBytes rewrite = OneDown(caps);
  EXPECT_EQ(rewrite.down.find("\x1b[M"), std::string::npos);
  EXPECT_EQ(rewrite.down.find("r\x1b"), std::string::npos);
  EXPECT_GT(rewrite.down.size(), 3 * region.down.size()) << "the rows are written again";
}

TEST(WriterBytes, OneSgrPerChangeHoldingOnlyWhatChangedAndNoReset) {
  const TermCaps caps = Caps("xterm-256color");
  TermWriter w(caps, Charset::kUtf8);
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kHidden);
  w.Begin(25);
  w.Update(s);
  s.SetAttribute(console::MakeAttr(console::kWhite, console::kBlue));
  s.Write("A");
  s.SetAttribute(console::MakeAttr(console::kLightCyan, console::kBlue));
  s.Write("B");
  s.SetAttribute(console::MakeAttr(console::kLightCyan | console::kBlink, console::kBlue));
  s.Write("C");
  s.SetAttribute(console::MakeAttr(console::kLightCyan, console::kBlack));
  s.Write("D");
  // The cursor is home after the clear, and hidden it stays after D.
  EXPECT_EQ(w.Update(s), "\x1b[97;44mA\x1b[96mB\x1b[5mC\x1b[25;40mD");
  EXPECT_EQ(w.Update(s), "") << "nothing changed, nothing sent";
}

// Moves in their shortest form: CSI row H to a row's first column, CSI H to
// the corner, the row alone (vpa) in the same column; a terminal whose cup is
// not CSI row ; column H gets cup as it is.
TEST(WriterBytes, MovesTakeTheirShortestForm) {
  struct Case {
    const char* term;
    int fromX, fromY, toX, toY;  // 1-based, the cursor shown at "to"
    std::string move;
  };
  const Case cases[] = {
      {"xterm-256color", 10, 5, 1, 12, "\x1b[12H"},
      {"xterm-256color", 10, 5, 1, 1, "\x1b[H"},
      {"xterm-256color", 30, 5, 30, 20, "\x1b[20d"},
      {"xterm-256color", 10, 5, 40, 12, "\x1b[12;40H"},
      {"vt52", 10, 5, 1, 12, "\x1bY+ "},
  };
  for (const Case& c : cases) {
    TermWriter w(Caps(c.term), Charset::kAscii);
    TextScreen s;
    s.SetMode(console::kModeC80, 25);
    s.SetCursorShape(console::CursorShape::kNormal);
    w.Begin(25);
    s.GotoXY(c.fromX, c.fromY);
    w.Update(s);
    s.GotoXY(c.toX, c.toY);
    EXPECT_EQ(w.Update(s), c.move) << c.term << " to " << c.toX << "," << c.toY;
  }
}

TEST(WriterBytes, EightColoursShowBrightByBold) {
  TermWriter w(Caps("linux"), Charset::kUtf8);
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  w.Begin(25);
  w.Update(s);
  s.SetAttribute(console::MakeAttr(console::kYellow, console::kBlue));
  s.Write("Y");
  s.SetAttribute(console::MakeAttr(console::kBrown, console::kBlue));
  s.Write("b");
  const std::string out = w.Update(s);
  EXPECT_NE(out.find("\x1b[33;44;1mY\x1b[22mb"), std::string::npos) << out;
}

TEST(WriterBytes, ACursorShownGoesToTheWindowsCursor) {
  TermWriter w(Caps("xterm-256color"), Charset::kUtf8);
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kHidden);
  w.Begin(25);
  w.Update(s);
  s.Window(10, 5, 40, 10);
  s.GotoXY(3, 2);
  s.SetCursorShape(console::CursorShape::kNormal);
  EXPECT_EQ(w.Update(s), "\x1b[?12l\x1b[?25h\x1b[6;12H");
}

// One Down: the window's lines move up, line i comes in at the bottom (its
// 80th cell put in place, as writing it would wrap).
void DownLine(TextScreen& s, int i) {
  const auto attr = console::MakeAttr(static_cast<uint8_t>(9 + i % 3), 0);
  s.SetAttribute(attr);
  s.Write("\r\n");
  s.WriteGlyphs("Line " + std::to_string(i));
  if (i % 3 != 0) return;
  s.WriteGlyphs(std::string(static_cast<size_t>(console::kScreenWidth - s.WhereX()), '.'));
  const console::Cell last{'|', attr};
  s.Restore(console::Rect{console::kScreenWidth, 25, console::kScreenWidth, 25}, std::span(&last, 1));
}

// The rows a writer's bytes move the cursor to by CSI row H or CSI row ; column H.
std::vector<int> RowsMovedTo(std::string_view bytes) {
  std::vector<int> rows;
  for (size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
    if (end < bytes.size() && bytes[end] == 'H')
      rows.push_back(end == at + 2 ? 1 : static_cast<int>(std::strtol(bytes.data() + at + 2, nullptr, 10)));
  }
  return rows;
}

// A document window of 22 rows under a status row; every third line runs to
// the 80th column, so the bottom-right cell holds text.
void FillViewer(TextScreen& s, int lines) {
  s.SetMode(console::kModeC80, 25);
  s.SetCursorShape(console::CursorShape::kHidden);
  s.SetAttribute(console::MakeAttr(console::kYellow, console::kBlue));
  s.Write("Status row");
  s.Window(1, 4, 80, 25);
  for (int i = 0; i < lines; ++i) DownLine(s, i);
}

// A Down on a terminal that wraps as soon as its last column is written
// (pc3, ansi, scoansi, cons25) scrolls by one delete-line, as the first Down
// does on xterm: the bottom-right cell, never written, does not keep the
// bottom row from moving. On a type with a scroll region (xterm) the second
// Down sets the document's rows as the region and later ones only move to
// the bottom row and feed a line. Each Down shows exactly on the reference
// terminal with the type's wrap.
TEST(WriterBytes, ADownOnEveryTypeScrollsOneLineAndWritesOneRow) {
  for (const char* term : {"xterm-256color", "ansi", "pc3", "scoansi", "cons25"}) {
    if (!console::LoadTermCaps(term)) continue;
    const TermCaps caps = Caps(term);
    const bool noDeferredWrap = caps.am && !caps.xenl;
    TermWriter w(caps, Charset::kCp437);
    ReferenceTerminal ref(25, Charset::kCp437, false, testing_vterm::OptionsFor(caps));
    TextScreen s;
    FillViewer(s, 30);
    ref.Feed(w.Begin(25));
    ref.Feed(w.Update(s));
    ASSERT_EQ(ref.Differences(s, caps.colours < 16, noDeferredWrap), "") << term;
    for (int i = 30; i < 36; ++i) {
      DownLine(s, i);
      const std::string down = w.Update(s);
      ref.Feed(down);
      EXPECT_EQ(ref.Differences(s, caps.colours < 16, noDeferredWrap), "") << term << " Down " << i;
      const bool region = !caps.csr.empty() && !caps.ri.empty();
      if (!region || i == 30) {
        EXPECT_EQ(down.substr(0, 7), "\x1b[4H\x1b[M") << term << " Down " << i;
      } else if (i == 31) {
        EXPECT_EQ(down.substr(0, 13), "\x1b[4;25r\x1b[25H\n") << term << " Down " << i;
      } else {
        const std::string scroll = down.substr(0, down.find('\n') + 1);
        EXPECT_TRUE(scroll == "\r\n" || scroll == "\x1b[25H\n") << term << " Down " << i << ": " << scroll;
        EXPECT_EQ(down.find('r'), std::string::npos) << term << " Down " << i << ": the region kept";
        EXPECT_EQ(down.find("\x1b[M"), std::string::npos) << term << " Down " << i;
      }
      EXPECT_EQ(down.find("\x1b[L"), std::string::npos) << term << " Down " << i << ": no line inserted";
      const std::vector<int> rows = RowsMovedTo(down);
      EXPECT_TRUE(std::all_of(rows.begin() + 1, rows.end(), [](int row) { return row >= 24; }))
          << term << " Down " << i << ": rows 4 to 23 left as they moved";
      // pc3: the line deleted at row 4; the 80th cell of row 24, which came
      // up from the bottom row unwritten; the new row 25 but its last cell.
      if (std::string_view(term) == "pc3" && i == 31) {
        EXPECT_EQ(down, "\x1b[4H\x1b[M\x1b[24;80H|\x1b[25H\x1b[32mLine 31" + std::string(72, ' '));
      }
    }
  }
}

// A log's bytes 0x80-0x9F on CP437 output: as they are only for the PC/BBS
// types that show them as glyphs; for "ansi" no byte of the update is one a
// terminal could take for a C1 control, unless LOMVIK_CHARSET says cp437.
TEST(WriterCharsets, TheAnsiTypeGetsNoC1Bytes) {
  const struct {
    const char* term;
    const char* setting;
    bool c1Sent;
  } cases[] = {{"ansi", nullptr, false}, {"ansi", "cp437", true}, {"pc3", nullptr, true}, {"scoansi", nullptr, true}};
  for (const auto& c : cases) {
    if (!console::LoadTermCaps(c.term)) continue;
    TextScreen s;
    s.SetMode(console::kModeC80, 25);
    std::string bytes;
    for (int code = 0x80; code < 0x100; ++code) bytes += static_cast<char>(code);
    s.WriteGlyphs(bytes);
    TermWriter w(Caps(c.term), console::CharsetForRun(c.term, false, c.setting));
    const std::string out = w.Begin(25) + w.Update(s);
    size_t c1 = 0, high = 0;
    for (const char b : out) {
      c1 += static_cast<uint8_t>(b) >= 0x80 && static_cast<uint8_t>(b) < 0xA0;
      high += static_cast<uint8_t>(b) >= 0xA0;
    }
    EXPECT_EQ(c1, c.c1Sent ? 32u : 0u) << c.term;
    EXPECT_EQ(high, 96u) << c.term;
  }
}

// The normal-screen lines after F10: the same encoding, colours in one
// sequence each, a reset at each row's end.
TEST(WriterLines, RowsKeepTheirGlyphsAndPcColoursInEachEncoding) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetAttribute(console::MakeAttr(console::kYellow, console::kBlue));
  s.Write(
      "\xcd"
      "A");
  s.SetAttribute(console::MakeAttr(console::kRed | console::kBlink, console::kBlack));
  s.Write("b");
  struct Case {
    Charset charset;
    std::string rule;
  };
  for (const Case& c : {Case{Charset::kUtf8, "═"}, Case{Charset::kCp437, "\xcd"}, Case{Charset::kAscii, "\x1b(0q"}}) {
    TermWriter w(Caps("xterm-256color"), c.charset);
    const std::string reset = c.charset == Charset::kAscii ? "\x1b(B\x1b(B\x1b[m" : "\x1b(B\x1b[m";
    const std::string row1 = "\x1b[0;93;44m" + c.rule + (c.charset == Charset::kAscii ? "\x1b(B" : "") +
                             "A\x1b[31;40;5mb\x1b[25;37m" + std::string(77, ' ') + "\x1b(B\x1b[m\r\n";
    const std::string row2 = "\x1b[0;37;40m" + std::string(80, ' ') + "\x1b(B\x1b[m\r\n";
    // xterm has an alternate screen: the lines begin in the first column of
    // the row the shell left the cursor on.
    EXPECT_EQ(w.Lines(s, 2), std::string("\r").append(row1).append(row2)) << console::CharsetName(c.charset);
  }
}

// On pc3 exactly 80 columns wide the terminal goes to the next line when a
// row's 80th cell is written: no "\r\n" after it, or every other line would
// be blank. Wider, or with deferred wrapping, each row ends with "\r\n".
TEST(WriterLines, OnAnEightyColumnPc3TheWrapEndsEachLine) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetAttribute(console::MakeAttr(console::kWhite, console::kBlue));
  for (int row = 1; row <= 3; ++row) {
    s.GotoXY(1, row);
    s.WriteGlyphs("Row " + std::to_string(row) + std::string(70, '.') +
                  "\xb3"
                  "end");
  }
  const std::string row1 = "Row 1" + std::string(70, '.') + "│end", row2 = "Row 2" + std::string(70, '.') + "│end";
  for (const char* term : {"pc3", "scoansi", "xterm-256color"}) {
    const TermCaps caps = Caps(term);
    for (const int columns : {80, 100}) {
      TermWriter w(caps, Charset::kCp437);
      testing_vterm::TerminalOptions options = testing_vterm::OptionsFor(caps);
      options.columns = columns;
      ReferenceTerminal ref(25, Charset::kCp437, false, options);
      ref.Feed(w.Lines(s, 3, columns));
      ref.Feed("X");
      EXPECT_EQ(ref.RowText(1), row1) << term << " " << columns;
      EXPECT_EQ(ref.RowText(2), row2) << term << " " << columns;
      EXPECT_EQ(ref.RowText(4), "X") << term << " " << columns << ": the cursor after the last line";
    }
  }
}

// The lines after F10 begin at the first column whatever the last update
// left the cursor on: a type without an alternate screen (pc3, scoansi,
// ansi, cons25, linux) still shows the full-screen display, which the lines
// replace from the top-left corner; on one with it (xterm) the normal screen
// is back with the cursor where the shell left it, here after a prompt
// without a line end, and the lines start at the first column of its row.
TEST(WriterLines, TheWallpaperStartsInTheFirstColumnOnEveryType) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.SetAttribute(console::MakeAttr(3, 0));
  const auto row = [](int r) { return std::string(1, static_cast<char>('A' + r - 1)) + std::string(78, '=') + "|"; };
  for (int r = 1; r <= 24; ++r) {
    s.GotoXY(1, r);
    s.WriteGlyphs(row(r));
  }
  for (const char* term : {"pc3", "scoansi", "ansi", "cons25", "linux", "vt100", "xterm-256color"}) {
    const auto loaded = console::LoadTermCaps(term);
    if (!loaded) {
      ADD_FAILURE() << "no terminfo entry for " << term;
      continue;
    }
    const TermCaps& caps = *loaded;
    TermWriter w(caps, Charset::kCp437);
    testing_vterm::TerminalOptions options = testing_vterm::OptionsFor(caps);
    options.columns = 80;
    options.altScreen = true;
    ReferenceTerminal ref(25, Charset::kCp437, false, options);
    ref.Feed("sbbs> ");  // the cursor on the normal screen, in column 7
    // A full-screen session that left its cursor in the middle of a row: the
    // viewer's last screen with the cursor shown at column 40 of row 12.
    TextScreen viewer;
    viewer.SetMode(console::kModeC80, 25);
    viewer.GotoXY(40, 12);
    viewer.Write("the viewer's last screen");
    viewer.GotoXY(40, 12);
    viewer.SetCursorShape(console::CursorShape::kNormal);
    ref.Feed(w.Begin(25, 80));
    ref.Feed(w.Update(viewer));
    ref.Feed(w.End());
    ref.Feed(w.Lines(s, 24, 80));
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(ref.RowText(r), row(r)) << term << " row " << r;
  }
}

// A terminal without colours (vt100, vt220) shows every cell whose
// background is not black in reverse video, so the status rows, the banner
// and the match marks stand out; a black background is shown plain.
TEST(WriterBytes, WithoutColoursANonBlackBackgroundIsReverseVideo) {
  const struct {
    uint8_t attr;
    bool reverse;
  } cases[] = {
      {console::MakeAttr(7, 0), false},   // the normal colours
      {console::MakeAttr(15, 0), false},  // bright on black: bold only
      {console::MakeAttr(0, 3), true},    // the status rows, black on cyan
      {console::MakeAttr(0, 7), true},    // the match pair, black on light grey
      {console::MakeAttr(14, 1), true},   // yellow on blue
      {console::MakeAttr(7, 0) | 0x80, false},
  };
  for (const char* term : {"vt100", "vt220"}) {
    const auto caps = console::LoadTermCaps(term);
    ASSERT_TRUE(caps.has_value()) << term;
    ASSERT_LT(caps->colours, 8) << term;
    for (const auto& c : cases) {
      TextScreen s;
      s.SetMode(console::kModeC80, 25);
      s.SetAttribute(c.attr);
      s.GotoXY(10, 5);
      s.WriteGlyphs("mark");
      TermWriter w(*caps, Charset::kAscii);
      testing_vterm::TerminalOptions options = testing_vterm::OptionsFor(*caps);
      ReferenceTerminal ref(25, Charset::kAscii, true, options);
      ref.Feed(w.Begin(25, 80));
      ref.Feed(w.Update(s));
      EXPECT_EQ(ref.ReverseAt(10, 5), c.reverse) << term << " attr " << int{c.attr};
      EXPECT_FALSE(ref.ReverseAt(9, 5)) << term << " attr " << int{c.attr};
      EXPECT_EQ(ref.Differences(s), "") << term << " attr " << int{c.attr};
    }
  }
}

// A block of eighths is its Unicode block in UTF-8 and its CP437 form
// elsewhere ("#" in ASCII); a change of the eighths alone is sent.
TEST(WriterBytes, EighthBlocksShowInUtf8AndTheirCp437FormElsewhere) {
  struct Case {
    Charset charset;
    std::string three, five;  // three eighths over a half block, then five
  };
  for (const Case& c :
       {Case{Charset::kUtf8, "▃", "▅"}, Case{Charset::kCp437, "\xdc", ""}, Case{Charset::kAscii, "#", ""}}) {
    TermWriter w(Caps("xterm-256color"), c.charset);
    TextScreen s;
    s.SetMode(console::kModeC80, 25);
    s.SetCursorShape(console::CursorShape::kHidden);
    w.Begin(25);
    w.Update(s);
    s.SetAttribute(console::MakeAttr(console::kYellow, console::kBlue));
    s.PutBlock(0xDC, 3);
    EXPECT_EQ(w.Update(s), "\x1b[93;44m" + c.three) << console::CharsetName(c.charset);
    s.GotoXY(1, 1);
    s.PutBlock(0xDC, 5);
    const std::string again = w.Update(s);
    if (c.five.empty()) {
      EXPECT_EQ(again, "") << console::CharsetName(c.charset) << ": the same glyph, nothing to send";
    } else {
      EXPECT_EQ(again, "\r" + c.five);
    }
    s.GotoXY(1, 1);
    s.PutGlyph(0xDC);
    EXPECT_EQ(s.At(1, 1).eighths, 0) << "a glyph written over a block is a glyph";
  }
}

}  // namespace

// In ASCII every byte sent is below 0x80 whatever the type's line-drawing
// set holds (pc3's and the other PC types' map to CP437 bytes): all 256
// codes drawn, with their attributes, leave no upper-half byte; where the
// set holds ASCII letters (xterm's VT100 one, scoansi's font switch) the
// lines still go through it,
// and no set sends a control byte for a glyph.
TEST(WriterBytes, AsciiSendsNoByteAtOrAbove0x80OnAnyType) {
  struct Case {
    const char* term;
    bool lineSet;  // the horizontal rule goes out as the VT100 set's 'q'
  };
  for (const Case c : {Case{"pc3", false}, Case{"ansi", false}, Case{"scoansi", true}, Case{"cons25", false},
                       Case{"linux", true}, Case{"xterm-256color", true}}) {
    SCOPED_TRACE(c.term);
    TermWriter w(Caps(c.term), Charset::kAscii);
    TextScreen s;
    s.SetMode(console::kModeC80, 25);
    std::string out = w.Begin(25);
    for (int code = 0; code < 256; ++code) {
      s.GotoXY(1 + code % 64, 2 + code / 64);
      s.SetAttribute(static_cast<uint8_t>(0x17 + code % 3));
      s.PutGlyph(static_cast<uint8_t>(code));
    }
    s.GotoXY(1, 10);
    s.PutGlyph(0xC4);  // ─
    const std::string update = w.Update(s);
    out += update + w.End();
    const auto high = std::find_if(out.begin(), out.end(), [](char b) { return static_cast<uint8_t>(b) >= 0x80; });
    EXPECT_TRUE(high == out.end()) << "byte " << (high == out.end() ? 0 : static_cast<uint8_t>(*high)) << " at "
                                   << (high - out.begin());
    const std::string smacs = Caps(c.term).smacs;
    EXPECT_EQ(!smacs.empty() && update.find(smacs) != std::string::npos, c.lineSet);
    const auto control = std::find_if(update.begin(), update.end(), [](char b) {
      return static_cast<uint8_t>(b) < 0x20 && b != '\x1b' && b != '\r' && b != '\n' && b != '\b' && b != 0x0E &&
             b != 0x0F;
    });
    EXPECT_TRUE(control == update.end()) << "control " << (control == update.end() ? 0 : int(*control));
  }
}
