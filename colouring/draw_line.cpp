// PLACEHOLDER until the line colouring lands: the frame of DrawLine only.
#include "colouring/draw_line.h"

namespace colouring {

void DrawLine(const LineContext& ctx, std::string_view line) {
  ctx.con.SetColors(ctx.scheme.ForeGround, ctx.scheme.BackGround);
  if (ctx.view.CurLine > ctx.doc.LastLine && (line.empty() || line[0] != '|')) {
    ctx.con.Write("_");
  } else {
    ctx.con.Write(line);
  }
  ctx.con.SetColors(ctx.scheme.ForeGround, ctx.scheme.BackGround);
  const uint16_t k = ctx.view.KeyCode;
  if (!(k == 80 || k == 71 || k == 79 || k == 81 || k == 73) && ctx.view.DrawLineEnd == 1) ctx.con.Write("\n\r");
  ctx.view.DrawLineEnd = 1;
}

}  // namespace colouring
