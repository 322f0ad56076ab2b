// Reading on into a loaded document. The loader noted where its reading
// ended (Document::End): the file's length read, the last bytes as the file
// held them, the write position in the block being filled, and whether the
// file ended inside a piece. Reading goes on from there with the loader's
// own piece loop; a piece the file had not ended is read again from its
// start, into the same place in its block, so the line is completed, not
// repeated, and a carriage return that waited for its line feed is dropped
// as a whole load drops it. Nothing of the document changes until every new
// piece has been read: the new entries are gathered beside the index and
// put in place at the end, where nothing can fail.
#include "store/append_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_loader.h"
#include "store/log_dialect.h"

namespace store {
namespace {

// The file open is the one loaded, longer now, and its bytes at the end of
// what was loaded are still those that were read there.
bool GrewAtItsEnd(const TextReader& reader, const Document& doc) {
  const LoadEnd& end = doc.End;
  if (!end.resumable || doc.Truncated || doc.FileLines <= 0) return false;
  if (reader.Device() != end.device || reader.Inode() != end.inode) return false;
  if (reader.Length() <= end.length || reader.Length() == UINT32_MAX) return false;
  const size_t n = end.tail.size();
  std::array<char, TextReader::kTail> now{};
  if (n > now.size() || n > end.length) return false;
  return reader.ReadAt(end.length - n, std::span<char>(now.data(), n)) &&
         std::memcmp(now.data(), end.tail.data(), n) == 0;
}

// The text of the piece the file had not ended, where it lies in the block
// being filled, and its bytes as they were, to put back if reading on fails.
struct OpenPiece {
  char* at = nullptr;
  size_t size = 0;  // its characters and the line feed the loader gave it
  std::array<char, kPieceChars + 1> saved{};
};

// The newest line, when it is the last text written in the block being
// filled, as the loader left it; null otherwise.
char* OpenPieceText(Document& doc) {
  MemoryClass& mem = doc.Mem;
  const char* entry = doc.FileIndex[static_cast<size_t>(doc.FileLines) - 1];
  if (entry == nullptr || entry == kEmptyFileLine || mem.BlockNo >= mem.Blocks.size()) return nullptr;
  char* const block = mem.Blocks[mem.BlockNo].data();
  const size_t size = EntryText(entry).size() + 1;
  if (entry < block || entry + size != block + doc.End.fill) return nullptr;
  return block + (entry - block);
}

// The file's last bytes once it is read to newLength: those the reader kept
// (from where it began, or from kTail before the end), after the ones before
// them that the last load kept.
std::string NewTail(const LoadEnd& end, std::string_view read, uint64_t newLength) {
  const uint64_t from = newLength - std::min<uint64_t>(newLength, TextReader::kTail);
  const uint64_t readFrom = newLength - read.size();
  const uint64_t oldFrom = end.length - end.tail.size();
  std::string tail;
  if (from < readFrom && oldFrom <= from && readFrom <= end.length)
    tail.assign(
        std::string_view(end.tail).substr(static_cast<size_t>(from - oldFrom), static_cast<size_t>(readFrom - from)));
  tail.append(read);
  return tail;
}

// Puts the lines read (run.extra, from line `start` on) into the index
// after the document's own, the newest kIndexedLines kept, and the lines
// appended below the file's after them. Nothing here can fail: what takes
// memory was had before.
void PlaceLines(Document& doc, const PieceRun& run, int32_t start, const std::vector<const char*>& below,
                int32_t kept) {
  const std::vector<const char*>& fresh = run.extra;
  const auto index = doc.FileIndex.begin();
  const int64_t total = int64_t{start} + static_cast<int64_t>(fresh.size());
  const auto out = static_cast<ptrdiff_t>(total - kept);
  if (out == 0) {
    std::copy(fresh.begin(), fresh.end(), index + start);
  } else {
    // The oldest lines leave the index, the index's own first, in order.
    const ptrdiff_t fromIndex = std::min<ptrdiff_t>(out, start);
    doc.LeftOut.insert(doc.LeftOut.end(), index, index + fromIndex);
    doc.LeftOut.insert(doc.LeftOut.end(), fresh.begin(), fresh.begin() + (out - fromIndex));
    std::move(index + fromIndex, index + start, index);
    std::copy(fresh.begin() + (out - fromIndex), fresh.end(), index + (start - fromIndex));
    doc.FirstLine += static_cast<int32_t>(out);
  }
  const int32_t oldLines = doc.FileLines;
  doc.FileLines = kept;
  std::copy(below.begin(), below.end(), index + kept);
  doc.LastLine = kept + static_cast<int32_t>(below.size()) - 1;
  if (doc.Mem.LolStart == oldLines) doc.Mem.LolStart = kept;
}

}  // namespace

bool AppendGrowth(TextReader& reader, Document& doc) {
  if (!GrewAtItsEnd(reader, doc)) return false;
  MemoryClass& mem = doc.Mem;
  LoadEnd& end = doc.End;
  const uint16_t blockBefore = mem.BlockNo;
  PieceRun run;
  run.line = doc.FileLines - (end.open ? 1 : 0);
  run.direct = 0;  // every entry beside the index until all are read
  run.fill = end.fill;
  run.ready = end.ready;
  run.atLineStart = run.atLineStartBefore = end.atLineStart;
  run.v3CodeSeen = run.v3CodeSeenBefore = end.v3CodeSeen;
  OpenPiece open;
  if (end.open) {
    open.at = OpenPieceText(doc);
    if (open.at == nullptr) return false;
    open.size = EntryText(open.at).size() + 1;
    std::memcpy(open.saved.data(), open.at, open.size);
    run.fill = static_cast<uint32_t>(open.at - mem.Blocks[mem.BlockNo].data());
  }
  const auto putBack = [&] {
    if (open.at != nullptr) std::memcpy(open.at, open.saved.data(), open.size);
    mem.BlockNo = blockBefore;
  };
  // The most the new pieces can take: every byte, and a line feed for each
  // piece cut from a longer line and for the last. A block with that room
  // is had first, so the loop never needs another.
  const uint64_t bytes = reader.Length() - end.resumeAt;
  const uint64_t most = bytes + bytes / kPieceChars + 2;
  if (most >= UINT32_MAX / 2 || !reader.StartAt(end.resumeAt)) return false;
  try {
    if (run.fill + most >= mem.Blocks[mem.BlockNo].size()) {
      // Sized as a whole load of the file's new length sizes its blocks.
      mem.BlockSize = std::max(mem.BlockSize, std::min(reader.Length(), kMostKeptText) / 8 + 20);
      if (!NextBlockWithRoom(mem, static_cast<uint32_t>(most))) return false;
      run.fill = run.ready = 0;
      open.at = nullptr;  // left as it is: its line is read into the new block
    }
    run.extra.reserve(static_cast<size_t>(std::min<uint64_t>(bytes / 16 + 1, kIndexedLines)));
    const int32_t start = run.line;
    if (ReadPieces(reader, doc, run, nullptr, {}) < 0 || !reader.AtEnd() || reader.Offset() != reader.Length()) {
      putBack();  // a block not had, the index's bound of a document that keeps its first lines, a read cut short
      return false;
    }
    // What takes memory, before the document changes.
    const int32_t kept = std::min(run.line, kIndexedLines);
    const auto first = doc.FileIndex.begin() + doc.FileLines;
    const std::vector<const char*> below(first, first + (doc.LastLine + 1 - doc.FileLines));
    doc.LeftOut.reserve(doc.LeftOut.size() + static_cast<size_t>(run.line - kept));
    const size_t room = static_cast<size_t>(kept) + below.size() + 1;
    if (doc.FileIndex.size() < room) doc.FileIndex.resize(room);
    std::string tail = NewTail(end, reader.Tail(), reader.Length());

    PlaceLines(doc, run, start, below, kept);
    doc.Dialect = ChooseDialect(doc.Format, run.v3CodeSeen);
    mem.FileLength = reader.Length();
    NoteLoadEnd(reader, doc, run);
    end.tail = std::move(tail);
    return true;
  } catch (const std::bad_alloc&) {
    putBack();
    return false;
  }
}

}  // namespace store
