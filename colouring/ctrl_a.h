// Synchronet's Ctrl-A codes, shown as the BBS shows them. A Ctrl-A and the
// character after it are a code, never text: a colour code changes the
// attribute as the BBS's own table does (a letter the foreground, a digit
// the background, "h" bright, "i" blink, "n" normal, "U" and "u" the user
// theme's high and low colours), and any other code (cursor moves, delays,
// clearing, pauses, a literal Ctrl-A, mnemonic and rainbow colours) is
// dropped with its letter. A bell is dropped too. The characters left are
// the line's shown text, and a line's width is counted in them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/attr_letters.h"

namespace colouring {

constexpr char kCtrlA = '\x01';
constexpr char kBell = '\a';

// Whether the line holds a Ctrl-A or a bell, which the shown text leaves out.
bool HasCodes(std::string_view line);

// Whether a piece of a line ends in a Ctrl-A that has no letter in it: an
// odd run of Ctrl-A at its end, read from the run's start (a run as long as
// the piece is read from the piece's start). The line's next piece then
// begins with that code's letter.
bool LeavesCodeOpen(std::string_view piece);

// Whether the code `letter` sets a colour. Case does not matter, but for
// "F" (a colour only as a capital) and "U"/"u" (two colours).
bool IsColourCode(char letter);

// The colour codes of one line in turn: the attribute after each code, a
// code that is not a colour leaving it as it is. "+" saves the attribute and
// "-" takes back the last one saved (or, with none, is normal when bright,
// blink or a background is on); "U" and "u" set the theme's colours.
class CodeColours {
 public:
  explicit CodeColours(config::UserTheme theme) : theme_(theme) {}
  uint8_t Apply(uint8_t attr, char letter);

 private:
  config::UserTheme theme_;
  std::array<uint8_t, 16> saved_{};
  size_t depth_ = 0;
};

// A code met before the shown character numbered `at`.
struct CodeMark {
  uint16_t at;
  char letter;
};

// A line with its codes taken out: the shown text, at most `most`
// characters of it, and where each code stood in it.
class CodedLine {
 public:
  static constexpr size_t kMostChars = 255;

  CodedLine(std::string_view line, size_t most);

  std::string_view Text() const { return {text_.data(), size_}; }
  std::span<const CodeMark> Marks() const { return {marks_.data(), marks_size_}; }

 private:
  std::array<char, kMostChars> text_{};
  size_t size_ = 0;
  std::array<CodeMark, kMostChars> marks_{};
  size_t marks_size_ = 0;
};

}  // namespace colouring
