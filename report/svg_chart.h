// A bar chart drawn as inline SVG: groups of bars, one group per label, one
// bar per series in its colour, the value written above each bar that has
// one, the labels below, a legend of the series.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

struct ChartSeries {
  std::string name;            // UTF-8
  std::string colour;          // a CSS colour, "#1f77b4"
  std::vector<double> values;  // one per label; a negative value is no bar (a day not read)
};

struct BarChart {
  std::string title;                // UTF-8, the chart's accessible name
  std::vector<std::string> labels;  // UTF-8, below the groups
  std::vector<ChartSeries> series;
};

std::string BarChartSvg(const BarChart& chart);

// A value as the page writes it: whole numbers without a fraction, others
// with one decimal.
std::string FigureText(double value);

}  // namespace report
