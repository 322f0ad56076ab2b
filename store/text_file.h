// Files as the program sees them: paths resolved without regard to case, DOS
// text reading (a carriage return before a line feed is dropped), and files
// written whole or not at all (a temporary file beside the target, every
// write checked, flushed, renamed over the old one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace store {

// Resolves a path one component at a time: the exact name first, else a
// directory entry that matches without regard to ASCII case. Components that
// match nothing are kept as given, so the result names a file to create.
std::string ResolvePath(std::string_view path);

// Whether the path (resolved) names an existing regular file.
bool IsRegularFile(std::string_view path);

// A text file opened for reading. Only regular files open; at most the length
// measured when the file was opened is read, so a file that grows while it
// is read, or one that never ends, cannot hang a load.
class TextReader {
 public:
  bool Open(std::string_view path);
  bool IsOpen() const { return open_; }
  // The file's length in bytes as the file system reported it at opening.
  uint32_t Length() const { return length_; }
  // The next piece of a line: at most maxChars characters, the last piece of
  // a line ending with its line feed (like fgets in text mode). Empty at the
  // end of the file.
  std::string_view ReadLine(size_t maxChars);
  bool AtEnd() const { return pos_ >= data_.size(); }
  void Close();

 private:
  std::string data_;  // the text with CR LF turned into LF
  size_t pos_ = 0;
  uint32_t length_ = 0;
  bool open_ = false;
};

// Turns every line feed into carriage return and line feed (DOS text writing).
std::string ToDosText(std::string_view text);

// Writes the bytes as the file's whole new content: to a temporary file in
// the same directory, every write checked, flushed, then renamed over the old
// file (an existing entry that matches without regard to case is replaced).
// On any failure the old file stays exactly as it was and false is returned.
bool WriteFileWhole(std::string_view path, std::string_view bytes);

}  // namespace store

namespace store {

// Cuts the text at its first tab, then removes trailing characters whose code
// is 32 or less.
void TrimLine(std::string& text);

}  // namespace store
