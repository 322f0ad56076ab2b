// The BUILD.WFC run: today's log is read once through and counted into
// WFC.ANS, with the watched user's calls counted in the same pass, and the
// program ends without entering the viewer. Nothing of the log's text is
// kept, so a day of any length is counted whole. Every wait of this run
// times out after ten seconds, whatever the configuration says.
#include "app/wfc_run.h"

#include <string>

#include "documents/doc_select.h"
#include "program/program.h"
#include "stats/day_scan.h"
#include "stats/panels.h"

namespace frame {
namespace {

// Today's counts; a log that cannot be read is told as the viewer's load
// tells it, and counts nothing.
stats::DayCounts CountTodaysLog(Program& p) {
  const std::string disk = DayLogOnDisk(p, 0);
  const stats::DayScan scan = stats::ScanDay(disk, p.run.LogFormat, p.scheme.UserWatchName);
  if (scan.reason != 0) p.panels.ShowFailure("Can not open:\n\r" + disk, scan.reason);
  return scan.counts;
}

}  // namespace

int WfcRun(Program& p) {
  p.run.WfcRun = true;
  p.con.SetCursorShape(console::CursorShape::kNormal);
  p.scheme.TimeOut = 10;
  const stats::DayCounts today = CountTodaysLog(p);
  // Whatever the run tells goes where the viewer's first screen would stand.
  p.con.DocumentWindow();
  p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  p.con.ClearWindow();
  return stats::BuildWfcScreen(p.con, p.panels, p.scheme, today, p.paths.BaseDir) == 0 ? 0 : 1;
}

}  // namespace frame
