#include "pattern/smart_case.h"

#include <cstddef>

namespace pattern {
namespace {

constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The place after the closing `close` from i on (the end when there is none).
size_t After(std::string_view p, size_t i, char close) {
  const size_t at = p.find(close, i);
  return at == std::string_view::npos ? p.size() : at + 1;
}

// The closing character of a name or argument that opens with c, or 0.
constexpr char Closing(char c) {
  switch (c) {
    case '{': return '}';
    case '<': return '>';
    case '\'': return '\'';
    default: return 0;
  }
}

// The escapes whose letter opens a bracketed argument: \p{..} \P{..} \x{..}
// \o{..} \N{..} \g{..} \g<..> \k<..> \k'..' \k{..}.
constexpr bool TakesArgument(char letter) {
  switch (letter) {
    case 'p':
    case 'P':
    case 'x':
    case 'o':
    case 'N':
    case 'g':
    case 'k': return true;
    default: return false;
  }
}

// The place after the escape whose backslash is at i. A \Q ... \E stretch
// is not skipped here: its letters are literal.
size_t SkipEscape(std::string_view p, size_t i) {
  size_t j = i + 1;
  if (j >= p.size()) return j;
  const char letter = p[j++];
  if (TakesArgument(letter) && j < p.size() && Closing(p[j]) != 0) return After(p, j + 1, Closing(p[j]));
  if (letter == 'x') {
    for (int n = 0; n < 2 && j < p.size() && IsHex(p[j]); ++n) ++j;
  } else if (letter == 'c' && j < p.size()) {
    ++j;
  }
  return j;
}

// A group's opening that names something: (?<name> (?P<name> (?'name'
// (?P=name) (?P>name) (?&name); the place after the name, or 0.
size_t SkipGroupName(std::string_view p, size_t i) {
  const std::string_view rest = p.substr(i);
  for (std::string_view open : {"(?P<", "(?P=", "(?P>", "(?&", "(?'", "(?<"}) {
    if (!rest.starts_with(open)) continue;
    const char first = p.size() > i + open.size() ? p[i + open.size()] : '\0';
    if (open == "(?<" && (first == '=' || first == '!')) return 0;  // a look-behind
    const char close = open.back() == '\'' ? '\'' : open.back() == '<' ? '>' : ')';
    return After(p, i + open.size(), close);
  }
  return 0;
}

}  // namespace

bool HoldsLiteralUpper(std::string_view p) {
  bool quoted = false;  // inside \Q ... \E
  size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (quoted) {
      if (p.substr(i).starts_with("\\E")) {
        quoted = false;
        i += 2;
        continue;
      }
      if (IsUpper(c)) return true;
      ++i;
    } else if (c == '\\') {
      if (p.substr(i).starts_with("\\Q")) {
        quoted = true;
        i += 2;
      } else {
        i = SkipEscape(p, i);
      }
    } else if (p.substr(i).starts_with("(*")) {
      i = After(p, i + 2, ')');
    } else if (const size_t named = c == '(' ? SkipGroupName(p, i) : 0; named != 0) {
      i = named;
    } else {
      if (IsUpper(c)) return true;
      ++i;
    }
  }
  return false;
}

}  // namespace pattern
