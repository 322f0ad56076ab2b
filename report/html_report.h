// lomvik --report html: one self-contained HTML page of the BBS's statistics
// for its web folder: the day's calls per hour, calls and logons per day over
// the days read, the day's Quick Stats figures, the top callers and the top
// downloads of those days (QWK packets counted apart), each list with the
// days it covers, how many of the days asked had a log, and when the page
// was made. Everything is in the page: the charts are inline SVG, the style
// inline CSS, and the page's own policy forbids scripts and anything
// fetched. Every text from the logs and the configuration is converted from
// CP437 and escaped.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "stats/stats_report.h"
#include "stats/top_lists.h"

namespace report {

inline constexpr size_t kTopCount = 10;

struct ReportData {
  std::string bbsName;                  // CP437, as the configuration gives it
  std::vector<stats::DayFigures> days;  // today first
  int daysAsked = 0;                    // the days asked for (0: as many as `days`)
  std::vector<stats::NameCount> topCallers;
  std::vector<stats::NameCount> topDownloads;
  uint32_t qwkPackets = 0;  // QWK packets downloaded, apart from the files
  std::tm generated{};      // when the page was made, local time (tm_gmtoff its zone)
};

std::string HtmlReport(const ReportData& data);

}  // namespace report
