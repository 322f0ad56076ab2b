/*
 * Builds the whole statistics page as one string of HTML from figures counted beforehand; no log
 * is read here. The days come newest first: the front one fills the heading, the calls per hour
 * and Quick Stats, while the whole list serves the chart of days, the periods named over the top
 * lists and the note on logs not read. A day without a log is told in words or left without a bar,
 * so it is not taken for a day of zero calls. HtmlReport joins the parts in page order, and each
 * section closes its own markup.
 */
#include "report/html_report.h"

#include <cstdio>
#include <ctime>

#include "report/html_text.h"
#include "report/svg_chart.h"
#include "stats/stat_rows.h"

namespace report {
namespace {

// Calls have this colour in both charts, the hours' and the days'.
constexpr std::string_view kCallsColour = "#1f5fa8";
constexpr std::string_view kLogonsColour = "#e08a1e";

// The style has to stand in the page itself: the content policy HtmlReport writes allows inline
// styles and nothing else, so a linked style sheet, a script or an image file would not load.
constexpr std::string_view kStyle =
    "body{font-family:sans-serif;margin:2em auto;max-width:60em;color:#222;background:#fff}"
    "h1{margin-bottom:0}section{margin:2em 0}table{border-collapse:collapse}"
    "th,td{padding:.2em .6em;border-bottom:1px solid #ddd;text-align:left}"
    "td.n{text-align:right}.missing{color:#999}footer{color:#777;font-size:small}"
    "svg{max-width:100%;height:auto}#hours-table{font-size:small}";

// The form for data-date attributes, where a program reads it; Short below gives the one people
// read, 2027-01-03 as 01/03/27.
std::string Iso(const console::Date& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.year, d.month, d.day);
  return s;
}
std::string Short(const console::Date& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  return s;
}

std::string Cell(uint64_t n) { return "<td class=\"n\">" + std::to_string(n) + "</td>"; }

uint32_t DayTotal(const stats::DayFigures& d, stats::HourSeries s) {
  uint32_t total = 0;
  for (uint32_t n : d.hours[s]) total += n;
  return total;
}

// The days a list covers: "12/05/26 to 01/03/27", the oldest day listed to
// today, or the one day.
std::string Period(std::span<const stats::DayFigures> days) {
  if (days.empty()) return {};
  if (days.size() == 1) return Short(days.front().date);
  // The newest day is first in the list, so back() is where the period begins.
  return Short(days.back().date) + " to " + Short(days.front().date);
}

size_t DaysWithALog(std::span<const stats::DayFigures> days) {
  size_t n = 0;
  for (const stats::DayFigures& d : days) n += d.found ? 1 : 0;
  return n;
}

// "20 of the 30 days asked had a log.": the days listed may stop short of
// those asked (at the oldest log), and some of them may have none.
std::string DaysAskedNote(std::span<const stats::DayFigures> days, int asked) {
  const size_t had = DaysWithALog(days);
  // Without a number asked for (0 or less) the days listed stand in for it. Exactly one day gets a
  // sentence of its own, since "1 of the 1 days" would read badly.
  const size_t of = asked > 0 ? static_cast<size_t>(asked) : days.size();
  const std::string text = of == 1 ? std::string(had == 1 ? "The day asked had a log." : "The day asked had no log.")
                                   : std::to_string(had) + " of the " + std::to_string(of) + " days asked had a log.";
  return "<p id=\"days-asked\">" + text + "</p>";
}

std::string HoursSection(const stats::DayFigures& today) {
  std::string out = "<section id=\"hours\"><h2>Calls per hour, " + Short(today.date) + "</h2>";
  if (!today.found) return out + "<p class=\"missing\">The day's log was not found.</p></section>";
  BarChart chart{"Calls per hour", {}, {{"Calls", std::string(kCallsColour), {}}}};
  for (size_t h = 0; h < stats::kHoursInDay; ++h) {
    // Room for two digits and the ending zero, enough for hours 00 to 23.
    char label[4];
    std::snprintf(label, sizeof label, "%02zu", h);
    chart.labels.emplace_back(label);
    chart.series[0].values.push_back(today.hours[stats::HourSeries::kCalls][h]);
  }
  out += BarChartSvg(chart);
  out += "<table id=\"hours-table\"><tr><th>Hour</th>";
  // The heading takes the chart's own labels, so the table and the bars name the hours alike.
  for (const std::string& l : chart.labels) out += "<th>" + l + "</th>";
  out += "</tr><tr><th>Calls</th>";
  // The attribute holds the plain number, the heading the padded one: hour 7 is data-hour 7 under
  // the heading 07.
  for (size_t h = 0; h < stats::kHoursInDay; ++h)
    out += "<td class=\"n\" data-hour=\"" + std::to_string(h) + "\">" +
           std::to_string(today.hours[stats::HourSeries::kCalls][h]) + "</td>";
  return out + "</tr></table></section>";
}

std::string DaysSection(std::span<const stats::DayFigures> days, int asked) {
  // This counts the days listed, which can be fewer than those asked; the note after it gives the
  // number asked.
  std::string out = "<section id=\"days\"><h2>Calls and logons per day, the last " + std::to_string(days.size()) +
                    " day" + (days.size() == 1 ? "" : "s") + "</h2>" + DaysAskedNote(days, asked);
  BarChart chart{"Calls and logons per day",
                 {},
                 {{"Calls", std::string(kCallsColour), {}}, {"Logons", std::string(kLogonsColour), {}}}};
  // The table's rows are gathered in the walk that fills the chart, so both run in the same order,
  // but they go into the page after it.
  std::string rows;
  for (auto d = days.rbegin(); d != days.rend(); ++d) {  // oldest first, as time runs
    // The year is cut off to keep the labels short: 12/05/26 becomes 12/05.
    chart.labels.push_back(Short(d->date).substr(0, 5));
    // A day not read has no bar (-1); its counts are unsigned, so the two
    // sides meet as doubles.
    const double calls = d->found ? static_cast<double>(d->counts[stats::Event::ModemConnectionEstablished]) : -1.0;
    const double logons = d->found ? static_cast<double>(d->counts[stats::Event::UserLogons]) : -1.0;
    chart.series[0].values.push_back(calls);
    chart.series[1].values.push_back(logons);
    rows += "<tr data-date=\"" + Iso(d->date) + "\"><td>" + Short(d->date) + "</td>";
    // The one cell of a missing day spans the Calls and Logons columns.
    rows += d->found
                ? Cell(d->counts[stats::Event::ModemConnectionEstablished]) + Cell(d->counts[stats::Event::UserLogons])
                : std::string("<td class=\"missing\" colspan=\"2\">log not found</td>");
    rows += "</tr>";
  }
  out += BarChartSvg(chart);
  return out + "<table id=\"days-table\"><tr><th>Day</th><th>Calls</th><th>Logons</th></tr>" + rows +
         "</table></section>";
}

std::string QuickStatsSection(const stats::DayFigures& today) {
  std::string out = "<section id=\"quick-stats\"><h2>Quick Stats, " + Short(today.date) + "</h2>";
  if (!today.found) return out + "<p class=\"missing\">The day's log was not found.</p></section>";
  // The line total is a field of its own and not one of the counted events, so its row is written
  // ahead of the loop.
  out += "<table id=\"quick-stats-table\"><tr data-key=\"total_lines\"><th>Total Lines</th>" +
         Cell(static_cast<uint64_t>(today.totalLines)) + "</tr>";
  for (const stats::StatRow& f : stats::kShownFigures) {
    // The label is made plain first and escaped last, so that what enters the page is the escaped
    // form.
    out += "<tr data-key=\"" + std::string(f.json) + "\"><th>" + HtmlEscape(stats::PlainLabel(f.label)) + "</th>" +
           Cell(today.counts[f.event]) + "</tr>";
  }
  return out + "</table></section>";
}

// `id`, `title` and `what` go in unescaped and must be fixed text without markup; the names, which
// come from the logs, pass through HtmlText.
std::string TopSection(std::string_view id, std::string_view title, std::string_view what,
                       const std::vector<stats::NameCount>& top, std::span<const stats::DayFigures> days) {
  const size_t had = DaysWithALog(days);
  std::string out = "<section id=\"" + std::string(id) + "\"><h2>" + std::string(title) + ", " + Period(days) +
                    "</h2><p class=\"period\">Counted over the " + std::to_string(had) + (had == 1 ? " day" : " days") +
                    " that had a log.</p>";
  if (top.empty()) return out + "<p class=\"missing\">None in these days.</p></section>";
  out += "<table><tr><th>#</th><th>Name</th><th>" + std::string(what) + "</th></tr>";
  // The rank is just the place in the list, so `top` must arrive sorted; two names with equal
  // counts still get different numbers.
  for (size_t i = 0; i < top.size(); ++i)
    out += "<tr><td class=\"n\">" + std::to_string(i + 1) + "</td><td class=\"name\">" + HtmlText(top[i].name) +
           "</td>" + Cell(top[i].count) + "</tr>";
  return out + "</table></section>";
}

// The heading's word on the day: its calls and logons, or that its log was
// not read; then every day asked whose log was not read, and why.
std::string HeadingText(const stats::DayFigures& today, std::span<const stats::DayFigures> days) {
  std::string out = "<p>Statistics of " + Short(today.date) + ": ";
  if (today.found) {
    // The calls are the sum of the same hourly series the chart of hours draws, so the heading and
    // that chart agree.
    out += std::to_string(DayTotal(today, stats::HourSeries::kCalls)) + " calls, " +
           std::to_string(DayTotal(today, stats::HourSeries::kLogons)) + " logons.</p>";
  } else {
    out += "no log of the day was read.</p>";
  }
  std::string notRead;
  // The walk starts with the day of the heading itself, so a missing one is named here too, with
  // its reason.
  for (const stats::DayFigures& d : days) {
    if (d.found) continue;
    if (!notRead.empty()) notRead += ", ";
    // Days with a log were passed over above, so a status other than kMissing is told as a log
    // that could not be read.
    notRead += Short(d.date) + (d.Status() == stats::DayStatus::kMissing ? " (not found)" : " (unreadable)");
  }
  if (!notRead.empty()) out += "<p id=\"missing-days\" class=\"missing\">No log read for " + notRead + ".</p>";
  return out;
}

// The QWK packets of those days, told apart from the files listed.
std::string QwkPacketsNote(uint32_t packets) {
  // Without packets the note is left out altogether instead of telling a zero.
  if (packets == 0) return {};
  return "<p id=\"qwk-packets\">QWK packets downloaded: " + std::to_string(packets) +
         " (mail packets, not among the files above).</p>";
}

// When the page was made: "2027-01-03 11:35 +0100", and the same to the
// second in the time element's machine-readable form.
std::string Generated(const std::tm& at) {
  // The longer form, such as 2027-01-03T11:35:00+0100, takes 24 characters and the ending zero. A
  // longer format needs larger arrays: when the text does not fit, strftime leaves their contents
  // unspecified.
  char shown[32], exact[32];
  std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M %z", &at);
  std::strftime(exact, sizeof exact, "%Y-%m-%dT%H:%M:%S%z", &at);
  return "<time id=\"generated\" datetime=\"" + std::string(exact) + "\">" + shown + "</time>";
}

}  // namespace

std::string HtmlReport(const ReportData& data) {
  // Escaped once here, for both the title and the heading.
  const std::string name = HtmlText(data.bbsName);
  // Stands in for the day when the list is empty, as front() needs an element; it is a local of
  // this function because `today` may refer to it until the page is done.
  const stats::DayFigures none;
  const stats::DayFigures& today = data.days.empty() ? none : data.days.front();
  // The page declares UTF-8, so every text added below has to be in it already.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  out += "<title>" + name + " statistics</title><style>" + std::string(kStyle) + "</style></head><body>";
  out += "<header><h1 id=\"bbs-name\">" + name + "</h1>" + HeadingText(today, data.days) + "</header>\n";
  out += HoursSection(today) + "\n";
  out += DaysSection(data.days, data.daysAsked) + "\n";
  out += QuickStatsSection(today) + "\n";
  out += TopSection("top-callers", "Top callers", "Logons", data.topCallers, data.days) + "\n";
  // The note on packets comes after the section's end, right below the list of files it speaks of.
  out += TopSection("top-downloads", "Top downloads", "Downloads", data.topDownloads, data.days) +
         QwkPacketsNote(data.qwkPackets) + "\n";
  out += "<footer>Made by Lomvik " LOMVIK_VERSION " from the BBS's daily logs, " + Generated(data.generated) +
         ".</footer></body></html>\n";
  return out;
}

}  // namespace report
