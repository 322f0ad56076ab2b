// DrawLine: writes one fetched line of the loaded document at the cursor in
// the colours its kind and content call for, and ends it. Every line of
// document text reaches the screen through here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/color_scheme.h"
#include "console/console.h"
#include "pattern/finder.h"
#include "store/doc_kind.h"
#include "store/document.h"
#include "store/viewport.h"

namespace colouring {

// What a line in the document window is drawn with besides its own colours.
struct WindowLine {
  // The width of the screen the document window spans: a line shows
  // columns - 2 of its characters from view.Column on, the window's width
  // at most, and a mark in the column before the last where it goes on past
  // them.
  int columns = console::kScreenWidth;
  // A mark for each line of the document, drawn by ShowLine in a margin
  // (line_margin.h); none when empty.
  std::span<const uint8_t> marks = {};
  // While a search or a text filter is on, what it finds in a line is drawn
  // in the match pair over the line's own colours.
  const pattern::Finder* matches = nullptr;
};

// What the line drawer reads besides the line itself.
struct LineContext {
  console::Console& con;
  const config::ColorScheme& scheme;
  const store::Document& doc;
  const store::DocKind& kind;
  // CurLine read (a row past the end), Column; the window fill moves CurLine
  store::Viewport& view;
  // Where the line is drawn: in the document window, or, without one, inside
  // a panel (its first 78 characters as they are: no mark, margin or match).
  std::optional<WindowLine> window = std::nullopt;
};

// The pair matched characters are drawn in: the logon list's border pair
// (black on light grey by default, the normal colours reversed), as no pair
// of the file is given to it alone.
inline constexpr config::ColorPair config::ColorScheme::*kMatchPair = &config::ColorScheme::LolBord;

// The mark in the column before the last of a line that goes on: "»"
// (CP437 175; ">" where the encoding has no such glyph), in the normal
// colours reversed.
constexpr uint8_t kGoesOnMark = 175;

// How a drawn line ends, always the caller's choice: with "\n\r" (the cursor
// to the next row, the bottom row scrolling the window) or where its text
// ends. The viewer's moves pass kNone and write their own line breaks.
enum class LineEnd : uint8_t { kNone, kBreak };

void DrawLine(const LineContext& ctx, std::string_view line, LineEnd end);

// Whether the line, drawn as line CurLine from `column` on in the document
// window (behind its margin where it has one), would go on past the
// window's right edge (show the mark); never inside a panel. Nothing is
// drawn.
bool GoesOnPast(const LineContext& ctx, std::string_view line, size_t column);

// Fetches line n and draws it; a line outside the document (below 0 or past
// LastLine) is drawn as a row past the end.
void ShowLine(const LineContext& ctx, store::Document& doc, int32_t n, LineEnd end);
// The text DrawLine is given for line n: the line buffer's, or the whole
// line when it fills the buffer. The file's lines are read in pieces of
// store::kPieceChars characters, and a piece cut right after a Ctrl-A leaves
// the code's letter at the start of the next: that line is given the Ctrl-A
// in front, so the letter is read as its code, never shown.
class ShownLine {
 public:
  ShownLine(store::Document& doc, int32_t n);
  std::string_view Text() const { return joined_.empty() ? text_ : std::string_view(joined_); }

 private:
  std::string_view text_;
  std::string joined_;  // the Ctrl-A and the text, for a line that goes on from an open code
};

// Fills the document window from its first row with the lines from `top` on:
// DocRows - 1 lines each ended with a break, then the last row without one.
// CurLine ends on the bottom row's line. The window is not cleared first.
// A top below 0 draws its rows before line 0 as rows past the end.
void DrawWindowFrom(const LineContext& ctx, store::Document& doc, int32_t top);

}  // namespace colouring
