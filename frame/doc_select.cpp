// Document kinds, the commands that open each kind, and the daily log's name.
#include "frame/frame.h"

namespace frame {

void SetDocKind(Program& p, char letter) {
  p.view.UserLine = 0;
  if (letter == 0) {
    p.paths.CurrentPath = p.paths.PreviousPath;
    p.kind.ClearAll();
    p.kind.Set(p.paths.PreviousKind);
    return;
  }
  for (char k : std::string_view("EGBLOVFHN")) {
    if (p.kind.Is(k)) {
      p.paths.PreviousKind = k;
      break;
    }
  }
  p.kind.ClearAll();
  p.kind.Set(letter);
}

// PLACEHOLDERS until document selection lands.
std::string DayLogName(std::string_view logsDir, console::Date, int) { return std::string(logsDir); }
void LoadDayLog(Program&, int) {}
void OpenDocument(Program&, char) {}
void OpenTelixOrNewFiles(Program&, bool) {}
void OpenDailyLog(Program&, int, bool) {}

}  // namespace frame
