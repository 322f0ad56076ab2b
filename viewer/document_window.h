// The line drawer over the Program: the viewer's ShowLine and the window
// fill, with the document, scheme, kind and viewport it reads.
#pragma once

#include <cstdint>

#include "colouring/draw_line.h"
#include "pattern/finder.h"
#include "program/filter_state.h"
#include "program/program.h"

namespace viewer {

// What the document window highlights: the search's matches while one is
// on, else the text filter's text, else nothing.
inline const pattern::Finder* Highlighter(program::Program& p) {
  if (p.search.On()) return &*p.search.regex;
  if (p.filter.kind != program::FilterKind::kText) return nullptr;
  if (p.search.literalOf != p.filter.text) {
    p.search.literal = pattern::Literal(p.filter.text);
    p.search.literalOf = p.filter.text;
  }
  return &p.search.literal;
}

inline colouring::LineContext LineCtx(program::Program& p) {
  return colouring::LineContext{
      p.con, p.scheme, p.doc, p.kind, p.view, colouring::WindowLine{p.con.Columns(), p.filter.marks, Highlighter(p)}};
}
inline void ShowLine(program::Program& p, int32_t n, colouring::LineEnd end) {
  colouring::ShowLine(LineCtx(p), p.doc, n, end);
}
inline void DrawWindowFrom(program::Program& p, int32_t top) { colouring::DrawWindowFrom(LineCtx(p), p.doc, top); }

}  // namespace viewer
