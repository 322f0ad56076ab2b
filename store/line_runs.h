// A text file read in large reads and handed out a run of lines at a time,
// for a scan that looks at every line but keeps none, and the pieces the
// file loader makes of a line (file_loader.h), numbered and worded as
// LineText gives them.
//
// A run is whole lines, each with its line feed, as the file holds them
// (carriage returns and all); or, where a line goes on past what one read
// holds, the line's next pieces of kPieceChars characters; or, at the end of
// the file, its last line without a line feed. Nothing of the file is held
// but the one buffer, so a long file or a long line takes no more memory
// than a short one.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "store/file_loader.h"
#include "store/text_reader.h"

namespace store {

struct LineRun {
  std::string_view bytes;  // empty at the end of the file
  // every line ends with its line feed; else the part of one line that has none
  bool wholeLines = false;
};

class LineRuns {
 public:
  static constexpr size_t kRead = 256 * 1024;  // bytes a buffer holds
  // Below this a run could not hold a piece and the byte after it.
  static constexpr size_t kLeastRead = kPieceChars + 1;

  // A reader whose buffer holds `read` bytes (at least kLeastRead).
  explicit LineRuns(size_t read = kRead);

  // Opens the file as the loader does (text_reader.h): only a regular file,
  // read up to the length it had when opened. False with the reason in
  // Error().
  bool Open(std::string_view path);
  int Error() const { return file_.Error(); }

  // The next run; valid until the next call.
  LineRun Next();

 private:
  // Reads on behind what is held until the buffer is full or the file's
  // length is reached.
  void Fill();

  // opens and reads at offsets; its own buffer (kept at its least) is not used
  TextReader file_{1};
  size_t capacity_;
  std::unique_ptr<char[]> buf_;
  size_t held_ = 0;      // bytes in the buffer
  size_t given_ = 0;     // of them, handed out in the last run
  uint64_t offset_ = 0;  // the file offset of the next byte to read
  uint64_t length_ = 0;  // the bytes to read in all
};

// The pieces the loader makes of one line, in order, each as fn(text):
// kPieceChars characters while more are left, then the rest, an empty rest
// given as kEmptyFileLine. `ended` says the line had a line feed (not in
// `line`) and drops one carriage return before it; a line without one (the
// file's last, or the part a LineRun gives) ends with its last character,
// never with an empty piece. Returns the pieces' count.
template <typename Fn>
uint32_t ForEachPiece(std::string_view line, bool ended, Fn&& fn) {
  if (ended && line.ends_with('\r')) line.remove_suffix(1);
  uint32_t pieces = 0;
  while (line.size() >= kPieceChars) {
    fn(line.substr(0, kPieceChars));
    line.remove_prefix(kPieceChars);
    ++pieces;
  }
  if (line.empty() && !ended) return pieces;
  fn(line.empty() ? std::string_view(kEmptyFileLine) : line);
  return pieces + 1;
}

}  // namespace store
