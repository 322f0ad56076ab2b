#include "store/quiet_load.h"

#include <cerrno>
#include <new>
#include <string>

#include "console/batch.h"
#include "store/file_loader.h"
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
