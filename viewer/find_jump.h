// Find text (Alt-F, and the user watch's search) and jump to line (Alt-J).
#pragma once

#include <cstdint>
#include <string>

#include "program/program.h"

namespace viewer {

// How find gets its text: by the user watch's name, from line 0 (0), or
// asked for with the line to start from (1).
enum class FindMode : uint8_t { kWatchedUser = 0, kAsk = 1 };
void FindText(program::Program& p, FindMode mode);
void JumpToLine(program::Program& p);

// What the found panel says of line n in its 28 columns: " Text found at
// line %i." while that fits; a longer number leaves out the blank, then the
// full stop, then the first word.
std::string FoundText(int32_t line);

}  // namespace viewer
