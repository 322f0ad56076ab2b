// The screen snapshot taken before every document switch, and put back by the
// file loader when the new file does not fit into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cells.h"

namespace frame {

struct Program;

struct ScreenSnapshot {
  uint32_t line = 0;                 // CurLine then
  uint32_t length = 0;               // FileLength of the document then loaded
  std::vector<console::Cell> cells;  // the whole screen, row after row
  int rows = 25;
  int cursorX = 1, cursorY = 1;  // within the output window
  console::Rect window{};
};

void SaveScreen(Program& p);
void RestoreScreen(Program& p);

}  // namespace frame
