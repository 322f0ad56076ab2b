// Reading on into a loaded document. The loader noted where its reading
// ended (Document::End): the file's length read, the last bytes as the file
// held them, and whether the file ended inside a piece. Reading goes on
// from there with the loader's own pass; a piece the file had not ended is
// taken out of the index and read again from its start, so the line is
// completed, not repeated, and a carriage return that waited for its line
// feed is dropped as a whole load drops it. On any failure the index is cut
// back to what it was.
#include "store/append_loader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string_view>

#include "console/invariants.h"
#include "store/log_dialect.h"

namespace store {
namespace {

// The file's bytes at `offset` are still `were`.
bool StillHolds(const TextReader& reader, uint64_t offset, std::string_view were) {
  std::array<char, std::max(TextReader::kTail, ReadOn::kHeadSample)> now{};
  if (were.size() > now.size()) return false;
  return reader.ReadAt(offset, std::span<char>(now.data(), were.size())) &&
         std::memcmp(now.data(), were.data(), were.size()) == 0;
}

// The file open is the one loaded, longer now, and its bytes at its start
// and at the end of what was loaded are still those that were read there.
bool GrewAtItsEnd(const TextReader& reader, const Document& doc) {
  const ReadOn& end = doc.End;
  if (!end.resumable || doc.Truncated || doc.Picking || doc.FileLines <= 0 || !doc.Text->file) return false;
  if (reader.Device() != end.device || reader.Inode() != end.inode) return false;
  if (reader.Length() <= end.length) return false;
  if (end.tail.size() > end.length || end.head.size() > end.length) return false;
  return StillHolds(reader, 0, end.head) && StillHolds(reader, end.length - end.tail.size(), end.tail);
}

// The first line of those appended below the file's, for a file of `lines`.
int32_t BelowStart(int32_t lines) { return std::max(lines, 1); }

}  // namespace

bool AppendGrowth(TextReader& reader, Document& doc, const LineSink& sink) {
  if (!GrewAtItsEnd(reader, doc)) return false;
  DocumentText& text = *doc.Text;
  PieceIndex& index = text.file->Index();
  const int32_t before = doc.FileLines;
  const int32_t from = doc.End.open ? before - 1 : before;  // the line reading goes on with
  const uint32_t openBytes = doc.End.open ? index.Bytes(from) : 0;
  if (!reader.StartAt(index.Begin(from))) return false;
  ReadOn at = doc.End;
  index.TruncateTo(from);
  const auto putBack = [&] {
    index.TruncateTo(from);
    if (openBytes > 0) index.Add(openBytes);
  };
  PassOptions options;
  options.index = &index;
  options.mostLines = doc.MostLines - kListFrameLines;
  const uint64_t cache = TextCache::BytesFor(reader.Length());
  options.mostIndexBytes = doc.Mem.HeapLimit - std::min(doc.Mem.HeapLimit, cache);
  options.sink = sink;
  options.zeroes = &doc;
  PassResult result;
  try {
    result = ReadPieces(reader, from, at, options);
  } catch (const std::bad_alloc&) {
    putBack();
    return false;
  }
  if (result.end != PassEnd::kFileEnd || !at.resumable) {
    // the index could not grow, the file passed the most lines, or the read was cut short
    putBack();
    return false;
  }
  text.cache.Forget(*text.file, from / PieceIndex::kGroup);
  const int32_t below = doc.LastLine + 1 - BelowStart(before);
  doc.FileLines = result.lines;
  doc.LastLine = BelowStart(result.lines) - 1 + below;
  if (doc.Mem.LolStart == BelowStart(before)) doc.Mem.LolStart = BelowStart(result.lines);
  doc.Dialect = ChooseDialect(doc.Format, result.v3CodeSeen);
  doc.Mem.FileLength = reader.Length();
  doc.End = std::move(at);
  doc.Mem.MemAllocated = HeldBytes(doc);
  CheckDocument(doc);
  return true;
}

}  // namespace store
