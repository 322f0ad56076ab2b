#include "documents/watch_notice.h"

#include <string>

#include "console/cells.h"
#include "program/filter_state.h"
#include "stats/user_watch.h"
#include "viewer/find_jump.h"

namespace documents {
namespace {

// The calls of the watched user in the document shown, counted as the
// alert counts them, with nothing drawn. The lines counted the last time
// are counted again only when the document is another load or the name
// another; a line the file had not ended yet is always counted afresh.
int CountCalls(program::Program& p) {
  const store::Document& doc = DayDocument(p);
  program::WatchState::Counted& c = p.watch.counted;
  const std::string& name = p.scheme.UserWatchName;
  const int32_t lines = doc.FileLines;
  const int32_t ended = lines - (doc.End.open ? 1 : 0);
  if (c.lines < 0 || c.serial != doc.Serial || c.name != name || c.lines > ended) {
    c = program::WatchState::Counted{doc.Serial, name, 0, 0};
  }
  c.calls += stats::CountWatchedCalls(name, doc, c.lines, ended);
  c.lines = ended;
  return c.calls + stats::CountWatchedCalls(name, doc, ended, lines);
}

}  // namespace

void WatchDayLog(program::Program& p) {
  const int before = p.watch.log == p.paths.CurrentPath ? p.watch.told : 0;
  // Counted as the load counted it: only what came since is read.
  const int count = p.scheme.UserWatchName.empty() ? 0 : CountCalls(p);
  stats::AlertWatchedCalls(p.con, p.panels, p.scheme, count, stats::WatchOptions{.toldBefore = before},
                           [&p] { viewer::FindText(p, viewer::FindMode::kWatchedUser); });
  p.watch.log = p.paths.CurrentPath;
  p.watch.told = count;
}

void NoticeNewCalls(program::Program& p) {
  if (!p.kind.Is(store::Kind::kDailyLog) || p.scheme.UserWatchName.empty()) return;
  const int count = CountCalls(p);
  if (p.watch.log != p.paths.CurrentPath) {
    p.watch.log = p.paths.CurrentPath;
    p.watch.told = count;
    return;
  }
  if (count <= p.watch.told) return;
  p.watch.told = count;
  p.watch.notice = true;
  p.con.Tone(800, 100);
}

// "<name> has called N times" across the first status row: the name and
// the count in light red, the words in yellow, on blue, as in the alert.
void DrawWatchNotice(program::Program& p) {
  if (!p.watch.notice) return;
  console::Console& con = p.con;
  const console::TextInfo saved = con.Info();
  con.Window(1, 2, console::kScreenWidth, 2);
  con.GotoXY(1, 1);
  con.TextBackground(console::kBlue);
  con.TextColor(console::kLightRed);
  const std::string_view name = std::string_view(p.scheme.UserWatchName).substr(0, 30);
  con.WriteGlyphs(name);
  con.TextColor(console::kYellow);
  con.Text(" has called ");
  con.TextColor(console::kLightRed);
  con.Print("%d", p.watch.told);
  con.TextColor(console::kYellow);
  con.Text(p.watch.told == 1 ? " time" : " times");
  con.ClearToEndOfRow();
  con.Window(saved.winLeft, saved.winTop, saved.winRight, saved.winBottom);
  con.GotoXY(saved.curX, saved.curY);
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
}

}  // namespace documents
