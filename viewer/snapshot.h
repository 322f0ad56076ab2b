// The screen snapshot taken before every document switch, and put back by the
// file loader when the new file does not fit into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cells.h"
#include "program/screen_snapshot.h"

namespace frame {

struct Program;

void SaveScreen(Program& p);
void RestoreScreen(Program& p);

}  // namespace frame
