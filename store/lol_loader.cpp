// The logon-list loader. Below a daily log it appends the day's logon list
// (the log's name with "lol" for its extension): a framed header of seven
// constant lines that explains the columns, every line of the list with "| "
// in front of it, and the header's ruler again as a trailer. The header and
// the trailer are indexed in place; the list's lines are copied into the
// document's logon-list block as the list is read, piece by piece, so no
// character of a list is ever dropped.
#include "store/lol_loader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "store/text_file.h"

namespace store {
namespace {

constexpr size_t kLolLineMax = 255;    // a list line is read as pieces of at most this
constexpr uint32_t kAssumedLine = 70;  // bytes per list line the room estimate assumes

// One constant line in CP437 bytes, ending in its terminating zero.
struct ConstLine {
  std::array<char, 80> bytes{};
};

// The box characters of the header, by their Unicode code and CP437 byte.
struct BoxGlyph {
  char32_t unicode;
  unsigned char cp437;
};
constexpr BoxGlyph kBoxGlyphs[] = {
    {U'╔', 0xC9}, {U'═', 0xCD}, {U'╤', 0xD1}, {U'╗', 0xBB}, {U'║', 0xBA},
    {U'│', 0xB3}, {U'╚', 0xC8}, {U'╧', 0xCF}, {U'╝', 0xBC}, {U'─', 0xC4},
};

consteval unsigned char BoxByte(char32_t c) {
  for (const BoxGlyph& g : kBoxGlyphs)
    if (g.unicode == c) return g.cp437;
  throw "a header character without a CP437 byte";
}

// Turns a UTF-8 literal into CP437 bytes while compiling.
consteval ConstLine HeaderLine(std::u8string_view utf8) {
  ConstLine line;
  size_t out = 0;
  for (size_t i = 0; i < utf8.size(); ++out) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      line.bytes[out] = static_cast<char>(b);
      ++i;
    } else {  // the box characters are all three bytes long
      const char32_t c = (char32_t{b} & 0x0F) << 12 | (char32_t{static_cast<unsigned char>(utf8[i + 1])} & 0x3F) << 6 |
                         (char32_t{static_cast<unsigned char>(utf8[i + 2])} & 0x3F);
      line.bytes[out] = static_cast<char>(BoxByte(c));
      i += 3;
    }
  }
  return line;
}

constexpr auto kHeader = std::to_array<ConstLine>({
    HeaderLine(u8"╔════════╤══════════╤════════════╤════════╤═══════════╤═════════╤═══════════╗"),
    HeaderLine(u8"║ TM-Time│RM-Read M │PM-Posted M │EM-Email│FB-Feedback│UL-Upload│DL-Download║"),
    HeaderLine(u8"╚════════╧══════════╧════════════╧════════╧═══════════╧═════════╧═══════════╝"),
    HeaderLine(u8"╔═══════════════════════════════════════════════════════════════════════════╗"),
    HeaderLine(u8"║  NAME                        Baud     On    Off    TM RM PM EM FB UL DL   ║"),
    HeaderLine(u8"╚═══════════════════════════════════════════════════════════════════════════╝"),
    HeaderLine(u8"──────────────────────────────────────────────────── TM RM PM EM FB UL DL ──"),
});
static_assert(kHeader.size() == 7);
constexpr const ConstLine& kTrailer = kHeader[6];

bool TryAllocate(std::vector<char>& block, size_t size) {
  try {
    block.assign(size, '\0');
    return true;
  } catch (const std::bad_alloc&) {
    block.clear();
    return false;
  }
}

// Gives text the next line number. The index grows past its capacity for
// the appended list, so a list below a log that filled the index is whole.
void AppendLine(Document& doc, const char* text) {
  const size_t n = static_cast<size_t>(doc.LastLine) + 1;
  if (n >= doc.FileIndex.size()) doc.FileIndex.resize(n + 1);
  doc.FileIndex[n] = text;
  doc.LastLine = static_cast<int32_t>(n);
}

// Appends one message line in place of the list, held in the list's block.
void AppendMessage(Document& doc, std::string_view message, std::string_view listPath) {
  std::vector<char>& block = doc.Mem.LolBlock;
  if (!TryAllocate(block, message.size() + listPath.size() + 1)) return;
  std::copy(message.begin(), message.end(), block.begin());
  std::copy(listPath.begin(), listPath.end(), block.begin() + static_cast<std::ptrdiff_t>(message.size()));
  block.back() = '\n';
  AppendLine(doc, block.data());
}

constexpr uint32_t kEmptyListLine = UINT32_MAX;  // an offset that stands for "~"

// Reads the list piece by piece into the block: "| ", the piece, and a line
// feed for a last piece that came without one. Returns where each line's
// copy begins (kEmptyListLine for an empty line). A list longer than the
// index holds is cut there and the document says so.
std::vector<uint32_t> CopyList(TextReader& list, Document& doc, size_t expected) {
  std::vector<char>& block = doc.Mem.LolBlock;
  block.clear();
  block.reserve(std::min<size_t>(expected, size_t{kIndexedLines} * (2 + kLolLineMax + 1)));
  std::vector<uint32_t> starts;
  for (std::string_view piece = list.ReadLine(kLolLineMax); !piece.empty(); piece = list.ReadLine(kLolLineMax)) {
    if (starts.size() == static_cast<size_t>(kIndexedLines)) {
      doc.Truncated = true;
      break;
    }
    starts.push_back(piece.front() == '\n' ? kEmptyListLine : static_cast<uint32_t>(block.size()));
    block.push_back('|');
    block.push_back(' ');
    block.insert(block.end(), piece.begin(), piece.end());
    if (!piece.ends_with('\n')) block.push_back('\n');
  }
  return starts;
}

}  // namespace

std::string LogonListPathOf(std::string_view logPath) {
  return std::string(logPath.substr(0, logPath.size() - std::min<size_t>(3, logPath.size()))) + "lol";
}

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
  // in lower case, as the BBS writes it.
  const std::string listPath = ResolvePath(besideLog, Unmatched::kLowerCase);

  TextReader list;
  if (!list.Open(besideLog)) {
    mem.LolLoaded = 0;
    mem.LolStart = first;
    AppendMessage(doc, "S! File Not Found > ", listPath);
    return;
  }
  mem.LolStart = first;
  const uint32_t size = list.Length();
  if (size / kAssumedLine == 0) return;  // too short to be a list of calls

  // The estimate of a list of 70-byte lines with room to spare; a list of
  // shorter lines gets the room its lines take.
  const size_t room = size_t{size} + 2 * (size / kAssumedLine) + 8 * 77;
  if (progress.allocating) progress.allocating(room);
  mem.MemFree = progress.freeMemory ? progress.freeMemory() : console::MeasureFreeMemory();
  if (room > mem.MemFree) {
    mem.LolLoaded = 0;
    AppendMessage(doc, " Not enough memory to load > ", listPath);
    return;
  }
  try {
    const std::vector<uint32_t> starts = CopyList(list, doc, room);
    doc.FileIndex.reserve(static_cast<size_t>(first) + kHeader.size() + starts.size() + 1);
    mem.LolLoaded = 1;
    for (const ConstLine& line : kHeader) AppendLine(doc, line.bytes.data());
    for (const uint32_t start : starts)
      AppendLine(doc, start == kEmptyListLine ? kEmptyLolLine : mem.LolBlock.data() + start);
    AppendLine(doc, kTrailer.bytes.data());
  } catch (const std::bad_alloc&) {
    // No room for the list: nothing of it is appended.
    mem.LolLoaded = 0;
    mem.LolBlock.clear();
    mem.LolBlock.shrink_to_fit();
    doc.LastLine = first - 1;
  }
}

}  // namespace store
