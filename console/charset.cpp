#include "console/charset.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace console {
namespace {

// 0x80-0xFF in ASCII: letters without their accents, Greek by its nearest
// Latin letter, box characters by + - |, blocks by #.
constexpr std::string_view kUpperHalf =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    "###|++++++|+++++"   // B0
    "++++-++++++++-++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutOOOd8oen"   // E0
    "=+><||/~o..vn2# ";  // F0

// 0x00-0x1F: the nearest ASCII to each glyph (smileys, card suits, arrows).
constexpr std::string_view kControls = " oo****.#o#oodd*><|!PS_|^v><L-^v";

struct BoxLine {
  uint8_t code;
  char vt100;
};

// Covers 0xB3 to 0xDA without a gap. Mixed corners fold too: 0xB7, 0xB8, 0xBB and 0xBF all give
// 'k'.
constexpr BoxLine kBoxLines[] = {
    {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'},
    {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'},
    {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'},
    {0xCB, 'w'}, {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'}, {0xDA, 'l'},
};

// Stand-ins a PC terminal shows for the codes it would obey: CP437 glyphs
// where one is close, ASCII elsewhere.
constexpr auto kPcControls = std::to_array<uint8_t>({
    ' ', 'o', 'o', '*', '*', '*', '*',  0xF9, 0xDB, 'o', 0xDB, 'o', 'o',  'd', 'd', '*',
    '>', '<', '|', '!', 'P', 'S', 0xDC, '|',  '^',  'v', '>',  '<', 0xC0, '-', '^', 'v',
});
// Cp437StandIn indexes the table with any code below 0x20 and no further check.
static_assert(kPcControls.size() == 32);

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Names match exactly and in their case, so "ansi-m" is not a PC type; only "pcansi" and
// "ansi.sys" match as prefixes.
bool IsPcTerminal(std::string_view term) {
  for (std::string_view t : {"pc3", "ansi-bbs", "ansi", "syncterm", "scoansi", "cons25"})
    if (term == t) return true;
  return StartsWith(term, "pcansi") || StartsWith(term, "ansi.sys");
}

bool ShowsC1AsGlyphs(std::string_view term) { return IsPcTerminal(term) && term != "ansi"; }

std::optional<Charset> ParseCharset(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "utf-8" || lower == "utf8") return Charset::kUtf8;
  if (lower == "cp437") return Charset::kCp437;
  if (lower == "ascii") return Charset::kAscii;
  return std::nullopt;
}

// A PC type wins over the locale: "ansi" in a UTF-8 locale still gets kCp437NoC1.
Charset ChooseCharset(std::string_view term, bool utf8Locale) {
  if (IsPcTerminal(term)) return ShowsC1AsGlyphs(term) ? Charset::kCp437 : Charset::kCp437NoC1;
  return utf8Locale ? Charset::kUtf8 : Charset::kAscii;
}

bool TypesUtf8(std::string_view term, bool utf8Locale, Charset shown) {
  return shown == Charset::kUtf8 || (utf8Locale && !IsPcTerminal(term));
}

// Only the first non-empty name counts: LC_ALL "C" hides a LANG of "en_US.UTF-8".
// "de_DE.UTF-8@euro" is cut to "UTF-8" and folded to "utf8".
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* name = nullptr;
  for (const char* v : {lcAll, lcCtype, lang}) {
    if (v != nullptr && *v != '\0') {
      name = v;
      break;
    }
  }
  if (name == nullptr) return false;
  std::string_view locale(name);
  const size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset)
    if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded == "utf8";
}

bool LoadedLocaleIsUtf8() {
  // A failed setlocale leaves the locale as it was, so this way out has nothing to put back.
  if (std::setlocale(LC_CTYPE, "") == nullptr)
    return LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  // Copied into a string before the next setlocale, which may overwrite the C library's buffer.
  const std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset == "UTF-8";
}

std::string_view CharsetName(Charset c) {
  switch (c) {
    case Charset::kUtf8: return "utf-8";
    case Charset::kCp437: return "cp437";
    case Charset::kAscii: return "ascii";
    case Charset::kCp437NoC1: return "cp437 without C1";
  }
  return "ascii";
}

// The upper half is indexed from 0x80: 0x82 takes entry 2, 'e'.
char AsciiStandIn(uint8_t code) {
  if (code < 0x20) return kControls[code];
  if (code == 0x7F) return '^';
  if (code < 0x80) return static_cast<char>(code);
  return kUpperHalf[code - 0x80];
}

uint8_t Cp437StandIn(uint8_t code) {
  if (code < 0x20) return kPcControls[code];
  if (code == 0x7F) return '^';
  return code;
}

// The high bytes in kPcControls are all 0xC0 or above, so the second step cannot bring a C1 byte
// back.
uint8_t Cp437NoC1StandIn(uint8_t code) {
  if (code >= 0x80 && code < 0xA0) return static_cast<uint8_t>(AsciiStandIn(code));
  return Cp437StandIn(code);
}

std::optional<char> LineDrawingChar(uint8_t code) {
  for (const BoxLine& b : kBoxLines)
    if (b.code == code) return b.vt100;
  return std::nullopt;
}

}  // namespace console
