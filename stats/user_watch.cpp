// The user watch: how often the watched user (UserWatchName) logged on in the
// loaded document, an alert that offers to find those logons, and the Alt-W
// dialog that changes the name and saves it in the INI file. A logon line of
// a daily log begins with "++"; the name and the line are compared in
// capitals, and the name stays in capitals once a count has run.
#include "stats/user_watch.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/ini_file.h"
#include "console/cp437.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "stats/line_view.h"

namespace stats {
namespace {

constexpr int kEntryLength = 28;

// The centred 37 x 9 panel both dialogs are drawn in; when it goes, the
// document window is the output window, on background 0.
class WatchPanel {
 public:
  WatchPanel(console::Console& con, uint8_t fore) : con_(con), overlay_(con, console::CentredRect(con, 18, 4)) {
    con.TextBackground(console::kBlue);
    con.TextColor(fore);
    con.GotoXY(1, 1);
  }
  ~WatchPanel() {
    overlay_.Close(con_.DocumentRect());
    con_.TextBackground(console::kBlack);
  }
  WatchPanel(const WatchPanel&) = delete;
  WatchPanel& operator=(const WatchPanel&) = delete;

 private:
  console::Console& con_;
  console::Overlay overlay_;
};

// "│ " and a light red field of 30 characters, closed in the frame's colour.
void NameRow(console::Console& con, std::string_view name, uint8_t frame) {
  con.Text("│ ");
  con.TextColor(console::kLightRed);
  // The name's bytes are shown as glyphs, as document text is: a control
  // byte from lomvik.ini is never obeyed.
  const std::string_view shown = name.substr(0, 30);
  con.WriteGlyphs(shown);
  con.Repeat(" ", static_cast<int>(33 - shown.size()));
  con.TextColor(frame);
  con.Text("│\n\r");
}

}  // namespace

void EditWatchName(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                   std::string_view baseDir) {
  WatchPanel panel(con, 15);
  con.Text("┌──────────────────────────────────┐\n\r");
  con.Text("│   Enter Name of User To Watch    │\n\r");
  con.Text("├──────────────────────────────────┤\n\r");
  con.Text("│ Current watch is for:            │\n\r");
  NameRow(con, scheme.UserWatchName, 15);
  con.Text("├──────────────────────────────────┤\n\r");
  con.Text("│                                  │\n\r");
  con.Text("└──┤ Press Enter alone to abort ├──┘");

  con.GotoXY(3, 7);
  con.TextColor(console::kLightCyan);
  con.SetCursorShape(console::CursorShape::kSolid);
  // Esc and other control keys are kept
  const std::string entry = con.ReadLine(kEntryLength, false);
  con.SetCursorShape(console::CursorShape::kHidden);
  if (entry.empty() || entry[0] == ' ' || entry[0] == console::kKeyEsc) return;

  con.GotoXY(1, 1);
  con.SetColors(console::kWhite, console::kBlue);
  con.Text("┌──────────────────────────────────┐\n\r");
  con.Text("│ Relpace:                         │\n\r");
  NameRow(con, scheme.UserWatchName, 15);
  con.Text("│ With:                            │\n\r");
  NameRow(con, entry, 15);
  con.Text("├──────────────────────────────────┤\n\r");
  con.Text("│ Press Y for YES, any key for NO  │\n\r");
  con.Text("└──────────────────────────────────┘");
  const uint8_t key = con.ReadWholeKey();
  if (key != 'Y' && key != 'y') return;
  scheme.UserWatchName = console::WithoutControls(entry);
  // A failed write leaves the file as it was; the new name still serves
  // this run.
  dialogs.Tell(config::IniNotices(config::WriteIniFile(scheme, baseDir)));
}

namespace {

int CountLogons(std::string& name, const store::Document& doc, int32_t from = 0, int32_t to = INT32_MAX) {
  int count = 0;
  if (name.empty() || doc.FileLines <= 0) return 0;
  ToCapitals(name);
  std::string view;
  // Only a logon line ("++", which capitals leave as it is) is looked at
  // further.
  const int32_t last = std::min(to, doc.FileLines);
  for (int32_t n = std::max(from, 0); n < last; ++n) {
    const std::string_view text = store::LineText(doc, n);
    if (!text.starts_with("++")) continue;
    view.assign(text.substr(0, kLineView));
    ToCapitals(view);
    if (view.find(name) != std::string::npos) ++count;
  }
  return count;
}

// The alert; returns the answer in capitals (0 when there was none).
uint8_t ShowAlert(console::Console& con, console::Dialogs& dialogs, std::string_view name, int count, bool quiet) {
  WatchPanel panel(con, 14);
  con.Text("┌────┤ -= User Watch Alert =- ├────┐\n\r");
  con.Text("├──────────────────────────────────┤\n\r");
  con.Text("│ User found:                      │\n\r");
  NameRow(con, name, 14);
  con.Text("│ Logons:                          │\n\r");
  con.Text("│ ");
  con.TextColor(console::kLightRed);
  con.Print("%-30.1d   ", count);
  con.TextColor(console::kYellow);
  con.Text("│\n\r");
  con.Text("├──────────────────────────────────┤\n\r");
  con.Text("│");
  con.TextColor(console::kCyan);
  con.Text(" Search for user?");
  con.TextColor(console::kWhite);
  con.Text(" Press Y for YES");
  con.TextColor(console::kYellow);
  con.Text(" │\n\r");
  con.Text("└──────────────────────────────────┘");
  if (quiet) return 0;
  uint8_t answer = static_cast<uint8_t>(dialogs.WaitKey(console::WaitMode::kRead));
  if (answer >= 'a' && answer <= 'z') answer = static_cast<uint8_t>(answer - 'a' + 'A');
  return answer;
}

}  // namespace

int CountWatchedCalls(std::string name, const store::Document& doc) { return CountLogons(name, doc); }
int CountWatchedCalls(std::string name, const store::Document& doc, int32_t from, int32_t to) {
  return CountLogons(name, doc, from, to);
}

int WatchUser(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme, const store::Document& doc,
              WatchOptions options, const std::function<void()>& findUser) {
  const int count = CountLogons(scheme.UserWatchName, doc);
  AlertWatchedCalls(con, dialogs, scheme, count, options, findUser);
  return count;
}

void AlertWatchedCalls(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme, int count,
                       WatchOptions options, const std::function<void()>& findUser) {
  // Without a terminal nothing is drawn, and nobody could answer.
  if (count <= options.toldBefore || !con.Interactive()) return;
  const uint8_t answer = ShowAlert(con, dialogs, scheme.UserWatchName, count, options.quiet);
  if (answer == 'Y' && findUser) findUser();
}

}  // namespace stats
