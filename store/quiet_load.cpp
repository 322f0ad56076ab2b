#include "store/quiet_load.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "console/free_memory.h"
#include "store/file_loader.h"
#include "store/log_dialect.h"
#include "store/lol_loader.h"
#include "store/text_file.h"
#include "store/text_reader.h"

namespace store {

int LoadQuietly(std::string_view path, bool dailyLog, Document& doc) {
  try {
    TextReader reader(kLoadChunk);
    if (!reader.Open(path)) return reader.Error() != 0 ? reader.Error() : ENOENT;
    doc.Mem.MemFree = console::MeasureFreeMemory();
    return LoadOpened(reader, path, dailyLog, doc);
  } catch (const std::bad_alloc&) {
    return ENOMEM;  // not even the reader's buffer
  }
}

namespace {

// The scan's reads: smaller than a load's, as scans run side by side and
// each holds only its reader.
constexpr size_t kScanChunk = 64 * 1024;

// The file's lines handed on as a load reads them. Returns the lines'
// count, or -1 with the reason in `reason` (EFBIG for a file of more lines
// than a document holds: a count of part of a day would read as the day's).
int32_t ScanFileLines(std::string_view path, Document& doc, int& reason,
                      const std::function<void(int32_t, std::string_view)>& line) {
  TextReader reader(kScanChunk);
  if (!reader.Open(path)) {
    reason = reader.Error() != 0 ? reader.Error() : ENOENT;
    return -1;
  }
  doc.Mem.FileLength = reader.Length();
  PassOptions options;
  // room for a logon list's frame below, as a load leaves
  options.mostLines = doc.MostLines - kListFrameLines;
  options.sink = line;
  PassResult result = ReadPieces(reader, 0, doc.End, options);
  if (result.end == PassEnd::kLineLimit) {
    reason = EFBIG;
    return -1;
  }
  // The last line, when the file had not ended it, is still one of its lines.
  if (doc.End.open) line(result.lines - 1, result.open);
  doc.Dialect = ChooseDialect(doc.Format, result.v3CodeSeen);
  return result.lines;
}

}  // namespace

int ScanQuietly(std::string_view path, Document& doc, const std::function<void(int32_t, std::string_view)>& line,
                PathResolver* paths) {
  try {
    int reason = 0;
    const int32_t n = ScanFileLines(path, doc, reason, line);  // its reader gone before the list's
    if (n < 0) return reason;
    if (n == 0) line(0, kEmptyFileLine);  // an empty file still has its line 0
    doc.FileLines = n;
    doc.LastLine = std::max(n, 1) - 1;
    const int32_t first = doc.LastLine + 1;
    doc.Mem.MemFree = console::MeasureFreeMemory();
    LolProgress progress;
    progress.paths = paths;
    AppendLogonList(doc, path, progress);
    for (int32_t k = first; k <= doc.LastLine; ++k) line(k, AppendedLine(doc, k - first));
    return 0;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

int LoadOpened(TextReader& reader, std::string_view logPath, bool dailyLog, Document& doc, const LineSink& sink) {
  try {
    doc.Mem.FileLength = reader.Length();
    doc.Mem.HeapLimit = std::min(doc.Mem.HeapLimit, doc.Mem.MemFree);
    if (LoadLines(
            reader, doc, [] {}, sink) < 0)
      return ENOMEM;
    reader.Close();
    if (dailyLog) AppendLogonList(doc, logPath);
    return 0;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  }
}

}  // namespace store
