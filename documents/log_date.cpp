/*
 * Turns a file name of six digits and a log extension into a full date. LogDate splits the name
 * into number pairs, and TwoDigitYearDate settles the century and refuses impossible days.
 * NameReadsAsItsDate goes through the same step, so both agree on the century.
 */
#include "documents/log_date.h"

#include <chrono>
#include <tuple>

#include "console/invariants.h"
#include "documents/doc_select.h"

namespace documents {
namespace {

int Digits(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool EndsWithLog(std::string_view name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  const std::string_view ext = name.substr(name.size() - 3);
  // Setting bit 0x20 folds upper case to lower: 'L' (0x4C) becomes 'l' (0x6C).
  for (size_t i = 0; i < 3; ++i)
    if ((ext[i] | 0x20) != "log"[i]) return false;
  return true;
}

}  // namespace

std::optional<console::Date> TwoDigitYearDate(int month, int day, int yy, console::Date today) {
  LOMVIK_INVARIANT(yy >= 0 && yy < 100);
  const console::Date latest = DaysBefore(today, -kDaysAheadTaken);
  int year = latest.year - latest.year % 100 + yy;
  // With today 2024-12-28 the latest is 2025-01-04: 010425 stays in 2025, 010525 becomes 1925.
  if (std::tie(year, month, day) > std::tie(latest.year, latest.month, latest.day)) year -= 100;
  using namespace std::chrono;
  const year_month_day d{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                         std::chrono::day{static_cast<unsigned>(day)}};
  // Checked only once the century is settled, since 2000 has a February 29 and 1900 has none;
  // month 00 or 13 also ends here.
  if (!d.ok()) return std::nullopt;
  return console::Date{year, month, day};
}

std::optional<console::Date> LogDate(std::string_view path, console::Date today) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() != 10 || !EndsWithLog(name)) return std::nullopt;
  const int month = Digits(name.substr(0, 2)), day = Digits(name.substr(2, 2)), yy = Digits(name.substr(4, 2));
  if (month < 0 || day < 0 || yy < 0) return std::nullopt;
  return TwoDigitYearDate(month, day, yy, today);
}

bool NameReadsAsItsDate(console::Date date, console::Date today) {
  const std::optional<console::Date> read = TwoDigitYearDate(date.month, date.day, date.year % 100, today);
  return read && read->year == date.year;
}

}  // namespace documents
