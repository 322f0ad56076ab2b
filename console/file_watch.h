// Watching the file of the document shown, so that the viewer can follow a
// log that the BBS writes while it is shown. With inotify both the file and
// its folder are watched: the file for writes and truncation, the folder for
// a file put in its place, removed, or created beside it (the next day's
// log, the logon list). The descriptor goes into the key wait's poll, so an
// unchanged file costs no wake-up at all. Where inotify is missing, the
// file's and the folder's stat are compared instead, at most once a second.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

class FileWatch {
 public:
  enum class Means { kInotify, kStat };
  // kStat stands for a system without inotify (and inotify that cannot be
  // had falls back to it).
  explicit FileWatch(Means means = Means::kInotify);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches the path (the file need not exist yet: its folder is watched);
  // an empty path stops watching.
  void Watch(std::string_view path);
  const std::string& Path() const { return path_; }

  // The descriptor to poll for reading, or -1 (nothing watched, or no
  // inotify: then the caller wakes at least once a second and asks).
  int Fd() const;
  // Reads the events waiting on the descriptor; true when one concerned the
  // watched file or its folder. Never blocks.
  bool Drain();
  // Whether something changed since the last call: the events drained so far,
  // or without inotify a stat compared at most once a second (nowMs, any
  // monotonic clock).
  bool TakeChange(uint64_t nowMs);
  bool UsesInotify() const { return inotify_ >= 0; }
  // Whether the caller must wake at least once a second and ask: without
  // inotify, or while the watched folder is gone (its watch died with it;
  // the stat is compared until the folder is back and watched again).
  bool NeedsStat() const { return !path_.empty() && (inotify_ < 0 || folderWd_ < 0); }

 private:
  // What a stat of the file and of its folder shows: a change of any field
  // is a change of the file, its replacement or a new entry beside it.
  struct Signature {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t folderModifiedNs = 0;
    bool operator==(const Signature&) const = default;
  };
  Signature Stat() const;
  // The stat compared at most once a second; true when it changed.
  bool StatChanged(uint64_t nowMs);
  void AddWatches();
  void RemoveWatches();

  std::string path_;
  std::string folder_;
  int inotify_ = -1;
  int fileWd_ = -1;
  int folderWd_ = -1;
  bool changed_ = false;
  Signature last_{};
  uint64_t lastStatMs_ = 0;
};

}  // namespace console
