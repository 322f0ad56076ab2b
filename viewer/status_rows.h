// Rows 2 and 3 of the viewer: the document's kind, path and position.
#pragma once

#include <cstddef>

#include "program/program.h"

namespace viewer {

void DrawStatusRows(program::Program& p);

// The third row while a filter is on: the filter, how many lines match and
// the bottom line's real number, in `room` columns (the row's 79 but what
// its end keeps).
void DrawFilterStatusRow(program::Program& p, size_t room);

}  // namespace viewer
