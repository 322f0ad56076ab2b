/*
 * Lays out a bar chart in fixed units and writes it as SVG text. A first pass finds the largest
 * value, which sets one scale for all series; then each label gets a group of bars, and the legend
 * follows. The width grows with the number of labels and series, while the height stays the same.
 */
#include "report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/html_text.h"

namespace report {
namespace {

constexpr double kPlotHeight = 180;
constexpr double kTop = 24;  // room for the values above the tallest bar
constexpr double kLeft = 8;
constexpr double kBarWidth = 14;
constexpr double kGroupGap = 10;
constexpr double kLabelRoom = 40;  // the labels and the legend below

// One decimal is enough for coordinates.
std::string Number(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f", v);
  return s;
}

}  // namespace

std::string FigureText(double value) {
  // 12 gives "12" and 2.5 gives "2.5".
  if (std::floor(value) == value) return std::to_string(static_cast<long long>(value));
  return Number(value);
}

std::string BarChartSvg(const BarChart& chart) {
  double top = 0;
  for (const ChartSeries& s : chart.series)
    for (double v : s.values) top = std::max(top, v);
  // With no value above zero the scale would divide by zero.
  if (top <= 0) top = 1;
  // Two series make groups of 14 * 2 + 10 = 38 units.
  const double groupWidth = kBarWidth * static_cast<double>(chart.series.size()) + kGroupGap;
  const double width = kLeft * 2 + groupWidth * static_cast<double>(chart.labels.size());
  const double height = kTop + kPlotHeight + kLabelRoom;
  // SVG's y grows downwards, so bars start at base - h and reach down to this line.
  const double base = kTop + kPlotHeight;

  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" + Number(width) + "\" height=\"" +
                    Number(height) + "\" viewBox=\"0 0 " + Number(width) + " " + Number(height) + "\" aria-label=\"" +
                    HtmlEscape(chart.title) + "\">";
  out += "<title>" + HtmlEscape(chart.title) + "</title>";
  out += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(base) + "\" x2=\"" + Number(width - kLeft) + "\" y2=\"" +
         Number(base) + "\" stroke=\"#888\"/>";
  for (size_t g = 0; g < chart.labels.size(); ++g) {
    const double x0 = kLeft + groupWidth * static_cast<double>(g);
    for (size_t s = 0; s < chart.series.size(); ++s) {
      const ChartSeries& series = chart.series[s];
      // Skipping leaves the slot empty, since x comes from the series index: the other bars of the
      // group do not shift. A series with fewer values than labels is allowed.
      if (g >= series.values.size() || series.values[g] < 0) continue;
      const double v = series.values[g];
      // A value of 5 with a top of 10 gives a height of 90, half the plot.
      const double h = v / top * kPlotHeight;
      const double x = x0 + kBarWidth * static_cast<double>(s);
      out += "<g class=\"bar\" data-series=\"" + HtmlEscape(series.name) + "\" data-label=\"" +
             HtmlEscape(chart.labels[g]) + "\" data-value=\"" + FigureText(v) + "\">";
      out +=
          "<title>" + HtmlEscape(chart.labels[g]) + ": " + FigureText(v) + " " + HtmlEscape(series.name) + "</title>";
      // Two units narrower than its slot, so neighbouring bars do not touch.
      out += "<rect x=\"" + Number(x) + "\" y=\"" + Number(base - h) + "\" width=\"" + Number(kBarWidth - 2) +
             "\" height=\"" + Number(h) + "\" fill=\"" + series.colour + "\"/>";
      // A zero keeps its element and tooltip but has no figure written above it.
      if (v > 0) {
        out += "<text x=\"" + Number(x + (kBarWidth - 2) / 2) + "\" y=\"" + Number(base - h - 3) +
               "\" text-anchor=\"middle\" font-size=\"9\">" + FigureText(v) + "</text>";
      }
      out += "</g>";
    }
    // Centred under the bars alone, without the gap that follows them.
    out += "<text x=\"" + Number(x0 + (groupWidth - kGroupGap) / 2) + "\" y=\"" + Number(base + 14) +
           "\" text-anchor=\"middle\" font-size=\"10\">" + HtmlEscape(chart.labels[g]) + "</text>";
  }
  double lx = kLeft;
  for (const ChartSeries& s : chart.series) {
    out += "<rect x=\"" + Number(lx) + "\" y=\"" + Number(base + 24) + "\" width=\"10\" height=\"10\" fill=\"" +
           s.colour + "\"/><text x=\"" + Number(lx + 14) + "\" y=\"" + Number(base + 33) + "\" font-size=\"11\">" +
           HtmlEscape(s.name) + "</text>";
    // A fixed step: the names are not measured, so they must be short.
    lx += 110;
  }
  return out + "</svg>";
}

}  // namespace report
