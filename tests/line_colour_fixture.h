// A line drawer on the headless screen for the colouring tests: a scheme in
// which every pair has an attribute of its own (and none has background 0,
// so pairs never look like the fixed colours), a document given only by its
// numbers, and a way to state the colours of a drawn line as one string of
// letters, one letter per character.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "colouring/draw_line.h"
#include "colouring/pen.h"
#include "console/headless.h"
#include "tests/screen_text.h"

namespace line_colour {

using CS = config::ColorScheme;

inline config::ColorScheme DistinctScheme() {
  config::ColorScheme s;
  int v = 16;
  for (const config::PairKey& key : config::kPairKeys) {
    s.*key.pair = {static_cast<uint8_t>(v & 15), static_cast<uint8_t>(v >> 4)};
    ++v;
  }
  for (auto pair : {&CS::GuruColon, &CS::GuruPlain, &CS::GuruBracket}) {
    s.*pair = {static_cast<uint8_t>(v & 15), static_cast<uint8_t>(v >> 4)};
    ++v;
  }
  return s;
}

// A letter of an expected colour string and the attribute it stands for.
struct Key {
  char letter;
  uint8_t attr;
};

// A letter for a pair of the distinct scheme.
inline Key K(char letter, colouring::PairRef pair) {
  const config::ColorPair p = DistinctScheme().*pair;
  return {letter, console::MakeAttr(p.Fore, p.Back)};
}
// A letter for a fixed colour.
inline Key C(char letter, uint8_t fore, uint8_t back) { return {letter, console::MakeAttr(fore, back)}; }

constexpr int kRow = 4;  // the document window's first row

struct LineDrawing {
  explicit LineDrawing(store::Kind kindOfDocument = store::Kind::kDailyLog) {
    kind.Set(kindOfDocument);
    doc.LastLine = 100;
    view.CurLine = 10;
    view.KeyCode = 32;
    con.Window(1, kRow, 80, 25);
  }

  colouring::LineContext Ctx() { return {con, scheme, doc, kind, view}; }

  // Draws the line on the window's first row.
  void Draw(std::string_view line, colouring::LineEnd end = colouring::LineEnd::kBreak) {
    con.GotoXY(1, 1);
    colouring::DrawLine(Ctx(), line, end);
  }

  uint8_t A(colouring::PairRef pair) const {
    const config::ColorPair p = scheme.*pair;
    return console::MakeAttr(p.Fore, p.Back);
  }
  uint8_t Normal() const { return console::MakeAttr(scheme.ForeGround, scheme.BackGround); }

  // Characters shown from position `from` (0-based) on, `count` of them.
  std::string Shown(int from, int count) const { return testing_screen::RowBytes(con, kRow, from + 1, from + count); }
  uint8_t AttrAt(int pos) const { return testing_screen::Attr(con, pos + 1, kRow); }

  // The colours of positions 0 to count - 1 as letters of `keys` ("n" is the
  // normal colour, "?" an attribute no key names).
  std::string Letters(int count, const std::vector<Key>& keys) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
      const uint8_t a = AttrAt(i);
      char c = '?';
      for (const Key& k : keys)
        if (k.attr == a) {
          c = k.letter;
          break;
        }
      if (c == '?' && a == Normal()) c = 'n';
      out += c;
    }
    return out;
  }

  console::HeadlessBackend backend;
  console::Console con{backend};
  config::ColorScheme scheme = DistinctScheme();
  store::Document doc;
  store::DocKind kind;
  store::Viewport view;
};

// An expected colour string: one letter per character, and a final "*"
// repeats the letter before it up to `length`.
inline std::string Expand(std::string_view pattern, size_t length) {
  std::string out(pattern);
  if (!out.empty() && out.back() == '*') {
    out.pop_back();
    const char last = out.empty() ? 'n' : out.back();
    if (out.size() < length) out.append(length - out.size(), last);
  }
  return out;
}

// One line, the colours it must be drawn in, and the letters of those colours.
struct ColourCase {
  std::string line;
  std::string pattern;
  std::vector<Key> keys;
};

// Draws each case on a fresh screen and checks every character's colour, that
// the line is shown as it stands, and that nothing is written after it.
template <typename Setup>
void ExpectCases(store::Kind kindOfDocument, const std::vector<ColourCase>& cases, Setup&& setup) {
  for (const ColourCase& c : cases) {
    LineDrawing d(kindOfDocument);
    setup(d);
    d.Draw(c.line);
    const std::string want = Expand(c.pattern, c.line.size());
    EXPECT_EQ(d.Letters(static_cast<int>(want.size()), c.keys), want) << "line: " << c.line;
    EXPECT_EQ(d.Shown(0, static_cast<int>(c.line.size())), c.line);
    if (c.line.size() < 80) {
      EXPECT_EQ(d.Shown(static_cast<int>(c.line.size()), 1), " ") << "line: " << c.line;
    }
  }
}

}  // namespace line_colour
