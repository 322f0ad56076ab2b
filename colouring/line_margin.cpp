/*
 * Tests whether a line gets a margin, and narrows a copy of its context to match.
 */
#include "colouring/line_margin.h"

namespace colouring {

bool HasMargin(const LineContext& ctx, int32_t n) {
  return ctx.window && !ctx.window->marks.empty() && ctx.window->columns > 1 && n >= 0 && n <= ctx.doc.LastLine;
}

LineContext TextContext(const LineContext& ctx, int32_t n) {
  LineContext text = ctx;
  if (HasMargin(ctx, n)) {
    text.window->columns = ctx.window->columns - 1;
    // With no marks HasMargin fails, so passing the copy through again takes no second column.
    text.window->marks = {};
  }
  return text;
}

}  // namespace colouring
