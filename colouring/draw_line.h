// DrawLine: writes one fetched line of the loaded document at the cursor in
// the colours its kind and content call for, and ends it. Every line of
// document text reaches the screen through here.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/color_scheme.h"
#include "console/console.h"
#include "store/doc_kind.h"
#include "store/document.h"
#include "store/viewport.h"

namespace colouring {

// What the line drawer reads besides the line itself.
struct LineContext {
  console::Console& con;
  const config::ColorScheme& scheme;
  const store::Document& doc;
  const store::DocKind& kind;
  store::Viewport& view;  // CurLine read (a row past the end); the window fill moves it
};

// How a drawn line ends: with "\n\r" (the cursor to the next row, the
// bottom row scrolling the window) or where its text ends.
enum class LineEnd : uint8_t { kNone, kBreak };

// The line end of the viewer's ShowLine while a command runs: none while the
// command is Home, PgUp, End, Down or PgDn (71, 73, 79, 80, 81), whose moves
// write every line break themselves; a break otherwise.
LineEnd LineEndDuring(uint16_t keyCode);

void DrawLine(const LineContext& ctx, std::string_view line, LineEnd end);

// Fetches line n and draws it.
void ShowLine(const LineContext& ctx, store::Document& doc, uint16_t n, LineEnd end);

// Fills the document window from its first row with the lines from `top` on:
// DocRows - 1 lines each ended with a break, then the last row without one.
// CurLine ends on the bottom row's line. The window is not cleared first.
void DrawWindowFrom(const LineContext& ctx, store::Document& doc, uint16_t top);

}  // namespace colouring
