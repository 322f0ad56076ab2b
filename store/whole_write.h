// Files written whole or not at all, and only inside the folder they were
// checked in: the target's folder is walked from the BBS's base folder one
// component at a time without following links (a link is followed only when
// it is trusted), the temporary file is made and renamed inside that folder's
// descriptor, so nothing between the check and the rename can be swapped.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "store/fd.h"
#include "store/text_file.h"

namespace store {

// What a file operation ended with: 0, or the system's reason (an errno
// value) for the failure. Tests as true when the operation succeeded.
struct FileResult {
  int error = 0;
  operator bool() const { return error == 0; }  // NOLINT: used as the old bool
};

// Who may write where: the running user's ids and a test of the user's real
// permission to write an entry of an open folder ("." for the folder). The
// program uses its own; tests give others.
struct WriterIdentity {
  uid_t uid;
  bool (*mayWrite)(int dirFd, const char* name);
  static WriterIdentity Running();
};

// The entry a whole write replaces or creates, or the reason it must not be
// written. Every symbolic link on the way, a folder's or the file's own, is
// followed only when it belongs to the writer (or root) and its folder is
// writable by nobody else (the kernel's protected_symlinks rule, made
// strict); a link anyone else could have planted is refused (EPERM), as is a
// dangling link, a file the writer may not write with its real permissions,
// a directory, a device, or a missing folder.
struct WriteTarget {
  Fd folder;         // the folder the entry is in, walked as above
  std::string name;  // the entry's name in it
  std::string file;  // the entry's path as walked, for messages and tests
  bool exists = false;
  int error = 0;  // errno value when refused
};
// The target is a path below base (the BBS's base folder, whose own links
// are resolved once: /sbbs is often one), walked from there; outside it, an
// absolute path is walked from "/" and any other from the current folder,
// every component under the same rule.
WriteTarget ChooseWriteTarget(std::string_view base, const std::string& target, const WriterIdentity& who);

// Whose file a whole write makes. The files the program keeps for the BBS
// (exec/lomvik.ini, text/menu/WFC.ANS) are found without regard to case, as
// the BBS's own names are, and a new one takes its folder's rule (below). A
// file the user names (w's, --report's -o) is the path exactly as given, and
// a new one takes the umask, 0644 at most: nobody else may write it.
enum class WriteKind : uint8_t { kBbsFile, kUserFile };
struct WriteRule {
  WriteKind kind = WriteKind::kBbsFile;
  // False: the write makes a new file only, and an entry that appeared by
  // the rename is kept (EEXIST).
  bool mayReplace = true;
};

// The permissions of a new file the user names under the current umask.
mode_t UserFileMode();

// Writes the bytes as the file's whole new content: to a temporary file in
// the target's folder (a new, unpredictable name, opened without following
// links, its name recorded so an ending signal removes it), every write
// checked, flushed, then renamed over the old file (for a file of the BBS,
// an existing entry that matches without regard to case is replaced). The
// writer's temporary files in that folder over a minute old, left by a run
// killed mid-save, are removed first. On any failure the old file stays
// exactly as it was, no temporary file is left, and the result holds the
// reason.
[[nodiscard]] FileResult WriteFileWhole(std::string_view base, std::string_view path, std::string_view bytes,
                                        WriteRule rule = {});
[[nodiscard]] FileResult WriteFileWhole(std::string_view base, std::string_view path, std::string_view bytes,
                                        PathResolver& paths, const WriterIdentity& who, WriteRule rule = {});

}  // namespace store
