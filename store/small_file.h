// The whole of a small file of the BBS's (a node record file, an INI file),
// read at once. Opened as every file of the BBS is (store/text_reader.h):
// without blocking, and only when the descriptor is a regular file, so a
// FIFO or a device in its place is refused at once and cannot hang a read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

class PathResolver;

struct SmallFile {
  int error = 0;        // why it could not be read (an errno value), 0 when it was
  std::string bytes;    // its first `most` bytes
  uint64_t length = 0;  // its length when it was opened
  bool Read() const { return error == 0; }
};

// Reads the path (found as `paths` finds it: the exact name, else a
// case-blind match): at most `most` bytes of it.
SmallFile ReadSmallFile(std::string_view path, PathResolver& paths, uint64_t most = 1 << 20);

}  // namespace store
