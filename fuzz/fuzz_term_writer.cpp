// The terminal writer over random screens: the input picks a terminal type
// and an encoding, then a run of edits (text in a colour, a scroll, an
// inserted line, a cleared panel, single cells, a mode or terminal size
// change), each followed by an update. Every update must hold no control
// byte that is not part of the writer's own sequences, no terminfo padding
// marker, no invalid UTF-8 (nor a C1 control) in UTF-8, no byte 0x80-0x9F
// where C1 is not sent and none of the upper half in ASCII; and libvterm fed
// the bytes must show the emulated screen cell for cell (on the types that
// have colours).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/charset.h"
#include "console/term_caps.h"
#include "console/term_writer.h"
#include "console/text_screen.h"
#include "tests/reference_terminal.h"

namespace {

using console::Charset;

// The input read a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  int Pick(int lo, int hi) { return lo + Next() % (hi - lo + 1); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr const char* kTerms[] = {"xterm-256color", "tmux-256color", "linux", "vt100", "pc3", "ansi", "scoansi"};
constexpr Charset kCharsets[] = {Charset::kUtf8, Charset::kCp437, Charset::kAscii, Charset::kCp437NoC1};

const std::optional<console::TermCaps>& CapsOf(const char* term) {
  static std::map<std::string, std::optional<console::TermCaps>> loaded;
  auto it = loaded.find(term);
  if (it == loaded.end()) it = loaded.emplace(term, console::LoadTermCaps(term)).first;
  return it->second;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

bool OneCharEscape(uint8_t c) {
  return c >= 0x30 && c <= 0x7E && c != '[' && c != ']' && c != 'P' && c != 'X' && c != '^' && c != '_';
}

// The update's bytes, checked: sequences by their grammar (CSI, a charset
// designation, a one-character escape), the moves and shifts, text in the
// encoding.
void CheckBytes(std::string_view out, Charset charset) {
  if (out.find("$<") != std::string_view::npos) Fail("padding marker", std::string(out.substr(out.find("$<"), 8)));
  auto at = [&](size_t i) -> uint8_t { return i < out.size() ? static_cast<uint8_t>(out[i]) : 0; };
  for (size_t i = 0; i < out.size();) {
    const uint8_t b = at(i);
    if (b == 0x1B) {
      const uint8_t next = at(i + 1);
      if (next == '[') {
        size_t j = i + 2;
        while (at(j) >= 0x30 && at(j) <= 0x3F) ++j;
        while (at(j) >= 0x20 && at(j) <= 0x2F) ++j;
        if (at(j) < 0x40 || at(j) > 0x7E) Fail("broken CSI", std::string(out.substr(i, 12)));
        i = j + 1;
      } else if ((next == '(' || next == ')') && at(i + 2) >= 0x30) {
        i += 3;
      } else if (OneCharEscape(next)) {
        i += 2;
      } else {
        Fail("foreign escape", std::string(out.substr(i, 8)));
      }
    } else if (b == '\r' || b == '\n' || b == '\b' || b == '\t' || b == 0x0E || b == 0x0F) {
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      Fail("foreign control", std::to_string(b));
    } else if (b < 0x80) {
      ++i;
    } else if (charset == Charset::kAscii) {
      Fail("upper half in ASCII", std::to_string(b));
    } else if (charset == Charset::kCp437NoC1 && b < 0xA0) {
      Fail("C1 byte without C1", std::to_string(b));
    } else if (charset != Charset::kUtf8) {
      ++i;
    } else {
      const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
      if (len == 0 || b >= 0xF8) Fail("invalid UTF-8 lead byte", std::to_string(b));
      char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; k < len; ++k) {
        if ((at(i + k) & 0xC0) != 0x80) Fail("invalid UTF-8 continuation", std::to_string(at(i + k)));
        cp = (cp << 6) | (at(i + k) & 0x3F);
      }
      const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("invalid UTF-8", std::to_string(cp));
      if (cp <= 0x9F) Fail("C1 control in UTF-8", std::to_string(cp));
      i += len;
    }
  }
}

// A byte of document text. A "$" in the text would go out as itself and
// could spell "$<5>" there; the text is kept free of it, so a padding marker
// found in the bytes is one the writer sent.
char TextByte(uint8_t b) { return b == '$' ? '%' : static_cast<char>(b); }

void Edit(Bytes& in, console::TextScreen& s, console::TermWriter& writer, testing_vterm::ReferenceTerminal& ref,
          int& termRows) {
  const int rows = s.Rows();
  switch (in.Pick(0, 8)) {
    case 0: {  // a run of document text in one colour
      s.Window(1, 1, 80, rows);
      s.GotoXY(in.Pick(1, 80), in.Pick(1, rows));
      s.SetAttribute(in.Next());
      std::string text;
      for (int n = in.Pick(1, 90); n > 0 && !in.Empty(); --n) text += TextByte(in.Next());
      s.WriteGlyphs(text);
      break;
    }
    case 1: {  // the document window scrolls a line up
      const int top = in.Pick(1, 5);
      s.Window(1, top, 80, rows);
      s.GotoXY(1, rows - top + 1);
      s.SetAttribute(in.Next() & 0x7F);
      s.Write("\n");
      s.WriteGlyphs(std::string(static_cast<size_t>(in.Pick(0, 80)), TextByte(static_cast<uint8_t>(in.Pick(32, 126)))));
      break;
    }
    case 2: {  // a line comes in at the top
      s.Window(1, in.Pick(1, 5), 80, rows - in.Pick(0, 3));
      s.GotoXY(1, 1);
      s.SetAttribute(in.Next() & 0x7F);
      s.InsertRow();
      s.WriteGlyphs("NEW");
      break;
    }
    case 3: {  // a panel cleared in a colour
      const int left = in.Pick(1, 60), top = in.Pick(1, rows - 5);
      s.Window(left, top, in.Pick(left, 80), in.Pick(top, rows));
      s.SetAttribute(in.Next());
      s.ClearWindow();
      break;
    }
    case 4:
      s.SetCursorShape(static_cast<console::CursorShape>(in.Pick(0, 2)));
      s.Window(1, 1, 80, rows);
      s.GotoXY(in.Pick(1, 80), in.Pick(1, rows));
      break;
    case 5:
      s.SetMode(in.Pick(0, 1) ? console::kModeC80 : console::kModeC4350, in.Pick(0, 1) ? 25 : 50);
      if (s.Rows() > termRows) s.SetMode(console::kModeC80, 25);
      break;
    case 6:  // the terminal changes size
      termRows = in.Pick(0, 1) ? 50 : 60;
      writer.SetRows(termRows);
      ref.Resize(termRows);
      if (s.Rows() > termRows) s.SetMode(console::kModeC80, 25);
      break;
    default:  // single cells here and there
      for (int n = in.Pick(1, 8); n > 0; --n) {
        s.Window(1, 1, 80, rows);
        s.GotoXY(in.Pick(1, 80), in.Pick(1, rows));
        s.SetAttribute(in.Next());
        s.PutGlyph(static_cast<uint8_t>(TextByte(in.Next())));
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Bytes in(data, size);
  const char* term = kTerms[in.Next() % std::size(kTerms)];
  const Charset charset = kCharsets[in.Next() % std::size(kCharsets)];
  const std::optional<console::TermCaps>& caps = CapsOf(term);
  if (!caps) return 0;
  const bool noDeferredWrap = caps->am && !caps->xenl;
  const bool eight = caps->colours < 16;
  const bool acs = charset == Charset::kAscii && caps->AcsChar('q').has_value();
  const bool vt100Set = caps->smacs.find("\x1b(0") != std::string::npos || caps->smacs == "\x0e";
  console::TermWriter writer(*caps, charset);
  int termRows = 50;
  testing_vterm::ReferenceTerminal ref(termRows, charset, acs);
  const std::string begin = writer.Begin(termRows);
  CheckBytes(begin, charset);
  ref.Feed(begin);
  console::TextScreen s;
  s.SetMode(console::kModeC4350, 50);
  for (int step = 0; step < 24 && !in.Empty(); ++step) {
    for (int edits = in.Pick(1, 3); edits > 0; --edits) Edit(in, s, writer, ref, termRows);
    const std::string out = writer.Update(s);
    CheckBytes(out, charset);
    ref.Feed(out);
    // A terminal without colours (vt100) cannot show the cells' colours, and
    // the reference shows only the VT100's line-drawing set (ESC ( 0), not
    // one chosen by a font (scoansi's ESC [ 12 m, where "A" is drawn as the
    // CP437 glyph 0xC1): of those, the bytes are checked, not the cells.
    if (caps->colours < 8 || (acs && !vt100Set)) continue;
    const std::string diff = ref.Differences(s, eight, noDeferredWrap && s.Rows() == termRows);
    if (!diff.empty()) Fail(term, diff);
  }
  return 0;
}
