// The two status rows above the document window, on cyan. Row 2: a notice
// to the sysop until the next key, the caller
// whose activity is in view (a daily log's UserLine), the blinking notice of
// Synchronet's error log, or the free-memory figures, then the key reminder.
// Row 3: file name, bottom line, last line and the file's size, or a note
// when the file had more lines than the viewer holds.
#include "viewer/status_rows.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "console/cells.h"
#include "console/cp437.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "viewer/shown_path.h"

namespace frame {
namespace {

constexpr uint8_t kStatusBackground = console::kCyan;
constexpr uint8_t kBlinkingWhite = console::kWhite | console::kBlink;
// The status window is two rows high: a character in the last column of its
// bottom row would scroll it, so that row is kept to one column less.
constexpr size_t kRowRoom = 79;
constexpr size_t kNameRoom = 30;  // the filter's name on its status row

constexpr std::string_view kCutMark = "...";
constexpr std::string_view kKeyReminder = "│ F1: Help F10: Quit";
constexpr size_t kKeyReminderCells = 20;

// "Memory Free: Bytes at run time %lu, now %-10lu" while the row holds it;
// larger figures are given in kB, MB, GB ... (of 1024), the first unit in
// which the row stays within its 80 columns.
std::string MemoryText(uint64_t atStart, uint64_t now) {
  static constexpr std::string_view kUnits[] = {"Bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
  std::string text;
  for (size_t u = 0; u < std::size(kUnits); ++u) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Memory Free: %.*s at run time %llu, now %-10llu",
                  static_cast<int>(kUnits[u].size()), kUnits[u].data(),
                  static_cast<unsigned long long>(atStart >> (10 * u)),
                  static_cast<unsigned long long>(now >> (10 * u)));
    text = buf;
    if (text.size() + kKeyReminderCells <= console::kScreenWidth) break;
  }
  return text;
}

void FirstRow(Program& p) {
  console::Console& con = p.con;
  const bool dailyLog = p.kind.Is('B');
  if (!p.notice.text.empty()) {
    con.TextColor(console::kWhite);
    con.Print("%-58.58s", p.notice.text.c_str());
  } else if (dailyLog && p.view.UserLine > 0) {
    con.TextColor(console::kBlack);
    con.Text("User:");
    con.TextColor(console::kWhite);
    // "%35s" with the line, whose bytes are shown as glyphs like any
    // document text: a control byte in a log line is never obeyed.
    const std::string_view line = store::FetchLine(p.doc, p.view.UserLine);
    if (line.size() < 35) con.Repeat(" ", static_cast<int>(35 - line.size()));
    con.WriteGlyphs(line);
  } else if (dailyLog && p.run.ErrorLogFound) {
    con.TextColor(kBlinkingWhite);
    con.Print("%-58s", "Synchronet Error.Log found. Press 'E' to view.");
  } else {
    con.TextColor(console::kWhite);
    con.Text(MemoryText(p.doc.Mem.MemAtStart, p.doc.Mem.MemFree));
  }
  con.TextColor(console::kBlack);
  con.Text(kKeyReminder);
  con.ClearToEndOfRow();
}

// "File: %s Line: %i of: %ld Bytes: %.0f", the line numbers whole; a path
// too long for the row keeps its end, behind "...", and gives wider figures
// their room.
std::string SecondRowText(Program& p) {
  char tail[96];
  const long line = p.view.CurLine;
  const long last = p.doc.LastLine;
  if (p.doc.Truncated) {
    // A file with more lines than the viewer holds says so in place of its size.
    std::snprintf(tail, sizeof tail, " Line: %ld of: %ld, first %s lines only", line, last,
                  store::GroupedDigits(p.doc.FileLines).c_str());
  } else {
    std::snprintf(tail, sizeof tail, " Line: %ld of: %ld Bytes: %.0f", line, last,
                  static_cast<double>(p.doc.Mem.FileLength));
  }
  const std::string_view head = "File: ";
  std::string_view path = ShownPath(p);
  // The widest figures (ten digits each) leave the path room for the mark.
  assert(head.size() + std::strlen(tail) + kCutMark.size() < kRowRoom);
  const size_t room = kRowRoom - head.size() - std::strlen(tail);
  std::string row(head);
  if (path.size() > room) {
    row += kCutMark;
    path = path.substr(path.size() - (room - kCutMark.size()));
  }
  row += path;
  row += tail;
  return row;
}

// While the window is scrolled sideways: "Col: N" (N the column of the
// text's shown first character) at the right end of row 3, where it moves
// none of the row's text; a row long enough to reach it is covered there.
void ColumnNote(Program& p) {
  if (p.view.Column == 0) return;
  char note[16];
  const int n = std::snprintf(note, sizeof note, " Col: %u", static_cast<unsigned>(p.view.Column) + 1u);
  console::Console& con = p.con;
  con.GotoXY(static_cast<int>(kRowRoom) + 1 - n, 2);
  con.TextColor(console::kBlack);
  con.Text(note);
}

}  // namespace

void DrawStatusRows(Program& p) {
  console::Console& con = p.con;
  const int cx = con.WhereX(), cy = con.WhereY();
  con.Window(1, 2, 80, 3);
  con.TextBackground(kStatusBackground);
  con.GotoXY(1, 1);
  FirstRow(p);
  con.GotoXY(1, 2);
  if (p.filter.On()) {
    DrawFilterStatusRow(p);
  } else {
    con.WriteGlyphs(SecondRowText(p));
  }
  con.ClearToEndOfRow();
  ColumnNote(p);
  con.DocumentWindow();
  con.GotoXY(cx, cy);
}

// The status row of a filtered view.
void DrawFilterStatusRow(Program& p) {
  console::Console& con = p.con;
  const LineFilter& f = p.filter;
  std::string name = console::WithoutControls(FilterName(f.kind, f.text));
  if (name.size() > kNameRoom) name = name.substr(0, kNameRoom - 3) + "...";
  char figures[80];
  if (f.real.empty()) {
    std::snprintf(figures, sizeof figures, " no line matches  Line: - of: %ld",
                  static_cast<long>(DayDocument(p).LastLine));
  } else {
    std::snprintf(figures, sizeof figures, " %zu line%s  Line: %ld of: %ld", f.real.size(),
                  f.real.size() == 1 ? "" : "s", static_cast<long>(RealLineAtBottom(p)),
                  static_cast<long>(DayDocument(p).LastLine));
  }
  con.TextColor(console::kBlack);
  con.Text("Filter ");
  con.TextColor(console::kWhite);
  con.WriteGlyphs(name);
  con.TextColor(console::kBlack);
  std::string tail = figures;
  tail += "  File: ";
  const size_t used = 7 + name.size() + tail.size();
  std::string_view path = ShownPath(p);
  if (used < kRowRoom) {
    const size_t room = kRowRoom - used;
    if (path.size() > room) {
      tail += room > 3 ? "..." : "";
      path = room > 3 ? path.substr(path.size() - (room - 3)) : std::string_view{};
    }
    tail += path;
  }
  con.WriteGlyphs(tail.substr(0, kRowRoom - std::min(kRowRoom, 7 + name.size())));
}

}  // namespace frame
