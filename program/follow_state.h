// What the follow of the shown document remembers between two looks at the
// file: the stamps of the file and its logon list as last loaded, and the
// reload in progress.
#pragma once

#include <cstdint>
#include <string>

namespace program {

struct Program;

// The stat of a file as last loaded: a change of any field needs a look (the
// same device and inode grown: the new lines read on; anything else: a reload).
struct FileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct FollowState {
  std::string watched;               // CurrentPath the watch was set for
  bool today = false;                // it was today's daily log when it was loaded
  FileStamp log, lol;                // the file and its logon list as last loaded
  std::string logOnDisk, lolOnDisk;  // their paths as found on disk
  // before the reload in progress: the window showed the file's last line
  bool wasAtEnd = false;
  // the reload in progress read a file that shrank or was replaced
  bool fromStart = false;
  uint64_t lastReloadMs = 0;  // the back end's steady clock at the last reload
  // a change seen within a burst: the reload falls due then (0: none)
  uint64_t reloadDueMs = 0;
  // What the viewer's wait runs when the back end reports a change of the
  // file: the key loop installs it (app/key_loop.h); until then the wait
  // follows no change.
  bool (*takeChange)(Program&) = nullptr;
};

}  // namespace program
