#include "store/quiet_load.h"

#include "console/batch.h"
#include "console/console.h"
#include "store/file_loader.h"
#include "store/lol_loader.h"
#include "store/text_file.h"

namespace store {

int LoadQuietly(std::string_view path, bool dailyLog, Document& doc) {
  TextReader reader;
  if (!reader.Open(path)) return -1;
  // The logon-list loader writes its line into a loading panel: here into a
  // screen that nobody sees.
  console::BatchBackend unseen;
  console::Console con(unseen);
  doc.Mem.FileLength = reader.Length();
  doc.Mem.MemFree = con.FreeMemory();
  if (SizeIndex(doc.Mem) < 0) return -1;
  if (LoadLines(reader, doc, [] {}) < 0) return -1;
  if (dailyLog) {
    std::string upper(path);
    Lol(doc, con, upper);
  }
  return 0;
}

}  // namespace store
