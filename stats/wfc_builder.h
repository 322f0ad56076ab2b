// The bytes of WFC.ANS, the ANSI statistics screen the BBS shows while it
// waits for callers.
#pragma once

#include <string>
#include <string_view>

#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"
#include "stats/day_counter.h"
#include "stats/event_counts.h"
#include "store/document.h"

namespace stats {

struct WfcFacts {
  EventCounts counts;
  bool errorLogFound = false;
  std::string_view userName;  // UserWatchName, already in capitals
  int userLogons = 0;         // the user watch's count
};

// The whole file as written to disk: code page 437, every line feed as
// carriage return and line feed, no line end after the last row.
std::string BuildWfcText(const config::ColorScheme& scheme, const WfcFacts& facts);

// The output file below BaseDir.
std::string WfcPath(std::string_view baseDir);

// Writes BaseDir/text/menu/WFC.ANS for the loaded document (today's log).
// Returns 0 when the file was written, -1 when it could not be.
[[nodiscard]] int BuildWfcScreen(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                                 const store::Document& doc, std::string_view baseDir);
// The same for a day counted as it was read (a DayCounter given
// scheme.UserWatchName as the watched name).
[[nodiscard]] int BuildWfcScreen(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                                 const DayCounts& day, std::string_view baseDir);

}  // namespace stats
