// The moves of the viewer. C is CurLine (the bottom row's line), R is DocRows
// and L is LastLine. A one-line move draws one line: Down writes a line end
// on the bottom row, which scrolls the window up; Up inserts a row at the
// top. Page moves, Home and End redraw every row. A move draws its lines
// without a line end: every line break here is written by the move itself.
#include "viewer/moves.h"

#include "program/program.h"
#include "viewer/document_window.h"

namespace viewer {
namespace {

uint16_t ScreenDocRows(const program::Program& p) { return static_cast<uint16_t>(p.con.Rows() - 3); }

bool DailyLog(const program::Program& p) { return p.kind.Is(store::Kind::kDailyLog); }

bool BeginsWithPlus(const program::Program& p, int32_t n) { return store::FirstChar(p.doc, n) == '+'; }

void WriteLineBreak(program::Program& p) { p.con.Write("\n\r"); }

// The line on the window's top row.
int32_t TopLine(const store::Viewport& v) { return v.CurLine - (v.DocRows - 1); }

// The line just above the window's top row, C - R.
int32_t LineAboveTop(const store::Viewport& v) { return v.CurLine - v.DocRows; }

// A page from line s down: the window cleared, R rows, C on the bottom one.
void DrawPageFrom(program::Program& p, int32_t s) {
  p.con.ClearWindow();
  DrawWindowFrom(p, s);
}

// The last page: lines L - R + 1 to L, C = L. A document shorter than the
// window starts it before line 0, whose rows show as past the end.
void DrawLastPage(program::Program& p) { DrawPageFrom(p, p.doc.LastLine - p.view.DocRows + 1); }

// After a page move: the top line becomes the user line, then, in a daily
// log whose window is full, the logon line above it is looked for. A top
// row before line 0 holds no line of the document: its user line is past
// every line, shown as "User:" alone.
void TrackUserAfterPage(program::Program& p) {
  store::Viewport& v = p.view;
  const int32_t top = TopLine(v);
  v.UserLine = top >= 0 ? top : store::kPastEveryLine;
  if (DailyLog(p) && v.CurLine >= v.DocRows) UserSearchBack(p, 2);
}

// As End leaves it: the line before the last, then the logon line above it
// while the window is full.
void TrackUserAtEnd(program::Program& p) {
  store::Viewport& v = p.view;
  v.UserLine = p.doc.LastLine - 1;
  if (DailyLog(p) && v.CurLine >= v.DocRows && v.UserLine > LineAboveTop(v)) UserSearchBack(p, 2);
}

}  // namespace

void TrackUser(program::Program& p) {
  const store::Viewport& v = p.view;
  if (v.CurLine == p.doc.LastLine && p.doc.LastLine > v.DocRows) {
    TrackUserAtEnd(p);
  } else {
    TrackUserAfterPage(p);
  }
}

void UserSearchBack(program::Program& p, int32_t floor) {
  int32_t& u = p.view.UserLine;
  // No line past the end begins with "+": a search from further on starts
  // just past the last line, where stepping back over those lines would.
  if (u > p.doc.LastLine + 1) u = p.doc.LastLine + 1;
  if (u > floor) --u;
  while (u > 0 && !BeginsWithPlus(p, u)) --u;
}

void LineDown(program::Program& p) {
  store::Viewport& v = p.view;
  if (v.CurLine + 1 <= p.doc.LastLine) {
    ++v.CurLine;
    WriteLineBreak(p);
    ShowLine(p, v.CurLine, colouring::LineEnd::kNone);
  }
  if (DailyLog(p) && v.CurLine >= v.DocRows) {
    const int32_t above = LineAboveTop(v);
    if (BeginsWithPlus(p, above)) v.UserLine = above;
  }
}

void LineUp(program::Program& p) {
  store::Viewport& v = p.view;
  if (v.CurLine == 0) return;
  if (v.CurLine >= v.DocRows) {
    const int row = p.con.WhereY();
    p.con.GotoXY(1, 1);
    p.con.InsertRow();
    ShowLine(p, LineAboveTop(v), colouring::LineEnd::kNone);
    --v.CurLine;
    p.con.GotoXY(1, row);
  }
  if (DailyLog(p) && v.CurLine >= v.DocRows && v.UserLine > LineAboveTop(v)) UserSearchBack(p, 0);
}

void FirstPage(program::Program& p) {
  store::Viewport& v = p.view;
  if (v.CurLine == v.DocRows - 1 || p.doc.LastLine <= v.DocRows) return;
  v.DocRows = ScreenDocRows(p);
  DrawPageFrom(p, 0);
  v.UserLine = 0;
}

void LastPage(program::Program& p) {
  store::Viewport& v = p.view;
  const int32_t last = p.doc.LastLine;
  if (v.CurLine == last || last <= v.DocRows) return;
  v.DocRows = ScreenDocRows(p);
  DrawLastPage(p);
  TrackUserAtEnd(p);
}

void PageUp(program::Program& p) {
  store::Viewport& v = p.view;
  v.DocRows = ScreenDocRows(p);
  const int32_t twoPages = 2 * v.DocRows;
  if (v.CurLine > twoPages) {
    // The old top line becomes the bottom line.
    DrawPageFrom(p, v.CurLine - twoPages + 2);
    TrackUserAfterPage(p);
  } else if (v.CurLine != v.DocRows - 1) {
    DrawPageFrom(p, 0);
    v.UserLine = 0;
  }
}

void PageDown(program::Program& p) {
  store::Viewport& v = p.view;
  const int32_t last = p.doc.LastLine;
  v.DocRows = ScreenDocRows(p);
  if (v.CurLine + v.DocRows <= last) {
    // The old bottom line becomes the top line.
    DrawPageFrom(p, v.CurLine);
    TrackUserAfterPage(p);
  } else if (v.CurLine < last) {
    DrawLastPage(p);
    TrackUserAfterPage(p);
  }
}

}  // namespace viewer
