// DOS text reading from a file, a piece at a time. The file is read in
// chunks into one buffer and a line is handed out as pieces of a given
// length (like fgets in text mode); a carriage return before a line feed is
// dropped by moving the line feed onto it, so no byte is moved. Nothing of
// the file is held but the one buffer, so a reader that stops early has read
// no more than it needed plus a chunk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace store {

class PathResolver;

// A text file opened for reading. Only regular files open; at most the length
// measured when the file was opened is read, so a file that grows while it
// is read, or one that never ends, cannot hang a load.
class TextReader {
 public:
  static constexpr size_t kChunk = 64 * 1024;  // bytes asked of the file at a time
  static constexpr size_t kMaxPiece = 4096;    // the longest piece ReadLine hands out
  static constexpr size_t kTail = 4096;        // the file's last bytes kept as read (Tail)

  TextReader() = default;
  // A reader that asks the file for `chunk` bytes at a time (at least 1):
  // less held while reading, for readers that run side by side.
  explicit TextReader(size_t chunk) : chunk_(std::max<size_t>(chunk, 1)) {}
  ~TextReader() { Close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool Open(std::string_view path);
  // Opens the path as `paths` finds it on disk (the exact name first, then a
  // case-blind match).
  bool Open(std::string_view path, PathResolver& paths);
  bool IsOpen() const { return fd_ >= 0; }
  // Why the last Open failed (an errno value), 0 after one that succeeded.
  int Error() const { return error_; }
  // The file's length in bytes as the file system reported it at opening.
  uint64_t Length() const { return length_; }
  // The open file's descriptor (-1 when none is open), for a reader that
  // goes on reading it apart from the pieces.
  int Descriptor() const { return fd_; }
  // The file's device and inode numbers, from the descriptor opened.
  uint64_t Device() const { return device_; }
  uint64_t Inode() const { return inode_; }
  // Right after Open: reading starts at byte `offset` instead of the file's
  // first (at most its length). False when the file cannot be read from there.
  bool StartAt(uint64_t offset);
  // The file's bytes at `offset`, exactly out.size() of them, read apart
  // from the pieces; false when the file has fewer there.
  bool ReadAt(uint64_t offset, std::span<char> out) const;
  // The next piece of a line: at most maxChars characters (at most
  // kMaxPiece), the last piece of a line ending with its line feed. Empty at
  // the end of the file. The text stays valid until the next call.
  std::string_view ReadLine(size_t maxChars);
  bool AtEnd() const { return begin_ == end_ && left_ == 0; }
  // Bytes taken from the file so far.
  uint64_t BytesRead() const { return bytesRead_; }
  // Where in the file the next piece begins.
  uint64_t Offset() const { return start_ + bytesRead_ - (end_ - begin_); }
  // The last bytes taken from the file (at most kTail of them, those before
  // Length() once the file is read to its length), as the file holds them:
  // a carriage return before a line feed is still there.
  std::string_view Tail() const;
  void Close();

 private:
  // Moves what is left of the buffer to its front and reads the next chunk
  // behind it; false when the file has nothing more to give.
  bool Refill();
  // Copies the bytes just read at file offset `at` that fall among the
  // file's last kTail bytes into the tail, before any is changed.
  void KeepTail(const char* bytes, size_t n, uint64_t at);

  size_t BufferSize() const { return chunk_ + kMaxPiece + 1; }

  size_t chunk_ = kChunk;
  int fd_ = -1;
  std::unique_ptr<char[]> buf_;  // BufferSize() bytes, then the tail's kTail
  size_t begin_ = 0;             // the bytes not yet handed out: buf_[begin_, end_)
  size_t end_ = 0;
  uint64_t left_ = 0;  // bytes of the measured length not yet read
  uint64_t bytesRead_ = 0;
  uint64_t start_ = 0;     // the file offset reading started at
  uint64_t tailFrom_ = 0;  // the file offset of the tail's first byte
  uint64_t length_ = 0;
  uint64_t device_ = 0, inode_ = 0;
  int error_ = 0;
};

}  // namespace store
