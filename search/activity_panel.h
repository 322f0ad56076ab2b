// The activity panel (a): the shown day's calls, logons, downloads, uploads
// or errors hour by hour as vertical bars, each hour's bar beside the mean of
// that hour over the nine days before whose logs exist, and the busiest hour
// named; then the day's calls, logons and time on by node and by connection
// beside their means over the seven days before (search/node_page). Tab
// shows the next page; F10 closes the panel and quits; any other key (but
// the list pages' moves) closes it and is used up. The screen beneath comes
// back as it was.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "console/backend.h"
#include "program/program.h"
#include "stats/hourly_counts.h"
#include "stats/node_means.h"

namespace search {

inline constexpr int kActivityDaysBefore = 9;

using HourMeans = std::array<std::array<double, stats::kHoursInDay>, stats::kSeriesCount>;

// What the panel draws: the shown day's counts and the means of the days
// before it.
struct ActivityFigures {
  stats::HourlyCounts day;
  HourMeans mean{};
  int meanDays = 0;                   // the days before whose logs were read
  std::optional<console::Date> date;  // the shown log's date, when its name gives one
  // by node and by connection, beside the means of the days before
  stats::NodeComparison byNode;
};

ActivityFigures GatherActivity(program::Program& p);

// The CP437 form of a bar's cell filled `eighths` eighths from the bottom:
// the half block or the full block for the day, the light or the medium
// shade for the mean; a blank for none.
uint8_t BarGlyph(int eighths, bool mean);

void ShowActivity(program::Program& p);

}  // namespace search
