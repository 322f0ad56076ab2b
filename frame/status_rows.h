// Rows 2 and 3 of the viewer: the document's kind, path and position.
#pragma once

#include "frame/program.h"

namespace frame {

void DrawStatusRows(Program& p);

}  // namespace frame
