// The zoom between the 25-row and the tall text mode, and the redraw of the
// whole screen that it shares with a change of the display's size.
#pragma once

#include "program/program.h"

namespace viewer {

void ToggleZoom(program::Program& p);

// After the display changed size: falls back to a text mode that fits and
// redraws the whole screen as the zoom does, the bottom line kept.
void RefitScreen(program::Program& p);

// Redraws banner, status rows and document window for the current text mode
// (the zoom's redraw), keeping the bottom row's line where the mode allows.
void RedrawWholeScreen(program::Program& p);

}  // namespace viewer
