// The BBS's attribute letters, the one table of them: a letter sets the
// foreground (bright bit kept), a digit the background, "H" bright, "I"
// blink, on the PC attribute (foreground bits 0-2, bright bit 3, background
// bits 4-6, blink bit 7). Ctrl-A codes (colouring/ctrl_a) and the values of
// ctrl/attr.ini are both spelled in them.
//
// Also the user theme those values spell: the whole attributes that Ctrl-A
// "U" (high) and "u" (low) set. The BBS's source, read at commit
// 9e7bbc3092f96252da7cb44ecc0f9b38443a9052: src/sbbs3/scfglib2.c,
// strtoattr (lines 793-876), and src/sbbs3/con_out.cpp, ctrl_a (lines
// 860-1088).
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cells.h"

namespace config {

enum class LetterEffect : uint8_t { kFore, kBack, kBright, kBlink };

struct AttrLetter {
  char letter;  // upper case; the case of a letter does not matter
  LetterEffect effect;
  uint8_t value;  // the colour of kFore and kBack
};

// clang-format off
inline constexpr AttrLetter kAttrLetters[] = {
    {'K', LetterEffect::kFore, 0}, {'B', LetterEffect::kFore, 1}, {'G', LetterEffect::kFore, 2},
    {'C', LetterEffect::kFore, 3}, {'R', LetterEffect::kFore, 4}, {'M', LetterEffect::kFore, 5},
    {'Y', LetterEffect::kFore, 6}, {'W', LetterEffect::kFore, 7},
    {'0', LetterEffect::kBack, 0}, {'4', LetterEffect::kBack, 1}, {'2', LetterEffect::kBack, 2},
    {'6', LetterEffect::kBack, 3}, {'1', LetterEffect::kBack, 4}, {'5', LetterEffect::kBack, 5},
    {'3', LetterEffect::kBack, 6}, {'7', LetterEffect::kBack, 7},
    {'H', LetterEffect::kBright, 0},
    {'I', LetterEffect::kBlink, 0},
};
// clang-format on

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter's row, whatever its case; null for a letter that is not one.
constexpr const AttrLetter* FindAttrLetter(char letter) {
  const char upper = UpperAscii(letter);
  for (const AttrLetter& l : kAttrLetters)
    if (l.letter == upper) return &l;
  return nullptr;
}

constexpr uint8_t ApplyAttrLetter(uint8_t attr, const AttrLetter& l) {
  switch (l.effect) {
    case LetterEffect::kFore: return static_cast<uint8_t>((attr & 0xF8) | l.value);
    case LetterEffect::kBack: return static_cast<uint8_t>((attr & 0x8F) | (l.value << 4));
    case LetterEffect::kBright: return static_cast<uint8_t>(attr | 0x08);
    case LetterEffect::kBlink: return static_cast<uint8_t>(attr | 0x80);
  }
  return attr;
}

// The user theme: what Ctrl-A "U" and "u" set, each a whole attribute
// (foreground, bright, background and blink at once).
struct UserTheme {
  uint8_t High = 0;
  uint8_t Low = 0;
  bool operator==(const UserTheme&) const = default;
};

// An attribute from its letters as the BBS reads a value of attr.ini: light
// grey to start with, then each letter in turn, up to the first character
// that is none (so a comment after a value, or a blank inside it, ends it).
// Ctrl-A is passed over; "E" (a bright background) is taken and has no
// effect, as the PC text screen shows only a background's three bits; "U"
// and "u" put the whole attribute to the theme's high or low colour as read
// so far; "V" and "v", the mnemonic colours, are zero still: the BBS reads
// them after the user theme.
constexpr uint8_t AttrFromLetters(std::string_view letters, UserTheme readSoFar) {
  uint8_t attr = console::MakeAttr(console::kLightGray, console::kBlack);
  for (const char c : letters) {
    if (c == '\x01' || UpperAscii(c) == 'E') continue;
    if (c == 'U' || c == 'u') {
      attr = c == 'U' ? readSoFar.High : readSoFar.Low;
      continue;
    }
    if (UpperAscii(c) == 'V') {
      attr = 0;
      continue;
    }
    const AttrLetter* l = FindAttrLetter(c);
    if (l == nullptr) break;
    attr = ApplyAttrLetter(attr, *l);
  }
  return attr;
}

}  // namespace config
