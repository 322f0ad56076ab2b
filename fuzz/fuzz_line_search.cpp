// A search bound to lines against the same pattern matched a line at a
// time: any pattern (its length in the first byte, then its bytes) over any
// text of lines (the rest, a line feed added at its end). The lines found
// through the text must be the lines the pattern matches alone, each line's
// text taken without one carriage return before its line feed, and a hit
// the search calls proven within a line's text must be a match of it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "pattern/line_search.h"

namespace {

std::string_view TextOf(std::string_view line) { return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line; }

std::vector<bool> LineByLine(const pattern::LineSearch& s, std::string_view text) {
  std::vector<bool> found;
  for (size_t from = 0; from < text.size();) {
    const size_t lf = text.find('\n', from);
    found.push_back(s.Line().Matches(TextOf(text.substr(from, lf - from))));
    from = lf + 1;
  }
  return found;
}

std::vector<bool> ThroughText(pattern::LineSearch& s, std::string_view text, size_t lines) {
  std::vector<bool> found(lines, false);
  size_t from = 0, n = 0;  // n: the number of the line at `from`
  while (from < text.size()) {
    const pattern::LineSearch::Hit hit = s.Next(text, from);
    if (hit.begin >= text.size()) break;
    size_t start = from;
    for (size_t lf = text.find('\n', start); lf < hit.begin; lf = text.find('\n', start)) {
      start = lf + 1;
      ++n;
    }
    const size_t end = text.find('\n', hit.begin);
    const std::string_view t = TextOf(text.substr(start, end - start));
    const bool within = hit.proven && hit.end <= start + t.size();
    const bool matches = s.Line().Matches(t);
    if (within && !matches) std::abort();  // a proven hit that is no match
    found[n] = within || matches;
    from = end + 1;
    ++n;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t length = std::min<size_t>(data[0] % 48, size - 1);
  const std::string_view pattern(reinterpret_cast<const char*>(data) + 1, length);
  std::string text(reinterpret_cast<const char*>(data) + 1 + length, size - 1 - length);
  if (text.size() > 4096) return 0;
  if (!text.ends_with('\n')) text += '\n';
  auto compiled = pattern::LineSearch::Compile(pattern);
  auto* s = std::get_if<pattern::LineSearch>(&compiled);
  if (s == nullptr) return 0;
  const std::vector<bool> want = LineByLine(*s, text);
  if (ThroughText(*s, text, want.size()) != want) std::abort();
  return 0;
}
