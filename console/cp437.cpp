// Code page 437: the PC's character set. Every byte has a glyph, control
// codes included (0x01 is a smiley, 0x7F the house); NUL shows as a blank.
#include "console/cp437.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace console {
namespace {

// Indexed by the CP437 code. Every value is below 0x10000, so EncodeUtf8 needs at most three bytes
// for a glyph. Codes 0x00 and 0x20 share U+0020; no other two codes share a glyph.
constexpr auto kGlyphs = std::to_array<char32_t>({
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
});
static_assert(kGlyphs.size() == 256);

// Unicode code point to CP437 byte, built on the first call and only read afterwards.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const std::unordered_map<char32_t, uint8_t> table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Code 0 is left out because its glyph, the blank, belongs to 0x20.
    for (int i = 255; i >= 1; --i) t[kGlyphs[static_cast<size_t>(i)]] = static_cast<uint8_t>(i);
    // ASCII code points stand for themselves, so a "\n" in a literal stays byte 10 and is not
    // unknown. Codes 1 to 31 and 127 can thus be reached two ways: U+000A and the glyph U+25D9
    // both give 10.
    for (int i = 0; i < 128; ++i) t[static_cast<char32_t>(i)] = static_cast<uint8_t>(i);
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437Glyph(uint8_t code) { return kGlyphs[code]; }

// Bytes from 128 up are kept, so CP437 letters and box characters survive. The cast matters where
// char is signed: those bytes would be negative and fail the test against 32.
std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<uint8_t>(c);
    if (b >= 32 && b != 127) out += c;
  }
  return out;
}

// The lenient conversion, for literals: a character CP437 lacks becomes '?' and the rest goes on.
// "é" is C3 A9: 0x03 shifted by six bits, with 0x29 added, is 0xE9, which the table turns into
// 0x82. Cp437Exact is the strict one.
std::string Cp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto& rev = ReverseTable();
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int len = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
    char32_t c = (len == 2) ? (b & 0x1F) : (len == 3) ? (b & 0x0F) : (b & 0x07);
    // The second condition stops at the end of the text when the last character is cut short; i
    // then passes the end and the outer loop finishes.
    for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
      c = (c << 6) | (static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    auto it = rev.find(c);
    out += (it != rev.end()) ? static_cast<char>(it->second) : '?';
  }
  return out;
}

namespace {

// The character that begins at text[at] and its length in bytes; nothing
// where the bytes there are not a whole, shortest UTF-8 form.
struct Decoded {
  char32_t c;
  size_t length;
};
std::optional<Decoded> DecodeUtf8(std::string_view text, size_t at) {
  const auto b = static_cast<uint8_t>(text[at]);
  if (b < 0x80) return Decoded{b, 1};
  // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only code points past
  // U+10FFFF; they get length 0 and are refused, as is a continuation byte with no lead.
  const size_t length = (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // Shifting the mask by the length leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F
  // for three, 0x07 for four.
  char32_t c = b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // The least code point that needs each length, indexed by the length. E0 80 AF decodes to 0x2F,
  // below 0x800, and is refused as overlong; surrogates are refused as well.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return Decoded{c, length};
}

}  // namespace

// All or nothing: the first character that cannot be converted ends the work, and its byte offset
// is returned in place of the text. The second value is 0 for malformed UTF-8, else the code point
// CP437 lacks: "a€" gives offset 1 and 0x20AC. The two cannot be confused, since U+0000 itself
// converts.
std::variant<std::string, NotCp437> Cp437Exact(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto& rev = ReverseTable();
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<Decoded> d = DecodeUtf8(utf8, i);
    if (!d) return NotCp437{i, 0};
    const auto it = rev.find(d->c);
    if (it == rev.end()) return NotCp437{i, d->c};
    out += static_cast<char>(it->second);
    i += d->length;
  }
  return out;
}

// Control codes become their glyphs, so byte 10 comes out as U+25D9 and not as a line end. Cp437
// turns the result back into the same bytes, except that 0 returns as 0x20. The reserve is only an
// estimate, as a box character takes three bytes.
std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char ch : cp437) AppendUtf8(out, kGlyphs[static_cast<uint8_t>(ch)]);
  return out;
}

// Needs room for three bytes at out and a code point below 0x10000, as there is no four-byte form
// here. Returns the number of bytes written and adds no terminator. U+2500 becomes E2 94 80.
uint8_t EncodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

void AppendUtf8(std::string& out, char32_t c) {
  // As large as EncodeUtf8's longest form; a longer form added there needs more room here.
  char bytes[3];
  out.append(bytes, EncodeUtf8(c, bytes));
}

}  // namespace console
