#include "console/file_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console {
namespace {

constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// A file created, moved in or out, removed or written in the folder: the
// watched file replaced, the logon list beside it, the next day's log.
// The folder itself removed or moved away ends its watch (IN_IGNORED follows).
constexpr uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint64_t kStatIntervalMs = 1000;

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

FileWatch::FileWatch(Means means)
    : inotify_(means == Means::kInotify ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1) {}

FileWatch::~FileWatch() {
  if (inotify_ >= 0) ::close(inotify_);
}

void FileWatch::Watch(std::string_view path) {
  RemoveWatches();
  path_ = std::string(path);
  const size_t slash = path_.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  changed_ = false;
  if (path_.empty()) return;
  AddWatches();
  last_ = Stat();
  lastStatMs_ = 0;
}

int FileWatch::Fd() const { return path_.empty() ? -1 : inotify_; }

void FileWatch::AddWatches() {
  if (inotify_ < 0) return;
  folderWd_ = ::inotify_add_watch(inotify_, folder_.c_str(), kFolderEvents);
  fileWd_ = ::inotify_add_watch(inotify_, path_.c_str(), kFileEvents);
}

void FileWatch::RemoveWatches() {
  if (inotify_ < 0) return;
  if (fileWd_ >= 0) ::inotify_rm_watch(inotify_, fileWd_);
  if (folderWd_ >= 0) ::inotify_rm_watch(inotify_, folderWd_);
  fileWd_ = folderWd_ = -1;
  // Events of the watches just removed that are still queued are not ours.
  alignas(inotify_event) char buf[4096];
  while (::read(inotify_, buf, sizeof buf) > 0) {
  }
}

bool FileWatch::Drain() {
  if (inotify_ < 0 || path_.empty()) return false;
  bool seen = false;
  alignas(inotify_event) char buf[4096];
  for (;;) {
    const ssize_t n = ::read(inotify_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->wd == fileWd_ || e->wd == folderWd_) seen = true;
      if (e->wd == fileWd_ && (e->mask & IN_IGNORED)) fileWd_ = -1;
      if (e->wd == folderWd_ && (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))) {
        // The folder went: its watch is no more; the stat stands in until
        // the folder is back.
        ::inotify_rm_watch(inotify_, folderWd_);
        folderWd_ = -1;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  // The file may have been replaced or created: watch whatever now has its name.
  if (seen) {
    const int wd = ::inotify_add_watch(inotify_, path_.c_str(), kFileEvents);
    if (wd >= 0) fileWd_ = wd;
  }
  changed_ = changed_ || seen;
  return seen;
}

FileWatch::Signature FileWatch::Stat() const {
  Signature s;
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    s.exists = true;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = Nanoseconds(st.st_mtim);
  }
  if (::stat(folder_.c_str(), &st) == 0) s.folderModifiedNs = Nanoseconds(st.st_mtim);
  return s;
}

bool FileWatch::StatChanged(uint64_t nowMs) {
  if (lastStatMs_ != 0 && nowMs < lastStatMs_ + kStatIntervalMs) return false;
  lastStatMs_ = nowMs;
  const Signature now = Stat();
  const bool changed = !(now == last_);
  last_ = now;
  return changed;
}

bool FileWatch::TakeChange(uint64_t nowMs) {
  if (path_.empty()) return false;
  if (inotify_ < 0) {
    changed_ = StatChanged(nowMs) || changed_;
  } else {
    Drain();
    if (folderWd_ < 0 && StatChanged(nowMs)) {
      // The folder is back (or changed while gone): watch it, and the file,
      // again; whatever is there now counts as a change.
      changed_ = true;
      RemoveWatches();
      AddWatches();
    }
  }
  const bool c = changed_;
  changed_ = false;
  return c;
}

}  // namespace console
