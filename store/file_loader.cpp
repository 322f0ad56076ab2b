#include "store/file_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "store/log_dialect.h"

namespace store {
namespace {

// How much of a block is made present at a time, as the text reaches it.
constexpr uint32_t kReadyStep = 64 * 1024;

}  // namespace

bool ProgressBar::Advance(uint32_t len) {
  Stored += len;
  if (Stored <= Threshold) return false;
  Threshold += Step;
  ++Cells;
  return true;
}

int ProgressBar::CellsToFinish() const {
  if (Threshold < Stored || Cells >= kBarCells) return 0;
  return kBarCells - Cells;
}

int LoadLines(TextReader& reader, Document& doc, const std::function<void()>& onCell) {
  MemoryClass& mem = doc.Mem;
  ProgressBar bar(mem.FileLength);
  uint32_t rb = 0;     // write position in the block being filled
  uint32_t ready = 0;  // the block's bytes made present so far
  int32_t line = 0;
  bool atLineStart = true;  // the piece begins a line of the file (not the rest of a long one)
  bool v3CodeSeen = false;
  // Past the index's last line, a document that keeps its newest lines goes
  // on reading; the entries of every piece are kept here and the last
  // kIndexedLines of them go into the index at the end.
  std::vector<const char*> later;
  const auto entry = [&doc, &later](int32_t n) -> const char*& {
    if (n < kIndexedLines) return doc.FileIndex[static_cast<size_t>(n)];
    return later.emplace_back();
  };
  while (line < kIndexedLines || (doc.KeepNewest && !reader.AtEnd())) {
    const std::string_view piece = reader.ReadLine(kPieceChars);
    if (piece.empty()) break;
    const auto len = static_cast<uint32_t>(piece.size());
    if (atLineStart && HasV3Code(piece)) v3CodeSeen = true;
    atLineStart = piece.back() == '\n';
    const char*& slot = entry(line);
    if (piece.front() == '\n') {
      slot = kEmptyFileLine;
    } else {
      // A piece cut from a longer line gets a line feed of its own.
      const uint32_t need = len + (piece.back() == '\n' ? 0 : 1);
      if (rb + need >= mem.BlockSize) {
        NextBlock(mem);
        rb = ready = 0;
        if (mem.Blocks[mem.BlockNo].empty()) return -1;
      }
      char* const block = mem.Blocks[mem.BlockNo].data();
      if (rb + need > ready) {
        // Only what is filled: a block sized for a long file may keep less.
        const uint32_t next = std::min(mem.BlockSize, rb + need + kReadyStep);
        PrepareForWriting(block + ready, next - ready);
        ready = next;
      }
      char* at = block + rb;
      std::memcpy(at, piece.data(), len);
      if (need > len) at[len] = '\n';
      rb += need;
      slot = at;
    }
    ++line;
    if (bar.Advance(len)) onCell();
  }
  doc.Truncated = line == kIndexedLines && !reader.AtEnd();
  doc.FirstLine = 0;
  doc.LeftOut.clear();
  if (!later.empty()) {
    // The index keeps the newest lines: the first ones are left out (and
    // noted, for the counts over the whole file).
    const auto index = doc.FileIndex.begin();
    const auto kept = static_cast<ptrdiff_t>(kIndexedLines);
    const auto out = std::min(static_cast<ptrdiff_t>(later.size()), kept);
    doc.LeftOut.assign(index, index + out);
    doc.LeftOut.insert(doc.LeftOut.end(), later.begin(), later.end() - out);
    std::move(index + out, index + kept, index);
    std::copy(later.end() - out, later.end(), index + (kept - out));
    doc.FirstLine = line - kIndexedLines;
    line = kIndexedLines;
  }
  for (int i = bar.CellsToFinish(); i > 0; --i) onCell();
  doc.FileLines = line;
  doc.PiecesInOrder = true;
  doc.LastLine = line > 0 ? line - 1 : 0;
  doc.Dialect = ChooseDialect(doc.Format, v3CodeSeen);
  // An empty file still has a line 0 to show: an empty one.
  if (line == 0) doc.FileIndex[0] = kEmptyFileLine;
  return 0;
}

std::vector<std::string> CheckIndex(const Document& doc) {
  std::vector<std::string> messages;
  for (int32_t n = 0; n < doc.LastLine; ++n) {
    const char* p = doc.FileIndex[static_cast<size_t>(n)];
    if (p == nullptr) continue;
    const char* what = *p == '\n' ? "LineFeed" : *p == '\0' ? "NULL" : nullptr;
    if (what == nullptr) continue;
    char text[64];
    std::snprintf(text, sizeof text, "ReadFile Message: %s found in FileIndex #%ld", what, static_cast<long>(n));
    messages.emplace_back(text);
  }
  return messages;
}

}  // namespace store
