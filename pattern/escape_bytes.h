// The bytes a pattern's escapes stand for, as PCRE2 reads them: the letter
// after a backslash that names a control, and the digits of \xHH.
#pragma once

namespace pattern {

// The byte a character escape stands for (its letter after the backslash),
// or -1: \a \e \f \n \r \t.
constexpr int CharacterEscape(char e) {
  switch (e) {
    case 'a': return 0x07;
    case 'e': return 0x1b;
    case 'f': return 0x0c;
    case 'n': return 0x0a;
    case 'r': return 0x0d;
    case 't': return 0x09;
    default: return -1;
  }
}

// A hexadecimal digit's value, or -1.
constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace pattern
