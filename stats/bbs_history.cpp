/*
 * Turns roll-over rows into day entries, sums these into calendar periods and totals the whole.
 * HistoryDays comes first: PeriodsOf needs its ascending order, and the busiest indexes from
 * PeriodsOf and TotalsOf point into the same entries, which must stay unchanged beside them. An
 * entry of several days adds its figures whole to the period of its last day; only coveredDays is
 * spread over the periods its days fall in.
 */
#include "stats/bbs_history.h"

#include <algorithm>

#include "console/invariants.h"

namespace stats {
namespace {

using std::chrono::days;

// Only a row of one day is a day's figures: a row of several never the busiest day.
void TakeBusiest(std::array<int32_t, store::kBbsFigureCount>& busiest, std::span<const HistoryDay> all, int32_t i) {
  if (all[static_cast<size_t>(i)].spanDays > 1) return;
  for (size_t f = 0; f < store::kBbsFigureCount; ++f) {
    const int32_t b = busiest[f];
    // The strict comparison keeps the earliest day on a tie. The first one-day entry is taken even
    // with a figure of 0, so -1 is left only where there is no such entry.
    if (b < 0 || all[static_cast<size_t>(i)].figures.n[f] > all[static_cast<size_t>(b)].figures.n[f]) busiest[f] = i;
  }
}

}  // namespace

std::vector<HistoryDay> HistoryDays(std::span<const store::HistoryRow> rows) {
  std::vector<sys_days> dates;
  dates.reserve(rows.size());
  for (const store::HistoryRow& r : rows) dates.push_back(sys_days(r.date));
  // The BBS appends in time order; a clock set back can put a row out of
  // it, so the rows are taken in date order (the file's among equals).
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (!std::ranges::is_sorted(dates))
    std::ranges::stable_sort(order, [&dates](size_t a, size_t b) { return dates[a] < dates[b]; });
  std::vector<HistoryDay> out;
  out.reserve(rows.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t i = order[k];
    const sys_days date = dates[i];
    if (!out.empty() && out.back().day == date - days(1)) {
      ++out.back().rows;
      out.back().figures += rows[i].figures;
      continue;
    }
    HistoryDay d{date - days(1), 1, 1, rows[i].figures};
    // The row covers the days since the roll-over before it.
    if (k > 0) d.spanDays = static_cast<int32_t>((date - dates[order[k - 1]]).count());
    // Rows of an equal date were merged above, so the difference is at least 1. Rows dated 3 and 6
    // March give a second entry for 5 March that spans 3 days, the 3rd to the 5th.
    LOMVIK_INVARIANT(d.spanDays >= 1);
    out.push_back(d);
  }
  return out;
}

sys_days PeriodStart(sys_days day, Period period) {
  switch (period) {
    case Period::kDay: return day;
    case Period::kWeek: return day - days(std::chrono::weekday(day).c_encoding());  // Sunday is 0
    case Period::kMonth: {
      const std::chrono::year_month_day d(day);
      return sys_days(d.year() / d.month() / 1);
    }
  }
  return day;
}

sys_days NextPeriod(sys_days start, Period period) {
  switch (period) {
    case Period::kDay: return start + days(1);
    case Period::kWeek: return start + days(7);
    // Holds for a start on the first of a month, as PeriodStart gives it; from the 31st, the month
    // after may have no such day.
    case Period::kMonth: return sys_days(std::chrono::year_month_day(start) + std::chrono::months(1));
  }
  return start + days(1);
}

std::vector<PeriodFigures> PeriodsOf(std::span<const HistoryDay> all, Period period) {
  std::vector<PeriodFigures> out;
  if (all.empty()) return out;
  const auto newPeriod = [period](sys_days first) {
    PeriodFigures p;
    p.first = first;
    p.days = static_cast<int32_t>((NextPeriod(first, period) - first).count());
    p.busiest.fill(-1);
    return p;
  };
  const sys_days last = PeriodStart(all.back().day, period);
  const sys_days from = PeriodStart(all.front().day - days(all.front().spanDays - 1), period);
  out.reserve(static_cast<size_t>((last - from).count() / (period == Period::kDay ? 1 : 7)) + 2);
  out.push_back(newPeriod(PeriodStart(all.front().day - days(all.front().spanDays - 1), period)));
  for (size_t i = 0; i < all.size(); ++i) {
    const HistoryDay& d = all[i];
    // The days the row covers count in the periods they fall in.
    for (sys_days covered = d.day - days(d.spanDays - 1); covered <= d.day; covered += days(1)) {
      // Steps one period at a time, so that periods in which no entry stands are still in the
      // result.
      while (NextPeriod(out.back().first, period) <= covered)
        out.push_back(newPeriod(NextPeriod(out.back().first, period)));
      // By weeks, an entry of 10 days ending Tuesday 12 March 2024 gives 7 covered days to the
      // week of the 3rd and 3 to that of the 10th, which alone gets its row, figures and spanDays
      // of 10.
      ++out.back().coveredDays;
    }
    PeriodFigures& p = out.back();
    LOMVIK_INVARIANT(p.first <= d.day && d.day < NextPeriod(p.first, period));
    ++p.rows;
    p.spanDays += d.spanDays;
    p.longestSpan = std::max(p.longestSpan, d.spanDays);
    p.totals += d.figures;
    TakeBusiest(p.busiest, all, static_cast<int32_t>(i));
  }
  LOMVIK_INVARIANT(out.back().first == last);
  return out;
}

// The totals and busiest days come from the entries themselves; the periods serve only to count
// those with figures.
HistoryTotals TotalsOf(std::span<const HistoryDay> all, std::span<const PeriodFigures> periods) {
  HistoryTotals t;
  t.busiest.fill(-1);
  for (size_t i = 0; i < all.size(); ++i) {
    t.totals += all[i].figures;
    t.spanDays += all[i].spanDays;
    TakeBusiest(t.busiest, all, static_cast<int32_t>(i));
  }
  for (const PeriodFigures& p : periods) t.periodsWithFigures += p.HasFigures() ? 1 : 0;
  return t;
}

}  // namespace stats
