// A daily log's two-digit year: read as the latest date not more than a
// week after today, so a log the BBS dated a few days ahead is that day and
// not one a century back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "documents/log_date.h"

namespace {

// One row of the table: `name` is month, day and two-digit year, so "010327.log" is 3 January of a
// year ending in 27, and `today` decides which century that year falls in.
struct YearCase {
  const char* what;
  console::Date today;
  const char* name;
  std::optional<console::Date> read;  // none: no date
};

// Both sides of each check pass through this, so a failure prints a date or "none". Numbers are
// not padded: 3 January 2027 shows as 2027-1-3.
std::string Shown(const std::optional<console::Date>& d) {
  if (!d) return "none";
  return std::to_string(d->year) + "-" + std::to_string(d->month) + "-" + std::to_string(d->day);
}

// With today 2027-01-03 the last date allowed ahead is 2027-01-10: "011027" stays in 2027, while
// "011127" is one day past it and drops to 1927. A day that the calendar lacks gives no date.
TEST(LogDate, TwoDigitYearsUpToAWeekAheadOfToday) {
  // clang-format off
  const YearCase cases[] = {
      {"today",                         {2027, 1, 3},   "010327.log", console::Date{2027, 1, 3}},
      {"one day ahead",                 {2027, 1, 3},   "010427.log", console::Date{2027, 1, 4}},
      {"seven days ahead",              {2027, 1, 3},   "011027.log", console::Date{2027, 1, 10}},
      {"eight days ahead: a century back", {2027, 1, 3}, "011127.log", console::Date{1927, 1, 11}},
      {"a day back over the year's end", {2027, 1, 3},  "123126.log", console::Date{2026, 12, 31}},
      {"the century's last days, today", {2099, 12, 28}, "122899.log", console::Date{2099, 12, 28}},
      {"ahead over the century's end",  {2099, 12, 28}, "010300.log", console::Date{2100, 1, 3}},
      {"a week past the century's end", {2099, 12, 28}, "010500.log", console::Date{2000, 1, 5}},
      {"back over the century's end",   {2100, 1, 2},   "123199.log", console::Date{2099, 12, 31}},
      {"an old log",                    {2026, 12, 25}, "031596.LOG", console::Date{1996, 3, 15}},
      {"a leap day within the week",    {2028, 2, 25},  "022928.log", console::Date{2028, 2, 29}},
      {"a leap day of another century", {2027, 1, 3},   "022928.log", console::Date{1928, 2, 29}},
      {"no 29 February in 2027 or 1927", {2027, 3, 1},  "022927.log", std::nullopt},
      {"no 30 February",                {2026, 12, 25}, "023026.log", std::nullopt},
      {"no month 13",                   {2026, 12, 25}, "131526.log", std::nullopt},
      {"a logon list",                  {2026, 12, 25}, "031596.lol", std::nullopt},
      {"not a day's name",              {2026, 12, 25}, "error.log",  std::nullopt},
  };
  // clang-format on
  for (const YearCase& c : cases) {
    EXPECT_EQ(Shown(documents::LogDate(c.name, c.today)), Shown(c.read)) << c.what;
    // A folder in front of the name must not change the result, including the cases that give no
    // date.
    EXPECT_EQ(Shown(documents::LogDate(std::string("/SBBS/DATA/LOGS/") + c.name, c.today)), Shown(c.read)) << c.what;
  }
}

// The reverse question: does the name made from a date read back as that same date? For this
// `today` that holds from 1927-01-11 to 2027-01-10.
TEST(LogDate, ANameReadsAsItsDateBackToACenturyLessAWeek) {
  const console::Date today{2027, 1, 3};
  EXPECT_TRUE(documents::NameReadsAsItsDate({2027, 1, 3}, today));
  EXPECT_TRUE(documents::NameReadsAsItsDate({2027, 1, 10}, today));
  EXPECT_TRUE(documents::NameReadsAsItsDate({1927, 1, 11}, today));
  EXPECT_FALSE(documents::NameReadsAsItsDate({1927, 1, 10}, today));  // read as 2027-01-10
  // Its name would be 010427.log, which reads as 2027-01-04, one day ahead of today.
  EXPECT_FALSE(documents::NameReadsAsItsDate({1927, 1, 4}, today));
}

}  // namespace
