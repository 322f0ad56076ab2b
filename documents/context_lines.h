// Context around matching lines, as grep's -C gives it: every line within
// `around` lines of a match is shown, in the file's order, each once however
// many matches it is near, and each shown line carries the mark the document
// window draws in its left margin. Whatever tells a match (a filter's rule, a
// search) comes in as a predicate over line numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace documents {

// The margin marks: a matching line, a line of context, and the first line
// of a group that does not follow the line before it in the file (where grep
// writes its "--"; that line is always context, as a group opens with the
// lines before its first match).
constexpr uint8_t kMatchMark = ' ';
constexpr uint8_t kContextMark = '-';
constexpr uint8_t kGapMark = '=';

// The most lines of context the prompt takes.
constexpr int32_t kMostContext = 99;

using LineMatches = std::function<bool(int32_t line)>;

struct ContextView {
  std::vector<int32_t> lines;  // the shown lines, ascending
  std::vector<uint8_t> marks;  // the mark of each shown line
};

// The lines 0 to lastLine that match or lie within `around` lines of a
// match (around 0: the matches alone), with their marks. The predicate is
// asked once for each line.
ContextView WithContext(int32_t lastLine, const LineMatches& matches, int32_t around);

}  // namespace documents
