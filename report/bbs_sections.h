// The page's two sections of the BBS's own records (store/bbs_stats.h).
//
// "bbs-counters": the day's log beside ctrl/dsts.ini's Today, as the BBS
// panel's first page sets them (stats/bbs_counters.h): a row a figure, one
// that differs marked, the reasons a log can differ named once below; when
// the counters are not of the log's day, the line that says why instead.
//
// "bbs-history": ctrl/csts.tab's figures by month, or by week when the
// history is short, as a bar chart of the logons and downloads of each
// period (of the last three years) and a table of the ten figures with the
// history's total, mean and busiest day at its foot. A period without a row is a gap (no bar, "no
// row"), never a period of zeros.
//
// A file that could not be read is told in one line; the page is made all
// the same.
#pragma once

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "stats/bbs_history.h"
#include "stats/stats_report.h"
#include "store/bbs_stats.h"

namespace report {

// What the page shows of the BBS's records, as read from its ctrl/ folder.
struct BbsRecords {
  store::DailyStatsRead daily{ENOENT, {}};         // dsts.ini
  store::CumulativeStatsRead history{ENOENT, {}};  // csts.tab
};

// The style of the two sections, for the page's own.
inline constexpr std::string_view kBbsStyle =
    "tr.differs th,tr.differs td{color:#b00;font-weight:bold}tr.gap td{color:#999}"
    "#bbs-history{overflow-x:auto}#bbs-history-table{font-size:small}#bbs-history-table "
    "td{white-space:nowrap}.note{color:#555;font-size:small}";

// The periods the chart shows at most, the last ones: three years of
// months stay readable on a page.
inline constexpr size_t kChartPeriods = 36;

// A history covering fewer days than this is shown by week.
inline constexpr int32_t kWeeksBelowDays = 92;

// The period the page sums the history in: weeks for a short one, months.
stats::Period HistoryPeriod(std::span<const stats::HistoryDay> days);

std::string CountersSection(const stats::DayFigures& today, const store::DailyStatsRead& daily);
std::string HistorySection(const store::CumulativeStatsRead& history);

}  // namespace report
