// The BUILD.WFC run: today's log is read once through and counted into
// WFC.ANS, with the watched user's calls counted in the same pass, and the
// program ends without entering the viewer. Nothing of the log's text is
// kept, so a day of any length is counted whole. Every wait of this run
// times out after ten seconds, whatever the configuration says.
//
// A day whose log the BBS has not written yet (just after midnight) is a day
// of no events, and its screen of "-" is written. A screen the run cannot
// vouch for is not: with the logs folder missing, or today's log there but
// unreadable, the old WFC.ANS stays as it was and the run ends with 1, so
// the timed event's failure reaches the BBS's own error log.
#include "app/wfc_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "console/shown_text.h"
#include "documents/doc_select.h"
#include "program/program.h"
#include "stats/day_scan.h"
#include "stats/wfc_builder.h"
#include "store/text_file.h"

namespace app {
namespace {

// Today's counts, or why the screen is kept as it was.
struct TodaysCounts {
  stats::DayCounts counts;
  std::optional<std::string> kept;  // the reason, in a sentence
};

// The reason the logs folder cannot hold today's log; 0 when it is a folder.
int LogsFolderReason(const std::string& onDisk) {
  struct stat st {};
  if (::stat(onDisk.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A log that cannot be read is told as the viewer's load tells it; one that
// is not there yet counts nothing.
TodaysCounts CountTodaysLog(program::Program& p) {
  const std::string folder = p.files.Resolve(p.paths.LogsDir, store::Unmatched::kLowerCase);
  if (const int reason = LogsFolderReason(folder); reason != 0)
    return {{}, "no logs folder " + folder + " (" + store::ReadReason(reason) + ")"};
  const std::string disk = documents::DayLogOnDisk(p, 0);
  const stats::DayScan scan = stats::ScanDay(disk, p.run.LogFormat, p.scheme.UserWatchName);
  if (scan.reason != 0) p.panels.ShowFailure("Can not open:\n\r" + disk, scan.reason);
  if (scan.reason != 0 && scan.reason != ENOENT) return {{}, "today's log " + disk + " cannot be read"};
  return {scan.counts, std::nullopt};
}

void TellKept(console::Console& con, const std::string& why) {
  if (!con.Interactive()) {
    console::Tell("Lomvik: WFC.ANS kept as it was: %s.\n", why.c_str());
    return;
  }
  con.Print("WFC.ANS kept as it was: %s.\n", why.c_str());
}

}  // namespace

int WfcRun(program::Program& p) {
  p.run.WfcRun = true;
  p.con.SetCursorShape(console::CursorShape::kNormal);
  p.scheme.TimeOut = 10;
  const TodaysCounts today = CountTodaysLog(p);
  // Whatever the run tells goes where the viewer's first screen would stand.
  p.con.DocumentWindow();
  p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  p.con.ClearWindow();
  if (today.kept) {
    TellKept(p.con, *today.kept);
    return 1;
  }
  return stats::BuildWfcScreen(p.con, p.panels, p.scheme, today.counts, p.paths.BaseDir) == 0 ? 0 : 1;
}

}  // namespace app
