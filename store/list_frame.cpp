#include "store/list_frame.h"

#include <array>
#include <string>

#include "console/invariants.h"

namespace store {
namespace {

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

// The characters of a header line, without the zero that ends its array.
constexpr size_t TextLength(const ConstLine& line) {
  size_t n = 0;
  while (n < line.bytes.size() && line.bytes[n] != '\0') ++n;
  return n;
}

}  // namespace

std::string_view ListHeaderLine(int32_t i) {
  LOMVIK_INVARIANT(i >= 0 && i < kListHeaderLines);
  const ConstLine& line = kHeader[static_cast<size_t>(i)];
  return {line.bytes.data(), TextLength(line)};
}

}  // namespace store
