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

// Letters a to z only: the rest of CP437 stays as it is.
inline std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Whether a line's first 78 characters hold the text, given in upper case.
inline bool TextHolds(std::string_view line, std::string_view wantedUpper) {
  if (line.size() > kLineCopyChars) line = line.substr(0, kLineCopyChars);
  return UpperCase(line).find(wantedUpper) != std::string::npos;
}

// Whether the first 78 characters of line n hold the (upper-case) text.
inline bool LineHolds(const store::Document& doc, int32_t n, std::string_view wantedUpper) {
  return TextHolds(store::LineText(doc, n), wantedUpper);
}

}  // namespace frame
