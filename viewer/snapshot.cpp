// The screen snapshot: the whole screen's cells, the cursor, the output
// window, CurLine and FileLength, taken before a document switch so that a
// load refused for want of memory, or a file that cannot be opened, puts
// everything back as it was.
#include "viewer/snapshot.h"

#include "program/program.h"

namespace viewer {
namespace {

console::Rect WholeScreen(int columns, int rows) { return console::Rect{1, 1, columns, rows}; }

}  // namespace

void SaveScreen(program::Program& p) {
  program::ScreenSnapshot& s = p.snapshot;
  const console::TextInfo info = p.con.Info();
  s.cursorX = info.curX;
  s.cursorY = info.curY;
  s.window = console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom};
  s.rows = info.screenHeight;
  s.columns = info.screenWidth;
  s.cells = p.con.Save(WholeScreen(s.columns, s.rows));
  s.line = p.view.CurLine;
  s.length = p.doc.Mem.FileLength;
  s.serial = p.doc.Serial;
}

// Puts back the last snapshot; nothing happens when none was taken or the
// screen has changed its size since.
void RestoreScreen(program::Program& p) {
  const program::ScreenSnapshot& s = p.snapshot;
  if (s.cells.empty() || s.rows != p.con.Rows() || s.columns != p.con.Columns()) return;
  p.con.Window(s.window);
  p.con.Restore(WholeScreen(s.columns, s.rows), s.cells);
  p.con.GotoXY(s.cursorX, s.cursorY);
  p.view.CurLine = s.line;
  p.doc.Mem.FileLength = s.length;
}

bool SnapshotShowsDocument(const program::Program& p) {
  const program::ScreenSnapshot& s = p.snapshot;
  return !s.cells.empty() && s.serial == p.doc.Serial && s.rows == p.con.Rows() && s.columns == p.con.Columns();
}

}  // namespace viewer
