#include "store/document.h"

#include <cstring>
#include <new>

namespace store {
namespace {

bool TryAllocate(std::vector<char>& block, uint32_t size) {
  try {
    block.assign(size, '\0');
    return true;
  } catch (const std::bad_alloc&) {
    block.clear();
    return false;
  }
}

}  // namespace

int SizeIndex(MemoryClass& mem) {
  if (mem.FileLength < 10000) {
    mem.Mode = 0;
    mem.BlockSize = 10240;
  } else {
    mem.Mode = 1;
    mem.BlockSize = mem.FileLength / 8 + 20;
  }
  mem.BlockNo = 0;
  return AllocateBlocks(mem, mem.Mode);
}

int AllocateBlocks(MemoryClass& mem, int mode) {
  const size_t count = (mode == 0) ? 1 : 8;
  if (mem.Blocks.size() < count) mem.Blocks.resize(count);
  mem.MemAllocated = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!TryAllocate(mem.Blocks[i], mem.BlockSize)) return -1;
    mem.MemAllocated += mem.BlockSize;
  }
  return mem.Blocks.size() > mem.BlockNo && !mem.Blocks[mem.BlockNo].empty() ? 0 : -1;
}

void NextBlock(MemoryClass& mem) {
  ++mem.BlockNo;
  if (mem.Blocks.size() <= mem.BlockNo) mem.Blocks.emplace_back();
  if (mem.Blocks[mem.BlockNo].empty() && TryAllocate(mem.Blocks[mem.BlockNo], mem.BlockSize))
    mem.MemAllocated += mem.BlockSize;
}

void FreeBlocks(MemoryClass& mem) {
  mem.Blocks.clear();
  mem.Blocks.shrink_to_fit();
  mem.LolBlock.clear();
  mem.LolBlock.shrink_to_fit();
  mem.MemAllocated = 0;
}

std::string_view LineText(const Document& doc, int32_t n) {
  if (n < 0 || n > doc.LastLine || n >= static_cast<int32_t>(doc.FileIndex.size())) return {};
  const char* p = doc.FileIndex[static_cast<size_t>(n)];
  if (p == nullptr) return {};
  size_t len = 0;
  while (p[len] != '\n' && p[len] != '\0') ++len;
  return {p, len};
}

std::string_view FetchLine(Document& doc, int32_t n) {
  std::memset(doc.LineBuffer, 0, sizeof doc.LineBuffer);
  const std::string_view text = LineText(doc, n);
  const size_t len = text.size() < kLineBufferSize ? text.size() : kLineBufferSize;
  std::memcpy(doc.LineBuffer, text.data(), len);
  return {doc.LineBuffer, len};
}

char FirstChar(const Document& doc, int32_t n) {
  const std::string_view t = LineText(doc, n);
  return t.empty() ? '\0' : t.front();
}

}  // namespace store
