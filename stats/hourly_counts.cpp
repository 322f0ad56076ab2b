#include "stats/hourly_counts.h"

#include "colouring/daily_log.h"
#include "stats/line_view.h"

namespace stats {
namespace {

struct SeriesCode {
  std::string_view code;
  HourSeries series;
};

// The line codes of the counted events (the Quick Stats rows Modem Connection
// Established, User Logons, Download and Upload); errors are the problem lines.
constexpr SeriesCode kSeriesCodes[] = {
    {"@ ", HourSeries::kCalls},
    {"++", HourSeries::kLogons},
    {"D-", HourSeries::kDownloads},
    {"U+", HourSeries::kUploads},
};

constexpr int kNoon = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int TwoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// The hour of a time in a long date, "... 2024 10:05 pm" or "... 2024
// 22:05:09" (the form of the event lines, "!:" and "!="): the first "hh:mm"
// after a four-digit year and a blank.
std::optional<int> LongDateHour(std::string_view view) {
  for (size_t i = 0; i + 10 <= view.size(); ++i) {
    if (!(IsDigit(view[i]) && IsDigit(view[i + 1]) && IsDigit(view[i + 2]) && IsDigit(view[i + 3]) &&
          view[i + 4] == ' '))
      continue;
    const std::string_view time = view.substr(i + 5);
    const std::optional<int> hour = ClockHour(time.substr(0, 5));
    if (!hour) continue;
    if (time.size() >= 8 && time[5] == ' ' && time[7] == 'm' && (time[6] == 'a' || time[6] == 'p'))
      return *hour % kNoon + (time[6] == 'p' ? kNoon : 0);
    return hour;
  }
  return std::nullopt;
}

// The time a line outside a call gives itself: at its fourth character
// ("L! 04:12a"), or in a long date.
std::optional<int> OwnHour(std::string_view view) {
  if (view.size() > 3 && view[0] != ' ') {
    if (const std::optional<int> h = ClockHour(view.substr(3))) return h;
  }
  return LongDateHour(view);
}

}  // namespace

std::optional<int> ClockHour(std::string_view text) {
  if (text.size() < 5 || !IsDigit(text[0]) || !IsDigit(text[1]) || text[2] != ':' || !IsDigit(text[3]) ||
      !IsDigit(text[4]))
    return std::nullopt;
  const int hour = TwoDigits(text), minute = TwoDigits(text.substr(3));
  if (minute > 59) return std::nullopt;
  const char half = text.size() > 5 ? text[5] : ' ';
  if (half == 'a' || half == 'p') {
    if (hour < 1 || hour > kNoon) return std::nullopt;
    return hour % kNoon + (half == 'p' ? kNoon : 0);
  }
  if (hour > 23) return std::nullopt;
  return hour;
}

void HourCounter::Add(std::string_view line) {
  const std::string_view view = line.substr(0, kLineView);
  if (view.starts_with("@ ")) {
    inCall_ = true;
    if (const std::optional<int> h = ClockHour(view.substr(3))) hour_ = static_cast<size_t>(*h);
  } else if (!inCall_) {
    if (const std::optional<int> h = OwnHour(view)) hour_ = static_cast<size_t>(*h);
  }
  for (const SeriesCode& s : kSeriesCodes)
    if (view.starts_with(s.code)) ++counts_[s.series][hour_];
  if (colouring::IsProblemLine(view, dialect_)) ++counts_[HourSeries::kErrors][hour_];
  if (view.starts_with("@-")) inCall_ = false;
}

HourlyCounts CountHours(const store::Document& doc) {
  HourCounter counter(doc.Dialect);
  store::ForEachFileLine(doc, [&counter](std::string_view line) { counter.Add(line); });
  return counter.Counts();
}

}  // namespace stats
