// The two status rows above the document window, on cyan. Row 2: a notice
// to the sysop until the next key, the caller
// whose activity is in view (a daily log's UserLine), the blinking notice of
// Synchronet's error log, or the free-memory figures, then the key reminder.
// Row 3: file name, bottom line, last line and the file's size, or a note
// when the file had more lines than the viewer holds.
#include "viewer/status_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "console/cells.h"
#include "console/cp437.h"
#include "console/invariants.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "viewer/shown_path.h"

namespace viewer {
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
constexpr std::string_view kUserLabel = "User:";
// What of the user line row 2 has room for before the key reminder.
constexpr size_t kUserLineRoom = console::kScreenWidth - kUserLabel.size() - kKeyReminderCells;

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

void FirstRow(program::Program& p) {
  console::Console& con = p.con;
  const bool dailyLog = p.kind.Is(store::Kind::kDailyLog);
  if (!p.notice.text.empty()) {
    con.TextColor(console::kWhite);
    con.Print("%-58.58s", p.notice.text.c_str());
  } else if (dailyLog && p.view.UserLine > 0) {
    con.TextColor(console::kBlack);
    con.Text(kUserLabel);
    con.TextColor(console::kWhite);
    // "%35s" with the line, whose bytes are shown as glyphs like any
    // document text: a control byte in a log line is never obeyed. A line
    // longer than the room before the key reminder is cut there, so the
    // reminder stays whole.
    const std::string_view line = store::FetchLine(p.doc, p.view.UserLine);
    if (line.size() < 35) con.Repeat(" ", static_cast<int>(35 - line.size()));
    con.WriteGlyphs(line.substr(0, kUserLineRoom));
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

// While the window is scrolled sideways: " Col: N" (N the column of the
// text's shown first character), kept at the right end of row 3; else
// nothing.
std::string ColumnNote(const program::Program& p) {
  if (p.view.Column == 0) return {};
  char note[16];
  std::snprintf(note, sizeof note, " Col: %u", static_cast<unsigned>(p.view.Column) + 1u);
  return note;
}

// The path in `room` characters: whole, or its end behind "..." (only the
// mark, or part of it, where the room is smaller still).
std::string_view FittedPath(std::string_view path, size_t room, std::string& out) {
  if (path.size() <= room) return path;
  if (room <= kCutMark.size()) return kCutMark.substr(0, room);
  out = kCutMark;
  out += path.substr(path.size() - (room - kCutMark.size()));
  return out;
}

// "File: %s Line: %i of: %ld Bytes: %.0f" in `room` characters, the
// figures whole; a path too long for the row keeps its end, behind "...".
// "Line:" is the bottom row's line, or the last line where the window
// reaches past the document's end (its rows there show "_").
std::string SecondRowText(program::Program& p, size_t room) {
  char tail[96];
  const long line = std::min<long>(p.view.CurLine, p.doc.LastLine);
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
  const size_t fixed = head.size() + std::strlen(tail);
  std::string cut;
  std::string row(head);
  row += FittedPath(ShownPath(p), fixed < room ? room - fixed : 0, cut);
  row += tail;
  return row;
}

}  // namespace

void DrawStatusRows(program::Program& p) {
  console::Console& con = p.con;
  const int cx = con.WhereX(), cy = con.WhereY();
  con.Window(1, 2, 80, 3);
  con.TextBackground(kStatusBackground);
  con.GotoXY(1, 1);
  FirstRow(p);
  con.GotoXY(1, 2);
  // The column note keeps its place at the row's end; the path gives way.
  const std::string note = ColumnNote(p);
  LOMVIK_INVARIANT(note.size() < kRowRoom);
  const size_t room = kRowRoom - note.size();
  if (p.filter.On()) {
    DrawFilterStatusRow(p, room);
  } else {
    std::string row = SecondRowText(p, room);
    if (row.size() > room) row.resize(room);
    con.WriteGlyphs(row);
  }
  con.ClearToEndOfRow();
  if (!note.empty()) {
    con.GotoXY(static_cast<int>(room) + 1, 2);
    con.TextColor(console::kBlack);
    con.Text(note);
  }
  con.DocumentWindow();
  con.GotoXY(cx, cy);
}

// The status row of a filtered view.
void DrawFilterStatusRow(program::Program& p, size_t room) {
  console::Console& con = p.con;
  const program::LineFilter& f = p.filter;
  std::string name = console::WithoutControls(program::FilterName(f.kind, f.text));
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
  if (used < room) {
    const size_t pathRoom = room - used;
    if (path.size() > pathRoom) {
      tail += pathRoom > 3 ? "..." : "";
      path = pathRoom > 3 ? path.substr(path.size() - (pathRoom - 3)) : std::string_view{};
    }
    tail += path;
  }
  con.WriteGlyphs(tail.substr(0, room - std::min(room, 7 + name.size())));
}

}  // namespace viewer
