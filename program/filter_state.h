// The filtered view's state and its rules. While a filter is on, the
// document the viewer shows is a view over the loaded document's lines
// showing only the matching ones, in order; the whole document waits beside
// it (`whole`), and `real` gives each shown line its number in the whole
// document. Moves, find and the zoom need nothing of their own: they
// work on the shown index as on any document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/document.h"

namespace program {

struct Program;

enum class FilterKind : uint8_t {
  kOff,
  kText,         // the lines that hold a typed text
  kExcluded,     // the lines that do not hold a typed text
  kProblems,     // the daily log's error and hang-up lines
  kLogons,       // logons ("++") and log-offs ("@-")
  kWatchedUser,  // the calls of the watched user, and every line naming them
  kPattern,      // the lines the search's regular expression matches (c with a search on)
};

struct LineFilter {
  FilterKind kind = FilterKind::kOff;
  std::string text;           // kText, kExcluded: the text typed; kWatchedUser: the name
  store::Document whole;      // the loaded document while a filter is on
  std::vector<int32_t> real;  // shown line -> its number in `whole`
  int32_t bottomReal = 0;     // the bottom row's line, in `whole`, after the last command
  bool atEnd = false;         // the bottom row showed the last matching line
  // Lines of context shown around each matching line (0: none). A setting
  // of the filtered view: it stays when a filter goes and serves the next.
  int32_t context = 0;
  // With context shown, the left-margin mark of each shown line (see
  // documents/context_lines.h); empty otherwise.
  std::vector<uint8_t> marks;
  // The last line the pattern gave up on that a refilter after a reload has
  // told (-1: none); a later one is told again.
  int32_t costlyTold = -1;

  bool On() const { return kind != FilterKind::kOff; }
};

// The short name the status row gives the filter.
std::string FilterName(FilterKind kind, std::string_view text);

// The loaded day: the whole document while a filter is on, else the one shown.
const store::Document& DayDocument(const Program& p);
// The number in the whole document of shown line n.
int32_t RealLine(const Program& p, int32_t n);
// The whole document's number of the line on the bottom row.
int32_t RealLineAtBottom(const Program& p);

// Asserts the filtered view's rules over `shown`, the document the viewer
// shows: with no filter on, nothing kept; with one on, `shown` is the view
// over `whole`'s lines picking exactly `real` (one mark a line, where marks
// are kept), and `real` are lines of `whole` in rising order (a walk over
// every kept line: test and sanitizer builds only).
void CheckFilter(const LineFilter& f, const store::Document& shown);

}  // namespace program
