// The frame of an appended logon list: seven constant lines of CP437 text
// that head it and explain its columns, the last of them again below it.
#pragma once

#include <cstdint>
#include <string_view>

namespace store {

// The lines that head an appended logon list; the last is its trailer too.
inline constexpr int32_t kListHeaderLines = 7;
// The lines of the frame: the header and the trailer.
inline constexpr int32_t kListFrameLines = kListHeaderLines + 1;

// Header line i (0 to 6) as CP437 bytes; line 6 is the trailer too.
std::string_view ListHeaderLine(int32_t i);

}  // namespace store
