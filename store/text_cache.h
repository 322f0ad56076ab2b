// The few groups of lines last read from a document's files, so that a
// screen, a scroll and a walk through every line read each group once. At
// most kPages groups are held (about a megabyte); the one used longest ago
// makes room for the next. A line's text stays valid until its group leaves
// the cache: while fewer than kPages - 1 other groups are read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/line_file.h"

namespace store {

class TextCache {
 public:
  static constexpr size_t kPages = 64;

  // Line n of `file` (0 to its index's Count() - 1), as it reads.
  std::string_view Line(const LineFile& file, int32_t n);
  // Forgets what is held of `file` from group g on (lines the file is about
  // to gain or complete there).
  void Forget(const LineFile& file, int32_t fromGroup);
  // The bytes held in memory.
  size_t HeldBytes() const;
  // The groups read from the files so far: what showing and walking the
  // lines cost in reads.
  uint64_t GroupsRead() const { return groupsRead_; }
  // What one page holds besides its text.
  static constexpr size_t kPageBytes = sizeof(TextPage) + 64;
  // The most the cache holds, its pages full.
  static constexpr size_t kMostBytes = kPages * (PieceIndex::kGroup * (PieceIndex::kMostBytes + 2) + kPageBytes);
  // The most it holds of a file of `length` bytes: no more than the file's
  // bytes in pages of at least a group's 64 pieces.
  static uint64_t BytesFor(uint64_t length) {
    return std::min<uint64_t>(kMostBytes, 2 * length + std::min<uint64_t>(kPages, length / 64 + 1) * kPageBytes);
  }

 private:
  struct Slot {
    const LineFile* file = nullptr;
    int32_t group = -1;
    uint64_t used = 0;
    TextPage page;
  };
  Slot& Fetch(const LineFile& file, int32_t group);

  std::vector<Slot> slots_;
  std::vector<char> scratch_;
  size_t last_ = 0;  // the slot read last
  uint64_t clock_ = 0;
  uint64_t groupsRead_ = 0;
};

}  // namespace store
