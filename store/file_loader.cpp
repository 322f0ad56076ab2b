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

int ReadPieces(TextReader& reader, Document& doc, PieceRun& run, ProgressBar* bar,
               const std::function<void()>& onCell) {
  MemoryClass& mem = doc.Mem;
  uint32_t rb = run.fill;  // write position in the block being filled
  uint32_t ready = run.ready;
  auto blockSize = static_cast<uint32_t>(mem.Blocks[mem.BlockNo].size());
  int32_t line = run.line;
  bool atLineStart = run.atLineStart;
  bool v3CodeSeen = run.v3CodeSeen;
  uint64_t lastAt = run.lastAt;
  bool atLineStartBefore = run.atLineStartBefore;
  bool v3CodeSeenBefore = run.v3CodeSeenBefore;
  const auto entry = [&doc, &run](int32_t n) -> const char*& {
    if (n < run.direct) return doc.FileIndex[static_cast<size_t>(n)];
    return run.extra.emplace_back();
  };
  int result = 0;
  while (line < kIndexedLines || (doc.KeepNewest && !reader.AtEnd())) {
    const uint64_t pieceAt = reader.Offset();
    const std::string_view piece = reader.ReadLine(kPieceChars);
    if (piece.empty()) break;
    const auto len = static_cast<uint32_t>(piece.size());
    lastAt = pieceAt;
    atLineStartBefore = atLineStart;
    v3CodeSeenBefore = v3CodeSeen;
    if (atLineStart && HasV3Code(piece)) v3CodeSeen = true;
    atLineStart = piece.back() == '\n';
    const char*& slot = entry(line);
    if (piece.front() == '\n') {
      slot = kEmptyFileLine;
    } else {
      // A piece cut from a longer line gets a line feed of its own.
      const uint32_t need = len + (piece.back() == '\n' ? 0 : 1);
      if (rb + need >= blockSize) {
        NextBlock(mem);
        rb = ready = 0;
        blockSize = static_cast<uint32_t>(mem.Blocks[mem.BlockNo].size());
        if (blockSize == 0) {
          result = -1;
          break;
        }
      }
      char* const block = mem.Blocks[mem.BlockNo].data();
      if (rb + need > ready) {
        // Only what is filled: a block sized for a long file may keep less.
        const uint32_t next = std::min(blockSize, rb + need + kReadyStep);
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
    if (bar != nullptr && bar->Advance(len)) onCell();
  }
  run.lastAt = lastAt;
  run.lastEnded = atLineStart;
  run.atLineStartBefore = atLineStartBefore;
  run.v3CodeSeenBefore = v3CodeSeenBefore;
  run.fill = rb;
  run.ready = ready;
  run.line = line;
  run.atLineStart = atLineStart;
  run.v3CodeSeen = v3CodeSeen;
  return result;
}

void NoteLoadEnd(const TextReader& reader, Document& doc, const PieceRun& run) {
  LoadEnd& end = doc.End;
  end.length = reader.Offset();
  // Read to the file's length (a file that shrank while it was read, or one
  // past what a length holds, is not) and every line of it taken.
  end.resumable = reader.AtEnd() && end.length == reader.Length() && reader.Length() != UINT32_MAX && run.line > 0;
  end.device = reader.Device();
  end.inode = reader.Inode();
  // A file that ends inside a piece may still finish its line (or have a
  // carriage return's line feed still to come): that piece is read again.
  end.open = !run.lastEnded;
  end.resumeAt = end.open ? run.lastAt : end.length;
  end.atLineStart = end.open ? run.atLineStartBefore : run.atLineStart;
  end.v3CodeSeen = end.open ? run.v3CodeSeenBefore : run.v3CodeSeen;
  end.fill = run.fill;
  end.ready = run.ready;
}

int LoadLines(TextReader& reader, Document& doc, const std::function<void()>& onCell) {
  ProgressBar bar(doc.Mem.FileLength);
  // Past the index's last line, a document that keeps its newest lines goes
  // on reading; the entries of every piece are kept in run.extra and the
  // last kIndexedLines of them go into the index at the end.
  PieceRun run;
  doc.End = LoadEnd{};
  if (ReadPieces(reader, doc, run, &bar, onCell) < 0) return -1;
  int32_t line = run.line;
  const std::vector<const char*>& later = run.extra;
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
  doc.Dialect = ChooseDialect(doc.Format, run.v3CodeSeen);
  if (!doc.Truncated) {
    NoteLoadEnd(reader, doc, run);
    doc.End.tail.assign(reader.Tail());
  }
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
