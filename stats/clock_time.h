// The two forms in which the BBS writes a time of day: the short clock of
// the "@ ", "@-" and "L!" lines ("hh:mm" in 24-hour form, "hh:mma" or
// "hh:mmp" in 12-hour form) and the long date of the event lines ("Tue Mar
// 04 1997 03:00 am" or "Mon Jan 01 2024 22:05:09").
#pragma once

#include <optional>
#include <string_view>

namespace stats {

inline constexpr int kMinutesInDay = 24 * 60;

// The minute of the day (0-1439) of a short clock at the start of text;
// nothing when text does not begin with one.
std::optional<int> ClockMinute(std::string_view text);

// The minute of the day of the first "hh:mm" after a four-digit year and a
// blank in text ("... 1997 03:00 am", "... 2024 22:05:09"); nothing without one.
std::optional<int> LongDateMinute(std::string_view text);

}  // namespace stats
