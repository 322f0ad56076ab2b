#include "stats/day_scan.h"

#include <utility>

#include "console/invariants.h"
#include "store/quiet_load.h"

namespace stats {

DayScan ScanDay(std::string_view path, store::LogFormat format, std::string watched,
                const std::function<void(std::string_view)>& eachLine, store::PathResolver* paths) {
  DayScan scan;
  DayCounter counter(format, std::move(watched));
  store::Document doc;
  doc.Format = format;
  // The scan sets FileLines once the file's own lines are all handed on:
  // what comes after it is the appended logon list, which is not counted.
  doc.FileLines = -1;
  scan.reason = store::ScanQuietly(
      path, doc,
      [&](int32_t, std::string_view line) {
        if (doc.FileLines >= 0) return;
        counter.Add(line);
        if (eachLine) eachLine(line);
      },
      paths);
  if (scan.reason != 0) return scan;
  scan.lastLine = doc.LastLine;
  scan.counts = counter.Counts();
  LOMVIK_INVARIANT(scan.counts.dialect == doc.Dialect);  // both decided by the same lines
  return scan;
}

}  // namespace stats
