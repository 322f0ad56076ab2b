// The line drawer's pen: the console a line is written to and the colour
// scheme whose pairs the classifications pick. Setting a pair sets both
// colours; setting a foreground (0-15, +128 blink) keeps the background.
//
// A line that held Ctrl-A codes is drawn from its shown text with the codes
// given to the pen: before the shown character a code stood at, the pen
// applies it, and from the first code on the classification's own colour
// changes no longer take, so the BBS's colours override the kind's.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "colouring/ctrl_a.h"
#include "config/color_scheme.h"
#include "console/console.h"

namespace colouring {

// A pair of the scheme, named by its member (&ColorScheme::ModemConOdd).
using PairRef = config::ColorPair config::ColorScheme::*;

// What a classification did with its line: chose a colour only, leaving the
// writing of the whole line to DrawLine, or wrote the line itself.
enum class Drawn : uint8_t { kColourOnly, kWritten };

class Pen {
 public:
  Pen(console::Console& con, const config::ColorScheme& scheme) : con_(con), scheme_(scheme), colours_(scheme.Theme) {}

  void Normal() { Colors(scheme_.ForeGround, scheme_.BackGround); }
  void Pair(PairRef pair) { Set(scheme_.*pair); }
  void Set(config::ColorPair pair) { Colors(pair.Fore, pair.Back); }
  void Colors(uint8_t fore, uint8_t back) {
    if (!coded_) con_.SetColors(fore, back);
  }
  void Fore(uint8_t fore) {
    if (!coded_) con_.TextColor(fore);
  }
  void Back(uint8_t back) {
    if (!coded_) con_.TextBackground(back);
  }
  // The whole attribute, whatever codes did: a line's colour carried on.
  void SetAttribute(uint8_t attr) { con_.Screen().SetAttribute(attr); }

  // Document text is shown byte for byte: a control code in a log (a
  // carriage return, an escape) is drawn as its glyph and never acts.
  void Put(char ch) {
    if (!marks_.empty()) ApplyCodesAt(written_);
    ++written_;
    if (record_ != nullptr) {
      record_->push_back(console::Cell{static_cast<uint8_t>(ch), con_.Screen().Attribute()});
      return;
    }
    con_.PutGlyph(static_cast<uint8_t>(ch));
  }
  void Write(std::string_view cp437) {
    if (marks_.empty() && record_ == nullptr) {
      con_.WriteGlyphs(cp437);
      written_ += cp437.size();
      return;
    }
    for (char ch : cp437) Put(ch);
  }

  // The codes of the shown text about to be written; FollowCodes({}) ends
  // them, and the classification's colours take again.
  void FollowCodes(std::span<const CodeMark> marks) {
    marks_ = marks;
    written_ = 0;
    next_ = 0;
    coded_ = false;
    colours_ = CodeColours(scheme_.Theme);
  }

  // While set, what the pen writes is kept in `cells` (each character in
  // the colour it would be drawn in) instead of reaching the screen, so the
  // caller can show any stretch of the line; null writes to the screen again.
  void RecordInto(std::vector<console::Cell>* cells) { record_ = cells; }

  const config::ColorScheme& Scheme() const { return scheme_; }

 private:
  void ApplyCodesAt(size_t at) {
    while (next_ < marks_.size() && marks_[next_].at <= at) {
      console::TextScreen& screen = con_.Screen();
      const char letter = marks_[next_].letter;
      if (IsColourCode(letter)) {
        screen.SetAttribute(colours_.Apply(screen.Attribute(), letter));
        coded_ = true;
      }
      ++next_;
    }
  }

  console::Console& con_;
  const config::ColorScheme& scheme_;
  std::span<const CodeMark> marks_;
  size_t written_ = 0;  // shown characters written since FollowCodes
  size_t next_ = 0;     // the first mark not yet applied
  bool coded_ = false;  // a code has set the colour
  CodeColours colours_;
  std::vector<console::Cell>* record_ = nullptr;
};

// Writes the line character by character; before each character, mark(i)
// may change the colour it is written in.
template <typename Mark>
void WriteMarked(Pen& pen, std::string_view line, Mark&& mark) {
  for (size_t i = 0; i < line.size(); ++i) {
    mark(static_cast<int>(i));
    pen.Put(line[i]);
  }
}

}  // namespace colouring
