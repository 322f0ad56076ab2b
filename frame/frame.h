// The program frame: every header of its routines, for the files that use
// many of them, and the line drawer's view of the program. Each routine is
// declared in the header beside the file that defines it.
#pragma once

#include <cstdint>

#include "colouring/draw_line.h"
#include "frame/doc_select.h"
#include "frame/error_log_notice.h"
#include "frame/find_jump.h"
#include "frame/help_panel.h"
#include "frame/key_loop.h"
#include "frame/panels.h"
#include "frame/program.h"
#include "frame/read_file.h"
#include "frame/shown_path.h"
#include "frame/startup.h"
#include "frame/status_rows.h"
#include "frame/zoom.h"

namespace frame {

// The line drawer's view of the program.
inline colouring::LineContext LineCtx(Program& p) {
  return colouring::LineContext{p.con, p.scheme, p.doc, p.kind, p.view};
}
// The viewer's ShowLine: FetchLine, then DrawLine, the line ended as the
// command being handled calls for (LineEndDuring).
inline void ShowLine(Program& p, uint16_t n) {
  colouring::ShowLine(LineCtx(p), p.doc, n, colouring::LineEndDuring(p.view.KeyCode));
}
// Fills the document window from line `top` (colouring::DrawWindowFrom).
inline void DrawWindowFrom(Program& p, uint16_t top) { colouring::DrawWindowFrom(LineCtx(p), p.doc, top); }

}  // namespace frame
