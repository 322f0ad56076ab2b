// The document store. A document is every line of one file, and what was
// appended below them (a daily log's logon list, or a message in its
// place), reached by number from 0 to LastLine. Its text is not held: the
// file's pieces are indexed (store/piece_index.h) and read back from the
// file on demand (store/line_file.h) through a small cache of the last
// groups read (store/text_cache.h). A filtered view is a document over the
// same lines that shows some of them (Picked).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/line_file.h"
#include "store/list_frame.h"
#include "store/log_dialect.h"
#include "store/text_cache.h"

namespace store {

// The most lines a document has: line numbers are 32-bit and signed. A
// longer file is read to this many lines and said to be cut there.
constexpr int32_t kMostLines = INT32_MAX;
constexpr size_t kLineBufferSize = 78;
constexpr size_t kPieceChars = 255;  // a line is read as pieces of at most this

struct MemoryClass {
  uint64_t FileLength = 0;    // bytes of the file as the file system reports them
  uint8_t LolLoaded = 0;      // 1 while a logon list is appended
  int32_t LolStart = 0;       // first line of the appended logon list
  uint64_t MemFree = 0;       // free memory as last measured
  uint64_t MemAtStart = 0;    // free memory measured once at start-up
  uint64_t MemAllocated = 0;  // bytes the document holds: its indexes and its cache
  // Bytes the document may hold in all; an index that would grow past it
  // is refused as on a full heap. The loader sets it from the free memory.
  uint64_t HeapLimit = UINT64_MAX;
};

// Where reading a file stopped, so that reading can go on from there when
// the file grows (the follow), by the same rules as a whole load: one
// record for the loader, the reading on and the scan alike.
struct ReadOn {
  bool resumable = false;          // read to its length, every piece taken: reading can go on
  uint64_t device = 0, inode = 0;  // the file that was read
  uint64_t length = 0;             // the bytes of it read
  // The last piece was not ended (no line feed yet, or a carriage return
  // still waiting for one): it is read again, whole, when reading goes on.
  bool open = false;
  // At the piece reading goes on with: whether it begins a line of the file
  // (not the rest of a long one), and whether a line before it began with
  // a 3.x code.
  bool atLineStart = true;
  bool v3CodeSeen = false;
  std::string tail;  // the file's last bytes read (up to 4 KiB), as the file holds them
  std::string head;  // the file's first bytes (up to kHeadSample), as the file holds them
  static constexpr size_t kHeadSample = 512;
};

// The lines of one load: the file's, then those appended below them. A
// document and the filtered views over it share them.
struct DocumentText {
  std::optional<LineFile> file;   // none: a document built from lines in memory
  std::optional<LineFile> list;   // the logon list appended below the file's lines
  std::string message;            // the line appended in the list's place, if any
  std::vector<std::string> held;  // the lines of a document built in memory (tests, help)
  mutable TextCache cache;
};

struct Document {
  MemoryClass Mem;
  std::shared_ptr<DocumentText> Text = std::make_shared<DocumentText>();
  int32_t LastLine = 0;            // number of the last line (0 also for an empty file)
  int32_t FileLines = 0;           // lines the file itself supplied, before anything was appended
  bool Truncated = false;          // the file had more lines than a document holds (MostLines)
  int32_t MostLines = kMostLines;  // the most lines it may take (fewer in tests)
  // A filtered view shows only the lines Picked names (numbers of the
  // lines of Text, in order); a whole document shows every one.
  bool Picking = false;
  std::vector<int32_t> Picked;
  LogFormat Format = LogFormat::kAuto;    // how the loader chooses Dialect
  LogDialect Dialect = LogDialect::kDos;  // the daily-log dialect its lines are read in
  ReadOn End;                             // the loader's, for reading on when the file grows
  // A new number each time a load is put in place; reading on keeps it, so
  // what was counted of the lines before is still so.
  uint32_t Serial = 0;
  // The lines that begin with a zero byte, which the loader reports (the
  // first kMostReported of them), and how many there were in all.
  std::vector<int32_t> ZeroLines;
  int64_t ZeroLinesSeen = 0;
  char LineBuffer[kLineBufferSize + 1] = {};
};
inline constexpr size_t kMostReported = 11999;

// Gives doc the given lines (as a file of them would read; an empty one reads
// as the loader's " "), the last `appended` of them below the file's: for
// tests and for text built in memory. Everything else of doc stays.
void PutLines(Document& doc, std::vector<std::string> lines, int32_t appended = 0);

// Copies line n, cut to 78 characters, into LineBuffer and returns it; a line
// beyond LastLine gives an empty text.
std::string_view FetchLine(Document& doc, int32_t n);
// The text of line n, uncut; empty for a line beyond LastLine. It stays valid
// while fewer than TextCache::kPages - 1 other groups of lines are read.
std::string_view LineText(const Document& doc, int32_t n);
// Line m of those appended below the file's (m from 0), in a whole document
// or one whose file was scanned rather than loaded.
std::string_view AppendedLine(const Document& doc, int32_t m);
// The piece of the file that a line goes on from: the one before it in its
// file (the document's or the logon list's), when that piece was cut at
// kPieceChars characters without a line feed; empty when the line begins a
// line of its file, or is no file's. `at` is where the line's own piece
// begins in its text (behind the list's "| ").
struct PieceCut {
  std::string_view before;
  size_t at = 0;
};
// Line n's; read before line n's own text, which it may put out of the cache.
PieceCut CutPieceBefore(const Document& doc, int32_t n);
// The first character of line n, or 0.
char FirstChar(const Document& doc, int32_t n);
// The line of the whole document that line n of a view shows (n itself in a
// whole document).
int32_t WholeLine(const Document& doc, int32_t n);

// Calls fn(text) for every line the file supplied, in the file's order.
template <typename Fn>
void ForEachFileLine(const Document& doc, Fn&& fn) {
  for (int32_t n = 0; n < doc.FileLines; ++n) fn(LineText(doc, n));
}

// Releases the document's lines: its indexes, its cache and its files'
// descriptors (the views over them keep what they share).
void FreeLines(Document& doc);
// A read of the document's file found it shorter than indexed: it is no
// longer the file that was loaded.
bool FileChanged(const Document& doc);
// The bytes the document's indexes and cache hold now.
uint64_t HeldBytes(const Document& doc);
// What a document of a file of `length` bytes will hold, as the loader
// weighs it against the free memory: its index at one piece for every
// kAssumedPieceBytes, and a full cache.
uint64_t ModelBytesFor(uint64_t length);
inline constexpr uint64_t kAssumedPieceBytes = 16;

// A number of lines as the loading panel and the status row tell the lines a
// cut document kept: digits in groups of three, "2,147,483,647".
std::string GroupedDigits(int64_t n);

// Asserts what must hold of a loaded document: its line counts against its
// indexes, the logon list's place (and, in the test and sanitizer builds,
// every entry of its indexes).
void CheckDocument(const Document& doc);

}  // namespace store
