/*
 * Draws the box around a panel, scales bars, and runs a panel over a saved screen, turning a
 * closing F10 into the quit code.
 */
#include "viewer/panel_frame.h"

#include <algorithm>
#include <cmath>

#include "console/cells.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "store/document.h"

namespace viewer {

void DrawPanelFrame(console::Console& con, int top, int bottom, int right, uint8_t fore, uint8_t back,
                    std::string_view title) {
  const int inside = right - 2;
  con.Window(1, top, 80, bottom);
  con.SetColors(fore, back);
  con.GotoXY(1, 1);
  con.Text("┌─ ");
  con.Text(title);
  con.Text(" ");
  // The row comes to `right` columns: for 79 and a title of 13, 3 + 13 + 1 + 61 + 1.
  con.Repeat("─", inside - 3 - static_cast<int>(title.size()));
  con.Text("┐");
  for (int y = 2; y < bottom - top + 1; ++y) {
    con.GotoXY(1, y);
    con.Text("│");
    con.GotoXY(right, y);
    con.Text("│");
  }
  con.GotoXY(1, bottom - top + 1);
  con.BoxRow("└", "─", inside, "┘");
}

int BarEighths(double value, double top, int rows) {
  if (value <= 0 || top <= 0) return 0;
  // 3 of 4 over 2 rows gives 12 eighths; a small value that rounds to 0 is raised to 1.
  const int e = static_cast<int>(std::lround(value / top * rows * console::kFullEighths));
  return std::clamp(e, 1, rows * console::kFullEighths);
}

void ShowPanel(program::Program& p, int top, int right, const std::function<PanelKey()>& run) {
  PanelKey key;
  {
    console::Overlay panel(p.con, {1, top, right, p.con.Rows()});
    key = run();
    panel.Close(p.con.DocumentRect());
  }
  // A time-out gives no key here, as the wait has already set the quit code.
  if (key && key->first == 0 && key->second == console::kScanF10) p.view.KeyCode = store::kQuitCode;
}

}  // namespace viewer
