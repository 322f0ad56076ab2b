#include "store/quiet_load.h"

#include <cerrno>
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

int ScanQuietly(std::string_view path, Document& doc, const std::function<void(int32_t, std::string_view)>& line) {
  try {
    TextReader reader;
    if (!reader.Open(path)) return reader.Error() != 0 ? reader.Error() : ENOENT;
    doc.Mem.FileLength = reader.Length();
    // The file's lines numbered as LoadLines indexes them: one a piece of
    // kPieceChars at most, an empty one as kEmptyFileLine, up to the index's
    // last line.
    int32_t n = 0;
    bool atLineStart = true;
    bool v3CodeSeen = false;
    for (; n < kIndexedLines; ++n) {
      const std::string_view piece = reader.ReadLine(kPieceChars);
      if (piece.empty()) break;
      if (atLineStart && HasV3Code(piece)) v3CodeSeen = true;
      atLineStart = piece.back() == '\n';
      line(n, piece.front() == '\n' ? std::string_view(kEmptyFileLine)
                                    : piece.substr(0, piece.size() - (atLineStart ? 1 : 0)));
    }
    doc.Truncated = n == kIndexedLines && !reader.AtEnd();
    reader.Close();
    if (n == 0) line(0, kEmptyFileLine);  // an empty file still has its line 0
    doc.FileLines = n;
    doc.LastLine = n > 0 ? n - 1 : 0;
    doc.Dialect = ChooseDialect(doc.Format, v3CodeSeen);
    const int32_t first = doc.LastLine + 1;
    doc.Mem.MemFree = console::MeasureFreeMemory();
    AppendLogonList(doc, path);
    for (int32_t k = first; k <= doc.LastLine; ++k) line(k, LineText(doc, k));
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
