#include "stats/hourly_counts.h"

#include <algorithm>

#include "colouring/daily_log.h"
#include "console/invariants.h"
#include "stats/clock_time.h"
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
static_assert(std::ranges::all_of(kSeriesCodes, [](const SeriesCode& s) { return s.code.size() == 2; }));

// The hour of a time in a long date (the form of the event lines, "!:" and "!=").
std::optional<int> LongDateHour(std::string_view view) {
  const std::optional<int> minute = LongDateMinute(view);
  if (!minute) return std::nullopt;
  return *minute / 60;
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
  const std::optional<int> minute = ClockMinute(text);
  if (!minute) return std::nullopt;
  return *minute / 60;
}

void HourCounter::Add(std::string_view line) {
  const std::string_view view = line.substr(0, kLineView);
  // Every code is two characters: compared as characters, no line shorter
  // than two holds one.
  const char c1 = view.size() >= 2 ? view[0] : '\0', c2 = view.size() >= 2 ? view[1] : '\0';
  if (c1 == '@' && c2 == ' ') {
    inCall_ = true;
    // An "@ " line of two or three characters holds no time.
    if (const std::optional<int> h = ClockHour(view.substr(std::min<size_t>(3, view.size()))))
      hour_ = static_cast<size_t>(*h);
  } else if (!inCall_) {
    if (const std::optional<int> h = OwnHour(view)) hour_ = static_cast<size_t>(*h);
  }
  for (const SeriesCode& s : kSeriesCodes)
    if (c1 == s.code[0] && c2 == s.code[1]) ++counts_[s.series][hour_];
  if (colouring::IsProblemLine(view, dialect_)) ++counts_[HourSeries::kErrors][hour_];
  if (other_ && colouring::IsProblemLine(view, *other_)) ++otherErrors_[hour_];
  if (c1 == '@' && c2 == '-') inCall_ = false;
}

HourlyCounts HourCounter::CountsAs(store::LogDialect dialect) const {
  if (dialect == dialect_) return counts_;
  LOMVIK_INVARIANT(other_ == dialect);
  HourlyCounts c = counts_;
  c[HourSeries::kErrors] = otherErrors_;
  return c;
}

HourlyCounts CountHours(const store::Document& doc) {
  HourCounter counter(doc.Dialect);
  store::ForEachFileLine(doc, [&counter](std::string_view line) { counter.Add(line); });
  return counter.Counts();
}

}  // namespace stats
