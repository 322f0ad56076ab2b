// Reading a line by position. Positions count from 0; a position before the
// start or past the end holds no character, so it equals no character and
// no text, and (as the terminating zero of the DOS line did) it is "not a
// blank".
#pragma once

#include <string_view>

namespace colouring {

constexpr char CharAt(std::string_view line, int i) {
  return i >= 0 && static_cast<size_t>(i) < line.size() ? line[static_cast<size_t>(i)] : '\0';
}

// Whether position i holds the character ch.
constexpr bool IsAt(std::string_view line, int i, char ch) {
  return i >= 0 && static_cast<size_t>(i) < line.size() && line[static_cast<size_t>(i)] == ch;
}

// Whether the text starting at position i is t.
constexpr bool TextAt(std::string_view line, int i, std::string_view t) {
  return i >= 0 && static_cast<size_t>(i) <= line.size() && line.substr(static_cast<size_t>(i)).starts_with(t);
}

// Whether the text just before position i (ending at i - 1) is t.
constexpr bool TextBefore(std::string_view line, int i, std::string_view t) {
  return TextAt(line, i - static_cast<int>(t.size()), t);
}

constexpr bool Contains(std::string_view line, std::string_view t) { return line.find(t) != std::string_view::npos; }

constexpr int Length(std::string_view line) { return static_cast<int>(line.size()); }

}  // namespace colouring
