// Rows 2 and 3 of the viewer: the document's kind, path and position.
#pragma once

#include "program/program.h"

namespace frame {

void DrawStatusRows(Program& p);

// The third row while a filter is on: the filter, how many lines match and
// the bottom line's real number.
void DrawFilterStatusRow(Program& p);

}  // namespace frame
