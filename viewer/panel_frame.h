// The frame of a panel over the document window, as the activity, history
// and nodes panels draw it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "program/program.h"

namespace viewer {

// Sets the window to screen rows `top` to `bottom`, columns 1 to 80, and
// draws a box over columns 1 to `right` in the colours given, "┌─ title ─…┐"
// on its first row (the title ASCII). The window and colours stay set.
void DrawPanelFrame(console::Console& con, int top, int bottom, int right, uint8_t fore, uint8_t back,
                    std::string_view title);

// The height of a bar in eighths of a cell: `value` of `top` over `rows`
// rows, at least one eighth for any value above none.
int BarEighths(double value, double top, int rows);

// The key that closed a panel: the PC key's two bytes (0 and the scan code
// for an extended key), or none.
using PanelKey = std::optional<std::pair<uint8_t, uint8_t>>;

// Runs a panel over screen rows `top` on, columns 1 to `right`: the screen
// under it is saved and put back, and an F10 that closed it quits the viewer.
void ShowPanel(program::Program& p, int top, int right, const std::function<PanelKey()>& run);

}  // namespace viewer
