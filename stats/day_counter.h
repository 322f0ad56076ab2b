// Everything a day's log gives, counted in one pass over its lines as the
// file supplies them: the events, the hours, the watched user's calls and
// the dialect the log is read in. Fed line by line, it needs none of the
// log's text kept: the runs that only count read each day through it, and a
// viewer's load or a follow can feed it as the file is read or grows.
//
// The dialect is decided by the lines themselves: a log is read by the 3.x
// rules once a line begins with a code only 3.x writes, and that holds for
// the lines before it too. So with LogFormat::kAuto both dialects are
// counted side by side until such a line is seen (a DOS log to its end),
// then only the 3.x one; what the two share of a line is looked at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "stats/logoff_sums.h"
#include "store/log_dialect.h"

namespace stats {

struct DayCounts {
  store::LogDialect dialect = store::LogDialect::kDos;
  EventCounts events;
  HourlyCounts hours;
  int32_t watchedCalls = 0;  // the watched user's logon lines, as the user watch counts them
  LogoffSums logoffs;        // the log-off lines' fields, for the BBS's own counters beside them
  bool operator==(const DayCounts&) const = default;
};

class DayCounter {
 public:
  // format: how the dialect is chosen; watched: the watched user's name
  // (empty: none), matched as the user watch matches it (CountWatchedCalls).
  DayCounter(store::LogFormat format, std::string watched);
  // The next line the file supplied, as store::LineText gives it: a piece of
  // at most 255 characters without its line feed, an empty line as " ".
  void Add(std::string_view line);
  // The counts of the lines added so far; adding may go on after it.
  DayCounts Counts() const;

 private:
  void AddWatched(std::string_view line);

  store::LogFormat format_;
  std::string watched_;  // in capitals
  std::string view_;     // a logon line's view in capitals, its room kept
  bool v3CodeSeen_ = false;
  bool atLineStart_ = true;  // the next piece begins a line of the file
  bool countDos_;
  bool countV3_;
  EventCounter dosEvents_{store::LogDialect::kDos};
  EventCounter v3Events_{store::LogDialect::kV3};
  HourCounter hours_;  // the errors of both dialects while both are counted
  int32_t watchedCalls_ = 0;
  LogoffSums logoffs_;
};

}  // namespace stats
