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

namespace app {
namespace {

void QuickStats(program::Program& p) {
  if (p.kind.Is(store::Kind::kDailyLog))
    stats::ShowQuickStats(p.con, p.panels, p.scheme, DayDocument(p), documents::DayFigures(p).events);
}
void EditWatch(program::Program& p) { stats::EditWatchName(p.con, p.panels, p.scheme, p.paths.BaseDir); }
void Colors(program::Program& p) {
  if (p.kind.Is(store::Kind::kDailyLog)) {
    viewer::IniSchemeKeeper keeper(p.con, p.panels, p.paths.BaseDir);
    colouring::LineContext ctx = viewer::LineCtx(p);
    ctx.window->matches = nullptr;  // the preview shows the kinds' colours only
    colouring::EditColors(ctx, p.panels, p.scheme, p.doc, keeper);
  }
}
template <int DaysBack>
void DayLog(program::Program& p) {
  documents::OpenDailyLog(p, DaysBack, true);
}
void TodayKeepPrevious(program::Program& p) { documents::OpenDailyLog(p, 0, false); }
template <store::Kind K>
void Open(program::Program& p) {
  documents::OpenDocument(p, K);
}
void TelixToggle(program::Program& p) { documents::OpenTelixOrNewFiles(p, false); }
void NewFiles(program::Program& p) { documents::OpenTelixOrNewFiles(p, true); }
void Find(program::Program& p) { viewer::FindText(p, viewer::FindMode::kAsk); }
void Help(program::Program& p);  // the panel is handed the table below

// Where an Alt scan code and a plain key share a code, either key runs the
// command: Alt-Q is also Ctrl-P, Alt-B the digit 0, Home the letter G.
// clang-format off
constexpr viewer::Command kCommands[] = {
    {console::AltScanCode('Q'), QuickStats},  {'q', QuickStats},         // Alt-Q: Ctrl-P
    {console::AltScanCode('W'), EditWatch},                              // Alt-W: Ctrl-Q
    // Alt-E: Ctrl-R
    {console::AltScanCode('E'), Open<store::Kind::kErrorLog>},   {'e', Open<store::Kind::kErrorLog>},
    {console::AltScanCode('T'), TodayKeepPrevious}, {'t', TodayKeepPrevious},  // Alt-T: Ctrl-T
    {'0', DayLog<0>},                                                    // 0: Alt-B
    // Alt-Y: Ctrl-U; 1: Alt-N
    {console::AltScanCode('Y'), DayLog<1>},   {'1', DayLog<1>}, {'y', DayLog<1>},
    {'2', DayLog<2>},                         {'3', DayLog<3>}, {'4', DayLog<4>},  // 2: Alt-M
    {'5', DayLog<5>},                         {'6', DayLog<6>}, {'7', DayLog<7>},
    {'8', DayLog<8>},                         {'9', DayLog<9>},
    // Alt-G: "
    {console::AltScanCode('G'), Open<store::Kind::kGuruLog>},   {'g', Open<store::Kind::kGuruLog>},
    // Alt-H: #
    {console::AltScanCode('H'), Open<store::Kind::kHangUpLog>},   {'h', Open<store::Kind::kHangUpLog>},
    {'l', Open<store::Kind::kLogonList>},
    {'o', Open<store::Kind::kQwkHello>},
    {'n', NewFiles},
    {console::AltScanCode('V'), TelixToggle}, {'v', TelixToggle},        // Alt-V: /
    {console::kScanF2, Open<store::Kind::kHelpFile>},                                       // F2: <
    {console::kScanF1, Help},                                            // F1: ;
    {console::AltScanCode('F'), Find},                                   // Alt-F: !
    {console::AltScanCode('J'), viewer::JumpToLine},                             // Alt-J: $
    // Alt-Z: comma
    {console::AltScanCode('Z'), viewer::ToggleZoom},  {'z', viewer::ToggleZoom},
    {console::AltScanCode('C'), Colors},                                 // Alt-C: full stop
    {console::kScanHome, viewer::FirstPage},                                     // Home: G
    {console::kScanUp, viewer::LineUp},                                          // Up: H
    {console::kScanPgUp, viewer::PageUp},                                        // PgUp: I
    {console::kScanEnd, viewer::LastPage},                                       // End: O
    {console::kScanDown, viewer::LineDown},                                      // Down: P
    {console::kScanPgDn, viewer::PageDown},                                      // PgDn: Q
    // Lomvik's own commands, on lower-case letters and signs that give no
    // other code, each with its line of the help's second page, in the
    // page's order.
    {'f', documents::FilterByText, "f  x", "Filter: the lines holding (f), not holding (x) a text"},
    {'x', documents::ExcludeByText},
    {'c', documents::SetFilterContext, "c", "Context: N lines around filter and r matches (0: none)"},
    {'w', documents::WriteShownLines, "w", "Write the filtered lines to a file"},
    {'p', documents::CycleQuickFilter, "p", "Problems, then logons, then the watched user, then all"},
    {'s', search::SearchTenDays, "s", "Search the last ten days' logs for a text"},
    {'a', search::ShowActivity, "a", "Activity by hour beside nine days' mean (Tab: next)"},
    {'u', viewer::ShowNodes, "u", "Who is on each node now, as node.dab changes"},
    // @: F6
    {'@', documents::JumpToTimeOrDay, "@ F6", "Jump to a time (3:10p, 15:10), a day (12-20), or both"},
    {'r', documents::SearchPattern, "r ] [", "Pattern search (PCRE2); ] [: next, previous; / is Telix"},
    {']', documents::NextMatch},                                                    // ]: Shift-F10
    {'[', documents::PreviousMatch},                                                // [: Shift-F8
    // Left: K
    {console::kScanLeft, viewer::ScrollLeft, "Left Right", "20 columns back, or on where lines go past (K, M)"},
    {console::kScanRight, viewer::ScrollRight},                                  // Right: M
    {'?', Help, "? F5", "This help, as F1"},                             // ?: F5
    {'b', search::ShowHistory, "b", "The BBS's counters beside the day; PgDn: its history"},
};
// clang-format on

void Help(program::Program& p) { ShowHelp(p, kCommands); }

}  // namespace

std::span<const viewer::Command> Commands() { return kCommands; }

uint16_t ReadKeyCode(console::Console& con, uint8_t first) { return first != 0 ? first : con.ReadKey(); }

void RunCommand(program::Program& p, uint16_t code) {
  for (const viewer::Command& c : kCommands) {
    if (c.code == code) {
      c.run(p);
      documents::KeepFilterWithDocument(p);
      return;
    }
  }
}

bool FollowChangesAndWatch(program::Program& p) {
  const bool changed = documents::FollowChanges(p);
  documents::NoticeNewCalls(p);
  documents::DrawWatchNotice(p);
  return changed;
}

// Ends when KeyCode is 68; start-up runs the end-of-program handlers after it.
void KeyLoop(program::Program& p) {
  store::Viewport& v = p.view;
  p.follow.takeChange = &FollowChangesAndWatch;
  while (v.KeyCode != store::kQuitCode) {
    RunCommand(p, v.KeyCode);
    viewer::DrawStatusRows(p);
    if (v.KeyCode == store::kQuitCode) break;  // a panel timed out
    documents::FollowShownDocument(p);
    // Until the next command begins, D waiting first ends the program even
    // on a display that has stopped taking output.
    const console::Backend::WaysOut before =
        p.con.GetBackend().SetWaysOut({static_cast<uint8_t>(store::kQuitCode), {}});
    if (viewer::ViewerWaitKey(p) == store::kQuitCode) break;
    // the key ends the watch's notice; the rows are redrawn after its command
    p.watch.notice = false;
    p.notice.text.clear();
    v.RawKey = p.con.ReadKey();
    v.KeyCode = ReadKeyCode(p.con, static_cast<uint8_t>(v.RawKey));
    p.con.GetBackend().SetWaysOut(before);
  }
  // What is drawn from here on may meet a display that takes nothing.
  p.con.GetBackend().BeginEnding();
}

}  // namespace app
