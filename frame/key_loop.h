// The viewer's key loop and the pieces of it that other parts of the frame
// and the tests reach: the command codes, the viewer's wait and the redraw
// after the display changed size.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "frame/program.h"

namespace frame {

// The command code of a key whose first byte has been read: the byte itself,
// or for an extended key (first byte 0) the scan code read after it.
uint16_t ReadKeyCode(console::Console& con, uint8_t first);

// Carries out the command of a code; a code without a command does nothing.
void RunCommand(Program& p, uint16_t code);

// The key loop's wait: WaitKey in mode 1 that also follows a change of the
// display's size while it waits. Returns 68 on time-out.
uint16_t ViewerWaitKey(Program& p);

// After the display changed size: falls back to a text mode that fits and
// redraws the whole screen as the zoom does, the bottom line kept.
void RefitScreen(Program& p);

// Redraws banner, status rows and document window for the current text mode
// (the zoom's redraw), keeping the bottom row's line where the mode allows.
void RedrawWholeScreen(Program& p);

}  // namespace frame
