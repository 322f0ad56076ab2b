// The margin of the document window while the filter shows its marks: each
// line of the document has its mark in the window's first column, in the
// normal colours reversed, and its text from the second, one column
// narrower. A row past the end has no margin.
#pragma once

#include <cstdint>

#include "colouring/draw_line.h"

namespace colouring {

// Whether line n is drawn behind a margin.
bool HasMargin(const LineContext& ctx, int32_t n);

// What line n's text is drawn with: behind a margin one column narrower and
// without the marks; otherwise ctx as it is.
LineContext TextContext(const LineContext& ctx, int32_t n);

}  // namespace colouring
