// A day's log read once through for its figures, nothing of its text kept:
// each line the file supplies goes to a DayCounter as it is read (and to
// `eachLine`, when given), the day's logon list is read as the viewer
// appends it, for the line count. The runs that only count (--stats,
// --report, BUILD.WFC, the activity panel's days before) read a day so.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "stats/day_counter.h"
#include "store/log_dialect.h"
#include "store/text_file.h"

namespace stats {

struct DayScan {
  // 0, or why the log was not read (an errno value, as store::LoadQuietly gives it)
  int reason = 0;
  // the viewer's LastLine: the file's lines and the appended logon list, less one
  int32_t lastLine = 0;
  DayCounts counts;
};

// watched: the watched user's name, as for DayCounter (empty: none).
// `paths` (none: one of its own) finds the day's logon list: a run over many
// days gives one settled resolver, so their folder is listed once.
DayScan ScanDay(std::string_view path, store::LogFormat format, std::string watched,
                const std::function<void(std::string_view)>& eachLine = {}, store::PathResolver* paths = nullptr);

}  // namespace stats
