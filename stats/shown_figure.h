// A count as Quick Stats and WFC.ANS show it: in at most five characters, so
// that a blank always stays between a count and the label after it. A count
// up to 99,999 is shown as it is; larger ones in whole thousands ("100k" to
// "999k"), then in whole millions ("1M" to "4294M"), rounded down. --stats
// and the HTML report show every count exactly.
#pragma once

#include <cstdint>
#include <string>

namespace stats {

inline constexpr size_t kMostFigureChars = 5;

std::string ShownFigure(uint32_t count);

}  // namespace stats
