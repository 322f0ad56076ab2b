// Document kinds, the commands that open each kind, and the daily log's name.
// Every switch records the kind and path in force (PreviousKind,
// PreviousPath); a load that fails puts them back with SetDocKind(kNone).
#include "documents/doc_select.h"

#include <strings.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "documents/read_file.h"
#include "documents/watch_notice.h"
#include "program/program.h"
#include "store/text_file.h"
#include "viewer/find_jump.h"
#include "viewer/shown_path.h"
#include "viewer/snapshot.h"

namespace documents {
namespace {

// The file each kind's command opens, below BaseDir; the Telix stem, when
// used, stands between the two parts.
struct KindFile {
  store::Kind kind;
  std::string_view head;
  bool telixStem;
  std::string_view tail;
};
// clang-format off
constexpr KindFile kKindFiles[] = {
    {store::Kind::kErrorLog, "data/error.log", false, ""},
    {store::Kind::kGuruLog, "data/guru.log", false, ""},
    {store::Kind::kLogonList, "data/logon.lst", false, ""},
    {store::Kind::kQwkHello, "data/qnet/", true, ".in/hello"},
    {store::Kind::kTelixLog, "data/", true, ".log"},
    {store::Kind::kNewFiles, "data/qnet/", true, ".in/newfiles.dat"},
    {store::Kind::kHelpFile, "exec/lomvik.hlp", false, ""},
    {store::Kind::kHangUpLog, "data/hungup.log", false, ""},
};
// clang-format on

// The path of a kind's file, or nothing for a letter without one.
std::optional<std::string> KindPath(const program::Program& p, store::Kind kind) {
  for (const KindFile& f : kKindFiles) {
    if (f.kind != kind) continue;
    std::string path = p.paths.BaseDir;
    path += f.head;
    if (f.telixStem) path += p.scheme.TelixLog;
    path += f.tail;
    return path;
  }
  return std::nullopt;
}

// A path longer than the program's path buffers is refused, and said so.
void ClearDocumentWindow(program::Program& p) {
  p.con.DocumentWindow();
  p.con.ClearWindow();
}

// Records the path in force, switches to the kind and loads its file.
void SwitchTo(program::Program& p, store::Kind kind, const std::string& path) {
  p.paths.PreviousPath = p.paths.CurrentPath;
  p.paths.CurrentPath = path;
  if (kind == store::Kind::kGuruLog) {  // the guru log starts on a cleared window
    ClearDocumentWindow(p);
    p.view.CurLine = 0;
  }
  SetDocKind(p, kind);
  ReadFile(p);
}

}  // namespace

void SetDocKind(program::Program& p, store::Kind kind) {
  p.view.UserLine = 0;
  if (kind == store::Kind::kNone) {
    p.paths.CurrentPath = p.paths.PreviousPath;
    p.kind.ClearAll();
    p.kind.Set(p.paths.PreviousKind);
    return;
  }
  // Of two kinds in force (n's Telix log over another) the first here is the
  // one put back.
  using enum store::Kind;
  for (store::Kind k :
       {kErrorLog, kGuruLog, kDailyLog, kLogonList, kQwkHello, kTelixLog, kNewFiles, kHelpFile, kHangUpLog}) {
    if (p.kind.Is(k)) {
      p.paths.PreviousKind = k;
      break;
    }
  }
  p.kind.ClearAll();
  p.kind.Set(kind);
}

console::Date DaysBefore(console::Date today, int back) {
  using namespace std::chrono;
  const year_month_day d{sys_days{year{today.year} / today.month / today.day} - days{back}};
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

// The daily log's file name, MMDDYY.log, as the BBS writes it.
std::string DayLogFile(console::Date today, int daysBack) {
  const console::Date date = DaysBefore(today, daysBack);
  char name[16];
  std::snprintf(name, sizeof name, "%02d%02d%02d.log", date.month, date.day, date.year % 100);
  return name;
}

std::string DayLogName(std::string_view logsDir, console::Date today, int daysBack) {
  std::string path = std::string(logsDir) + DayLogFile(today, daysBack);
  for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return path;
}

std::string DayLogOnDisk(program::Program& p, int daysBack) {
  // The log is looked for by the name the BBS gives it, in the logs folder
  // as Synchronet spells it.
  std::string logsDir = p.paths.LogsDir;
  const std::string usual = p.paths.BaseDir + "data/logs/";
  if (::strcasecmp(logsDir.c_str(), usual.c_str()) == 0) logsDir = usual;
  return p.files.Resolve(logsDir + DayLogFile(p.con.Today(), daysBack));
}

std::string DayLogOnDisk(std::string_view folderOnDisk, console::Date today, int daysBack) {
  std::string folder(folderOnDisk);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string upper = DayLogName("", today, daysBack);
  std::string name;
  for (char c : upper) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return folder + name;
}

void LoadDayLog(program::Program& p, int daysBack) {
  const std::string path = DayLogName(p.paths.LogsDir, p.con.Today(), daysBack);
  p.paths.CurrentPath = path;  // in upper case; the file is found as the BBS names it
  const std::string disk = DayLogOnDisk(p, daysBack);
  viewer::RememberShownPath(p, disk);
  // Only a log that is there clears the window first; asked without reading
  // it, as ReadFile reads it next.
  if (store::ProbeRegularFile(disk) == 0) {
    p.con.ClearWindow();
    p.view.CurLine = 0;
  }
  ReadFile(p);
}

void OpenDocument(program::Program& p, store::Kind kind) {
  const std::optional<std::string> path = KindPath(p, kind);
  if (!path) return;
  viewer::SaveScreen(p);
  SwitchTo(p, kind, *path);
}

void OpenTelixOrNewFiles(program::Program& p, bool newFiles) {
  const store::Kind kind =
      (newFiles || p.kind.Is(store::Kind::kTelixLog)) ? store::Kind::kNewFiles : store::Kind::kTelixLog;
  const std::optional<std::string> path = KindPath(p, kind);
  if (!path) return;
  // n raises V on top of the kind in force, so V is the kind a failed load
  // of the new-files list goes back to.
  if (newFiles) p.kind.Set(store::Kind::kTelixLog);
  viewer::SaveScreen(p);
  SwitchTo(p, kind, *path);
}

void OpenDailyLog(program::Program& p, int daysBack, bool recordPrevious) {
  viewer::SaveScreen(p);
  if (recordPrevious) p.paths.PreviousPath = p.paths.CurrentPath;
  SetDocKind(p, store::Kind::kDailyLog);
  LoadDayLog(p, daysBack);
  WatchDayLog(p);
}

}  // namespace documents
