// The line drawer over the Program: the viewer's ShowLine and the window
// fill, with the document, scheme, kind and viewport it reads.
#pragma once

#include <cstdint>

#include "colouring/draw_line.h"
#include "program/program.h"

namespace frame {

inline colouring::LineContext LineCtx(Program& p) {
  return colouring::LineContext{p.con, p.scheme, p.doc, p.kind, p.view, p.con.Columns(), p.filter.marks};
}
inline void ShowLine(Program& p, uint16_t n) {
  colouring::ShowLine(LineCtx(p), p.doc, n, colouring::LineEndDuring(p.view.KeyCode));
}
inline void DrawWindowFrom(Program& p, uint16_t top) { colouring::DrawWindowFrom(LineCtx(p), p.doc, top); }

}  // namespace frame
