// The date a daily log's name gives. The BBS names a day's log by the date
// of its own clock, the year in two digits (MMDDYY.log), so a name is read as
// the latest date it can name that is at most kDaysAheadTaken days after
// this machine's today: a log the BBS dated a little ahead (its clock or
// time zone ahead of this one, a log begun just after the BBS's midnight) is
// that day, not the same day a century back. Further back than a century
// less that week, a name would name a later day: no log is read that far.
#pragma once

#include <optional>
#include <string_view>

#include "console/backend.h"

namespace documents {

inline constexpr int kDaysAheadTaken = 7;

// The date of month, day and two-digit year yy so read; none when the
// month and day make no date in that year.
std::optional<console::Date> TwoDigitYearDate(int month, int day, int yy, console::Date today);

// The date a daily log's name gives (MMDDYY.LOG, any case, in a path or
// alone); none for another name.
std::optional<console::Date> LogDate(std::string_view path, console::Date today);

// Whether a log named for `date` is read as that date (not as one a century
// later).
bool NameReadsAsItsDate(console::Date date, console::Date today);

}  // namespace documents
