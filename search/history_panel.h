// The BBS panel (b): the BBS's own counters and history.
//
// Its first page sets the shown day's log beside ctrl/dsts.ini's Today (when
// its Date is the log's day), a figure that differs marked and the reasons
// a log can differ named once. The pages after it are ctrl/csts.tab's
// history by day, by week (from Sunday) and by month: one figure at a time
// as vertical bars, a column a period, the period under the cursor with its
// total, mean a day and busiest day, and the whole history's. PgDn and PgUp
// turn the pages, Tab shows the next figure, Left and Right move the cursor
// a period, Home and End to the first and the last. F10 closes the panel
// and quits; any other key closes it and is used up.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "program/program.h"
#include "stats/bbs_counters.h"
#include "stats/bbs_history.h"
#include "stats/day_counter.h"
#include "store/bbs_stats.h"

namespace search {

struct HistoryFigures {
  // The shown day: its date (none when the document is no daily log of a
  // dated name) and its own figures.
  std::optional<std::chrono::year_month_day> logDay;
  stats::DayCounts day;
  std::string dailyPath, historyPath;  // as found on disk
  store::DailyStatsRead daily;
  // csts.tab and its periods, read and summed when a page first shows them
  // (the counters page needs neither).
  bool historyRead = false;
  store::CumulativeStatsRead history;
  std::vector<stats::HistoryDay> days;
  // by day, week and month
  std::array<std::optional<std::vector<stats::PeriodFigures>>, 3> periods;

  // The periods of `period`, csts.tab read first if it has not been.
  const std::vector<stats::PeriodFigures>& PeriodsBy(stats::Period period);
};

// The shown day and dsts.ini; csts.tab is left for PeriodsBy.
HistoryFigures GatherHistory(program::Program& p);

void ShowHistory(program::Program& p);

}  // namespace search
