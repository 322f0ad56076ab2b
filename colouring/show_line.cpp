#include "colouring/draw_line.h"

namespace colouring {

void ShowLine(const LineContext& ctx, store::Document& doc, uint16_t n) {
  DrawLine(ctx, store::FetchLine(doc, n));
}

void DrawWindowFrom(const LineContext& ctx, store::Document& doc) {
  store::Viewport& v = ctx.view;
  for (int i = 0; i + 1 < v.DocRows; ++i) {
    ShowLine(ctx, doc, v.CurLine);
    ++v.CurLine;
  }
  v.DrawLineEnd = 0;
  ShowLine(ctx, doc, v.CurLine);
  v.DrawLineEnd = 1;
}

}  // namespace colouring
