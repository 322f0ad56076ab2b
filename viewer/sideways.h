// Sideways scrolling of the document window: Left and Right move the shown
// stretch of every line by kSidewaysStep characters. Only the display moves:
// counting and the colouring read a line as they always do.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace viewer {

constexpr uint16_t kSidewaysStep = 20;

// Left (K): back by a step; at column 1 nothing happens.
void ScrollLeft(program::Program& p);
// Right (M): on by a step while some line of the window goes on past its
// right edge; otherwise nothing happens.
void ScrollRight(program::Program& p);

}  // namespace viewer
