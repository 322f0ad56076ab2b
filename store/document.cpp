// The document's lines by number. A whole document's line n is the file's
// piece n while there is one (an empty file still shows one empty line),
// then the lines appended below: a message, or the logon list's header, its
// lines and its trailer. A view's line n is the whole document's line
// Picked[n].
#include "store/document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "console/invariants.h"
#include "store/list_frame.h"

namespace store {
namespace {

// The whole document's line m of the lines appended below the file's,
// m counted from the first of them.
std::string_view BelowLine(const DocumentText& t, int32_t m) {
  if (!t.list) return m == 0 ? std::string_view(t.message) : std::string_view{};
  const int32_t listLines = t.list->Index().Count();
  if (m < kListHeaderLines) return ListHeaderLine(m);
  if (m < kListHeaderLines + listLines) return t.cache.Line(*t.list, m - kListHeaderLines);
  return m == kListHeaderLines + listLines ? ListHeaderLine(kListHeaderLines - 1) : std::string_view{};
}

std::string_view WholeText(const DocumentText& t, int32_t m) {
  if (!t.file) {
    const auto held = static_cast<int32_t>(t.held.size());
    if (m >= held) return m > 0 ? BelowLine(t, m - std::max(held, 1)) : std::string_view{};
    const std::string& line = t.held[static_cast<size_t>(m)];
    return line.empty() ? std::string_view(kEmptyFileLine) : std::string_view(line);
  }
  const int32_t fileLines = t.file->Index().Count();
  if (m < fileLines) return t.cache.Line(*t.file, m);
  if (m == 0) return kEmptyFileLine;  // an empty file's one line
  return BelowLine(t, m - std::max(fileLines, 1));
}

// Piece j - 1 of `file`, when piece j goes on from it: it took kPieceChars
// bytes of the file and reads as that many characters (behind the shape's
// prefix), so no line feed ended it.
PieceCut CutBefore(const LineFile& file, TextCache& cache, int32_t j) {
  if (j < 1 || j >= file.Index().Count() || file.Index().Bytes(j - 1) != kPieceChars) return {};
  const size_t prefix = file.Shape().prefix.size();
  const std::string_view text = cache.Line(file, j - 1);
  if (text.size() != prefix + kPieceChars) return {};
  return PieceCut{text.substr(prefix), prefix};
}

}  // namespace

void PutLines(Document& doc, std::vector<std::string> lines, int32_t appended) {
  const auto count = static_cast<int32_t>(lines.size());
  doc.Text = std::make_shared<DocumentText>();
  doc.Text->held = std::move(lines);
  doc.LastLine = count > 0 ? count - 1 : 0;
  doc.FileLines = count - appended;
  doc.Picking = false;
  doc.Picked.clear();
}

std::string_view AppendedLine(const Document& doc, int32_t m) { return BelowLine(*doc.Text, m); }

int32_t WholeLine(const Document& doc, int32_t n) { return doc.Picking ? doc.Picked[static_cast<size_t>(n)] : n; }

std::string_view LineText(const Document& doc, int32_t n) {
  if (n < 0 || n > doc.LastLine || (doc.Picking && static_cast<size_t>(n) >= doc.Picked.size())) return {};
  return WholeText(*doc.Text, WholeLine(doc, n));
}

std::string_view FetchLine(Document& doc, int32_t n) {
  std::memset(doc.LineBuffer, 0, sizeof doc.LineBuffer);
  const std::string_view text = LineText(doc, n);
  const size_t len = std::min(text.size(), kLineBufferSize);
  if (len > 0) std::memcpy(doc.LineBuffer, text.data(), len);
  return {doc.LineBuffer, len};
}

PieceCut CutPieceBefore(const Document& doc, int32_t n) {
  if (n < 0 || n > doc.LastLine || (doc.Picking && static_cast<size_t>(n) >= doc.Picked.size())) return {};
  const DocumentText& t = *doc.Text;
  if (!t.file) return {};
  const int32_t m = WholeLine(doc, n);
  const int32_t fileLines = t.file->Index().Count();
  if (m < fileLines) return CutBefore(*t.file, t.cache, m);
  if (!t.list) return {};
  return CutBefore(*t.list, t.cache, m - std::max(fileLines, 1) - kListHeaderLines);
}

char FirstChar(const Document& doc, int32_t n) {
  const std::string_view text = LineText(doc, n);
  return text.empty() ? '\0' : text.front();
}

void FreeLines(Document& doc) {
  doc.Text = std::make_shared<DocumentText>();
  doc.Mem.MemAllocated = 0;
}

bool FileChanged(const Document& doc) {
  const DocumentText& t = *doc.Text;
  return (t.file && t.file->Changed()) || (t.list && t.list->Changed());
}

uint64_t HeldBytes(const Document& doc) {
  const DocumentText& t = *doc.Text;
  uint64_t n = t.cache.HeldBytes() + doc.Picked.capacity() * sizeof(int32_t);
  if (t.file) n += t.file->Index().HeldBytes();
  if (t.list) n += t.list->Index().HeldBytes();
  return n;
}

uint64_t ModelBytesFor(uint64_t length) {
  return PieceIndex::BytesFor(length / kAssumedPieceBytes + 1) + TextCache::BytesFor(length);
}

std::string GroupedDigits(int64_t n) {
  char digits[24];
  const int count = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(n));
  char out[32];
  size_t at = 0;
  const int sign = n < 0 ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    if (i > sign && (count - i) % 3 == 0) out[at++] = ',';
    out[at++] = digits[i];
  }
  return {out, at};
}

void CheckDocument(const Document& doc) {
  const DocumentText& t = *doc.Text;
  LOMVIK_INVARIANT(doc.FileLines >= 0 && doc.LastLine >= 0 && doc.LastLine < doc.MostLines);
  if (doc.Picking) {
    LOMVIK_INVARIANT(doc.Picked.empty() ? doc.LastLine == 0
                                        : doc.LastLine + 1 == static_cast<int32_t>(doc.Picked.size()));
    if constexpr (console::kCheckWholeStructures)
      LOMVIK_INVARIANT(std::is_sorted(doc.Picked.begin(), doc.Picked.end()));
    return;
  }
  if (!t.file) return;
  LOMVIK_INVARIANT(t.file->Index().Count() == doc.FileLines);
  int32_t below = 0;
  if (t.list) below = kListHeaderLines + t.list->Index().Count() + 1;
  if (!t.message.empty()) below = 1;
  LOMVIK_INVARIANT(doc.LastLine == std::max(doc.FileLines, 1) - 1 + below);
  t.file->Index().CheckWhole();
  if (t.list) t.list->Index().CheckWhole();
}

}  // namespace store
