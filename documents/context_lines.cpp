// Two passes over the lines: the distance back to the last match and on to
// the next; a line is shown when either is within reach.
#include "documents/context_lines.h"

#include <limits>

namespace documents {

ContextView WithContext(int32_t lastLine, const LineMatches& matches, int32_t around) {
  ContextView out;
  if (lastLine < 0) return out;
  const auto count = static_cast<size_t>(lastLine) + 1;
  std::vector<bool> isMatch(count);
  for (int32_t n = 0; n <= lastLine; ++n) isMatch[static_cast<size_t>(n)] = matches(n);
  // The nearest match at or after each line (int32_t's largest when none).
  constexpr int32_t kNone = std::numeric_limits<int32_t>::max();
  std::vector<int32_t> next(count, kNone);
  for (int32_t n = lastLine, seen = kNone; n >= 0; --n) {
    if (isMatch[static_cast<size_t>(n)]) seen = n;
    next[static_cast<size_t>(n)] = seen;
  }
  int32_t previous = -1;   // the last match before the line, -1 for none
  int32_t lastShown = -1;  // the last line shown so far
  for (int32_t n = 0; n <= lastLine; ++n) {
    const bool match = isMatch[static_cast<size_t>(n)];
    const bool nearBefore = previous >= 0 && n - previous <= around;
    const int32_t ahead = next[static_cast<size_t>(n)];
    const bool nearAhead = ahead != kNone && ahead - n <= around;
    if (match) previous = n;
    if (!match && !nearBefore && !nearAhead) continue;
    uint8_t mark = match ? kMatchMark : kContextMark;
    if (lastShown >= 0 && n != lastShown + 1 && around > 0) mark = kGapMark;
    out.lines.push_back(n);
    out.marks.push_back(mark);
    lastShown = n;
  }
  return out;
}

}  // namespace documents
