// The message box and the wait with the idle time-out and its countdown.
// The wait blocks in the back end until a key arrives or the next moment the
// screen must change (the countdown's first second, then each of its steps,
// then the time-out), so the countdown takes each of its steps in its own
// second and an idle program makes no wake-ups at all.
#include <algorithm>
#include <cstdio>
#include <algorithm>
#include <cstring>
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

// The message box holds three rows of 35 columns below its title; a text
// that would need more (a long path) has its longest lines cut in the middle,
// around "...", until it fits, so nothing is written over the box's border.
constexpr size_t kBoxColumns = 35;
constexpr size_t kBoxRows = 3;

size_t RowsOf(std::string_view line) { return line.empty() ? 1 : (line.size() + kBoxColumns - 1) / kBoxColumns; }

std::string FitInBox(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t end = text.find("\n\r", start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  const auto total = [&lines] {
    size_t rows = 0;
    for (const std::string& l : lines) rows += RowsOf(l);
    return rows;
  };
  // A text of more lines than the box has rows is shown as it stands.
  if (total() <= kBoxRows || lines.size() > kBoxRows) return std::string(text);
  constexpr std::string_view kCut = "...";
  while (total() > kBoxRows) {
    auto longest = std::max_element(lines.begin(), lines.end(),
                                    [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    const size_t others = total() - RowsOf(*longest);
    const size_t rows = others < kBoxRows ? kBoxRows - others : 1;
    // One column short of the rows it may fill, so that the cursor never
    // wraps onto a row of its own before the next line.
    const size_t room = rows * kBoxColumns - 1;
    const size_t head = (room - kCut.size()) / 2, tail = room - kCut.size() - head;
    *longest = longest->substr(0, head) + std::string(kCut) + longest->substr(longest->size() - tail);
  }
  std::string fitted;
  for (size_t i = 0; i < lines.size(); ++i) fitted += (i ? "\n\r" : "") + lines[i];
  return fitted;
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

// WaitKey; with followResize (the viewer's own wait), a change of the
// display's size refits and redraws the screen under the panel, a change of
// the file shown reloads it, and the countdown carries on.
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

  // Redraws the viewer under the countdown panel, which then carries on.
  const auto redrawUnderPanel = [&](auto redraw) {
    panel.Uncover();
    con.Window(oldWindow);
    con.GotoXY(cx, cy);
    if (redraw()) {
      const console::TextInfo now = con.Info();
      oldWindow = {now.winLeft, now.winTop, now.winRight, now.winBottom};
      cx = now.curX;
      cy = now.curY;
    }
    panel.Cover();
    if (drawn) {
      panel.DrawFrame();
      for (int n = 1; n < state; ++n) panel.WriteStep(n);
    }
  };

  while (!con.KeyWaiting()) {
    if (followResize && con.GetBackend().TakeResize()) {
      redrawUnderPanel([&p] {
        RefitScreen(p);
        DrawStatusRows(p);
        return true;
      });
    }
    // The viewer's own wait is the one place a change of the file shown is
    // taken: under any other panel it waits until the panel has closed. The
    // time-out counts on; new lines are not keys.
    if (followResize && con.GetBackend().TakeFileChange()) redrawUnderPanel([&p] { return FollowChanges(p); });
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
  con.Write(FitInBox(cp437Text));
  WaitKey(console::kWaitDiscard);
  con.Restore(box, saved);
  con.SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  const console::TextInfo now = con.Info();
  con.Window(1, 4, now.screenWidth, now.screenHeight);
  con.GotoXY(cx, cy);
}

void Panels::TellReason(int error) {
  if (!p_.con.Interactive()) std::fprintf(stderr, "Reason: %s\n", std::strerror(error));
}

uint16_t Panels::WaitKey(int mode) { return WaitWithTimeOut(p_, mode, false); }

uint16_t ViewerWaitKey(Program& p) { return WaitWithTimeOut(p, console::kWaitPeek, true); }

}  // namespace frame
