// How many days back the logs folder reaches: the days from a date back to
// the oldest daily log there, for the options that read many days.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"

namespace app {

// The ten days the viewer's day keys reach are always listed (a missing one
// is reported as missing); further back, the days go as far as the oldest
// daily log in the folder (found case-blind, as the viewer finds logs), a
// name's two-digit year read as documents/log_date.h reads it: never further
// back than the oldest day a name is read as, nearly a century.
inline constexpr int kAlwaysListedDays = 10;

// How many of the `asked` days from today back to list.
int DaysWithLogs(std::string_view logsDir, console::Date today, int asked);

// Any number of days back (see DaysWithLogs for how far they are read).
constexpr int kMaxStatsDays = 99999;
constexpr size_t kMaxStatsDigits = 5;

// The N of an option's "--days N": 1 to kMaxStatsDays in digits, else nothing.
std::optional<int> DayCountArgument(std::string_view s);

}  // namespace app
