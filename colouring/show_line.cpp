#include "colouring/draw_line.h"

namespace colouring {

std::string_view ShownText(store::Document& doc, int32_t n) {
  // The line buffer holds the first 78 characters; a line that fills it is
  // drawn from its whole text, where Ctrl-A codes may stand among them and
  // whose characters past them the document window shows.
  const std::string_view cut = store::FetchLine(doc, n);
  return cut.size() < store::kLineBufferSize ? cut : store::LineText(doc, n);
}

void ShowLine(const LineContext& ctx, store::Document& doc, int32_t n, LineEnd end) {
  if (ctx.marks.empty() || ctx.columns <= 1 || n < 0 || n > doc.LastLine) {
    DrawLine(ctx, ShownText(doc, n), end);
    return;
  }
  ctx.con.SetColors(ctx.scheme.BackGround, ctx.scheme.ForeGround);
  const auto at = static_cast<size_t>(n);
  ctx.con.Screen().PutGlyph(at < ctx.marks.size() ? ctx.marks[at] : uint8_t{' '});
  LineContext text = ctx;
  text.columns = ctx.columns - 1;
  text.marks = {};
  DrawLine(text, ShownText(doc, n), end);
}

void DrawWindowFrom(const LineContext& ctx, store::Document& doc, int32_t top) {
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
