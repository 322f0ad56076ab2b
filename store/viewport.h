// The viewer's position in the loaded document and the key being handled.
//
// Line numbers are 32-bit signed, CurLine too: a document may have more
// lines than 16 bits count, and every move does the same arithmetic whatever
// the document's length. The DOS program counted CurLine in 16 unsigned
// bits, and a window drawn from before line 0 (the last page of a document
// shorter than the window, after a failed switch left CurLine at 0) wrapped
// to lines past the end. Signed numbers keep what that showed without the
// wrap: a line below 0 is a row outside the document, drawn as the rows past
// its end are, and the user line such a window gives is kPastEveryLine.
#pragma once

#include <cstdint>
#include <limits>

namespace store {

// A line number past the end of every document: the user line of a window
// whose top row lies before line 0, which the 16-bit count of the DOS
// program took for a line past the end.
constexpr int32_t kPastEveryLine = std::numeric_limits<int32_t>::max();

struct Viewport {
  int32_t CurLine = 0;    // line on the bottom row of the document window
  uint16_t DocRows = 22;  // rows of the document window: screen rows - 3
  int32_t UserLine = 0;   // a daily-log line beginning with "+", 0 = none
  uint16_t KeyCode = 32;  // command code of the last key; 68 = quit
  uint16_t RawKey = 0;    // first byte read for the last key
  uint16_t Column = 0;    // characters the document window is scrolled sideways by (0: none)
};

constexpr uint16_t kQuitCode = 68;

}  // namespace store
