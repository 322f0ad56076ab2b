// How find compares a text with a line: the first 78 characters of the line,
// letters a to z taken as upper case, the rest of CP437 as it is. The filter
// and the ten-day search compare the same way, so a line find would stop at
// is a line they show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/document.h"

namespace frame {

constexpr size_t kLineCopyChars = 78;

constexpr char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters a to z only: the rest of CP437 stays as it is.
inline std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

// Whether a line's first 78 characters hold the text, given in upper case.
// Compared in place, the line never copied: this runs for every line of a
// filter and of ten days' search.
constexpr bool TextHolds(std::string_view line, std::string_view wantedUpper) {
  if (line.size() > kLineCopyChars) line = line.substr(0, kLineCopyChars);
  if (wantedUpper.size() > line.size()) return false;
  for (size_t i = 0; i + wantedUpper.size() <= line.size(); ++i) {
    size_t j = 0;
    while (j < wantedUpper.size() && UpperChar(line[i + j]) == wantedUpper[j]) ++j;
    if (j == wantedUpper.size()) return true;
  }
  return false;
}

// Whether the first 78 characters of line n hold the (upper-case) text.
inline bool LineHolds(const store::Document& doc, int32_t n, std::string_view wantedUpper) {
  return TextHolds(store::LineText(doc, n), wantedUpper);
}

}  // namespace frame
