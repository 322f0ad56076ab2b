// The zoom switches between the 25-row mode (24 rows on a 24-row display)
// and the tall mode, the display's whole height, and redraws the whole
// screen so that the line at the bottom of the document window stays at the
// bottom; a change of the display's size is followed the same way.
#include "viewer/zoom.h"

#include "program/program.h"
#include "viewer/banner.h"
#include "viewer/document_window.h"
#include "viewer/moves.h"
#include "viewer/status_rows.h"

namespace viewer {

void RedrawWholeScreen(program::Program& p) {
  console::Console& con = p.con;
  store::Viewport& v = p.view;
  con.SetCursorShape(console::CursorShape::kHidden);
  con.Window(con.WholeRect());
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.ClearWindow();
  con.Window(1, 1, console::kScreenWidth, con.Rows());
  DrawBanner(con);
  DrawStatusRows(p);
  con.DocumentWindow();
  v.DocRows = static_cast<uint16_t>(con.Rows() - 3);
  const int mode = con.Mode();
  if (mode == console::kModeC80 || mode == console::kModeC4350) {
    // The new window ends with the line that was at the bottom; when there
    // are not that many lines above it, the view starts at line 0.
    const int32_t above = v.DocRows - 1;
    v.CurLine = v.CurLine >= above ? v.CurLine - above : 0;
  }
  DrawWindowFrom(p, v.CurLine);
}

void ToggleZoom(program::Program& p) {
  console::Console& con = p.con;
  const int mode = con.Mode();
  // Below 26 rows the tall mode cannot be set: the screen is only redrawn.
  p.run.TallBeforeResize = false;
  if (mode == console::kModeC4350) {
    con.SetTextMode(console::kModeC80);
  } else if (mode == console::kModeC80) {
    con.SetTextMode(console::kModeC4350);
  }
  p.run.ZoomChosen = p.run.ZoomChosen || con.Mode() != mode;
  RedrawWholeScreen(p);
}

void RefitScreen(program::Program& p) {
  console::Console& con = p.con;
  // The tall mode takes the display's new height; when that is too low for
  // it, mode 3 stands in until the display is tall enough again. Mode 3
  // itself is 24 or 25 rows as the display allows.
  const int mode = con.Mode();
  // A display grown past 25 rows takes the tall mode as start-up would for
  // the StartUpMode in effect (1 keeps mode 3), unless the zoom chose mode 3.
  const bool tallAsAtStart = !p.run.ZoomChosen && p.scheme.StartUpMode != 1;
  if (mode == console::kModeC4350 || (mode == console::kModeC80 && (p.run.TallBeforeResize || tallAsAtStart))) {
    const bool tall = con.SetTextMode(console::kModeC4350);
    if (!tall) con.SetTextMode(console::kModeC80);
    p.run.TallBeforeResize = !tall;
  } else if (mode == console::kModeC80) {
    con.SetTextMode(console::kModeC80);
  }
  RedrawWholeScreen(p);
}

}  // namespace viewer
