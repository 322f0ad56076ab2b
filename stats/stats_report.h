// The day's figures for scripts: the counts Quick Stats shows, for one or
// more days, as an aligned text table or as JSON (one object a day, one
// line each, with the day's hourly counts). A day whose log could not be read is reported as missing and
// carries no counts at all, so it never reads as a quiet day.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "store/log_dialect.h"

namespace stats {

struct DayFigures {
  console::Date date;
  std::string log;  // the log's path as found on disk (or as looked for)
  bool found = false;
  int32_t totalLines = 0;  // Quick Stats' "Total Lines": the number of the document's last line
  store::LogDialect dialect = store::LogDialect::kDos;  // the dialect the log was read in
  EventCounts counts;
  HourlyCounts hours;  // the calls, logons, downloads, uploads and errors of each hour
};

// A figure of the report: its count, the label Quick Stats gives it (without
// the leaders) and its stable name in the JSON.
struct ReportFigure {
  Event event;
  std::string_view key;
};

// The 38 figures of the Quick Stats panel, in its order: the left column,
// then the right.
extern const std::array<ReportFigure, 38> kReportFigures;

std::string StatsTable(std::span<const DayFigures> days);
std::string StatsJson(std::span<const DayFigures> days);

}  // namespace stats
