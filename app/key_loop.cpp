// KeyLoop, the viewer: carry out the command of KeyCode, redraw the status
// rows, wait for a key with the idle time-out, read it, and again, until the
// code is 68 (F10, upper-case D, or a time-out in any wait). The command
// codes are one table: a plain key gives its character, an extended key its
// scan code, with no case folding, so an ASCII character and a scan code of
// the same value are one command.
#include "app/key_loop.h"

#include "colouring/color_editor.h"
#include "console/pc_keys.h"
#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/filter_write.h"
#include "documents/follow.h"
#include "documents/regex_search.h"
#include "documents/time_jump.h"
#include "documents/watch_notice.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "search/activity_panel.h"
#include "search/history_panel.h"
#include "search/ten_day_search.h"
#include "stats/quick_stats.h"
#include "stats/user_watch.h"
#include "viewer/document_window.h"
#include "viewer/find_jump.h"
#include "viewer/help_panel.h"
#include "viewer/ini_panel.h"
#include "viewer/moves.h"
#include "viewer/nodes_panel.h"
#include "viewer/panels.h"
#include "viewer/sideways.h"
#include "viewer/status_rows.h"
#include "viewer/zoom.h"

namespace frame {
namespace {

void QuickStats(Program& p) {
  if (p.kind.Is(store::Kind::kDailyLog))
    stats::ShowQuickStats(p.con, p.panels, p.scheme, DayDocument(p), DayFigures(p).events);
}
void EditWatch(Program& p) { stats::EditWatchName(p.con, p.panels, p.scheme, p.paths.BaseDir); }
void Colors(Program& p) {
  if (p.kind.Is(store::Kind::kDailyLog)) {
    IniSchemeKeeper keeper(p.con, p.panels, p.paths.BaseDir);
    colouring::LineContext ctx = LineCtx(p);
    ctx.window->matches = nullptr;  // the preview shows the kinds' colours only
    colouring::EditColors(ctx, p.panels, p.scheme, p.doc, keeper);
  }
}
template <int DaysBack>
void DayLog(Program& p) {
  OpenDailyLog(p, DaysBack, true);
}
void TodayKeepPrevious(Program& p) { OpenDailyLog(p, 0, false); }
template <store::Kind K>
void Open(Program& p) {
  OpenDocument(p, K);
}
void TelixToggle(Program& p) { OpenTelixOrNewFiles(p, false); }
void NewFiles(Program& p) { OpenTelixOrNewFiles(p, true); }
void Find(Program& p) { FindText(p, FindMode::kAsk); }
void Help(Program& p);  // the panel is handed the table below

// Where an Alt scan code and a plain key share a code, either key runs the
// command: Alt-Q is also Ctrl-P, Alt-B the digit 0, Home the letter G.
// clang-format off
constexpr Command kCommands[] = {
    {console::AltScanCode('Q'), QuickStats},  {'q', QuickStats},         // Alt-Q: Ctrl-P
    {console::AltScanCode('W'), EditWatch},                              // Alt-W: Ctrl-Q
    {console::AltScanCode('E'), Open<store::Kind::kErrorLog>},   {'e', Open<store::Kind::kErrorLog>},          // Alt-E: Ctrl-R
    {console::AltScanCode('T'), TodayKeepPrevious}, {'t', TodayKeepPrevious},  // Alt-T: Ctrl-T
    {'0', DayLog<0>},                                                    // 0: Alt-B
    {console::AltScanCode('Y'), DayLog<1>},   {'1', DayLog<1>}, {'y', DayLog<1>},  // Alt-Y: Ctrl-U; 1: Alt-N
    {'2', DayLog<2>},                         {'3', DayLog<3>}, {'4', DayLog<4>},  // 2: Alt-M
    {'5', DayLog<5>},                         {'6', DayLog<6>}, {'7', DayLog<7>},
    {'8', DayLog<8>},                         {'9', DayLog<9>},
    {console::AltScanCode('G'), Open<store::Kind::kGuruLog>},   {'g', Open<store::Kind::kGuruLog>},          // Alt-G: "
    {console::AltScanCode('H'), Open<store::Kind::kHangUpLog>},   {'h', Open<store::Kind::kHangUpLog>},          // Alt-H: #
    {'l', Open<store::Kind::kLogonList>},
    {'o', Open<store::Kind::kQwkHello>},
    {'n', NewFiles},
    {console::AltScanCode('V'), TelixToggle}, {'v', TelixToggle},        // Alt-V: /
    {console::kScanF2, Open<store::Kind::kHelpFile>},                                       // F2: <
    {console::kScanF1, Help},                                            // F1: ;
    {console::AltScanCode('F'), Find},                                   // Alt-F: !
    {console::AltScanCode('J'), JumpToLine},                             // Alt-J: $
    {console::AltScanCode('Z'), ToggleZoom},  {'z', ToggleZoom},         // Alt-Z: comma
    {console::AltScanCode('C'), Colors},                                 // Alt-C: full stop
    {console::kScanHome, FirstPage},                                     // Home: G
    {console::kScanUp, LineUp},                                          // Up: H
    {console::kScanPgUp, PageUp},                                        // PgUp: I
    {console::kScanEnd, LastPage},                                       // End: O
    {console::kScanDown, LineDown},                                      // Down: P
    {console::kScanPgDn, PageDown},                                      // PgDn: Q
    // Lomvik's own commands, on lower-case letters and signs that give no
    // other code, each with its line of the help's second page, in the
    // page's order.
    {'f', FilterByText, "f  x", "Filter: the lines holding (f), not holding (x) a text"},
    {'x', ExcludeByText},
    {'c', SetFilterContext, "c", "Context: N lines around filter and r matches (0: none)"},
    {'w', WriteShownLines, "w", "Write the filtered lines to a file"},
    {'p', CycleQuickFilter, "p", "Problems, then logons, then the watched user, then all"},
    {'s', SearchTenDays, "s", "Search the last ten days' logs for a text"},
    {'a', ShowActivity, "a", "Activity by hour beside nine days' mean (Tab: next)"},
    {'u', ShowNodes, "u", "Who is on each node now, as node.dab changes"},
    {'@', JumpToTimeOrDay, "@ F6", "Jump to a time (3:10p, 15:10), a day (12-20), or both"},  // @: F6
    {'r', SearchPattern, "r ] [", "Pattern search (PCRE2); ] [: next, previous; / is Telix"},
    {']', NextMatch},                                                    // ]: Shift-F10
    {'[', PreviousMatch},                                                // [: Shift-F8
    {console::kScanLeft, ScrollLeft, "Left Right", "20 columns back, or on where lines go past (K, M)"},  // Left: K
    {console::kScanRight, ScrollRight},                                  // Right: M
    {'?', Help, "? F5", "This help, as F1"},                             // ?: F5
    {'b', ShowHistory, "b", "The BBS's counters beside the day; PgDn: its history"},
};
// clang-format on

void Help(Program& p) { ShowHelp(p, kCommands); }

}  // namespace

std::span<const Command> Commands() { return kCommands; }

uint16_t ReadKeyCode(console::Console& con, uint8_t first) { return first != 0 ? first : con.ReadKey(); }

void RunCommand(Program& p, uint16_t code) {
  for (const Command& c : kCommands) {
    if (c.code == code) {
      c.run(p);
      KeepFilterWithDocument(p);
      return;
    }
  }
}

bool FollowChangesAndWatch(Program& p) {
  const bool changed = FollowChanges(p);
  NoticeNewCalls(p);
  DrawWatchNotice(p);
  return changed;
}

// Ends when KeyCode is 68; start-up runs the end-of-program handlers after it.
void KeyLoop(Program& p) {
  store::Viewport& v = p.view;
  p.follow.takeChange = &FollowChangesAndWatch;
  while (v.KeyCode != store::kQuitCode) {
    RunCommand(p, v.KeyCode);
    DrawStatusRows(p);
    if (v.KeyCode == store::kQuitCode) break;  // a panel timed out
    FollowShownDocument(p);
    // Until the next command begins, D waiting first ends the program even
    // on a display that has stopped taking output.
    const console::Backend::WaysOut before =
        p.con.GetBackend().SetWaysOut({static_cast<uint8_t>(store::kQuitCode), {}});
    if (ViewerWaitKey(p) == store::kQuitCode) break;
    p.watch.notice = false;  // the key ends the watch's notice; the rows are redrawn after its command
    p.notice.text.clear();
    v.RawKey = p.con.ReadKey();
    v.KeyCode = ReadKeyCode(p.con, static_cast<uint8_t>(v.RawKey));
    p.con.GetBackend().SetWaysOut(before);
  }
  // What is drawn from here on may meet a display that takes nothing.
  p.con.GetBackend().BeginEnding();
}

}  // namespace frame
