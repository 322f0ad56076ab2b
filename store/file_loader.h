// Loading a text file into the document store: the file is read in pieces of
// at most 255 characters (a longer line gives several pieces, each a line of
// the document), every piece is copied once into the current block, ended
// with a line feed, and indexed. A piece never straddles two blocks: when it
// would not fit the rest of a block, the next block takes it. An empty line
// is not stored; its entry points at the constant " ".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/document.h"
#include "store/text_file.h"

namespace store {

constexpr size_t kPieceChars = 255;  // a line is read as pieces of at most this
constexpr int kBarCells = 50;

// The loading panel's progress bar: a threshold that advances by a fiftieth
// of the file's length, at most one cell per piece read.
struct ProgressBar {
  explicit ProgressBar(uint32_t fileLength) : Step(fileLength / kBarCells), Threshold(Step) {}
  // Counts a piece; true when it earns a cell.
  bool Advance(uint32_t len);
  // Cells still to draw once the file is read: the bar is completed when
  // the reading kept pace with the thresholds, else it stays short.
  int CellsToFinish() const;

  uint32_t Step;
  uint32_t Threshold;
  uint32_t Stored = 0;
  int Cells = 0;
};

// The loader's state from one piece to the next. A whole load starts it at
// the file's first byte; reading on after the file grew (AppendGrowth)
// starts it where the last load ended.
struct PieceRun {
  int32_t line = 0;                // the file line the next piece becomes
  int32_t direct = kIndexedLines;  // entries of lines below it go into FileIndex, the others into `extra`
  std::vector<const char*> extra;  // the entries of the lines from `direct` on, in order
  uint32_t fill = 0;               // write position in the block being filled
  uint32_t ready = 0;              // that block's bytes made present so far
  bool atLineStart = true;         // the next piece begins a line of the file (not the rest of a long one)
  bool v3CodeSeen = false;         // a line read so far begins with a 3.x code
  // The last piece read: where it began in the file, whether it ended with
  // its line's line feed, and the two flags as they were before it.
  uint64_t lastAt = 0;
  bool lastEnded = true;
  bool atLineStartBefore = true;
  bool v3CodeSeenBefore = false;
};

// Reads pieces of the open file into doc's blocks from the state `run`
// gives until the file ends (or, unless doc keeps its newest lines, until
// the index's last line is read). onCell is called for each cell of the
// progress bar a piece earns, when there is a bar. Returns 0, or -1 when a
// further block could not be had.
[[nodiscard]] int ReadPieces(TextReader& reader, Document& doc, PieceRun& run, ProgressBar* bar,
                             const std::function<void()>& onCell);
// Notes in doc.End where the reading of `run` ended in the file (all but
// the tail, which takes memory and is the caller's).
void NoteLoadEnd(const TextReader& reader, Document& doc, const PieceRun& run);

// Reads every piece of the open file into doc, whose blocks SizeIndex has
// allocated: fills FileIndex, LastLine, FileLines and Truncated. onCell is
// called for each cell of the progress bar that a piece earns. Reading stops
// after line 11,998, the index's last line. Returns 0, or -1 when a further
// block could not be had (the document is then incomplete and not to be
// shown).
[[nodiscard]] int LoadLines(TextReader& reader, Document& doc, const std::function<void()>& onCell);

// The consistency messages over the indexed lines 0 to LastLine - 1: a line
// whose text begins with a line feed or with a zero byte.
std::vector<std::string> CheckIndex(const Document& doc);

}  // namespace store
