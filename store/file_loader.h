// Reading a text file's lines: the file is read in large chunks and cut into
// pieces of at most 255 characters (a longer line gives several pieces, each
// a line of the document; a carriage return before a line feed is dropped),
// each piece's place noted in the document's index and the piece handed to
// whoever counts the lines, in one pass. Nothing of the text is kept: the
// lines are read back from the file when they are shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/document.h"
#include "store/text_reader.h"

namespace store {

constexpr int kBarCells = 50;
// Bytes asked of the file at a time by a load: large reads, yet a buffer that
// stays in the processor's cache while its lines are cut and counted.
constexpr size_t kLoadChunk = 128 * 1024;

// The loading panel's progress bar: a threshold that advances by a fiftieth
// of the file's length, at most one cell per piece read.
struct ProgressBar {
  explicit ProgressBar(uint64_t fileLength) : Step(fileLength / kBarCells), Threshold(Step) {}
  // Counts a piece; true when it earns a cell.
  bool Advance(uint32_t len);
  // Cells still to draw once the file is read: the bar is completed when
  // the reading kept pace with the thresholds, else it stays short.
  int CellsToFinish() const;

  uint64_t Step;
  uint64_t Threshold;
  uint64_t Stored = 0;
  int Cells = 0;
};

// Told each line of the file (its number and its text, as LineText gives
// it) once the line is final: at once for a piece that ended with its line
// feed, once the next piece is read for one that did not. So a line the
// file has not ended yet is never told, and reading on tells it once it is.
using LineSink = std::function<void(int32_t n, std::string_view text)>;

// What a pass over a file's pieces is to do besides reading them.
struct PassOptions {
  PieceIndex* index = nullptr;           // notes each piece's place (none: a scan)
  int32_t mostLines = kMostLines;        // lines the file may give in all
  uint64_t mostIndexBytes = UINT64_MAX;  // what the index may hold
  LineSink sink;                         // may be empty
  ProgressBar* bar = nullptr;            // the loading panel's, when there is one
  std::function<void()> onCell;          // a cell of the bar earned
  Document* zeroes = nullptr;            // notes the lines that begin with a zero byte
};

enum class PassEnd : uint8_t { kFileEnd, kLineLimit, kNoMemory };

struct PassResult {
  int32_t lines = 0;  // the file's lines read so far (those before the pass included)
  PassEnd end = PassEnd::kFileEnd;
  bool v3CodeSeen = false;  // a line read, the open one too, begins with a 3.x code
  std::string open;         // the last piece, when it was not final: its text as a line
};

// Reads the pieces of the open file from its offset on, line `line` first,
// with `at` the state where the reading before stopped (a fresh ReadOn for
// the file's first byte); notes in `at` where this pass stopped.
PassResult ReadPieces(TextReader& reader, int32_t line, ReadOn& at, const PassOptions& options);

// Loads the open file into doc (which holds nothing yet): its index, its
// descriptor, LastLine, FileLines, Truncated, Dialect and End. Lines are
// told to `sink` as ReadPieces tells them. Returns 0, or -1 when its index
// could not be had (the document is then incomplete and not to be shown).
[[nodiscard]] int LoadLines(TextReader& reader, Document& doc, const std::function<void()>& onCell,
                            const LineSink& sink = {});

// The consistency messages over the file's lines but the document's last:
// a line whose text begins with a zero byte.
std::vector<std::string> CheckIndex(const Document& doc);

}  // namespace store
