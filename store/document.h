// The document store: the loaded document's text held in a few large blocks,
// and FileIndex, which points at the first character of every line. A line
// runs up to its line feed; an empty line is not stored but points at a
// constant text (" " for the file, "~" for an appended logon list), which
// ends with its terminating zero. Lines are reached only by number.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/log_dialect.h"

namespace store {

constexpr int32_t IndexSize = 12000;
// The loaders index lines 0 to 11,998; the index's last slot is never used.
constexpr int32_t kIndexedLines = IndexSize - 1;
// That capacity as the loading panel and the status row tell it.
inline constexpr char kIndexedLinesShown[] = "11,999";
static_assert(kIndexedLines == 11999, "kIndexedLinesShown names the index's capacity");
// The longest document: a log that filled the index, then a logon list of
// as many lines with its seven header lines and its trailer.
constexpr int32_t kMostDocumentLines = 2 * kIndexedLines + 8;
constexpr size_t kLineBufferSize = 78;

// The most text the loader can keep: every indexed line a piece of 255
// characters with its line feed. Blocks are never sized for more than this,
// however long the file.
constexpr uint32_t kMostKeptText = static_cast<uint32_t>(kIndexedLines) * 256u;

inline constexpr char kEmptyFileLine[] = " ";
inline constexpr char kEmptyLolLine[] = "~";

// Leaves the bytes of a new block as they come: the loader writes a block's
// text before anything reads it, and pages never written are never touched.
template <class T>
struct UninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitAllocator<U>;
  };
  UninitAllocator() = default;
  template <class U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using TextBlock = std::vector<char, UninitAllocator<char>>;

struct MemoryClass {
  uint16_t Mode = 0;              // 0: one block; 1: eight blocks (or more, see NextBlock)
  uint32_t BlockSize = 0;         // bytes per text block (any file size)
  uint32_t FileLength = 0;        // bytes of the file as the file system reports them
  uint16_t BlockNo = 0;           // the text block being filled
  std::vector<TextBlock> Blocks;  // the text blocks
  std::vector<char> LolBlock;     // the appended logon list
  uint8_t LolLoaded = 0;
  int32_t LolStart = 0;       // first line of the appended logon list
  uint64_t MemFree = 0;       // free memory as last measured
  uint64_t MemAtStart = 0;    // free memory measured once at start-up
  uint64_t MemAllocated = 0;  // bytes held in text blocks
  // Bytes the text blocks may hold in all; a block past it is refused as on
  // a full heap. The loader sets it from the free memory it measured.
  uint64_t HeapLimit = UINT64_MAX;
};

// Where the file loader's reading of a file ended, so that the lines a file
// gains at its end can be read on into the same document (AppendGrowth)
// instead of the whole file again.
struct LoadEnd {
  // The file was read to its length and every line of it indexed (or, for
  // a document that keeps its newest lines, noted): reading can go on.
  bool resumable = false;
  uint64_t device = 0, inode = 0;  // the file that was read
  uint64_t length = 0;             // the bytes of it read
  // Where reading goes on: `length`, or where the last piece began when the
  // file ended inside it (open), so that the line is read whole again.
  uint64_t resumeAt = 0;
  // The document's last file line is a piece the file had not ended yet (no
  // line feed, or a carriage return still waiting for one).
  bool open = false;
  bool atLineStart = true;  // resumeAt begins a line of the file
  bool v3CodeSeen = false;  // a line before resumeAt begins with a 3.x code
  uint32_t fill = 0;        // the write position in block BlockNo
  uint32_t ready = 0;       // that block's bytes made present so far
  std::string tail;         // the file's last bytes read, as the file holds them
};

struct Document {
  MemoryClass Mem;
  std::vector<const char*> FileIndex = std::vector<const char*>(IndexSize, nullptr);
  int32_t LastLine = 0;    // number of the last line (0 also for an empty file)
  int32_t FileLines = 0;   // lines the file itself supplied, before anything was appended
  bool Truncated = false;  // the file had more lines than the index holds (its first kept)
  // Set by whoever builds the document: a file longer than the index keeps
  // its most recent lines instead of its first (a followed log).
  bool KeepNewest = false;
  int32_t FirstLine = 0;  // the file's number of the index's line 0: the lines left out before it
  // The entries of the lines left out before FirstLine, in order; their text
  // stays in the blocks, so the whole file can still be counted.
  std::vector<const char*> LeftOut;
  LogFormat Format = LogFormat::kAuto;    // how the loader chooses Dialect
  LogDialect Dialect = LogDialect::kDos;  // the daily-log dialect its lines are read in
  // Lines 0 to FileLines - 1 are the file loader's pieces in the file's
  // order: each piece in a block right after the line feed of the one
  // before, or at the start of a block of its own (or a constant). LineText
  // then takes a line's end from the next entry. A filtered index over the
  // blocks, or any index built another way, leaves it false.
  bool PiecesInOrder = false;
  LoadEnd End;  // the file loader's, for reading on when the file grows
  // A new number each time a load is put in place; reading on keeps it, so
  // what was counted of the lines before is still so.
  uint32_t Serial = 0;
  char LineBuffer[kLineBufferSize + 1] = {};
};

// Chooses Mode and BlockSize from FileLength (a file longer than
// kMostKeptText is sized as that much) and allocates the blocks.
// Returns 0, or -1 when a block was not obtained (the blocks already had
// are kept until FreeBlocks).
[[nodiscard]] int SizeIndex(MemoryClass& mem);
// Allocates the block of mode 0 (slot BlockNo) or the eight of mode 1;
// 0 if they were all had, else -1.
[[nodiscard]] int AllocateBlocks(MemoryClass& mem, int mode);
// Makes the next block the one being filled; past the last block a further
// block of BlockSize is added, so indexed text is never overwritten.
void NextBlock(MemoryClass& mem);
// Makes the next block the one being filled, as NextBlock, but one with room
// for more than `need` bytes: the next block when it is allocated and large
// enough, else a new one of at least BlockSize in its place (it holds no
// text yet). False when it cannot be had, and a std::bad_alloc thrown on the
// way leaves it too: nothing has changed then.
[[nodiscard]] bool NextBlockWithRoom(MemoryClass& mem, uint32_t need);
// Makes the pages of a stretch of a block present in one call, ahead of text
// being copied in (cheaper than a page fault for each); the pages that hold
// any of its bytes, which all belong to the block's own allocation.
void PrepareForWriting(char* data, size_t size);
// Releases every block, the logon-list block included.
void FreeBlocks(MemoryClass& mem);

// Copies line n, cut to 78 characters, into LineBuffer and returns it; a line
// beyond LastLine, or one without an index entry, gives an empty text.
std::string_view FetchLine(Document& doc, int32_t n);
// The text of line n up to its line feed (or terminating zero), uncut; empty
// for a line beyond LastLine or without an entry. Where the next entry is the
// next piece of the same block, its distance is the length, without a scan.
std::string_view LineText(const Document& doc, int32_t n);
// Where line n's text begins, or null for a line beyond LastLine or without
// an entry: for a look at its first characters without finding its end.
const char* LineStart(const Document& doc, int32_t n);
// The text at an index entry, up to its line feed or terminating zero.
std::string_view EntryText(const char* entry);

// Calls fn(text) for every line the file supplied, in the file's order: the
// lines left out of the index (a followed log's oldest) first, then lines 0
// to FileLines - 1.
template <typename Fn>
void ForEachFileLine(const Document& doc, Fn&& fn) {
  for (const char* entry : doc.LeftOut) fn(EntryText(entry));
  for (int32_t n = 0; n < doc.FileLines; ++n) fn(LineText(doc, n));
}

// The first character of line n, or 0.
char FirstChar(const Document& doc, int32_t n);

}  // namespace store
