// KeyLoop, the viewer: carry out the command of KeyCode, redraw the status
// rows, wait for a key with the idle time-out, read it, and again, until the
// code is 68 (F10, upper-case D, or a time-out in any wait). The command
// codes are one table: a plain key gives its character, an extended key its
// scan code, with no case folding, so an ASCII character and a scan code of
// the same value are one command.
#include "frame/key_loop.h"

#include "colouring/color_editor.h"
#include "frame/frame.h"
#include "frame/moves.h"
#include "stats/panels.h"

namespace frame {
namespace {

using Command = void (*)(Program&);

struct CommandCode {
  uint16_t code;
  Command run;
};

void QuickStats(Program& p) {
  if (p.kind.Is('B')) stats::ShowQuickStats(p.con, p.panels, p.scheme, p.doc);
}
void EditWatch(Program& p) {
  stats::WatchUser(p.con, p.panels, p.scheme, p.doc, true, false, p.paths.BaseDir,
                   [&p] { FindText(p, 0); });
}
void Colors(Program& p) {
  if (p.kind.Is('B')) colouring::EditColors(LineCtx(p), p.panels, p.scheme, p.doc, p.paths.BaseDir);
}
template <int DaysBack>
void DayLog(Program& p) {
  OpenDailyLog(p, DaysBack, true);
}
void TodayKeepPrevious(Program& p) { OpenDailyLog(p, 0, false); }
template <char Kind>
void Open(Program& p) {
  OpenDocument(p, Kind);
}
void TelixToggle(Program& p) { OpenTelixOrNewFiles(p, false); }
void NewFiles(Program& p) { OpenTelixOrNewFiles(p, true); }
void Find(Program& p) { FindText(p, 1); }

constexpr CommandCode kCommands[] = {
    {16, QuickStats},         {113, QuickStats},      // Alt-Q, Ctrl-P, q
    {17, EditWatch},                                  // Alt-W, Ctrl-Q
    {18, Open<'E'>},          {101, Open<'E'>},       // Alt-E, Ctrl-R, e
    {20, TodayKeepPrevious},  {116, TodayKeepPrevious},  // Alt-T, Ctrl-T, t
    {48, DayLog<0>},                                  // 0, Alt-B
    {21, DayLog<1>},          {49, DayLog<1>},        {121, DayLog<1>},  // Alt-Y, Ctrl-U, 1, Alt-N, y
    {50, DayLog<2>},          {51, DayLog<3>},        {52, DayLog<4>},   // 2, Alt-M, 3, 4
    {53, DayLog<5>},          {54, DayLog<6>},        {55, DayLog<7>},
    {56, DayLog<8>},          {57, DayLog<9>},
    {34, Open<'G'>},          {103, Open<'G'>},       // Alt-G, ", g
    {35, Open<'N'>},          {104, Open<'N'>},       // Alt-H, #, h
    {108, Open<'L'>},                                 // l
    {111, Open<'O'>},                                 // o
    {110, NewFiles},                                  // n
    {47, TelixToggle},        {118, TelixToggle},     // Alt-V, /, v
    {60, Open<'H'>},                                  // F2, <
    {59, ShowHelp},                                   // F1, ;
    {33, Find},                                       // Alt-F, !
    {36, JumpToLine},                                 // Alt-J, $
    {44, ToggleZoom},         {122, ToggleZoom},      // Alt-Z, comma, z
    {46, Colors},                                     // Alt-C, full stop
    {71, FirstPage},                                  // Home, G
    {72, LineUp},                                     // Up, H
    {73, PageUp},                                     // PgUp, I
    {79, LastPage},                                   // End, O
    {80, LineDown},                                   // Down, P
    {81, PageDown},                                   // PgDn, Q
};

}  // namespace

uint16_t ReadKeyCode(console::Console& con, uint8_t first) { return first != 0 ? first : con.ReadKey(); }

void RunCommand(Program& p, uint16_t code) {
  for (const CommandCode& c : kCommands) {
    if (c.code == code) {
      c.run(p);
      return;
    }
  }
}

// Ends when KeyCode is 68; start-up runs the end-of-program handlers after it.
void KeyLoop(Program& p) {
  store::Viewport& v = p.view;
  while (v.KeyCode != store::kQuitCode) {
    RunCommand(p, v.KeyCode);
    DrawStatusRows(p);
    if (v.KeyCode == store::kQuitCode) break;  // a panel timed out
    if (ViewerWaitKey(p) == store::kQuitCode) break;
    v.RawKey = p.con.ReadKey();
    v.KeyCode = ReadKeyCode(p.con, static_cast<uint8_t>(v.RawKey));
  }
}

}  // namespace frame
