// Code page 437 glyphs, and conversion of the program's UTF-8 literals into
// the CP437 bytes that the screen and the BBS's files hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace console {

// The Unicode glyph of a CP437 code.
char32_t Cp437Glyph(uint8_t code);

// Converts UTF-8 text (a literal such as "┌──┐") to CP437 bytes; a character
// without a CP437 code becomes "?".
std::string Cp437(std::string_view utf8);

// Where UTF-8 text cannot be CP437: the first character without a CP437
// code, or the first byte that does not begin a whole UTF-8 character
// (then `character` is 0).
struct NotCp437 {
  size_t offset = 0;
  char32_t character = 0;
};

// Converts UTF-8 text to CP437 bytes, every character by its code (the
// glyphs of the codes below 32 and of 127 too, as the screen shows them);
// nothing is replaced, so text with a character CP437 has not is refused.
std::variant<std::string, NotCp437> Cp437Exact(std::string_view utf8);

// The text without its control bytes (0-31 and 127): what goes into
// WFC.ANS, the status rows and a typed name, where a control byte would act
// or has no business.
std::string WithoutControls(std::string_view text);

// Converts CP437 bytes to UTF-8, every byte by its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// The UTF-8 bytes of a character of the Basic Multilingual Plane (every
// glyph of the table) into out, which has room for three; their count.
uint8_t EncodeUtf8(char32_t c, char* out);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace console
