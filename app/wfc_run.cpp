// The BUILD.WFC run: today's log is loaded and counted into WFC.ANS, and the
// program ends without entering the viewer. Every wait of this run times out
// after ten seconds, whatever the configuration says.
#include "app/wfc_run.h"

#include "documents/doc_select.h"
#include "program/program.h"
#include "stats/panels.h"

namespace frame {

int WfcRun(Program& p) {
  p.run.WfcRun = true;
  p.con.SetCursorShape(console::CursorShape::kNormal);
  p.scheme.TimeOut = 10;
  LoadDayLog(p, 0);
  return stats::BuildWfcScreen(p.con, p.panels, p.scheme, p.doc, p.paths.BaseDir) == 0 ? 0 : 1;
}

}  // namespace frame
