#include "store/file_loader.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string_view>

#include "console/invariants.h"
#include "store/log_dialect.h"

namespace store {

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

namespace {

// The file's last bytes read, as the file holds them: those the reader kept,
// or read again when it kept fewer (a pass that began near the end).
void NoteTail(const TextReader& reader, ReadOn& at) {
  const std::string_view kept = reader.Tail();
  const auto want = static_cast<size_t>(std::min<uint64_t>(at.length, TextReader::kTail));
  if (kept.size() >= want) {
    at.tail.assign(kept.substr(kept.size() - want));
    return;
  }
  at.tail.resize(want);
  if (!reader.ReadAt(at.length - want, at.tail)) at.tail.clear();
}

// The file's first bytes, for reading on to tell a file rewritten from its
// start (and grown past its old length) from one appended to.
void NoteHead(const TextReader& reader, ReadOn& at) {
  at.head.resize(static_cast<size_t>(std::min<uint64_t>(at.length, ReadOn::kHeadSample)));
  if (!reader.ReadAt(0, at.head)) at.head.clear();
}

// The piece read last, held until it is known to be final.
struct Pending {
  bool held = false;
  int32_t line = 0;
  std::string text;
};

void NoteZero(Document* doc, int32_t line, std::string_view text) {
  if (doc == nullptr || text.empty() || text.front() != '\0') return;
  if (!doc->ZeroLines.empty() && doc->ZeroLines.back() >= line) return;  // a piece read again
  ++doc->ZeroLinesSeen;
  if (doc->ZeroLines.size() < kMostReported) doc->ZeroLines.push_back(line);
}

}  // namespace

PassResult ReadPieces(TextReader& reader, int32_t line, ReadOn& at, const PassOptions& options) {
  PassResult result;
  Pending pending;
  const auto tell = [&options](int32_t n, std::string_view text) {
    if (options.sink) options.sink(n, text);
  };
  bool lastEnded = true;
  bool atLineStartBefore = at.atLineStart, v3Before = at.v3CodeSeen;
  while (true) {
    if (line >= options.mostLines) {
      result.end = reader.AtEnd() ? PassEnd::kFileEnd : PassEnd::kLineLimit;
      break;
    }
    const uint64_t before = reader.Offset();
    const std::string_view piece = reader.ReadLine(kPieceChars);
    if (piece.empty()) break;
    const uint64_t used = reader.Offset() - before;
    if (options.index != nullptr) {
      if (options.index->HeldBytes() > options.mostIndexBytes) {
        result.end = PassEnd::kNoMemory;
        break;
      }
      options.index->Add(static_cast<uint32_t>(used));
    }
    atLineStartBefore = at.atLineStart;
    v3Before = at.v3CodeSeen;
    if (at.atLineStart && HasV3Code(piece)) at.v3CodeSeen = true;
    lastEnded = piece.back() == '\n';
    at.atLineStart = lastEnded;
    const std::string_view text = piece.front() == '\n' ? std::string_view(kEmptyFileLine) : PieceText(piece);
    NoteZero(options.zeroes, line, text);
    if (pending.held) tell(pending.line, pending.text);
    pending.held = !lastEnded;
    if (lastEnded) {
      tell(line, text);
    } else {
      pending.line = line;
      pending.text.assign(text);
    }
    ++line;
    if (options.bar != nullptr && options.bar->Advance(static_cast<uint32_t>(piece.size())) && options.onCell)
      options.onCell();
  }
  result.lines = line;
  result.v3CodeSeen = at.v3CodeSeen;
  if (pending.held) result.open = std::move(pending.text);
  // A file that ends inside a piece may still finish its line (or have a
  // carriage return's line feed still to come): that piece is read again.
  at.open = !lastEnded;
  if (at.open) {
    at.atLineStart = atLineStartBefore;
    at.v3CodeSeen = v3Before;
  }
  at.length = reader.Offset();
  at.device = reader.Device();
  at.inode = reader.Inode();
  at.resumable = result.end == PassEnd::kFileEnd && reader.AtEnd() && at.length == reader.Length();
  NoteTail(reader, at);
  NoteHead(reader, at);
  return result;
}

namespace {

// A descriptor of the reader's file of the document's own, kept while its lines are.
Fd KeepDescriptor(const TextReader& reader) { return Fd(::fcntl(reader.Descriptor(), F_DUPFD_CLOEXEC, 0)); }

}  // namespace

int LoadLines(TextReader& reader, Document& doc, const std::function<void()>& onCell, const LineSink& sink) {
  Fd fd = KeepDescriptor(reader);
  if (fd.get() < 0) return -1;
  DocumentText& text = *doc.Text;
  text.file.emplace(std::move(fd), kFileLines, reader.Device(), reader.Inode());
  ProgressBar bar(doc.Mem.FileLength);
  PassOptions options;
  options.index = &text.file->Index();
  options.mostLines = doc.MostLines - kListFrameLines;  // room for a logon list's frame below
  const uint64_t cache = TextCache::BytesFor(reader.Length());
  options.mostIndexBytes = doc.Mem.HeapLimit - std::min(doc.Mem.HeapLimit, cache);
  options.sink = sink;
  options.bar = &bar;
  options.onCell = onCell;
  options.zeroes = &doc;
  doc.End = ReadOn{};
  PassResult result;
  try {
    result = ReadPieces(reader, 0, doc.End, options);
  } catch (const std::bad_alloc&) {
    result.end = PassEnd::kNoMemory;
  }
  if (result.end == PassEnd::kNoMemory) return -1;
  for (int i = bar.CellsToFinish(); i > 0; --i) onCell();
  doc.Truncated = result.end == PassEnd::kLineLimit;
  doc.FileLines = result.lines;
  doc.LastLine = result.lines > 0 ? result.lines - 1 : 0;
  doc.Dialect = ChooseDialect(doc.Format, result.v3CodeSeen);
  doc.Mem.MemAllocated = HeldBytes(doc);
  CheckDocument(doc);
  return 0;
}

std::vector<std::string> CheckIndex(const Document& doc) {
  std::vector<std::string> messages;
  for (const int32_t n : doc.ZeroLines) {
    if (n >= doc.LastLine) continue;
    char text[64];
    std::snprintf(text, sizeof text, "ReadFile Message: NULL found in FileIndex #%ld", static_cast<long>(n));
    messages.emplace_back(text);
  }
  return messages;
}

}  // namespace store
