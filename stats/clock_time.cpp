#include "stats/clock_time.h"

namespace stats {
namespace {

constexpr int kNoon = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// "hh:mm" at the start of text, as the hour and the minute.
bool ReadHourMinute(std::string_view text, int& hour, int& minute) {
  if (text.size() < 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != ':' || !IsDigit(text[3]) ||
      !IsDigit(text[4]))
    return false;
  hour = TwoDigits(text);
  minute = TwoDigits(text.substr(3));
  return minute <= 59;
}

// The 24-hour form of a 12-hour clock's hour (1-12): 12 a is midnight.
int FromTwelveHour(int hour, bool afternoon) { return hour % kNoon + (afternoon ? kNoon : 0); }

}  // namespace

std::optional<int> ClockMinute(std::string_view text) {
  int hour = 0, minute = 0;
  if (!ReadHourMinute(text, hour, minute)) return std::nullopt;
  const char half = text.size() > 5 ? text[5] : ' ';
  if (half == 'a' || half == 'p') {
    if (hour < 1 || hour > kNoon) return std::nullopt;
    // "12:30a" gives 0 * 60 + 30 = 30, and "12:30p" gives 12 * 60 + 30 = 750.
    return FromTwelveHour(hour, half == 'p') * 60 + minute;
  }
  if (hour > 23) return std::nullopt;
  return hour * 60 + minute;
}

std::optional<int> LongDateMinute(std::string_view text) {
  // The time's colon is looked for first (few lines hold one): the year's
  // four digits and a blank stand right before the hour.
  constexpr size_t kColonAt = 7;  // from the year's first digit
  for (size_t colon = text.find(':', kColonAt); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    const size_t i = colon - kColonAt;
    if (i + 10 > text.size()) break;
    if (!(IsDigit(text[i]) && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) && IsDigit(text[i + 3]) &&
          text[i + 4] == ' '))
      continue;
    const std::string_view time = text.substr(i + 5);
    int hour = 0, minute = 0;
    if (!ReadHourMinute(time, hour, minute) || hour > 23) continue;
    if (time.size() >= 8 && time[5] == ' ' && time[7] == 'm' && (time[6] == 'a' || time[6] == 'p'))
      return FromTwelveHour(hour, time[6] == 'p') * 60 + minute;
    return hour * 60 + minute;
  }
  return std::nullopt;
}

}  // namespace stats
