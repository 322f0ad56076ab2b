// Following the document shown. The watch is pointed at the file whenever
// the document shown changes; a reported change is gathered with the writes
// that follow it and compared with the file's stat as last loaded. A log
// that only grew has its new lines read on into the document shown
// (store::AppendGrowth); any other change reloads the document through the
// store's loaders, quietly: the new document is built beside the one shown
// and put in its place only when complete. While
// today's daily log is shown and the window follows its end, the new day's
// log is opened as soon as the BBS creates it.
#include "documents/follow.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/read_file.h"
#include "program/filter_state.h"
#include "program/follow_state.h"
#include "program/program.h"
#include "store/append_loader.h"
#include "store/file_loader.h"
#include "store/lol_loader.h"
#include "store/quiet_load.h"
#include "store/text_file.h"
#include "viewer/document_window.h"
#include "viewer/moves.h"
#include "viewer/shown_path.h"
#include "viewer/status_rows.h"

namespace documents {
namespace {

bool IsTodaysLog(program::Program& p, const std::string& path) {
  return p.kind.Is(store::Kind::kDailyLog) && !path.empty() && path == DayLogName(p.paths.LogsDir, p.con.Today(), 0);
}

// The window shows the last line the file itself supplied, or a line after it.
bool WindowAtFileEnd(const program::Program& p) { return p.view.CurLine >= p.doc.FileLines - 1; }

program::FileStamp LogStamp(program::Program& p) { return StampOf(p.follow.logOnDisk, viewer::KnownSpelling(p)); }
program::FileStamp LolStamp(program::Program& p) {
  return p.kind.Is(store::Kind::kDailyLog)
             ? StampOf(p.follow.lolOnDisk, store::LogonListPathOf(viewer::KnownSpelling(p)))
             : program::FileStamp{};
}

void RecordStamps(program::Program& p) {
  p.follow.log = LogStamp(p);
  p.follow.lol = LolStamp(p);
}

// Today's daily log was left behind by midnight: the new day's log, once the
// BBS has created it, takes its place; 1 then shows the log just left.
bool MoveToNewDay(program::Program& p) {
  if (!p.follow.today || !p.kind.Is(store::Kind::kDailyLog) || !WindowAtFileEnd(p)) return false;
  const std::string next = DayLogName(p.paths.LogsDir, p.con.Today(), 0);
  if (next == p.paths.CurrentPath || !store::IsRegularFile(next)) return false;
  const std::string left = p.paths.CurrentPath;
  p.paths.CurrentPath = next;
  p.follow.logOnDisk.clear();
  p.follow.lolOnDisk.clear();
  if (!QuietReload(p)) {
    p.paths.CurrentPath = left;
    p.follow.logOnDisk.clear();
    p.follow.lolOnDisk.clear();
    return false;
  }
  p.paths.PreviousPath = left;
  p.paths.PreviousKind = store::Kind::kDailyLog;
  p.view.UserLine = 0;
  return true;
}

// Shows the document a reload or a read-on left: a filter is put back over
// it, its bottom line kept (or the last matching line, when the view was at
// the end); else the window as AfterReload draws it.
void ShowReloaded(program::Program& p, bool filtered) {
  if (filtered) {
    RefilterAfterLoad(p);
    viewer::DrawStatusRows(p);
  } else {
    AfterReload(p);
  }
}

}  // namespace

program::FileStamp StampOf(std::string& onDisk, const std::string& path) {
  program::FileStamp s;
  if (path.empty()) return s;
  struct stat st {};
  if (onDisk.empty() || ::stat(onDisk.c_str(), &st) != 0) {
    onDisk = store::ResolvePath(path);
    if (::stat(onDisk.c_str(), &st) != 0) return s;
  }
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return s;
}

void FollowShownDocument(program::Program& p) {
  program::FollowState& f = p.follow;
  if (f.watched == p.paths.CurrentPath) return;
  f.watched = p.paths.CurrentPath;
  f.today = IsTodaysLog(p, f.watched);
  f.logOnDisk.clear();
  f.lolOnDisk.clear();
  RecordStamps(p);
  p.con.GetBackend().WatchFile(f.watched.empty() ? std::string() : f.logOnDisk);
}

bool FollowChanges(program::Program& p) {
  console::Backend& backend = p.con.GetBackend();
  program::FollowState& f = p.follow;
  const uint64_t now = backend.NowMs();
  if (f.lastReloadMs != 0 && now < f.lastReloadMs + kReloadGapMs) {
    // Within a burst: the writes until the gap is over go into one reload,
    // which the wait brings about when it falls due; keys are read meanwhile.
    f.reloadDueMs = f.lastReloadMs + kReloadGapMs;
    return false;
  }
  f.reloadDueMs = 0;
  while (backend.TakeFileChange()) {
  }
  bool redrawn = MoveToNewDay(p);
  bool reloaded = redrawn;
  if (!redrawn) {
    const program::FileStamp log = LogStamp(p);
    const program::FileStamp lol = LolStamp(p);
    if (!(log == f.log && lol == f.lol)) {
      reloaded = true;
      // A log that only grew is read on from where it ended; anything else
      // (shrunk, replaced, rewritten, a new logon list) is loaded whole.
      redrawn = QuietAppend(p, log, lol) || QuietReload(p);
    }
  }
  // Only a reload starts a gap: a change that changed nothing delays none.
  if (reloaded) f.lastReloadMs = now;
  FollowShownDocument(p);
  return redrawn;
}

bool QuietAppend(program::Program& p, const program::FileStamp& log, const program::FileStamp& lol) {
  program::FollowState& f = p.follow;
  const std::string& path = p.paths.CurrentPath;
  if (path.empty() || !log.exists || f.logOnDisk.empty()) return false;
  if (log.device != f.log.device || log.inode != f.log.inode || !(lol == f.lol)) return false;
  const bool filtered = p.filter.On();
  store::Document& whole = filtered ? p.filter.whole : p.doc;
  if (!whole.End.resumable || whole.Format != p.run.LogFormat) return false;
  store::TextReader reader(store::kLoadChunk);
  if (!reader.Open(f.logOnDisk)) return false;
  const bool atEnd = filtered ? p.filter.atEnd : WindowAtFileEnd(p);
  // The index grows within the free memory, as for a load; the one reading
  // serves the status row's figure too.
  store::MemoryClass& mem = whole.Mem;
  const uint64_t freeBefore = p.con.FreeMemory();
  const uint64_t heldBefore = mem.MemAllocated;
  mem.HeapLimit = freeBefore + heldBefore;
  // The day's counter grows with it: a copy, kept only when the lines are.
  std::optional<stats::DayCounter> grown;
  if (p.tally.serial == whole.Serial) grown = p.tally.counter;
  const bool appended = store::AppendGrowth(reader, whole, CountingSink(grown));
  mem.HeapLimit = UINT64_MAX;
  if (!appended) return false;
  p.tally.counter = std::move(grown);
  const uint64_t taken = mem.MemAllocated - std::min(mem.MemAllocated, heldBefore);
  mem.MemFree = freeBefore - std::min(freeBefore, taken);
  f.wasAtEnd = atEnd;
  f.fromStart = false;
  f.log = log;
  f.lol = lol;
  ShowReloaded(p, filtered);
  return true;
}

bool QuietReload(program::Program& p) {
  const std::string& path = p.paths.CurrentPath;
  if (path.empty()) return false;
  // Taken before reading: a write during the reload is a change still to come.
  const program::FileStamp stamp = LogStamp(p);
  const program::FileStamp lolStamp = LolStamp(p);
  store::TextReader reader(store::kLoadChunk);
  if (!reader.Open(stamp.exists ? p.follow.logOnDisk : path)) {
    p.follow.log = stamp;  // the same absence is not tried again until it changes
    p.follow.lol = lolStamp;
    return false;
  }
  store::MemoryClass& old = p.doc.Mem;
  store::Document next;
  next.Format = p.run.LogFormat;
  next.MostLines = p.doc.MostLines;
  next.Mem.MemFree = p.con.FreeMemory();
  next.Mem.HeapLimit = next.Mem.MemFree + old.MemAllocated;
  std::optional<stats::DayCounter> counter = CounterFor(p);
  if (next.Mem.MemFree + old.MemAllocated < store::ModelBytesFor(reader.Length()) ||
      store::LoadOpened(reader, stamp.exists ? p.follow.logOnDisk : path, p.kind.Is(store::Kind::kDailyLog), next,
                        CountingSink(counter)) != 0) {
    p.follow.log = stamp;
    p.follow.lol = lolStamp;
    return false;
  }
  const bool filtered = p.filter.On();
  p.follow.wasAtEnd = filtered ? p.filter.atEnd : WindowAtFileEnd(p);
  p.follow.fromStart = stamp.inode != p.follow.log.inode || stamp.size < p.follow.log.size;
  PutInPlace(p.doc, next);
  KeepTally(p, p.doc, std::move(counter));
  p.doc.Mem.MemFree = p.con.FreeMemory();
  p.follow.log = stamp;
  p.follow.lol = lolStamp;
  ShowReloaded(p, filtered);
  return true;
}

void AfterReload(program::Program& p) {
  store::Viewport& v = p.view;
  const int32_t rows = v.DocRows;
  const int32_t oldTop = std::max(0, v.CurLine - (rows - 1));
  int32_t bottom = v.CurLine;
  if (p.follow.wasAtEnd) bottom = p.doc.FileLines - 1;  // new lines scroll in
  // A file that shrank keeps the window where it can: within the document.
  bottom = std::min(bottom, std::max<int32_t>(p.doc.LastLine, rows - 1));
  const int32_t top = std::max(0, bottom - (rows - 1));

  p.con.DocumentWindow();
  p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  p.con.ClearWindow();
  viewer::DrawWindowFrom(p, top);
  if (top != oldTop || p.follow.fromStart || v.UserLine > p.doc.LastLine) {
    // A window moved: the logon line of the caller in view is looked for.
    viewer::TrackUser(p);
  }
  viewer::DrawStatusRows(p);
}

}  // namespace documents
