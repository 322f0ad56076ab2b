// A reference terminal for the writer's tests: libvterm fed the writer's
// bytes, read back cell by cell and compared with the emulated screen as the
// terminal should show it in the encoding in use (UTF-8 glyphs; CP437 bytes
// mapped through the CP437 table before libvterm sees them; the ASCII
// stand-ins, with box characters by the line-drawing set).
#pragma once

#include <vterm.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/cp437.h"
#include "console/term_caps.h"
#include "console/text_screen.h"

namespace testing_vterm {

class ReferenceTerminal {
 public:
  ReferenceTerminal(int rows, console::Charset charset, bool acs)
      : vt_(vterm_new(rows, 120), vterm_free), charset_(charset), acs_(acs), rows_(rows) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_reset(screen_, 1);
  }

  void Resize(int rows) {
    rows_ = rows;
    vterm_set_size(vt_.get(), rows, 120);
  }

  // The writer's bytes; in CP437 the bytes 0x80 and above are glyphs.
  void Feed(std::string_view bytes) {
    std::string in;
    if (charset_ == console::Charset::kCp437 || charset_ == console::Charset::kCp437NoC1) {
      for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        in += b >= 0x80 ? console::Cp437ToUtf8(std::string_view(&c, 1)) : std::string(1, c);
      }
    } else {
      in = bytes;
    }
    vterm_input_write(vt_.get(), in.data(), in.size());
  }

  // The glyph the terminal should show for a CP437 code.
  char32_t Expected(uint8_t code) const {
    switch (charset_) {
      case console::Charset::kUtf8: return console::Cp437Glyph(code);
      case console::Charset::kCp437: return console::Cp437Glyph(console::Cp437StandIn(code));
      case console::Charset::kCp437NoC1: return console::Cp437Glyph(console::Cp437NoC1StandIn(code));
      case console::Charset::kAscii:
        if (const auto line = console::LineDrawingChar(code); line && acs_) return DecGraphic(*line);
        return static_cast<unsigned char>(console::AsciiStandIn(code));
    }
    return U'?';
  }

  // A row's characters (1-based), as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const {
    std::u32string text;
    for (int x = 0; x < 120; ++x) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row - 1, x}, &cell);
      text += cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    }
    while (!text.empty() && text.back() == U' ') text.pop_back();
    std::string out;
    for (char32_t c : text) console::AppendUtf8(out, c);
    return out;
  }

  // "" when every cell of the screen's rows shows as it should (glyph,
  // foreground, background, blink), and the rows below the screen and the
  // columns right of 80 are blank; else the first difference.
  // With skipBottomRight the screen's bottom-right cell is not looked at: a
  // terminal without deferred wrapping would scroll, so it is never written.
  std::string Differences(const console::TextScreen& s, bool eightColours = false, bool skipBottomRight = false) const {
    for (int y = 0; y < rows_; ++y) {
      for (int x = 0; x < 120; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
        const char32_t shown = cell.chars[0] == 0 ? U' ' : cell.chars[0];
        std::ostringstream where;
        where << "row " << y + 1 << " column " << x + 1 << ": ";
        if (x >= console::kScreenWidth || y >= s.Rows()) {
          if (shown != U' ') return where.str() + "should be blank, shows " + std::to_string(shown);
          continue;
        }
        if (skipBottomRight && x == console::kScreenWidth - 1 && y == rows_ - 1) continue;
        const console::Cell want = s.At(x + 1, y + 1);
        const char32_t glyph = Expected(want.ch);
        if (shown != glyph)
          return where.str() + "glyph " + std::to_string(shown) + " instead of " + std::to_string(glyph);
        const int bg = Pc(cell.bg, false);
        if (bg != console::AttrBack(want.attr))
          return where.str() + "background " + std::to_string(bg) + " instead of " +
                 std::to_string(console::AttrBack(want.attr));
        int fg = Pc(cell.fg, false);
        if (eightColours && cell.attrs.bold && fg >= 0) fg |= 8;
        if (fg != console::AttrFore(want.attr))
          return where.str() + "foreground " + std::to_string(fg) + " instead of " +
                 std::to_string(console::AttrFore(want.attr));
        if (static_cast<bool>(cell.attrs.blink) != console::AttrBlink(want.attr)) return where.str() + "blink";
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
  static char32_t DecGraphic(char c) {
    switch (c) {
      case 'q': return U'\u2500';
      case 'x': return U'\u2502';
      case 'l': return U'\u250C';
      case 'k': return U'\u2510';
      case 'm': return U'\u2514';
      case 'j': return U'\u2518';
      case 't': return U'\u251C';
      case 'u': return U'\u2524';
      case 'v': return U'\u2534';
      case 'w': return U'\u252C';
      case 'n': return U'\u253C';
    }
    return U'?';
  }

  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
  console::Charset charset_;
  bool acs_;
  int rows_;
};

}  // namespace testing_vterm
