// The page's sections of the day by node and by connection: the day's
// calls, logons and minutes on for each node and each connection, beside
// their means over the seven days before it that had a log among the days
// read, as a chart of the calls and a table of the three.
#pragma once

#include <span>
#include <string>

#include "stats/stats_report.h"

namespace report {

// days: today first, as ReportData holds them.
std::string NodeSections(std::span<const stats::DayFigures> days);

}  // namespace report
