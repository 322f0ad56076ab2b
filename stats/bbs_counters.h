// The day's log beside the BBS's own counters of it (ctrl/dsts.ini's
// Today): the same ten figures from both, each marked where they differ.
// The log's are its User Logons, its New user Finishes and the sums of its
// log-off lines' fields (LogoffSums); bytes compare within the rounding of
// the log's estimates. The counters stand beside a log only when their Date,
// the day Today began, is the log's day.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "stats/day_counter.h"
#include "store/bbs_figures.h"
#include "store/bbs_stats.h"

namespace stats {

// Why a log and its counters can differ, named once where they do.
inline constexpr std::string_view kCounterReasons[] = {
    "Calls that never log on are not in the log.",
    "The sysop's own logons are in the log but not in the counters.",
    "The counters roll over at the BBS's new day, not at the log's midnight.",
};

enum class CountersState : uint8_t {
  kSameDay,        // Date is the log's day: the counters stand beside it
  kMissing,        // no dsts.ini (or not readable)
  kNoDate,         // a Date that is not one ("Never")
  kNotRolledOver,  // Date is before the log's day
  kLaterDay,       // Date is after the log's day
};

// Where the counters stand against the day of the log.
CountersState StateOf(const store::DailyStatsRead& counters, std::chrono::year_month_day logDay);

struct CounterRow {
  store::BbsFigure figure;
  uint64_t log = 0;
  uint64_t bbs = 0;
  uint64_t slack = 0;  // how far the log's figure may be from the true one (bytes)
  bool differs = false;
};

struct CountersComparison {
  std::array<CounterRow, store::kBbsFigureCount> rows{};
  int32_t differing = 0;
};

// The log's own figures of the ten the BBS counts, and each one's slack.
store::BbsFigures LogFigures(const DayCounts& day);
CountersComparison CompareCounters(const DayCounts& day, const store::BbsFigures& today);

}  // namespace stats
