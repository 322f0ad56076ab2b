// @ (also F6): jump to a time of the shown day's log, open another day's log,
// or both ("03:10", "3:10p", "12-20", "12-20 03:10").
#pragma once

#include <optional>
#include <string_view>

#include "console/backend.h"
#include "program/program.h"

namespace documents {

struct MonthDay {
  int month = 0;
  int day = 0;
  bool operator==(const MonthDay&) const = default;
};

// What was typed: a day, a time (the minute of the day), or both.
struct TimeJump {
  std::optional<MonthDay> day;
  std::optional<int> minute;
  bool operator==(const TimeJump&) const = default;
};

// A time as typed: "h:mm" or "hh:mm" in 24-hour form, or with "a", "p",
// "am" or "pm" after it (a blank between allowed, either case) in 12-hour
// form, where 12:05a is five past midnight. Nothing for anything else.
std::optional<int> ParseTypedTime(std::string_view text);
// "mm-dd" (or "m-d"): a month and a day some year has (02-29 too).
std::optional<MonthDay> ParseMonthDay(std::string_view text);
// A day, a time, or a day, blanks and a time; nothing when it is neither.
std::optional<TimeJump> ParseTimeJump(std::string_view text);

// The latest date with that month and day that is not after today.
console::Date LatestDateOf(MonthDay md, console::Date today);
// How many days `date` is before `today` (0 for today).
int DaysBack(console::Date date, console::Date today);

// The first line shown at or after the minute in the daily log's times, or
// -1 when none is.
int32_t FirstShownLineAt(const program::Program& p, int minute);

// The command: asks, then opens the day and moves to the time.
void JumpToTimeOrDay(program::Program& p);

}  // namespace documents
