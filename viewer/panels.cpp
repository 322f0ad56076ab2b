// The message box and the wait with the idle time-out and its countdown.
// The wait blocks in the back end until a key arrives or the next moment the
// screen must change (the countdown's first second, then each of its steps,
// then the time-out), so the countdown takes each of its steps in its own
// second and an idle program makes no wake-ups at all.
#include "viewer/panels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/overlay.h"
#include "program/program.h"
#include "store/document.h"
#include "store/text_file.h"
#include "viewer/status_rows.h"
#include "viewer/zoom.h"

namespace viewer {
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
// middle of the screen, over what it covers, and how far it has counted.
class CountdownPanel {
 public:
  explicit CountdownPanel(console::Console& con) : con_(con), overlay_(con, Place(con)) {}

  bool Drawn() const { return drawn_; }
  int NextStep() const { return next_; }

  // The frame, a refresh so that it is seen, and the tone.
  void Show() {
    DrawFrame();
    con_.Refresh();
    con_.Tone(1500, 75);
    drawn_ = true;
  }
  // The next step of the countdown, after the one before it.
  void Step() { WriteStep(next_++); }

  // Takes the panel away, runs `redraw` over the screen under it and puts
  // the panel back as far as it had come. When `redraw` says it drew
  // nothing, the output window and cursor stay those from before it.
  template <class Redraw>
  void RedrawUnder(Redraw redraw) {
    overlay_.Close();
    const console::TextInfo before = con_.Info();
    if (!redraw()) {
      con_.Window(before.winLeft, before.winTop, before.winRight, before.winBottom);
      con_.GotoXY(before.curX, before.curY);
    }
    overlay_.Open(Place(con_));
    if (!drawn_) return;
    DrawFrame();
    for (int n = 1; n < next_; ++n) WriteStep(n);
  }

  void Close() { overlay_.Close(); }

 private:
  static console::Rect Place(const console::Console& con) { return console::CentredRect(con, 15, 3); }

  void DrawFrame() {
    con_.SetColors(console::kWhite, console::kBlue);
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
      con_.TextColor(console::kLightCyan);
    }
    if (n < 10) {
      con_.Print("%d∙", n);
    } else {
      con_.Text("10 See Ya");
    }
  }

  console::Console& con_;
  console::Overlay overlay_;
  bool drawn_ = false;
  int next_ = 1;  // the next countdown step
};

// The time-out's clock: when the wait began and how long it may last. A
// TimeOut of 0 is no time-out at all: the wait lasts until a key comes, and
// the countdown panel never shows.
struct TimeOut {
  uint32_t start;
  int32_t limit;
  bool Off() const { return limit == 0; }
  int32_t Elapsed(console::Console& con) const { return static_cast<int32_t>(con.NowSeconds() - start); }
  int32_t PanelSecond() const { return limit - 11; }  // the countdown panel appears
  // The moment the wait must end on its own; none without a time-out.
  std::optional<uint32_t> EndSecond() const {
    if (Off()) return std::nullopt;
    return start + static_cast<uint32_t>(limit);
  }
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

// The viewer's own wait follows the display and the file shown: a change of
// the display's size refits and redraws the screen under the panel, a change
// of the file reloads it. Under any other panel a change of the file waits
// until the panel has closed. The time-out counts on; new lines are not keys.
void FollowUnderPanel(program::Program& p, CountdownPanel& panel) {
  console::Backend& backend = p.con.GetBackend();
  if (backend.TakeResize()) {
    panel.RedrawUnder([&p] {
      RefitScreen(p);
      DrawStatusRows(p);
      return true;
    });
  }
  const bool due = p.follow.reloadDueMs != 0 && backend.NowMs() >= p.follow.reloadDueMs;
  if ((backend.TakeFileChange() || due || store::FileChanged(p.doc)) && p.follow.takeChange)
    panel.RedrawUnder([&p] { return p.follow.takeChange(p); });
}

// A document whose file was found shorter than its index when a line was
// read (cut or rewritten under it) is loaded again before the next key, as
// the follow loads any change, whether or not its watch has told it yet.
void ReloadStaleDocument(program::Program& p, CountdownPanel& panel) {
  if (store::FileChanged(p.doc) && p.follow.takeChange) panel.RedrawUnder([&p] { return p.follow.takeChange(p); });
}

// The panel in the last eleven seconds, and at most one step a pass, each in
// its own second after the one before.
void Count(CountdownPanel& panel, const TimeOut& t, int32_t elapsed) {
  if (elapsed < t.PanelSecond()) return;
  if (!panel.Drawn()) panel.Show();
  if (panel.NextStep() <= 10 && elapsed == t.PanelSecond() + panel.NextStep()) panel.Step();
}

// Waits under the countdown panel until a key is waiting (true) or the time
// runs out (false).
bool WaitForKeyOrTimeOut(program::Program& p, CountdownPanel& panel, const TimeOut& t, bool follow,
                         const std::function<void()>* watched = nullptr) {
  console::Console& con = p.con;
  if (follow) ReloadStaleDocument(p, panel);
  while (!con.KeyWaiting()) {
    if (follow) FollowUnderPanel(p, panel);
    if (watched != nullptr && con.GetBackend().TakeFileChange()) {
      panel.RedrawUnder([watched] {
        (*watched)();
        return false;
      });
    }
    if (!t.Off()) {
      const int32_t elapsed = t.Elapsed(con);
      Count(panel, t, elapsed);
      if (elapsed >= t.limit) return false;
    }
    if (follow && p.follow.reloadDueMs != 0) con.GetBackend().WakeBy(p.follow.reloadDueMs);
    std::optional<uint32_t> moment;
    if (!t.Off()) moment = NextMoment(t.start, t.limit, panel.Drawn(), panel.NextStep(), con.NowSeconds());
    con.WaitForKey(moment);
  }
  return true;
}

// The key a wait ends with, as its mode asks.
uint16_t TakeKey(console::Console& con, console::WaitMode mode) {
  if (mode == console::WaitMode::kDiscard) con.ReadWholeKey();
  if (mode == console::WaitMode::kRead) return con.ReadWholeKey();
  return 0;
}

// WaitKey; with `follow` (the viewer's own wait) also the display's size and
// the file shown are followed while it waits.
uint16_t WaitWithTimeOut(program::Program& p, console::WaitMode mode, bool follow,
                         const std::function<void()>* watched = nullptr) {
  console::Console& con = p.con;
  if (!con.Interactive()) return 0;
  con.SetColors(console::kWhite, console::kBlue);
  const TimeOut t{con.NowSeconds(), p.scheme.TimeOut};
  CountdownPanel panel(con);
  // On a display that stops taking output the time-out still ends the
  // program; a panel's wait takes D as a key like any other.
  console::Backend& backend = con.GetBackend();
  console::Backend::WaysOut ways = backend.SetWaysOut({});
  const console::Backend::WaysOut before = ways;
  if (!follow) ways.quitKey = 0;
  ways.timeOutSecond = t.EndSecond();
  backend.SetWaysOut(ways);
  uint16_t result = store::kQuitCode;
  const bool key = WaitForKeyOrTimeOut(p, panel, t, follow, watched);
  backend.SetWaysOut(before);
  if (key) {
    result = TakeKey(con, mode);
  } else {
    p.view.KeyCode = store::kQuitCode;
    backend.BeginEnding();
  }
  panel.Close();
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  return result;
}

}  // namespace

}  // namespace viewer

namespace program {

void Panels::ShowMessage(std::string_view cp437Text) {
  console::Console& con = p_.con;
  if (!con.Interactive()) {
    viewer::ToStandardError(cp437Text);
    return;
  }
  console::Overlay box(con, console::CentredRect(con, 20, 3));
  const int w = box.Area().left + 20, h = box.Area().top + 3;
  con.TextBackground(console::kRed);
  con.TextColor(console::kYellow);
  con.GotoXY(1, 1);
  con.Text("┌──────────────────────────────────────┐\n\r");
  con.Text("│      Attention:  Lomvik Message      │\n\r");
  con.Text("├──────────────────────────────────────┤\n\r");
  for (int i = 0; i < 3; ++i) con.Text("│                                      │\n\r");
  con.Text("└──────────┤ Touch any key ├───────────┘");
  con.Window(w - 17, h, w + 17, h + 3);
  con.TextColor(console::kLightCyan);
  con.Write(viewer::FitInBox(cp437Text));
  WaitKey(console::WaitMode::kDiscard);
  box.Close(con.DocumentRect());
  con.SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
}

void Panels::TellReason(int error) {
  if (!p_.con.Interactive()) std::fprintf(stderr, "Reason: %s\n", store::ReadReason(error).c_str());
}

// On a terminal the reason is a line of the box of its own, or, where the
// text fills the box's rows, follows the first line ("Can not open: ...").
void Panels::ShowFailure(std::string_view cp437Text, int error) {
  if (!p_.con.Interactive() || error == 0) {
    ShowMessage(cp437Text);
    if (error != 0) TellReason(error);
    return;
  }
  const std::string reason = console::Cp437(store::ReadReason(error));
  std::string text(cp437Text);
  size_t lines = 1;
  for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at + 2)) ++lines;
  if (lines < viewer::kBoxRows) {
    text += "\n\r" + reason;
  } else {
    text.insert(std::min(text.find("\n\r"), text.size()), " " + reason);
  }
  ShowMessage(text);
}

uint16_t Panels::WaitKey(console::WaitMode mode) { return viewer::WaitWithTimeOut(p_, mode, false); }

}  // namespace program

namespace viewer {

uint16_t ViewerWaitKey(program::Program& p) { return WaitWithTimeOut(p, console::WaitMode::kPeek, true); }

uint16_t WaitKeyWatching(program::Program& p, const std::function<void()>& changed) {
  return WaitWithTimeOut(p, console::WaitMode::kPeek, false, &changed);
}

}  // namespace viewer
