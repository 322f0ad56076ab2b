// The three ways the CP437 cells reach a terminal, chosen once at start:
// UTF-8 glyphs, CP437 bytes for PC and BBS terminals, or 7-bit ASCII
// stand-ins. Whatever the encoding, a cell's bytes are never a control code
// the terminal would obey.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// kCp437NoC1 is CP437 for a terminal that may obey the 8-bit C1 controls:
// the bytes 0xA0-0xFF go as they are, 0x80-0x9F as their ASCII stand-ins.
enum class Charset { kUtf8, kCp437, kAscii, kCp437NoC1 };

// Terminal types of PC and BBS terminals, which show CP437 bytes (pc3,
// ansi-bbs, ansi, pcansi*, ansi.sys*, syncterm, scoansi, cons25).
bool IsPcTerminal(std::string_view term);

// The PC and BBS types whose terminals show 0x80-0x9F as glyphs: all of
// them but the plain "ansi", which names many terminals that act on C1.
bool ShowsC1AsGlyphs(std::string_view term);

// LOMVIK_CHARSET's value ("utf-8", "cp437" or "ascii", any case); nothing
// for any other value.
std::optional<Charset> ParseCharset(std::string_view name);

// The encoding for a terminal: PC and BBS terminals get CP437 (without the
// C1 bytes for "ansi"), a UTF-8 locale UTF-8, anything else ASCII.
Charset ChooseCharset(std::string_view term, bool utf8Locale);

std::string_view CharsetName(Charset c);

// Whether the keys typed on the terminal come as UTF-8: they do where the
// screen is shown in UTF-8, and in a UTF-8 locale whatever LOMVIK_CHARSET
// makes of the screen, except on a PC or BBS terminal type, whose keys are
// CP437 bytes.
bool TypesUtf8(std::string_view term, bool utf8Locale, Charset shown);

// Whether the locale the environment names is a UTF-8 one: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty, its codeset (after
// the ".", before any "@") "UTF-8" or "utf8" in any case. Read from the
// names, without loading a locale: the program's own text handling stays
// that of the C locale.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Whether the character set of the locale the environment names is UTF-8,
// as the C library has it: setlocale(LC_CTYPE, "") and
// nl_langinfo(CODESET), the C locale put back afterwards. A locale that is
// not installed is judged by its name (LocaleIsUtf8), as the terminal is
// most likely set as it says.
bool LoadedLocaleIsUtf8();

// The printable ASCII character standing for a CP437 code in a terminal
// without UTF-8 or CP437 ("." for the middle dot, "#" for blocks, "+" "-"
// "|" for box characters).
char AsciiStandIn(uint8_t code);

// The CP437 code shown for a code a PC terminal would obey (0x00-0x1F and
// 0x7F); every other code is its own.
uint8_t Cp437StandIn(uint8_t code);

// The byte sent in kCp437NoC1: Cp437StandIn's, with 0x80-0x9F as their
// ASCII stand-ins.
uint8_t Cp437NoC1StandIn(uint8_t code);

// The VT100 line-drawing character for a CP437 box character ('q' for a
// horizontal line, 'x' vertical, 'l' top-left corner ...); nothing for
// other codes. Double lines become single ones.
std::optional<char> LineDrawingChar(uint8_t code);

}  // namespace console
