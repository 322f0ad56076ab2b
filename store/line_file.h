// A file's lines read back from the file itself: the index of its pieces,
// its descriptor (kept open as long as the lines are wanted, so the lines
// are those of the file that was indexed, whatever its name now names), and
// how a piece reads as a line. The text is never held here: a group of
// pieces at a time is read with pread into a page of the document's cache.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/fd.h"
#include "store/piece_index.h"

namespace store {

inline constexpr char kEmptyFileLine[] = " ";
inline constexpr char kEmptyLolLine[] = "~";

// How a piece reads as a line: its characters without the line feed (and
// the carriage return dropped before it), behind `prefix`; an empty line
// reads as `empty` alone.
struct LineShape {
  std::string_view prefix;
  std::string_view empty;
};
inline constexpr LineShape kFileLines{"", kEmptyFileLine};
inline constexpr LineShape kListLines{"| ", kEmptyLolLine};

// Whether a line's text is the constant of an empty line, not text of a file.
inline bool IsEmptyLine(std::string_view text) { return text.data() == kEmptyFileLine || text.data() == kEmptyLolLine; }

// The lines of one group of pieces, as they read.
struct TextPage {
  std::vector<char> text;  // the group's bytes as read, or its lines behind their prefix
  std::array<uint32_t, PieceIndex::kGroup> start{};
  std::array<uint16_t, PieceIndex::kGroup> length{};  // 0: an empty line (the shape's `empty`)
  int32_t lines = 0;
};

// A piece's characters as the line shows them: without its line feed, and
// without a carriage return right before that line feed.
std::string_view PieceText(std::string_view piece);

class LineFile {
 public:
  LineFile(Fd fd, LineShape shape, uint64_t device, uint64_t inode)
      : fd_(std::move(fd)), shape_(shape), device_(device), inode_(inode) {}

  PieceIndex& Index() { return index_; }
  const PieceIndex& Index() const { return index_; }
  LineShape Shape() const { return shape_; }
  uint64_t Device() const { return device_; }
  uint64_t Inode() const { return inode_; }
  int Descriptor() const { return fd_.get(); }

  // Reads the pieces of group g into `page`, each as its line reads. A file
  // that gives fewer bytes than were indexed there (cut short, or rewritten
  // under the same name) is marked changed, and its missing lines read empty.
  void ReadGroup(int32_t g, TextPage& page, std::vector<char>& scratch) const;
  // A read found the file shorter than its index: its lines are no longer
  // the file's, and the document is to be loaded again.
  bool Changed() const { return changed_; }

 private:
  Fd fd_;
  LineShape shape_;
  uint64_t device_ = 0, inode_ = 0;
  PieceIndex index_;
  mutable bool changed_ = false;
};

}  // namespace store
