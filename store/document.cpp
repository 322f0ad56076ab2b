// The document store's blocks and line access. A block is allocated whole
// and never grows, so the index's pointers into it stay valid until the
// blocks are released; moving the block list (as the loader does when it
// puts a new document in place) keeps every block where it is.
#include "store/document.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "store/file_loader.h"

namespace store {
namespace {

// A block of `size` bytes, unless it would take the blocks past HeapLimit
// or the machine has no room for it.
bool TryAllocate(MemoryClass& mem, TextBlock& block, uint32_t size) {
  if (mem.MemAllocated + size > mem.HeapLimit) return false;
  try {
    block.clear();
    block.resize(size);
  } catch (const std::bad_alloc&) {
    block.clear();
    return false;
  }
  mem.MemAllocated += size;
  return true;
}

}  // namespace

void PrepareForWriting(char* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
  if (size == 0) return;
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + size + page - 1) & ~(page - 1);
  // madvise takes a page-aligned address; a failure only leaves the faults.
  ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);  // NOLINT(performance-no-int-to-ptr)
#else
  (void)data;
  (void)size;
#endif
}

int SizeIndex(MemoryClass& mem) {
  if (mem.FileLength < 10000) {
    mem.Mode = 0;
    mem.BlockSize = 10240;
  } else {
    mem.Mode = 1;
    mem.BlockSize = std::min(mem.FileLength, kMostKeptText) / 8 + 20;
  }
  mem.BlockNo = 0;
  return AllocateBlocks(mem, mem.Mode);
}

int AllocateBlocks(MemoryClass& mem, int mode) {
  mem.MemAllocated = 0;
  if (mode == 0) {
    if (mem.Blocks.size() <= mem.BlockNo) mem.Blocks.resize(mem.BlockNo + 1u);
    return TryAllocate(mem, mem.Blocks[mem.BlockNo], mem.BlockSize) ? 0 : -1;
  }
  if (mem.Blocks.size() < 8) mem.Blocks.resize(8);
  for (size_t i = 0; i < 8; ++i) {
    if (!TryAllocate(mem, mem.Blocks[i], mem.BlockSize)) return -1;
  }
  return 0;
}

void NextBlock(MemoryClass& mem) {
  ++mem.BlockNo;
  if (mem.Blocks.size() <= mem.BlockNo) mem.Blocks.emplace_back();
  TextBlock& block = mem.Blocks[mem.BlockNo];
  if (block.empty()) TryAllocate(mem, block, mem.BlockSize);
}

bool NextBlockWithRoom(MemoryClass& mem, uint32_t need) {
  const size_t next = mem.BlockNo + 1u;
  if (next > UINT16_MAX) return false;
  if (next < mem.Blocks.size() && mem.Blocks[next].size() > need) {
    mem.BlockNo = static_cast<uint16_t>(next);
    return true;
  }
  if (next >= mem.Blocks.size()) mem.Blocks.reserve(next + 1);  // a std::bad_alloc before anything changed
  TextBlock block;
  if (!TryAllocate(mem, block, std::max(mem.BlockSize, need + 1))) return false;
  if (next < mem.Blocks.size()) {
    mem.MemAllocated -= mem.Blocks[next].size();
    mem.Blocks[next] = std::move(block);
  } else {
    mem.Blocks.push_back(std::move(block));
  }
  mem.BlockNo = static_cast<uint16_t>(next);
  return true;
}

void FreeBlocks(MemoryClass& mem) {
  mem.Blocks.clear();
  mem.Blocks.shrink_to_fit();
  mem.LolBlock.clear();
  mem.LolBlock.shrink_to_fit();
  mem.MemAllocated = 0;
}

const char* LineStart(const Document& doc, int32_t n) {
  if (n < 0 || n > doc.LastLine || n >= static_cast<int32_t>(doc.FileIndex.size())) return nullptr;
  return doc.FileIndex[static_cast<size_t>(n)];
}

std::string_view EntryText(const char* entry) {
  if (entry == nullptr) return {};
  return {entry, static_cast<size_t>(::strchrnul(entry, '\n') - entry)};
}

namespace {

constexpr size_t kNoLength = SIZE_MAX;
// The most a piece takes in a block: its characters and its line feed.
constexpr uintptr_t kLongestPiece = kPieceChars + 1;

// Whether `at` is where a block's text begins: blocks come from operator
// new, aligned for any object, so an address off that alignment never is.
bool StartsABlock(const MemoryClass& mem, const char* at) {
  if (reinterpret_cast<uintptr_t>(at) % alignof(std::max_align_t) != 0) return false;
  return std::any_of(mem.Blocks.begin(), mem.Blocks.end(), [at](const TextBlock& b) { return b.data() == at; });
}

// Line n's length from where line n + 1 begins, when the loader put it right
// after line n's line feed in the same block; kNoLength otherwise (a constant
// on either side, the next piece in another block, an index not the
// loader's, the last line of the file).
size_t LengthByNextEntry(const Document& doc, int32_t n, const char* p) {
  if (!doc.PiecesInOrder || n + 1 >= doc.FileLines || p == kEmptyFileLine || p == kEmptyLolLine) return kNoLength;
  const char* next = doc.FileIndex[static_cast<size_t>(n) + 1];
  if (next == nullptr || next == kEmptyFileLine || next == kEmptyLolLine) return kNoLength;
  const uintptr_t distance = reinterpret_cast<uintptr_t>(next) - reinterpret_cast<uintptr_t>(p);
  if (distance == 0 || distance > kLongestPiece || StartsABlock(doc.Mem, next)) return kNoLength;
  return distance - 1;
}

}  // namespace

std::string_view LineText(const Document& doc, int32_t n) {
  const char* p = LineStart(doc, n);
  if (p == nullptr) return {};
  if (const size_t length = LengthByNextEntry(doc, n, p); length != kNoLength) return {p, length};
  // Text in a block ends with a line feed, a constant text with its zero:
  // one vectorised scan of the C library finds either.
  return {p, static_cast<size_t>(::strchrnul(p, '\n') - p)};
}

std::string_view FetchLine(Document& doc, int32_t n) {
  std::memset(doc.LineBuffer, 0, sizeof doc.LineBuffer);
  const std::string_view text = LineText(doc, n);
  const size_t len = text.size() < kLineBufferSize ? text.size() : kLineBufferSize;
  if (len > 0) std::memcpy(doc.LineBuffer, text.data(), len);
  return {doc.LineBuffer, len};
}

char FirstChar(const Document& doc, int32_t n) {
  const char* p = LineStart(doc, n);
  return p == nullptr || *p == '\n' ? '\0' : *p;
}

}  // namespace store
