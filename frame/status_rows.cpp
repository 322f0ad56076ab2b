// The two status rows above the document window, on cyan. Row 2: the caller
// whose activity is in view (a daily log's UserLine), the blinking notice of
// Synchronet's error log, or the free-memory figures, then the key reminder.
// Row 3: file name, bottom line, last line and the file's size, and a note
// when the file had more lines than the viewer holds.
#include <cstdio>
#include <string>

#include "frame/frame.h"

namespace frame {
namespace {

constexpr uint8_t kStatusBackground = 3;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kBlinkingWhite = 143;
// The status window is two rows high: a character in the last column of its
// bottom row would scroll it, so that row is kept to one column less.
constexpr size_t kRowRoom = 79;

// The longer note when there is room, else the shorter one, which always
// shows, taking the place of the end of the row.
constexpr const char* kTruncatedNotes[] = {
    "  (only the first 11,999 lines are shown)",
    " (first 11,999 lines only)",
};

void FirstRow(Program& p) {
  console::Console& con = p.con;
  const bool dailyLog = p.kind.Is('B');
  if (dailyLog && p.view.UserLine > 0) {
    con.TextColor(kBlack);
    con.Text("User:");
    con.TextColor(kWhite);
    const std::string line(store::FetchLine(p.doc, p.view.UserLine));
    con.Print("%35s", line.c_str());
  } else if (dailyLog && p.run.ErrorLogFound) {
    con.TextColor(kBlinkingWhite);
    con.Print("%-58s", "Synchronet Error.Log found. Press 'E' to view.");
  } else {
    con.TextColor(kWhite);
    con.Print("Memory Free: Bytes at run time %lu, now %-10lu", static_cast<unsigned long>(p.doc.Mem.MemAtStart),
              static_cast<unsigned long>(p.doc.Mem.MemFree));
  }
  con.TextColor(kBlack);
  con.Text("│ F1: Help F10: Quit");
  con.ClearToEndOfRow();
}

std::string SecondRowText(Program& p) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "File: %s Line: %i of: %ld Bytes: %.0f", p.paths.CurrentPath.c_str(),
                static_cast<int>(static_cast<int16_t>(p.view.CurLine)), static_cast<long>(p.doc.LastLine),
                static_cast<double>(p.doc.Mem.FileLength));
  std::string row = buf;
  if (p.doc.Truncated) {
    std::string note = kTruncatedNotes[0];
    if (row.size() + note.size() > kRowRoom) note = kTruncatedNotes[1];
    if (row.size() + note.size() > kRowRoom) row.resize(kRowRoom - note.size());
    row += note;
  }
  if (row.size() > kRowRoom) row.resize(kRowRoom);
  return row;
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
  con.Write(SecondRowText(p));
  con.ClearToEndOfRow();
  con.Window(1, 4, 80, con.Rows());
  con.GotoXY(cx, cy);
}

}  // namespace frame
