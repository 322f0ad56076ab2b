// The message box and the wait with the idle time-out and its countdown.
#include <cstdio>
#include <string>

#include "console/cp437.h"
#include "frame/program.h"

namespace frame {
namespace {

// Reads one whole key: an extended key is its 0 byte and its scan code.
uint8_t ReadWholeKey(console::Console& con) {
  const uint8_t first = con.ReadKey();
  if (first == 0) con.ReadKey();
  return first;
}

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

uint16_t Panels::WaitKey(int mode) {
  console::Console& con = p_.con;
  if (!con.Interactive()) return 0;
  con.TextColor(15);
  con.TextBackground(1);
  const int limit = p_.scheme.TimeOut;  // unsigned 16-bit seconds
  const uint32_t start = con.NowSeconds();
  int state = 1;
  bool drawn = false;
  bool timedOut = false;
  uint16_t result = 0;

  const console::TextInfo info = con.Info();
  const console::Rect oldWindow{info.winLeft, info.winTop, info.winRight, info.winBottom};
  const int cx = info.curX, cy = info.curY;
  const int w = info.screenWidth / 2, h = info.screenHeight / 2;
  const console::Rect panel{w - 15, h - 3, w + 15, h + 3};
  const auto saved = con.Save(panel);
  con.Window(panel);

  while (!con.KeyWaiting()) {
    const int32_t elapsed = static_cast<int32_t>(con.NowSeconds() - start);
    if (elapsed >= limit - 11) {
      if (!drawn) {
        con.GotoXY(1, 1);
        con.Text("┌───────────────────────────┐\n\r");
        con.Text("│ Ten seconds to Synchronet │\n\r");
        con.Text("├───────────────────────────┤\n\r");
        con.Text("│                           │\n\r");
        con.Text("└─────┤ Touch Any key ├─────┘");
        con.Refresh();
        con.Tone(1500, 75);
        drawn = true;
      }
      // One countdown step a second, each only after the one before it.
      if (state <= 9 && elapsed == limit - 11 + state) {
        if (state == 1) {
          con.GotoXY(2, 4);
          con.TextColor(11);
        }
        con.Print("%d∙", state);
        ++state;
      } else if (state == 10 && elapsed == limit - 1) {
        con.Text("10 See Ya");
        ++state;
      }
    }
    if (elapsed >= limit) {
      p_.view.KeyCode = store::kQuitCode;
      result = store::kQuitCode;
      timedOut = true;
      break;
    }
    con.WaitForKeyOrSecond();
  }

  if (!timedOut) {
    if (mode == console::kWaitDiscard) ReadWholeKey(con);
    if (mode == console::kWaitRead) result = ReadWholeKey(con);
  }
  con.Restore(panel, saved);
  con.Window(oldWindow);
  con.SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  con.GotoXY(cx, cy);
  return result;
}

}  // namespace frame
