#include "store/quiet_load.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "console/batch.h"
#include "store/file_loader.h"
#include "store/log_dialect.h"
#include "store/lol_loader.h"
#include "store/text_file.h"
#include "store/text_reader.h"

namespace store {

int LoadQuietly(std::string_view path, bool dailyLog, Document& doc) {
  try {
    TextReader reader;
    if (!reader.Open(path)) return reader.Error() != 0 ? reader.Error() : ENOENT;
    doc.Mem.MemFree = console::MeasureFreeMemory();
    return LoadOpened(reader, path, dailyLog, doc) == 0 ? 0 : ENOMEM;
  } catch (const std::bad_alloc&) {
    return ENOMEM;  // not even the reader's buffer
  }
}

namespace {

// The scan's reads: smaller than the loader's, as scans run side by side and
// each holds only its reader.
constexpr size_t kScanChunk = 16 * 1024;

// The most lines a scan numbers: the file's and the logon list's after
// them must all have a number of 32 bits.
constexpr int32_t kMostScannedLines = INT32_MAX - kMostDocumentLines;

// The file's lines handed on as LoadLines indexes them: one a piece of
// kPieceChars at most, an empty one as kEmptyFileLine, to the file's end.
// Returns the lines' count, or -1 with the reason in `reason` (EFBIG for a
// file of more lines than a number holds).
int32_t ScanFileLines(std::string_view path, Document& doc, int& reason,
                      const std::function<void(int32_t, std::string_view)>& line) {
  TextReader reader(kScanChunk);
  if (!reader.Open(path)) {
    reason = reader.Error() != 0 ? reader.Error() : ENOENT;
    return -1;
  }
  doc.Mem.FileLength = reader.Length();
  int32_t n = 0;
  bool atLineStart = true;
  bool v3CodeSeen = false;
  for (;; ++n) {
    const std::string_view piece = reader.ReadLine(kPieceChars);
    if (piece.empty()) break;
    if (n == kMostScannedLines) {
      reason = EFBIG;
      return -1;
    }
    if (atLineStart && HasV3Code(piece)) v3CodeSeen = true;
    atLineStart = piece.back() == '\n';
    line(n, piece.front() == '\n' ? std::string_view(kEmptyFileLine)
                                  : piece.substr(0, piece.size() - (atLineStart ? 1 : 0)));
  }
  doc.Truncated = n == kIndexedLines && !reader.AtEnd();
  doc.Dialect = ChooseDialect(doc.Format, v3CodeSeen);
  return n;
}

}  // namespace

int ScanQuietly(std::string_view path, Document& doc, const std::function<void(int32_t, std::string_view)>& line) {
  try {
    doc.FileIndex = {};  // never needed for the file's lines: its room goes before the reader's is taken
    int reason = 0;
    const int32_t n = ScanFileLines(path, doc, reason, line);  // its reader gone before the list's
    if (n < 0) return reason;
    if (n == 0) line(0, kEmptyFileLine);  // an empty file still has its line 0
    doc.FileLines = n;
    // The list is appended below no line at all, its entries from 0 on (so
    // the index never holds the file's lines), and numbered below the
    // file's. LolStart is left as it was where no list is looked for.
    const int32_t first = n > 0 ? n : 1;
    doc.LastLine = -1;
    doc.Mem.LolStart = -1;
    doc.Mem.MemFree = console::MeasureFreeMemory();
    AppendLogonList(doc, path);
    for (int32_t k = 0; k <= doc.LastLine; ++k) line(first + k, LineText(doc, k));
    doc.LastLine += first;
    doc.Mem.LolStart = doc.Mem.LolStart < 0 ? 0 : doc.Mem.LolStart + first;
    return 0;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

int LoadOpened(TextReader& reader, std::string_view logPath, bool dailyLog, Document& doc) {
  try {
    doc.Mem.FileLength = reader.Length();
    if (SizeIndex(doc.Mem) < 0) return -1;
    if (LoadLines(reader, doc, [] {}) < 0) return -1;
    reader.Close();
    if (dailyLog) AppendLogonList(doc, logPath);
    return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

}  // namespace store
