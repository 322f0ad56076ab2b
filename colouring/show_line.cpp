#include "colouring/draw_line.h"

namespace colouring {

void ShowLine(const LineContext& ctx, store::Document& doc, uint16_t n, LineEnd end) {
  DrawLine(ctx, store::FetchLine(doc, n), end);
}

void DrawWindowFrom(const LineContext& ctx, store::Document& doc, uint16_t top) {
  store::Viewport& v = ctx.view;
  ctx.con.GotoXY(1, 1);
  v.CurLine = top;
  for (int i = 0; i + 1 < v.DocRows; ++i) {
    ShowLine(ctx, doc, v.CurLine, LineEnd::kBreak);
    ++v.CurLine;
  }
  ShowLine(ctx, doc, v.CurLine, LineEnd::kNone);
}

}  // namespace colouring
