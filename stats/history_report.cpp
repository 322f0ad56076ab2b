/*
 * Turns a BBS's figures per period into text: JSON lines for scripts, or a table with totals,
 * means and busiest days. Both walk the periods in the order given; one without figures is left
 * out of the JSON but told in the table. The table's heading, rows and foot take their columns
 * from kBbsFigures through ColumnWidth, which keeps them in line. The foot comes from TotalsOf,
 * whose busiest-day indexes point into the same days span.
 */
#include "stats/history_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace stats {
namespace {

using store::kBbsFigures;

// The ten characters of an IsoDay date and two blanks; the longest label, "Mean a month", fills
// all twelve.
constexpr int kDateWidth = 12;

std::string Label(std::string_view text) {
  std::string s(text);
  s.resize(std::max<size_t>(s.size(), kDateWidth), ' ');
  return s;
}

// Text as wide as the column or wider is kept whole with no blank before it, so a column has to be
// wider than its key.
std::string Cell(std::string_view text, int width) {
  std::string s(text);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// A column is as wide as its key and a blank, at least nine; bytes fifteen.
int ColumnWidth(const store::BbsFigureName& name) {
  const int w = static_cast<int>(name.key.size()) + 1;
  // A key of ten characters gets eleven columns and one of five gets nine; a bytes figure gets 15
  // whatever its key.
  return name.bytes ? 15 : w < 9 ? 9 : w;
}

std::string Heading(Period period) {
  std::string s = Label("Date");
  for (const store::BbsFigureName& name : kBbsFigures) s += Cell(name.key, ColumnWidth(name));
  if (period != Period::kDay) s += "  Days";
  return s + "\n";
}

// A number right-aligned in `width` columns, appended without a string of
// its own: a day's line is eleven of them, thirty years 11,000 lines.
void AppendRight(std::string& out, uint64_t n, int width) {
  // The largest 64-bit number has 20 digits, so to_chars has room for any n and ec needs no test.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  const int len = static_cast<int>(end - digits);
  if (len < width) out.append(static_cast<size_t>(width - len), ' ');
  out.append(digits, end);
}

std::string FigureCells(const store::BbsFigures& f) {
  std::string s;
  for (const store::BbsFigureName& name : kBbsFigures) AppendRight(s, f[name.figure], ColumnWidth(name));
  return s;
}

std::string MeanCells(const store::BbsFigures& totals, double over) {
  std::string s;
  for (const store::BbsFigureName& name : kBbsFigures) {
    char v[32];
    // With nothing to divide by, the mean is shown as 0.0; a total of 15 over 2 gives 7.5.
    std::snprintf(v, sizeof v, "%.1f", over > 0 ? static_cast<double>(totals[name.figure]) / over : 0.0);
    s += Cell(v, ColumnWidth(name));
  }
  return s;
}

// How a period's days stand: "7", "5 of 7", and the row that covers several.
std::string DaysNote(const PeriodFigures& p, Period period) {
  std::string s;
  if (period != Period::kDay) {
    s = p.coveredDays == p.days ? std::to_string(p.days)
                                : std::to_string(p.coveredDays) + " of " + std::to_string(p.days);
    s = "  " + s;
  }
  if (p.longestSpan > 1) s += "  (one row for " + std::to_string(p.longestSpan) + " days: no roll-over between)";
  return s;
}

}  // namespace

std::string IsoDay(sys_days day) {
  const std::chrono::year_month_day d(day);
  const auto y = static_cast<unsigned>(static_cast<int>(d.year()));
  const auto m = static_cast<unsigned>(d.month()), dd = static_cast<unsigned>(d.day());
  const char s[] = {static_cast<char>('0' + y / 1000 % 10),
                    static_cast<char>('0' + y / 100 % 10),
                    static_cast<char>('0' + y / 10 % 10),
                    static_cast<char>('0' + y % 10),
                    '-',
                    static_cast<char>('0' + m / 10),
                    static_cast<char>('0' + m % 10),
                    '-',
                    static_cast<char>('0' + dd / 10),
                    static_cast<char>('0' + dd % 10)};
  // The array has no terminating null, so its length must be given.
  return std::string(s, sizeof s);
}

std::string_view PeriodName(Period period) {
  constexpr std::string_view kNames[] = {"day", "week", "month"};
  // Indexed by the enumerator's value, so the names must stand in the order of Period.
  return kNames[static_cast<size_t>(period)];
}

std::string FiguresJsonMembers(const store::BbsFigures& f) {
  std::string s;
  for (const store::BbsFigureName& name : kBbsFigures) {
    // The members come without braces, so that HistoryJson can put its date before them in the
    // same object.
    if (!s.empty()) s += ',';
    s.append(1, '"').append(name.json).append("\":");
    AppendRight(s, f[name.figure], 0);
  }
  return s;
}

std::string HistoryJson(std::span<const PeriodFigures> periods) {
  std::string out;
  out.reserve(periods.size() * 200);
  for (const PeriodFigures& p : periods) {
    if (!p.HasFigures()) continue;  // a gap is no period of zeros
    out.append("{\"date\":\"").append(IsoDay(p.first)).append("\",");
    out.append(FiguresJsonMembers(p.totals)).append("}\n");
  }
  return out;
}

std::string HistoryTable(std::span<const HistoryDay> days, std::span<const PeriodFigures> periods, Period period) {
  std::string out = Heading(period);
  out.reserve(periods.size() * 160);
  for (size_t i = 0; i < periods.size(); ++i) {
    const PeriodFigures& p = periods[i];
    if (p.HasFigures()) {
      out.append(IsoDay(p.first)).append(kDateWidth - 10, ' ');
      for (const store::BbsFigureName& name : kBbsFigures) AppendRight(out, p.totals[name.figure], ColumnWidth(name));
      // A day's row gets a note only when it covers several days; a week's or month's always tells
      // its days.
      if (period != Period::kDay || p.longestSpan > 1) out.append(DaysNote(p, period));
      out.append("\n");
      continue;
    }
    // A run of periods without figures is one line.
    size_t j = i;
    while (j + 1 < periods.size() && !periods[j + 1].HasFigures()) ++j;
    // With periods 3 to 5 empty, i is 3 and j is 5, so n is 3; moving i to j below makes the loop
    // go on at 6.
    const int32_t n = static_cast<int32_t>(j - i + 1);
    out.append(IsoDay(p.first));
    if (j > i) out.append(" to ").append(IsoDay(periods[j].first));
    // Days a later row covers have figures, only not of their own.
    const bool covered = period == Period::kDay && p.coveredDays > 0;
    out.append(covered ? "  no row of their own: in the next row's figures" : "  no row");
    if (n > 1) out.append(" (").append(std::to_string(n)).append(" ").append(PeriodName(period)).append("s)");
    out.append("\n");
    i = j;
  }
  const HistoryTotals t = TotalsOf(days, periods);
  out.append(Label("Total")).append(FigureCells(t.totals)).append("\n");
  // Divided by the periods with figures only, so gaps do not lower this mean.
  if (period != Period::kDay)
    out.append(Label("Mean a " + std::string(PeriodName(period))))
        .append(MeanCells(t.totals, t.periodsWithFigures))
        .append("\n");
  out.append(Label("Mean a day")).append(MeanCells(t.totals, t.spanDays)).append("\n");
  out.append("Busiest days:\n");
  for (const store::BbsFigureName& name : kBbsFigures) {
    const int32_t b = t.busiest[static_cast<size_t>(name.figure)];
    // A negative index means that no day is busiest for this figure.
    if (b < 0) continue;
    const HistoryDay& d = days[static_cast<size_t>(b)];
    char line[96];
    // The label is a string_view, so its length goes in as the precision and no terminating null
    // is needed.
    std::snprintf(line, sizeof line, "  %-15.*s %s %20llu%s\n", static_cast<int>(name.label.size()), name.label.data(),
                  IsoDay(d.day).c_str(), static_cast<unsigned long long>(d.figures[name.figure]), "");
    out += line;
  }
  return out;
}

}  // namespace stats
