// A reference terminal for the writer's tests: libvterm fed the writer's
// bytes, read back cell by cell and compared with the emulated screen as the
// terminal should show it in the encoding in use (UTF-8 glyphs; CP437 bytes
// mapped through the oracle's CP437 table before libvterm sees them; the
// ASCII stand-ins, with box characters by the line-drawing set). The glyphs
// expected come from the oracle (tests/cp437_oracle.h), not from the
// program's tables. libvterm always defers the wrap at the last column; a
// terminal type with automatic margins and without deferred wrapping (pc3,
// ansi, scoansi, cons25) is given its own rule: the cursor goes to the next
// line as soon as the last column is written, scrolling at the bottom.
#pragma once

#include <vterm.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/cp437.h"
#include "console/term_caps.h"
#include "console/text_screen.h"
#include "tests/cp437_oracle.h"

namespace testing_vterm {

// How the terminal differs from libvterm's defaults.
struct TerminalOptions {
  int columns = 120;
  // Automatic margins without deferred wrapping (am without xenl).
  bool wrapAtOnce = false;
  // A terminal without colours: glyphs, blink and reverse video (for a
  // background other than black) are compared.
  bool colours = true;
  // The alternate screen of smcup and rmcup (xterm's 1049: the normal
  // screen and its cursor come back after it).
  bool altScreen = false;
};

// The options for a terminal type's entry, on a terminal exactly 80 columns
// wide when it wraps at once (where the wrap matters).
inline TerminalOptions OptionsFor(const console::TermCaps& caps) {
  TerminalOptions o;
  o.wrapAtOnce = caps.am && !caps.xenl;
  if (o.wrapAtOnce) o.columns = console::kScreenWidth;
  o.colours = caps.colours >= 8;
  return o;
}

class ReferenceTerminal {
 public:
  ReferenceTerminal(int rows, console::Charset charset, bool acs, TerminalOptions options = {})
      : vt_(vterm_new(rows, options.columns), vterm_free),
        charset_(charset),
        acs_(acs),
        rows_(rows),
        options_(options) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
    if (options.altScreen) vterm_screen_enable_altscreen(screen_, 1);
  }

  void Resize(int rows) {
    rows_ = rows;
    vterm_set_size(vt_.get(), rows, options_.columns);
  }

  // The writer's bytes; in CP437 the bytes 0x80 and above are glyphs.
  void Feed(std::string_view bytes) {
    std::string in;
    if (charset_ == console::Charset::kCp437 || charset_ == console::Charset::kCp437NoC1) {
      for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
          console::AppendUtf8(in, testing_cp437::Glyph(b));
        } else {
          in += c;
        }
      }
    } else {
      in = bytes;
    }
    if (options_.wrapAtOnce) {
      FeedWrappingAtOnce(in);
    } else {
      vterm_input_write(vt_.get(), in.data(), in.size());
    }
  }

  // The glyph the terminal should show for a CP437 code.
  char32_t Expected(uint8_t code) const {
    switch (charset_) {
      case console::Charset::kUtf8: return testing_cp437::Glyph(code);
      case console::Charset::kCp437: return testing_cp437::Glyph(console::Cp437StandIn(code));
      case console::Charset::kCp437NoC1: return testing_cp437::Glyph(console::Cp437NoC1StandIn(code));
      case console::Charset::kAscii: {
        const char32_t glyph = testing_cp437::Glyph(code);
        if (acs_ && testing_cp437::IsBoxLine(glyph)) return testing_cp437::SingleShape(glyph);
        return static_cast<unsigned char>(console::AsciiStandIn(code));
      }
    }
    return U'?';
  }

  int Columns() const { return options_.columns; }

  // A row's characters (1-based), as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const {
    std::u32string text;
    for (int x = 0; x < options_.columns; ++x) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, x}, &cell);
      text += cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }
    while (!text.empty() && text.back() == U' ') text.pop_back();
    std::string out;
    for (char32_t c : text) console::AppendUtf8(out, c);
    return out;
  }

  // Whether the cell at column x, row y (1-based) shows in reverse video.
  bool ReverseAt(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    return cell.attrs.reverse != 0;
  }

  // "" when every cell of the screen's rows shows as it should (glyph,
  // foreground, background, blink), and the rows below the screen and the
  // columns right of 80 are blank; else the first difference.
  // With skipBottomRight the screen's bottom-right cell is not looked at: a
  // terminal without deferred wrapping would scroll, so it is never written.
  std::string Differences(const console::TextScreen& s, bool eightColours = false, bool skipBottomRight = false) const {
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < options_.columns; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        std::ostringstream where;
        where << "row " << y + 1 << " column " << x + 1 << ": ";
        if (x >= s.Columns() || y >= s.Rows()) {
          if (shown != U' ') return where.str() + "should be blank, shows " + std::to_string(shown);
          continue;
        }
        if (skipBottomRight && x == s.Columns() - 1 && y == rows_ - 1) continue;
        const console::Cell want = s.At(x + 1, y + 1);
        const char32_t glyph = Expected(want.ch);
        if (shown != glyph)
          return where.str() + "glyph " + std::to_string(shown) + " instead of " + std::to_string(glyph);
        if (static_cast<bool>(cell.attrs.blink) != console::AttrBlink(want.attr)) return where.str() + "blink";
        // Without colours a background other than black shows in reverse video.
        if (!options_.colours) {
          if (static_cast<bool>(cell.attrs.reverse) != (console::AttrBack(want.attr) != 0))
            return where.str() + (cell.attrs.reverse ? "reverse on black" : "no reverse");
          continue;
        }
        const int bg = Pc(cell.bg, false);
        if (bg != console::AttrBack(want.attr))
          return where.str() + "background " + std::to_string(bg) + " instead of " +
                 std::to_string(console::AttrBack(want.attr));
        int fg = Pc(cell.fg, false);
        if (eightColours && cell.attrs.bold && fg >= 0) fg |= 8;
        if (fg != console::AttrFore(want.attr))
          return where.str() + "foreground " + std::to_string(fg) + " instead of " +
                 std::to_string(console::AttrFore(want.attr));
      }
    }
    return {};
  }

 private:
  // An indexed colour as a PC colour number; -1 for the default or RGB.
  static int Pc(const VTermColor& c, bool /*unused*/) {
    if (!VTERM_COLOR_IS_INDEXED(&c) || VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    static constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return c.indexed.idx < 16 ? kPc[c.indexed.idx % 8] + (c.indexed.idx >= 8 ? 8 : 0) : -1;
  }
  // The bytes in pieces: controls and sequences as they come, and after
  // each character written into the last column the wrap libvterm would
  // defer, done at once (carriage return and line feed: the next line, the
  // region scrolled at its bottom).
  void FeedWrappingAtOnce(std::string_view in) {
    VTermState* state = vterm_obtain_state(vt_.get());
    auto at = [&in](size_t i) -> unsigned char { return i < in.size() ? static_cast<unsigned char>(in[i]) : 0; };
    size_t start = 0;  // the controls and sequences not yet fed
    for (size_t i = 0; i < in.size();) {
      const unsigned char b = at(i);
      if (b == 0x1B) {
        size_t j = i + 2;
        if (at(i + 1) == '[') {
          while (j < in.size() && (at(j) < 0x40 || at(j) > 0x7E)) ++j;
          ++j;
        } else if (at(i + 1) == '(' || at(i + 1) == ')') {
          ++j;
        }
        i = std::min(j, in.size());
        continue;
      }
      if (b < 0x20 || b == 0x7F) {
        ++i;
        continue;
      }
      const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      vterm_input_write(vt_.get(), in.data() + start, i - start);
      VTermPos before{};
      vterm_state_get_cursorpos(state, &before);
      vterm_input_write(vt_.get(), in.data() + i, std::min(length, in.size() - i));
      if (before.col == options_.columns - 1) vterm_input_write(vt_.get(), "\r\n", 2);
      i += length;
      start = i;
    }
    vterm_input_write(vt_.get(), in.data() + start, in.size() - start);
  }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
  console::Charset charset_;
  bool acs_;
  int rows_;
  TerminalOptions options_;
};

}  // namespace testing_vterm
