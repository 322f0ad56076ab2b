/*
 * Builds two HTML sections from the BBS's own records: the day's log beside the counters, and the
 * history summed by week or month. The first compares figures only once the counters are known to
 * be of the log's day. The second turns the rows into days, chooses the period from the time they
 * cover, sums them into periods and gives that one list to the chart, the table and its foot.
 * Where a file was not read or holds nothing to show, the section closes early with a line that
 * says so, so its markup stays complete.
 */
#include "report/bbs_sections.h"

#include <algorithm>
#include <cstdio>

#include "console/invariants.h"
#include "report/html_text.h"
#include "report/svg_chart.h"
#include "stats/bbs_counters.h"
#include "stats/history_report.h"
#include "store/text_file.h"

namespace report {
namespace {

using stats::Period;
using stats::PeriodFigures;
using store::BbsFigure;

constexpr std::string_view kLogonsColour = "#e08a1e";
constexpr std::string_view kDownloadsColour = "#2a8a4a";
constexpr std::string_view kDiffersMark = "◄ differs";

// Two overloads: a number needs no escaping, a text gets it here, so callers must pass text that
// is not escaped yet.
std::string Cell(uint64_t n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }
std::string Cell(std::string_view text) { return "<td class=\"n\">" + HtmlEscape(text) + "</td>"; }

std::chrono::year_month_day DayOf(const console::Date& d) {
  return {std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
          std::chrono::day(static_cast<unsigned>(d.day))};
}

// A line of the page's own text (no markup in it) in the grey of what is missing.
std::string Missing(std::string_view text) { return "<p class=\"missing\">" + std::string(text) + "</p>"; }

// One line for a file of the BBS's that could not be read, the system's reason escaped.
std::string NotRead(std::string_view what, std::string_view file, int reason) {
  // Only the reason is escaped; `what` and `file` go in as they are and must hold no markup.
  return Missing(std::string(what) + ": " + std::string(file) + " could not be read (" +
                 HtmlEscape(store::ReadReason(reason)) + ").");
}

// Why the counters do not stand beside the log, or nothing when they do.
std::string StateLine(stats::CountersState state, const store::DailyStatsRead& daily) {
  switch (state) {
    case stats::CountersState::kSameDay: return {};
    case stats::CountersState::kMissing: return NotRead("No counters", "ctrl/dsts.ini", daily.reason);
    case stats::CountersState::kNoDate:
    case stats::CountersState::kNotRolledOver:
    case stats::CountersState::kLaterDay: return Missing(stats::StateSentence(state, daily));
  }
  return {};
}

std::string CounterRows(const stats::CountersComparison& c) {
  std::string out;
  for (const stats::CounterRow& r : c.rows) {
    const store::BbsFigureName& name = store::NameOf(r.figure);
    // Whether a figure differs was settled by the comparison, slack included; here it only picks
    // the class and the mark. A figure with slack gets a tilde before the log's number, so 2048
    // shows as ~2048 and goes through the text overload of Cell.
    out += "<tr data-key=\"" + std::string(name.json) + "\"" + (r.differs ? " class=\"differs\"" : "") + "><th>" +
           HtmlEscape(name.label) + "</th>" + Cell((r.slack > 0 ? "~" : "") + std::to_string(r.log)) + Cell(r.bbs) +
           "<td class=\"mark\">" + (r.differs ? std::string(kDiffersMark) : std::string()) + "</td></tr>";
  }
  return out;
}

// The reasons a log can differ, once, where a figure does; else that all agree.
std::string CountersVerdict(const stats::CountersComparison& c) {
  if (c.differing == 0) return "<p id=\"counters-agree\">Every figure agrees (bytes within the log's rounding).</p>";
  std::string out = "<p>Why a log and the counters can differ:</p><ul id=\"counter-reasons\">";
  for (std::string_view reason : stats::kCounterReasons) out += "<li>" + std::string(reason) + "</li>";
  return out + "</ul>";
}

// The cuts here and in ChartLabel count on IsoDay's fixed YYYY-MM-DD form: 2027-01-03 gives
// 2027-01 for a month, and 01/03 under a week's bar.
std::string PeriodLabel(const PeriodFigures& pf, Period period) {
  const std::string day = stats::IsoDay(pf.first);
  return period == Period::kMonth ? day.substr(0, 7) : day;
}

// The chart's label: the month, or the week's Sunday as MM/DD.
std::string ChartLabel(const PeriodFigures& pf, Period period) {
  const std::string day = stats::IsoDay(pf.first);
  return period == Period::kMonth ? day.substr(0, 7) : day.substr(5, 2) + "/" + day.substr(8, 2);
}

// The chart of the last kChartPeriods periods (all of them in the table),
// and a line that says so where there are more.
std::string HistoryChart(std::span<const PeriodFigures> all, Period period) {
  const std::string by(stats::PeriodName(period));
  // last() must not be asked for more than the span holds, hence the minimum. Of 40 months the
  // chart takes the last 36 and the note names both numbers; 36 or fewer are all drawn and the
  // note stays empty.
  const std::span<const PeriodFigures> periods = all.last(std::min(all.size(), kChartPeriods));
  std::string note;
  if (periods.size() < all.size())
    note = "<p class=\"note\" id=\"bbs-history-chart-note\">The chart shows the last " +
           std::to_string(periods.size()) + " " + by + "s; the table below has all " + std::to_string(all.size()) +
           ".</p>";
  // The loop below fills the series by position, logons at 0 and downloads at 1, and adds one
  // value to both for every label, which keeps bars and labels in step.
  BarChart chart{"Logons and downloads by " + by,
                 {},
                 {{"Logons", std::string(kLogonsColour), {}}, {"Downloads", std::string(kDownloadsColour), {}}}};
  for (const PeriodFigures& pf : periods) {
    chart.labels.push_back(ChartLabel(pf, period));
    // A gap has no bar (-1), never a bar of 0.
    chart.series[0].values.push_back(pf.HasFigures() ? static_cast<double>(pf.totals[BbsFigure::kLogons]) : -1.0);
    chart.series[1].values.push_back(pf.HasFigures() ? static_cast<double>(pf.totals[BbsFigure::kDownloads]) : -1.0);
  }
  return note + BarChartSvg(chart);
}

// The columns follow the order of kBbsFigures; PeriodRow and HistoryFoot walk the same table, so a
// figure added there gets its column in all three.
std::string HistoryHeading(Period period) {
  std::string out = std::string("<tr><th>") + (period == Period::kMonth ? "Month" : "Week of") + "</th><th>Days</th>";
  for (const store::BbsFigureName& name : store::kBbsFigures) out += "<th>" + std::string(name.label) + "</th>";
  return out + "</tr>";
}

// A period's row: the days its rows cover of its own, then its figures; a
// period without a row says whether a later row holds its days or none does.
std::string PeriodRow(const PeriodFigures& pf, Period period) {
  std::string out = "<tr data-date=\"" + stats::IsoDay(pf.first) + "\"" +
                    (pf.longestSpan > 1 ? " data-span=\"" + std::to_string(pf.longestSpan) + "\"" : std::string()) +
                    (pf.HasFigures() ? std::string() : std::string(" class=\"gap\"")) + "><td>" +
                    PeriodLabel(pf, period) + "</td>";
  if (!pf.HasFigures()) {
    // One cell spans the Days column and all the figures: 11 columns for ten figures.
    return out + "<td class=\"missing\" colspan=\"" + std::to_string(store::kBbsFigureCount + 1) + "\">" +
           (pf.coveredDays > 0 ? "no row of its own, in the next row's figures" : "no row") + "</td></tr>";
  }
  // Covered days over the period's days: 28 of 31 reads "28/31", and a row that held three days
  // adds " (a 3-day row)".
  std::string days = std::to_string(pf.coveredDays) + "/" + std::to_string(pf.days);
  if (pf.longestSpan > 1) days += " (a " + std::to_string(pf.longestSpan) + "-day row)";
  out += Cell(days);
  for (const store::BbsFigureName& name : store::kBbsFigures) out += Cell(pf.totals[name.figure]);
  return out + "</tr>";
}

// The foot: the whole history's totals, its mean a period with figures and
// each figure's busiest day (a row of one day).
std::string HistoryFoot(std::span<const stats::HistoryDay> days, std::span<const PeriodFigures> periods,
                        Period period) {
  const stats::HistoryTotals t = stats::TotalsOf(days, periods);
  // The three rows grow side by side in one walk over the figures, so each gets a cell a column,
  // an empty one included.
  std::string total = "<tr data-key=\"total\"><th>Total</th>" + Cell(std::to_string(t.spanDays) + " days");
  std::string mean = "<tr data-key=\"mean\"><th>Mean a " + std::string(stats::PeriodName(period)) + "</th><td></td>";
  std::string busiest = "<tr data-key=\"busiest\"><th>Busiest day</th><td></td>";
  for (const store::BbsFigureName& name : store::kBbsFigures) {
    total += Cell(t.totals[name.figure]);
    // The mean leaves out periods without figures: 600 logons in 12 months of which 2 are gaps
    // make 60, not 50. With no period counted, the divisor 1 avoids a division by zero.
    const double over = t.periodsWithFigures > 0 ? static_cast<double>(t.periodsWithFigures) : 1.0;
    mean += Cell(FigureText(static_cast<double>(t.totals[name.figure]) / over));
    // An index into `days`, the same span TotalsOf was given; a negative one means the figure has
    // no busiest day, and its cell stays empty.
    const int32_t b = t.busiest[static_cast<size_t>(name.figure)];
    if (b < 0) {
      busiest += "<td></td>";
      continue;
    }
    const stats::HistoryDay& d = days[static_cast<size_t>(b)];
    busiest += "<td class=\"n\" data-date=\"" + stats::IsoDay(d.day) + "\">" + std::to_string(d.figures[name.figure]) +
               "<br>" + stats::IsoDay(d.day) + "</td>";
  }
  return total + "</tr>" + mean + "</tr>" + busiest + "</tr>";
}

}  // namespace

stats::Period HistoryPeriod(std::span<const stats::HistoryDay> days) {
  // front() and back() below need at least one day.
  if (days.empty()) return Period::kMonth;
  // A row is dated by the last day it holds, so the history begins spanDays - 1 earlier. A first
  // row of 2027-01-05 over 3 days starts on 01-03; up to 04-03 that makes 91 days, shown by week,
  // and one day more makes 92, shown by month. The days must come oldest first.
  const auto first = days.front().day - std::chrono::days(days.front().spanDays - 1);
  return (days.back().day - first).count() + 1 < kWeeksBelowDays ? Period::kWeek : Period::kMonth;
}

std::string CountersSection(const stats::DayFigures& today, const store::DailyStatsRead& daily) {
  std::string out = "<section id=\"bbs-counters\"><h2>The day beside the BBS's counters</h2>";
  if (!today.found) return out + Missing("The day's log was not found.") + "</section>";
  const stats::CountersState state = stats::StateOf(daily, DayOf(today.date));
  // Counters of another day would set unlike figures side by side, so the section ends with the
  // reason instead.
  if (state != stats::CountersState::kSameDay) return out + StateLine(state, daily) + "</section>";
  stats::DayCounts day;
  day.events = today.counts;
  day.logoffs = today.logoffs;
  const stats::CountersComparison c = stats::CompareCounters(day, daily.stats.today);
  out += "<p>" + stats::BbsDate(DayOf(today.date)) + ": the log's own figures beside ctrl/dsts.ini's Today.</p>";
  out += "<table id=\"bbs-counters-table\"><tr><th>Figure</th><th>The log</th><th>The BBS</th><th></th></tr>" +
         CounterRows(c) + "</table>" + CountersVerdict(c);
  return out + "<p class=\"note\">~: the log writes bytes rounded, so they compare within it.</p></section>";
}

std::string HistorySection(const store::CumulativeStatsRead& history) {
  std::string out = "<section id=\"bbs-history\">";
  // Zero means the file was read. BbsRecords starts out with ENOENT, so a record that was not
  // filled in is told as a missing file.
  if (history.reason != 0)
    return out + "<h2>The BBS's history</h2>" + NotRead("No history", "ctrl/csts.tab", history.reason) + "</section>";
  const std::vector<stats::HistoryDay> days = stats::HistoryDays(history.stats.rows);
  // Past this point there is a first and a last day, which the headings below rely on.
  if (days.empty())
    return out + "<h2>The BBS's history</h2>" + Missing("ctrl/csts.tab holds no rows yet.") + "</section>";
  const Period period = HistoryPeriod(days);
  const std::vector<PeriodFigures> periods = stats::PeriodsOf(days, period);
  LOMVIK_INVARIANT(!periods.empty());
  out += "<h2>The BBS's history by " + std::string(stats::PeriodName(period)) + ", " +
         PeriodLabel(periods.front(), period) + " to " + PeriodLabel(periods.back(), period) + "</h2>";
  // The count is of the rows as read, the dates are those of the days made from them.
  out += "<p class=\"period\">" + std::to_string(history.stats.rows.size()) + " rows of ctrl/csts.tab, the days " +
         stats::IsoDay(days.front().day) + " to " + stats::IsoDay(days.back().day) + ".</p>";
  if (history.stats.badRows > 0)
    out += Missing(std::to_string(history.stats.badRows) + (history.stats.badRows == 1 ? " row" : " rows") +
                   " without a date or all the figures left out.");
  // The chart gets every period and cuts the list itself; the table below shows them all.
  out += HistoryChart(periods, period);
  out += "<table id=\"bbs-history-table\">" + HistoryHeading(period);
  for (const PeriodFigures& pf : periods) out += PeriodRow(pf, period);
  // The foot needs the days as well as the periods, as a busiest day cannot be found from sums.
  out += HistoryFoot(days, periods, period) + "</table>";
  return out +
         "<p class=\"note\">A row of several days: the BBS did not roll over between them, so one row holds "
         "them all.</p></section>";
}

}  // namespace report
