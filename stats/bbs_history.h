// The BBS's history as csts.tab holds it: a row at each roll-over, dated the
// day the BBS rolled over, holding the figures of the day before it (the
// BBS's own listing, slog, prints a row so). Where the BBS did not roll over
// for some days (it was down), one row holds all the days since the row
// before: its figures are of those days together and stand on the last of
// them. A day no row covers is a gap, never a day of zeros.
//
// The days are then summed into periods: days, weeks that begin on Sunday
// (as the BBS's new week does), or months, each period holding the rows of
// the days it begins and ends with, in one pass over the rows.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "store/bbs_figures.h"
#include "store/bbs_stats.h"

namespace stats {

using std::chrono::sys_days;

struct HistoryDay {
  sys_days day;  // the day the figures are of: the row's date less one
  // the days the row covers, ending on `day` (more than one: no roll-over between)
  int32_t spanDays = 1;
  int32_t rows = 1;  // the rows of that date (a second roll-over of one date adds to the first)
  store::BbsFigures figures;
};

// The rows' days in day order, one entry a day that has a row.
std::vector<HistoryDay> HistoryDays(std::span<const store::HistoryRow> rows);

enum class Period : uint8_t { kDay, kWeek, kMonth };
inline constexpr Period kPeriods[] = {Period::kDay, Period::kWeek, Period::kMonth};

// The period's first day: the day itself, the Sunday that begins its week,
// the first of its month.
sys_days PeriodStart(sys_days day, Period period);
sys_days NextPeriod(sys_days start, Period period);

struct PeriodFigures {
  sys_days first;    // the period's first day
  int32_t days = 0;  // its days in the calendar
  int32_t rows = 0;  // history days (rows) that stand in it; 0: no figures at all
  // the days those rows cover (more than `rows` where a row covers several)
  int32_t spanDays = 0;
  int32_t coveredDays = 0;   // its own days some row covers, wherever that row stands
  int32_t longestSpan = 0;   // the most days one of its rows covers
  store::BbsFigures totals;  // the sums of its rows
  // For each figure, the history day (an index into HistoryDays) of one
  // day's row with the most of it in the period; -1 where it has none.
  std::array<int32_t, store::kBbsFigureCount> busiest{};

  bool HasFigures() const { return rows > 0; }
  // The mean a day of a figure over the days its rows cover.
  double MeanADay(store::BbsFigure f) const { return spanDays > 0 ? static_cast<double>(totals[f]) / spanDays : 0; }
};

// Every period from the one of the first history day to the one of the
// last, those without figures included (gaps).
std::vector<PeriodFigures> PeriodsOf(std::span<const HistoryDay> days, Period period);

// The whole history's totals, its periods with figures and the busiest day
// (an index into `days`, -1 for none) of each figure.
struct HistoryTotals {
  store::BbsFigures totals;
  int32_t periodsWithFigures = 0;
  int32_t spanDays = 0;
  std::array<int32_t, store::kBbsFigureCount> busiest{};
};
HistoryTotals TotalsOf(std::span<const HistoryDay> days, std::span<const PeriodFigures> periods);

}  // namespace stats
