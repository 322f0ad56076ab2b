// The logon-list loader. Below a daily log it appends the day's logon list
// (the log's name with "lol" for its extension): a framed header of seven
// constant lines that explains the columns, every line of the list with "| "
// in front of it, and the header's ruler again as a trailer. The list is
// indexed as the log is, by the loader's pass, and its lines read back from
// it when they are shown, so no character of a list is ever dropped.
#include "store/lol_loader.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <string_view>

#include "console/free_memory.h"
#include "store/file_loader.h"
#include "store/text_file.h"
#include "store/text_reader.h"

namespace store {
namespace {

constexpr uint32_t kAssumedLine = 70;  // bytes per list line the room estimate assumes

// One message line in place of the list.
void AppendMessage(Document& doc, std::string_view message, std::string_view listPath) {
  try {
    std::string line(message);
    line += listPath;
    doc.Text->message = std::move(line);
    doc.LastLine += 1;
  } catch (const std::bad_alloc&) {
    // No room even for the message: nothing is appended.
  }
}

// Indexes the list's lines; false when its index cannot be had. A list
// longer than the document may still take is cut there and the document
// says so.
bool IndexList(TextReader& list, Document& doc, uint64_t mostBytes) {
  Fd fd(::fcntl(list.Descriptor(), F_DUPFD_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  DocumentText& text = *doc.Text;
  text.list.emplace(std::move(fd), kListLines, list.Device(), list.Inode());
  PassOptions options;
  options.index = &text.list->Index();
  // The header, the list and the trailer after the document's lines.
  options.mostLines = std::max(0, doc.MostLines - (doc.LastLine + 1) - kListFrameLines);
  options.mostIndexBytes = mostBytes;
  ReadOn at;
  PassResult result;
  try {
    result = ReadPieces(list, 0, at, options);
  } catch (const std::bad_alloc&) {
    result.end = PassEnd::kNoMemory;
  }
  if (result.end == PassEnd::kNoMemory) {
    text.list.reset();
    return false;
  }
  if (result.end == PassEnd::kLineLimit) doc.Truncated = true;
  return true;
}

}  // namespace

std::string LogonListPathOf(std::string_view logPath) {
  return std::string(logPath.substr(0, logPath.size() - std::min<size_t>(3, logPath.size()))) + "lol";
}

uint64_t ListRoomFor(uint64_t size) { return PieceIndex::BytesFor(size / kAssumedLine + 1) + 8 * 77; }

void AppendLogonList(Document& doc, std::string_view logPath, const LolProgress& progress) {
  MemoryClass& mem = doc.Mem;
  const int32_t first = doc.LastLine + 1;
  // The list is opened by the log's own spelling (a path found on disk stays
  // found, with no folder listed on the way); messages name it as below.
  const std::string besideLog = LogonListPathOf(logPath);
  std::string currentPath(logPath);
  for (char& c : currentPath) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (currentPath.find("LOGS") == std::string::npos) {
    mem.LolLoaded = 0;
    return;
  }
  // Named as it is on disk, or, when it is not there, in the log's folder
  // in lower case, as the BBS writes it: by the listing the open took.
  PathResolver own;
  PathResolver& paths = progress.paths != nullptr ? *progress.paths : own;
  const auto listPath = [&paths, &besideLog] { return paths.Resolve(besideLog, Unmatched::kLowerCase); };

  TextReader list(kLoadChunk / 4);
  if (!list.Open(besideLog, paths)) {
    mem.LolLoaded = 0;
    mem.LolStart = first;
    AppendMessage(doc, "S! File Not Found > ", listPath());
    return;
  }
  mem.LolStart = first;
  const uint64_t size = list.Length();
  if (size / kAssumedLine == 0) return;  // too short to be a list of calls

  // What the list's index will hold at 70 bytes a line, with room to spare;
  // a list of shorter lines may take up to the free memory.
  const uint64_t room = ListRoomFor(size);
  if (progress.allocating) progress.allocating(room);
  mem.MemFree = progress.freeMemory ? progress.freeMemory() : console::MeasureFreeMemory();
  if (room > mem.MemFree) {
    mem.LolLoaded = 0;
    AppendMessage(doc, " Not enough memory to load > ", listPath());
    return;
  }
  if (!IndexList(list, doc, mem.MemFree)) {
    mem.LolLoaded = 0;  // no room for the list: nothing of it is appended
    return;
  }
  mem.LolLoaded = 1;
  doc.LastLine = first + kListHeaderLines + doc.Text->list->Index().Count();
  mem.MemAllocated = HeldBytes(doc);
}

}  // namespace store
