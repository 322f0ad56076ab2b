#include <algorithm>

#include "colouring/ctrl_a.h"
#include "colouring/draw_line.h"
#include "colouring/line_margin.h"

namespace colouring {

ShownLine::ShownLine(store::Document& doc, int32_t n) {
  // Read first: line n's own text may put the piece before it out of the cache.
  const store::PieceCut cut = store::CutPieceBefore(doc, n);
  const bool openCode = LeavesCodeOpen(cut.before);
  // The line buffer holds the first 78 characters; a line that fills it is
  // drawn from its whole text, where Ctrl-A codes may stand among them and
  // whose characters past them the document window shows.
  const std::string_view buffer = store::FetchLine(doc, n);
  text_ = buffer.size() < store::kLineBufferSize ? buffer : store::LineText(doc, n);
  if (!openCode) return;
  const size_t at = std::min(cut.at, text_.size());
  joined_.append(text_.substr(0, at)).append(1, kCtrlA).append(text_.substr(at));
}

void ShowLine(const LineContext& ctx, store::Document& doc, int32_t n, LineEnd end) {
  if (HasMargin(ctx, n)) {
    const std::span<const uint8_t> marks = ctx.window->marks;
    const auto at = static_cast<size_t>(n);
    ctx.con.SetColors(ctx.scheme.BackGround, ctx.scheme.ForeGround);
    ctx.con.Screen().PutGlyph(at < marks.size() ? marks[at] : uint8_t{' '});
  }
  DrawLine(TextContext(ctx, n), ShownLine(doc, n).Text(), end);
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
