// The screen as SaveScreen kept it, to be put back by RestoreScreen.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cells.h"

namespace program {

struct ScreenSnapshot {
  int32_t line = 0;                  // CurLine then
  uint64_t length = 0;               // FileLength of the document then loaded
  uint32_t serial = 0;               // the Serial of the document then loaded
  std::vector<console::Cell> cells;  // the whole screen, row after row
  int rows = 25;
  int columns = 80;
  int cursorX = 1, cursorY = 1;  // within the output window
  console::Rect window{};
};

}  // namespace program
