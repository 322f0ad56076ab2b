// The time of day of each line of a daily log. The stamped lines carry a
// time: a call's connection ("@ ") and log-off ("@-"), the crash note
// ("L! 03:12a"), and the event lines ("!: Node  1  Tue Mar 04 1997 03:00
// am"), in either clock form the BBS writes. Every other line takes the time
// of the last stamp before it; lines before the first stamp have none.
//
// A call is written when it ends, so the first calls of a log may have
// connected the evening before: a call whose "@ " time is later than its
// "@-" time began before midnight, and its "@ " line takes its time less a
// day (a negative minute), so it comes before every time of the log's own day.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/document.h"

namespace stats {

// The time of a line without one: before the log's first stamp.
inline constexpr int16_t kNoTime = INT16_MIN;

// The minute of the day a stamped line carries; nothing for other lines.
std::optional<int> StampMinute(std::string_view line);

// The minute of each of lines 0 to FileLines - 1 (-1440 to 1439, or kNoTime);
// every line of the file gives its stamp.
std::vector<int16_t> LineMinutes(const store::Document& doc);

}  // namespace stats
