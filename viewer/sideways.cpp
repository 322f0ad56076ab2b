#include "viewer/sideways.h"

#include <algorithm>

#include "viewer/document_window.h"

namespace viewer {
namespace {

// The line on the window's top row: the bottom row's less the rows above it.
int32_t TopLine(const program::Program& p) {
  const store::Viewport& v = p.view;
  const int32_t above = v.DocRows - 1;
  return v.CurLine >= above ? v.CurLine - above : 0;
}

bool AnyLineGoesOn(program::Program& p) {
  const colouring::LineContext ctx = LineCtx(p);
  store::Viewport& v = p.view;
  const int32_t bottom = v.CurLine;
  bool any = false;
  // GoesOnPast reads CurLine to tell a row past the end: each line is looked
  // at as the bottom row's would be.
  for (int32_t n = TopLine(p); !any; ++n) {
    v.CurLine = n;
    any = colouring::GoesOnPast(ctx, colouring::ShownLine(p.doc, n).Text(), v.Column);
    if (n == bottom) break;
  }
  v.CurLine = bottom;
  return any;
}

// The same lines again from the new column; a short document keeps CurLine
// just past its last line, as its first screen left it.
void Redraw(program::Program& p) {
  const int32_t bottom = p.view.CurLine;
  p.con.DocumentWindow();
  p.con.ClearWindow();
  DrawWindowFrom(p, TopLine(p));
  p.view.CurLine = bottom;
}

}  // namespace

void ScrollLeft(program::Program& p) {
  store::Viewport& v = p.view;
  if (v.Column == 0) return;
  v.Column = static_cast<uint16_t>(v.Column - std::min(v.Column, kSidewaysStep));
  Redraw(p);
}

void ScrollRight(program::Program& p) {
  if (!AnyLineGoesOn(p)) return;
  p.view.Column = static_cast<uint16_t>(p.view.Column + kSidewaysStep);
  Redraw(p);
}

}  // namespace viewer
