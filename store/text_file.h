// Files as the program sees them: paths resolved without regard to case, DOS
// text reading (store/text_reader.h), and files
// written whole or not at all (a temporary file beside the target, every
// write checked, flushed, renamed over the old one).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/text_reader.h"

namespace store {

// Finds paths on disk one component at a time: the exact name first, else a
// directory entry that matches without regard to ASCII case. Components that
// match nothing are kept as given, so the result names a file to create.
// The folders it had to list are remembered, so each is listed once; a
// lookup that misses in a remembered listing lists that folder again (once),
// so a file the BBS created since is still found.
//
// A component found nowhere keeps its spelling (kAsGiven), or is named in
// lower case (kLowerCase), as the BBS on Linux writes its own files: the
// name shown for a file of the program's own naming that is missing.
enum class Unmatched : uint8_t { kAsGiven, kLowerCase };

class PathResolver {
 public:
  std::string Resolve(std::string_view path, Unmatched unmatched = Unmatched::kAsGiven);
  // Forgets the listing of the folder that holds path (the program has just
  // created or replaced a file there).
  void Forget(std::string_view path);
  // How many folders have been listed so far.
  size_t Listings() const { return listings_; }
  // For a run that lasts a moment (the figures of many days): a folder
  // listed once stands for the resolver's life, and a name missing from it
  // does not list it again.
  void Settle() { settled_ = true; }

 private:
  std::optional<std::string> FindFolded(const std::string& dir, const std::string& name);
  const std::vector<std::string>& List(const std::string& dir);

  std::map<std::string, std::vector<std::string>> listed_;
  size_t listings_ = 0;
  bool settled_ = false;
};

// PathResolver::Resolve with a resolver of its own that remembers nothing.
std::string ResolvePath(std::string_view path, Unmatched unmatched = Unmatched::kAsGiven);

// Whether the path (resolved) names an existing regular file.
bool IsRegularFile(std::string_view path);
bool IsRegularFile(std::string_view path, PathResolver& paths);

// Whether the (resolved) path is a regular file that opens for reading: 0,
// or the reason (EINVAL for anything that is not a regular file). The open
// never blocks (O_NONBLOCK: a FIFO put in a file's place opens at once) and
// the type is that of the descriptor opened, not of the name.
int ProbeRegularFile(const std::string& path);

// The words for a reason a file could not be read: "not a regular file" for
// EINVAL (what the readers give a FIFO, a device or a folder), "out of
// memory" for ENOMEM, else the system's text.
std::string ReadReason(int error);

// Turns every line feed into carriage return and line feed (DOS text writing).
std::string ToDosText(std::string_view text);

}  // namespace store

namespace store {

// Cuts the text at its first tab, then removes trailing characters whose code
// is 32 or less.
void TrimLine(std::string& text);

}  // namespace store
