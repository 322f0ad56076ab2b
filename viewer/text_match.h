// How a text is compared with a line: letters a to z taken as upper case,
// the rest of CP437 as it is. Find looks at the first 78 characters of a
// line; the filter and the ten-day search at the whole line as the file
// holds it (a piece of up to 255 characters), so a line find would stop at
// is a line they show, and they also find what stands past column 78.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/document.h"

namespace viewer {

constexpr size_t kLineCopyChars = 78;

constexpr char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters a to z only: the rest of CP437 stays as it is.
inline std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

// The first position from `from` to `last` (both included) whose byte, or'd
// with mask, is `folded`; line.size() where there is none. Sixteen bytes at a
// time where the processor has SSE2 (every x86-64 has), a byte at a time for
// the rest and in constant evaluation.
constexpr size_t NextCandidate(std::string_view line, size_t from, size_t last, char folded, char mask) {
  size_t i = from;
#if defined(__SSE2__)
  if (!std::is_constant_evaluated()) {
    const __m128i m = _mm_set1_epi8(mask), f = _mm_set1_epi8(folded);
    for (; i + 16 <= last + 1; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
      const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, m), f)));
      if (bits != 0) return i + static_cast<size_t>(__builtin_ctz(bits));
    }
  }
#endif
  for (; i <= last; ++i)
    if (static_cast<char>(line[i] | mask) == folded) return i;
  return line.size();
}

// Whether the whole line holds the text, given in upper case. Compared in
// place, the line never copied: this runs for every line of a filter and of
// ten days' search. The line is scanned for the text's first character
// folded to lower case (c | 0x20 is a letter's lower case only for that
// letter's two cases, so a letter is matched in either case by one
// comparison, any other byte as it is); only there is the rest compared.
constexpr bool WholeTextHolds(std::string_view line, std::string_view wantedUpper) {
  if (wantedUpper.size() > line.size()) return false;
  if (wantedUpper.empty()) return true;
  const char first = wantedUpper[0];
  const bool letter = first >= 'A' && first <= 'Z';
  const char folded = letter ? static_cast<char>(first | 0x20) : first;
  const char mask = letter ? char{0x20} : char{0};
  const size_t last = line.size() - wantedUpper.size();
  for (size_t i = NextCandidate(line, 0, last, folded, mask); i <= last;
       i = NextCandidate(line, i + 1, last, folded, mask)) {
    size_t j = 1;
    while (j < wantedUpper.size() && UpperChar(line[i + j]) == wantedUpper[j]) ++j;
    if (j == wantedUpper.size()) return true;
  }
  return false;
}

// Whether a line's first 78 characters hold the text, given in upper case.
constexpr bool TextHolds(std::string_view line, std::string_view wantedUpper) {
  return WholeTextHolds(line.substr(0, std::min(line.size(), kLineCopyChars)), wantedUpper);
}

// Whether the first 78 characters of line n hold the (upper-case) text.
inline bool LineHolds(const store::Document& doc, int32_t n, std::string_view wantedUpper) {
  return TextHolds(store::LineText(doc, n), wantedUpper);
}

}  // namespace viewer
