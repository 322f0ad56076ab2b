/*
 * Lists the nodes over the document window and keeps the list current until a key or the time-out
 * ends it. ShowNodes turns the back end's file watch to node.dab and runs the panel inside
 * ShowPanel, which acts on the closing key. A reading becomes coloured rows in NodeRows, and
 * drawing shows the slice of them that starts at first_. A change of the file during the wait
 * leads to a fresh reading and drawing without ending the wait.
 */
#include "viewer/nodes_panel.h"

#include <algorithm>
#include <cstdio>

#include "console/cp437.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "store/text_file.h"
#include "viewer/panel_frame.h"
#include "viewer/panels.h"

namespace viewer {
namespace {

constexpr int kPanelTop = 4;  // the panel covers the document window
// The frame's right border is column 79: a glyph in the last column of the
// last row would scroll the screen.
constexpr int kRight = 79;
constexpr int kInside = kRight - 2;
constexpr int kRowsAroundList = 4;  // frame, heading, keys, frame

constexpr uint8_t kFrameFore = console::kWhite, kBack = console::kBlue;
constexpr uint8_t kInUseFore = console::kWhite, kIdleFore = console::kLightGray, kOffFore = console::kDarkGray;
constexpr uint8_t kProblemFore = console::kLightRed, kWatchedFore = console::kYellow;
constexpr uint8_t kKeysFore = console::kBlack, kKeysBack = console::kLightGray;
constexpr uint8_t kWatchedMark = 0xFE;  // ■

// Offline is tested first, so such a node stays dark gray even when its view carries an action or
// a connection.
uint8_t ForeOf(const stats::NodeView& v) {
  if (v.record.status == stats::kNodeOffline) return kOffFore;
  if (v.action || v.connection) return kInUseFore;
  return kIdleFore;
}

class NodesPanel {
 public:
  NodesPanel(program::Program& p, std::string nodeDab) : p_(p), nodeDab_(std::move(nodeDab)) {}

  // Draws the list and waits; returns the key that ends the panel (0 and
  // the scan code for an extended key), or nothing on a time-out.
  std::optional<std::pair<uint8_t, uint8_t>> Run() {
    Read();
    const std::function<void()> changed = [this] {
      Read();
      Draw();
    };
    for (;;) {
      Draw();
      // The wait only peeks, so the key is still queued for ReadKey below. On a time-out the wait
      // itself has set the viewer's quit code, so no key needs to be returned.
      if (WaitKeyWatching(p_, changed) == store::kQuitCode) return std::nullopt;
      // A console that is not interactive ends the wait at once with no key; the pair of zeros
      // then closes the panel without quitting.
      if (!p_.con.KeyWaiting()) return std::make_pair(uint8_t{0}, uint8_t{0});
      const uint8_t key = p_.con.ReadKey();
      const uint8_t scan = key == 0 ? p_.con.ReadKey() : 0;
      if (key != 0 || !Move(scan)) return std::make_pair(key, scan);
    }
  }

 private:
  console::Console& Con() { return p_.con; }
  int Bottom() const { return p_.con.Rows(); }
  // On a screen of 25 rows this gives 25 - 4 + 1 - 4 = 18 rows, screen rows 6 to 23, between the
  // heading on 5 and the keys on 24.
  int ListRows() const { return Bottom() - kPanelTop + 1 - kRowsAroundList; }
  int ListTop() const { return kPanelTop + 2; }
  int MostFirst() const { return std::max(0, static_cast<int>(rows_.size()) - ListRows()); }

  void Read() {
    now_ = stats::ReadNodesNow(p_.paths.BaseDir, p_.files);
    rows_ = NodeRows(now_, p_.scheme.UserWatchName);
    // A list that got shorter may leave the old position past the last full page, so it is pulled
    // back.
    first_ = std::min(first_, MostFirst());
  }

  bool Move(uint8_t scan) {
    const int page = std::max(1, ListRows() - 1);
    switch (scan) {
      case console::kScanUp: first_ -= 1; break;
      case console::kScanDown: first_ += 1; break;
      case console::kScanPgUp: first_ -= page; break;
      case console::kScanPgDn: first_ += page; break;
      case console::kScanHome: first_ = 0; break;
      case console::kScanEnd: first_ = MostFirst(); break;
      default: return false;
    }
    // With 30 rows and 18 shown, PgDn from 0 asks for 17 and stops at 12. A moving key counts as
    // handled even when nothing moves, so it does not close the panel.
    first_ = std::clamp(first_, 0, MostFirst());
    return true;
  }

  // Clearing the one-row window paints its full width and removes a longer text from before. The
  // window stays on that row, which Draw relies on to place the mark.
  void Row(int y, uint8_t fore, uint8_t back, std::string_view text) {
    Con().Window(2, y, kRight - 1, y);
    Con().SetColors(fore, back);
    Con().ClearWindow();
    Con().GotoXY(1, 1);
    Con().WriteGlyphs(text.substr(0, kInside - 1));  // the last column stays free: no wrap
  }

  void DrawFrame() { DrawPanelFrame(Con(), kPanelTop, Bottom(), kRight, kFrameFore, kBack, "Who is on now"); }

  std::string Heading() const {
    if (now_.error != 0)
      return " " + console::Cp437(now_.nodeDab) + ": " + console::Cp437(store::ReadReason(now_.error));
    const auto inUse = std::ranges::count_if(now_.nodes, [](const stats::NodeView& v) { return v.action.has_value(); });
    char text[120];
    std::snprintf(text, sizeof text, " %zu node%s, %td in use", now_.nodes.size(), now_.nodes.size() == 1 ? "" : "s",
                  inUse);
    return text;
  }

  void Draw() {
    DrawFrame();
    Row(kPanelTop + 1, now_.error != 0 ? kProblemFore : kFrameFore, kBack, Heading());
    for (int r = 0; r < ListRows(); ++r) {
      const size_t at = static_cast<size_t>(first_) + static_cast<size_t>(r);
      if (at >= rows_.size()) {
        Row(ListTop() + r, kIdleFore, kBack, "");
        continue;
      }
      const NodeRow& row = rows_[at];
      Row(ListTop() + r, row.fore, kBack, row.text);
      if (row.watched) {
        // Column 1 holds the blank that a node's row starts with, so the mark covers no text.
        Con().GotoXY(1, 1);
        Con().WriteGlyphs(std::string(1, static_cast<char>(kWatchedMark)));
      }
    }
    std::string keys = " F10: quit   any other key: close";
    if (MostFirst() > 0) keys = " Up Down PgUp PgDn Home End: move  " + keys.substr(1);
    Row(Bottom() - 1, kKeysFore, kKeysBack, keys);
    Con().DocumentWindow();
    Con().SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  }

  program::Program& p_;
  std::string nodeDab_;
  stats::NodesNow now_;
  std::vector<NodeRow> rows_;
  int first_ = 0;
};

// Points the back end's file watch at node.dab while the panel is open,
// and back at the followed document when it closes; a change of that
// document meanwhile is then taken as the follow takes any.
class WatchNodeDab {
 public:
  WatchNodeDab(program::Program& p, const std::string& nodeDab) : p_(p) { p_.con.GetBackend().WatchFile(nodeDab); }
  ~WatchNodeDab() {
    // The watch was on another file meanwhile, so takeChange is called without asking first
    // whether the document changed.
    p_.con.GetBackend().WatchFile(p_.follow.watched.empty() ? std::string() : p_.follow.logOnDisk);
    if (p_.follow.takeChange && !p_.follow.watched.empty()) p_.follow.takeChange(p_);
  }
  WatchNodeDab(const WatchNodeDab&) = delete;
  WatchNodeDab& operator=(const WatchNodeDab&) = delete;

 private:
  program::Program& p_;
};

}  // namespace

std::vector<NodeRow> NodeRows(const stats::NodesNow& now, std::string_view watchedName) {
  std::vector<NodeRow> rows;
  for (const std::string& notice : now.notices) rows.push_back({" " + console::Cp437(notice), kProblemFore, false});
  for (const stats::NodeView& v : now.nodes) {
    char head[16];
    std::snprintf(head, sizeof head, " Node %2d: ", v.node);
    NodeRow row{head + stats::NodeLine(v), ForeOf(v), false};
    if (v.user && stats::NamesWatchedUser(*v.user, watchedName)) {
      row.watched = true;
      row.fore = kWatchedFore;
    }
    // Set after the watched user's colour, so red wins over yellow while the mark stays.
    if (!v.problem.empty()) row.fore = kProblemFore;
    rows.push_back(std::move(row));
    if (!v.problem.empty()) rows.push_back({"          ! " + console::Cp437(v.problem), kProblemFore, false});
  }
  return rows;
}

void ShowNodes(program::Program& p) {
  const std::string nodeDab = p.files.Resolve(stats::NodeDabPath(p.paths.BaseDir));
  // Declared ahead of the panel so that its destructor runs after ShowPanel has put the screen
  // back; a reload then draws on the document's own screen.
  WatchNodeDab watch(p, nodeDab);
  ShowPanel(p, kPanelTop, kRight, [&] { return NodesPanel(p, nodeDab).Run(); });
}

}  // namespace viewer
