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
  store::Viewport& view;  // CurLine, KeyCode read; DrawLineEnd read and reset
};

void DrawLine(const LineContext& ctx, std::string_view line);

// Fetches line n and draws it (the viewer's ShowLine).
void ShowLine(const LineContext& ctx, store::Document& doc, uint16_t n);

// Fills the document window from its first row with the lines from CurLine
// on: DocRows - 1 lines each ended with a line end, then the last row without
// one. CurLine ends on the bottom row's line.
void DrawWindowFrom(const LineContext& ctx, store::Document& doc);

}  // namespace colouring
