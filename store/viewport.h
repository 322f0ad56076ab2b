// The viewer's position in the loaded document and the key being handled.
#pragma once

#include <cstdint>

namespace store {

struct Viewport {
  uint16_t CurLine = 0;   // line on the bottom row of the document window; wraps at 16 bits
  uint16_t DocRows = 22;  // rows of the document window: screen rows - 3
  int32_t UserLine = 0;   // a daily-log line beginning with "+", 0 = none
  uint16_t KeyCode = 32;  // command code of the last key; 68 = quit
  uint16_t RawKey = 0;    // first byte read for the last key
  uint16_t Column = 0;    // characters the document window is scrolled sideways by (0: none)
};

constexpr uint16_t kQuitCode = 68;

}  // namespace store
