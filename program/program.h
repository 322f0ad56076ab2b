// The program object: every piece of program-wide state, one plain struct per
// concern, owned here and created afresh for each run and each test. Routines
// of program/ and the folders above it take the Program; those below take only the
// structs they use.
#pragma once

#include <string>

#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"
#include "program/day_tally.h"
#include "program/filter_state.h"
#include "program/follow_state.h"
#include "program/screen_snapshot.h"
#include "program/search_state.h"
#include "store/doc_kind.h"
#include "store/document.h"
#include "store/log_dialect.h"
#include "store/text_file.h"
#include "store/viewport.h"

namespace program {

constexpr const char* kVersion = LOMVIK_VERSION;  // from project() in CMakeLists.txt

struct Paths {
  std::string BaseDir;                            // as on disk, ends in "/"
  std::string CurrentPath;                        // the document to load or shown
  std::string PreviousPath;                       // the one before the last switch
  std::string LogsDir;                            // BaseDir + "DATA/LOGS/" (then "data/logs/")
  store::Kind PreviousKind = store::Kind::kNone;  // the kind before the last switch
  std::string Shown;                              // where CurrentPath was last found on disk
  std::string ShownFor;                           // the CurrentPath that Shown belongs to
};

struct RunState {
  uint8_t ErrorLogFound = 0;
  bool ArgumentGiven = false;
  // "+G" on the command line: the first document opens at its end, as End
  // shows it, and is followed from there.
  bool StartAtEnd = false;
  int StartTextMode = 3;
  bool WfcRun = false;
  // How a loaded log's dialect is chosen (LOMVIK_LOG_FORMAT).
  store::LogFormat LogFormat = store::LogFormat::kAuto;
  // The tall mode gave way to mode 3 when the display shrank; it comes back
  // when the display is tall enough again (the zoom forgets it).
  bool TallBeforeResize = false;
  // The sysop chose the mode with the zoom: a display that grows keeps it.
  bool ZoomChosen = false;
};

// The message box and the time-out wait over this program's state.
class Panels : public console::Dialogs {
 public:
  explicit Panels(struct Program& p) : p_(p) {}
  void ShowMessage(std::string_view cp437Text) override;
  uint16_t WaitKey(console::WaitMode mode) override;
  void TellReason(int error) override;
  void ShowFailure(std::string_view cp437Text, int error) override;

 private:
  struct Program& p_;
};

// What the user watch last told for a daily log: its path and the calls
// then counted (by the alert or the follow's notice), and whether the
// notice is on the first status row until the next key.
struct WatchState {
  std::string log;
  int told = 0;
  bool notice = false;
  // The watched user's calls in the day's first `lines` lines, the last time
  // they were counted, for the document of that Serial and that name: lines
  // read on since need only their own count.
  struct Counted {
    uint32_t serial = 0;
    std::string name;
    int32_t lines = -1;  // -1: nothing counted
    int calls = 0;
  } counted;
};

// A short word to the sysop on the first status row (a jump that found no
// line, say), shown until the next key.
struct RowNotice {
  std::string text;  // ASCII; empty: none
};

struct Program {
  explicit Program(console::Backend& backend) : con(backend), panels(*this) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  console::Console con;
  store::Document doc;
  store::DocKind kind;
  store::Viewport view;
  config::ColorScheme scheme;
  Paths paths;
  store::PathResolver files;  // the BBS tree's folders, each listed once
  ScreenSnapshot snapshot;
  RunState run;
  FollowState follow;
  LineFilter filter;   // the filtered view, when one is on
  SearchState search;  // the regular-expression search, when one is on
  WatchState watch;
  DayTally tally;  // the loaded day's figures, counted as it was read
  RowNotice notice;
  Panels panels;
};

}  // namespace program
