// The day's figures for scripts: the counts Quick Stats shows, for one or
// more days, as an aligned text table or as JSON (one object a day, one
// line each, with the day's hourly counts). A day whose log could not be read
// is reported as missing (no file there) or unreadable (with the system's
// reason) and carries no counts at all, so it never reads as a quiet day.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "stats/logoff_sums.h"
#include "store/bbs_figures.h"
#include "store/log_dialect.h"

namespace stats {

enum class DayStatus : uint8_t { kOk, kMissing, kUnreadable };

struct DayFigures {
  console::Date date;
  std::string log;  // the log's path as found on disk (or as looked for)
  bool found = false;
  int reason = 0;          // why it was not read (an errno value), 0 when found
  int32_t totalLines = 0;  // Quick Stats' "Total Lines": the number of the document's last line
  store::LogDialect dialect = store::LogDialect::kDos;  // the dialect the log was read in
  EventCounts counts;
  HourlyCounts hours;  // the calls, logons, downloads, uploads and errors of each hour
  LogoffSums logoffs;  // the sums of its log-off lines' fields

  DayStatus Status() const;
};

// "ok", "missing" or "unreadable": the day's status as the JSON names it
// (the table's cells say "missing" and "unread").
std::string_view StatusName(DayStatus status);

// The width of a table written anywhere but to a terminal.
constexpr int kPlainWidth = 80;

// The figures are those of Quick Stats, in its order, named as stat_rows.h
// names them. The table comes in blocks of as many days as fit in `width`
// columns, each block with the labels at its left and a blank line before
// the next; with more than one day, a Total and a Mean (over the days that
// had a log) follow the last day.
std::string StatsTable(std::span<const DayFigures> days, int width = kPlainWidth);
// With `todayCounters`, the first day (today) also carries "bbs_counters":
// the BBS's own counters of the day (dsts.ini's Today, named as --history
// names them), or null where there are none of this day.
struct TodayCounters {
  std::optional<store::BbsFigures> today;
};
std::string StatsJson(std::span<const DayFigures> days, const TodayCounters* todayCounters = nullptr);

}  // namespace stats
