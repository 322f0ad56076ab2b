/*
 * Writes two HTML sections for the first of the days given, one by node and one by connection.
 * NodeSections collects the earlier days that had a log, lets stats::CompareNodes set the day
 * beside their means, turns the result into rows and passes both groups through the same Section,
 * which adds a chart of the calls and a table. Section pastes keys and cells in as they come, so
 * whoever fills a Row must escape them first.
 */
#include "report/node_sections.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "report/html_text.h"
#include "report/svg_chart.h"
#include "stats/node_means.h"

namespace report {
namespace {

constexpr std::string_view kDayColour = "#1f5fa8";
constexpr std::string_view kMeanColour = "#8fb3dc";

std::string ShortDate(const console::Date& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  return s;
}

// The days before today that make the means: those of the seven before it
// that had a log, among the days read.
std::vector<const stats::DayFigures*> DaysBefore(std::span<const stats::DayFigures> days) {
  std::vector<const stats::DayFigures*> out;
  // Starts at 1 because days[0] is the day itself. A day without a log still uses up its place, so
  // no older day is taken in its stead and the result can be shorter than kNodeMeanDays, or empty.
  // The pointers lead into the caller's days.
  for (size_t k = 1; k < days.size() && k <= static_cast<size_t>(stats::kNodeMeanDays); ++k)
    if (days[k].found) out.push_back(&days[k]);
  return out;
}

std::string MeansNote(const std::vector<const stats::DayFigures*>& before) {
  if (before.empty())
    return "<p class=\"period missing\">No log of the " + std::to_string(stats::kNodeMeanDays) +
           " days before was read, so there are no means to compare.</p>";
  // The days come newest first, so back() is the oldest and the period reads from old to new; a
  // single day is named once instead of as a range.
  const std::string period = before.size() == 1
                                 ? ShortDate(before.front()->date)
                                 : ShortDate(before.back()->date) + " to " + ShortDate(before.front()->date);
  return "<p class=\"period\">Beside the mean of the " + std::to_string(before.size()) +
         (before.size() == 1 ? " day" : " days") + " before that had a log (" + period + ").</p>";
}

struct Group {
  std::string_view id;       // the section's id, and its table's with "-table"
  std::string_view title;    // "Calls by node"
  std::string_view heading;  // the first column's
  std::string_view key;      // the rows' data- attribute
};

constexpr Group kNodes{"by-node", "Calls by node", "Node", "data-node"};
constexpr Group kConnections{"by-connection", "Calls by connection", "Connection", "data-connection"};

// A row's three figures of the day, each beside its mean where there is one.
std::string Figures(const stats::BesideMean& row, bool means) {
  // The three arrays run in step, and their order is also that of the headings Calls, Logons,
  // Minutes on in Section: a change to one needs the same change in the others.
  const uint32_t day[] = {row.day.calls, row.day.logons, row.day.minutes};
  const double mean[] = {row.mean.calls, row.mean.logons, row.mean.minutes};
  constexpr std::string_view kNames[] = {"calls", "logons", "minutes"};
  std::string out;
  for (size_t i = 0; i < std::size(day); ++i) {
    out += "<td class=\"n\" data-figure=\"" + std::string(kNames[i]) + "\">" + std::to_string(day[i]) + "</td>";
    if (means)
      out +=
          "<td class=\"n mean\" data-figure=\"" + std::string(kNames[i]) + "-mean\">" + FigureText(mean[i]) + "</td>";
  }
  return out;
}

struct Row {
  std::string key;    // the data- attribute's value, escaped
  std::string shown;  // the first cell, escaped
  std::string label;  // the chart's label, UTF-8
  const stats::BesideMean* figures;
};

std::string Section(const Group& g, const std::vector<Row>& rows, const stats::NodeComparison& c,
                    const std::string& note, const std::string& date) {
  // One flag decides the chart's second series, the Mean headings and the mean cells, which keeps
  // headings and cells in line: seven columns with means, four without.
  const bool means = c.daysBefore > 0;
  std::string out =
      "<section id=\"" + std::string(g.id) + "\"><h2>" + std::string(g.title) + ", " + date + "</h2>" + note;
  if (rows.empty()) return out + "<p class=\"missing\">No calls on this day.</p></section>";
  BarChart chart{std::string(g.title), {}, {{"Calls", std::string(kDayColour), {}}}};
  if (means) chart.series.push_back({"Mean of the days before", std::string(kMeanColour), {}});
  std::string table = "<table id=\"" + std::string(g.id) + "-table\"><tr><th>" + std::string(g.heading) + "</th>";
  for (std::string_view h : {"Calls", "Logons", "Minutes on"})
    table += "<th>" + std::string(h) + "</th>" + (means ? "<th>Mean</th>" : "");
  table += "</tr>";
  // Labels and values grow together, so each series ends with one value per label, as ChartSeries
  // asks.
  for (const Row& r : rows) {
    chart.labels.push_back(r.label);
    chart.series[0].values.push_back(r.figures->day.calls);
    if (means) chart.series[1].values.push_back(r.figures->mean.calls);
    table += "<tr " + std::string(g.key) + "=\"" + r.key + "\"><td class=\"group\">" + r.shown + "</td>" +
             Figures(*r.figures, means) + "</tr>";
  }
  const stats::BesideMean all{c.dayTotal, c.meanTotal};
  table += "<tr " + std::string(g.key) + "=\"all\"><th>All</th>" + Figures(all, means) + "</tr></table>";
  return out + BarChartSvg(chart) + table + "</section>";
}

}  // namespace

std::string NodeSections(std::span<const stats::DayFigures> days) {
  if (days.empty()) return {};
  const stats::DayFigures& today = days.front();
  const std::string date = ShortDate(today.date);
  if (!today.found) {
    std::string out;
    for (const Group* g : {&kNodes, &kConnections})
      out += "<section id=\"" + std::string(g->id) + "\"><h2>" + std::string(g->title) + ", " + date +
             "</h2><p class=\"missing\">The day's log was not found.</p></section>\n";
    return out;
  }
  const std::vector<const stats::DayFigures*> before = DaysBefore(days);
  std::vector<stats::NodeCounts> counts;
  counts.reserve(before.size());
  for (const stats::DayFigures* d : before) counts.push_back(d->byNode);
  const stats::NodeComparison c = stats::CompareNodes(today.byNode, counts);
  const std::string note = MeansNote(before);

  // Each row keeps the address of an entry in c, so c must stay alive and unchanged until both
  // Section calls are done.
  std::vector<Row> nodes, connections;
  for (const auto& [node, row] : c.nodes) {
    // The entry for kNoNode is keyed "none", so its constant does not show up in the page as if it
    // were a node's number.
    const std::string number = node == stats::kNoNode ? "none" : std::to_string(node);
    nodes.push_back({number, node == stats::kNoNode ? "No node" : number,
                     node == stats::kNoNode ? "No node" : "Node " + number, &row});
  }
  // The key and the first cell go straight into markup and are escaped here; the label is only
  // converted to UTF-8, the form BarChart takes. An empty name is shown as (none).
  for (const auto& [name, row] : c.connections) {
    const std::string shown = name.empty() ? "(none)" : name;
    connections.push_back({HtmlText(shown), HtmlText(shown), console::Cp437ToUtf8(shown), &row});
  }
  return Section(kNodes, nodes, c, note, date) + "\n" + Section(kConnections, connections, c, note, date) + "\n";
}

}  // namespace report
