// The line drawer's pen: the console a line is written to and the colour
// scheme whose pairs the classifications pick. Setting a pair sets both
// colours; setting a foreground (0-15, +128 blink) keeps the background.
#pragma once

#include <cstdint>
#include <string_view>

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
  Pen(console::Console& con, const config::ColorScheme& scheme) : con_(con), scheme_(scheme) {}

  void Normal() { con_.SetColors(scheme_.ForeGround, scheme_.BackGround); }
  void Pair(PairRef pair) { Set(scheme_.*pair); }
  void Set(config::ColorPair pair) { con_.SetColors(pair.Fore, pair.Back); }
  void Colors(uint8_t fore, uint8_t back) { con_.SetColors(fore, back); }
  void Fore(uint8_t fore) { con_.TextColor(fore); }
  void Back(uint8_t back) { con_.TextBackground(back); }

  // Document text is shown byte for byte: a control code in a log (a bell, a
  // carriage return, an escape) is drawn as its glyph and never acts.
  void Put(char ch) { con_.PutGlyph(static_cast<uint8_t>(ch)); }
  void Write(std::string_view cp437) { con_.WriteGlyphs(cp437); }

  const config::ColorScheme& Scheme() const { return scheme_; }

 private:
  console::Console& con_;
  const config::ColorScheme& scheme_;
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
