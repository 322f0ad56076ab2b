// The message box and the wait with the idle time-out and its countdown.
// The wait blocks in the back end until a key arrives or the next moment the
// screen must change (the countdown's first second, then each of its steps,
// then the time-out), so the countdown takes each of its steps in its own
// second and an idle program makes no wake-ups at all.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "frame/frame.h"
#include "frame/key_loop.h"
#include "frame/program.h"

namespace frame {
namespace {

void ToStandardError(std::string_view cp437Text) {
  std::string line;
  for (size_t i = 0; i < cp437Text.size(); ++i) {
    const char c = cp437Text[i];
    if (c == '\n' || c == '\r') {
      if (!line.empty() && line.back() != ' ') line += ' ';
      continue;
    }
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::fprintf(stderr, "%s\n", console::Cp437ToUtf8(line).c_str());
}

// The countdown panel "Ten seconds to Synchronet", 31 x 7 cells in the
// middle of the screen, and what lies under it.
class CountdownPanel {
 public:
  explicit CountdownPanel(console::Console& con) : con_(con) { Cover(); }

  void Cover() {
    const console::TextInfo info = con_.Info();
    const int w = info.screenWidth / 2, h = info.screenHeight / 2;
    rect_ = console::Rect{w - 15, h - 3, w + 15, h + 3};
    saved_ = con_.Save(rect_);
    con_.Window(rect_);
  }
  void Uncover() { con_.Restore(rect_, saved_); }

  void DrawFrame() {
    con_.SetColors(15, 1);
    con_.GotoXY(1, 1);
    con_.Text("┌───────────────────────────┐\n\r");
    con_.Text("│ Ten seconds to Synchronet │\n\r");
    con_.Text("├───────────────────────────┤\n\r");
    con_.Text("│                           │\n\r");
    con_.Text("└─────┤ Touch Any key ├─────┘");
  }
  // Step n of the countdown, 1 to 10; each follows the one before it on the
  // panel's inner row.
  void WriteStep(int n) {
    if (n == 1) {
      con_.GotoXY(2, 4);
      con_.TextColor(11);
    }
    if (n < 10) {
      con_.Print("%d∙", n);
    } else {
      con_.Text("10 See Ya");
    }
  }

 private:
  console::Console& con_;
  console::Rect rect_{};
  std::vector<console::Cell> saved_;
};

// The next moment the countdown must change the screen: the panel's first
// second, the next step's, or the time-out (also when a step's second has
// passed unseen, which then is never shown).
uint32_t NextMoment(uint32_t start, int32_t limit, bool drawn, int state, uint32_t now) {
  const int64_t first = int64_t{start} + limit - 11;
  int64_t next = int64_t{start} + limit;
  if (!drawn) {
    next = first;
  } else if (state <= 10 && first + state > int64_t{now}) {
    next = first + state;
  }
  return static_cast<uint32_t>(std::max<int64_t>(next, 0));
}

// WaitKey; with followResize, a change of the display's size refits and
// redraws the screen under the panel, and the countdown carries on.
uint16_t WaitWithTimeOut(Program& p, int mode, bool followResize) {
  console::Console& con = p.con;
  if (!con.Interactive()) return 0;
  con.SetColors(15, 1);
  const int32_t limit = p.scheme.TimeOut;
  const uint32_t start = con.NowSeconds();
  int state = 1;  // the next countdown step
  bool drawn = false;
  bool timedOut = false;
  uint16_t result = 0;

  const console::TextInfo info = con.Info();
  console::Rect oldWindow{info.winLeft, info.winTop, info.winRight, info.winBottom};
  int cx = info.curX, cy = info.curY;
  CountdownPanel panel(con);

  while (!con.KeyWaiting()) {
    if (followResize && con.GetBackend().TakeResize()) {
      panel.Uncover();
      con.Window(oldWindow);
      con.GotoXY(cx, cy);
      RefitScreen(p);
      DrawStatusRows(p);
      const console::TextInfo now = con.Info();
      oldWindow = {now.winLeft, now.winTop, now.winRight, now.winBottom};
      cx = now.curX;
      cy = now.curY;
      panel.Cover();
      if (drawn) {
        panel.DrawFrame();
        for (int n = 1; n < state; ++n) panel.WriteStep(n);
      }
    }
    const int32_t elapsed = static_cast<int32_t>(con.NowSeconds() - start);
    if (elapsed >= limit - 11) {
      if (!drawn) {
        panel.DrawFrame();
        con.Refresh();
        con.Tone(1500, 75);
        drawn = true;
      }
      // At most one step a pass, each in its own second after the one before.
      if (state <= 10 && elapsed == limit - 11 + state) {
        panel.WriteStep(state);
        ++state;
      }
    }
    if (elapsed >= limit) {
      p.view.KeyCode = store::kQuitCode;
      result = store::kQuitCode;
      timedOut = true;
      break;
    }
    con.WaitForKey(NextMoment(start, limit, drawn, state, con.NowSeconds()));
  }

  if (!timedOut) {
    if (mode == console::kWaitDiscard) con.ReadWholeKey();
    if (mode == console::kWaitRead) result = con.ReadWholeKey();
  }
  panel.Uncover();
  con.Window(oldWindow);
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.GotoXY(cx, cy);
  return result;
}

}  // namespace

void Panels::ShowMessage(std::string_view cp437Text) {
  console::Console& con = p_.con;
  if (!con.Interactive()) {
    ToStandardError(cp437Text);
    return;
  }
  const console::TextInfo info = con.Info();
  const int cx = info.curX, cy = info.curY;
  const int w = info.screenWidth / 2, h = info.screenHeight / 2;
  const console::Rect box{w - 20, h - 3, w + 20, h + 3};
  const auto saved = con.Save(box);
  con.Window(box);
  con.TextBackground(4);
  con.TextColor(14);
  con.GotoXY(1, 1);
  con.Text("┌──────────────────────────────────────┐\n\r");
  con.Text("│      Attention:  Lomvik Message      │\n\r");
  con.Text("├──────────────────────────────────────┤\n\r");
  for (int i = 0; i < 3; ++i) con.Text("│                                      │\n\r");
  con.Text("└──────────┤ Touch any key ├───────────┘");
  con.Window(w - 17, h, w + 17, h + 3);
  con.TextColor(11);
  con.Write(cp437Text);
  WaitKey(console::kWaitDiscard);
  con.Restore(box, saved);
  con.SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  const console::TextInfo now = con.Info();
  con.Window(1, 4, now.screenWidth, now.screenHeight);
  con.GotoXY(cx, cy);
}

uint16_t Panels::WaitKey(int mode) { return WaitWithTimeOut(p_, mode, false); }

uint16_t ViewerWaitKey(Program& p) { return WaitWithTimeOut(p, console::kWaitPeek, true); }

}  // namespace frame
