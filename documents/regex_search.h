// The regular-expression search over the shown document's whole lines (r),
// and the next and previous match (] and [). A match is brought to the
// bottom row of the window, as $ and the ten-day search place their lines;
// a search that runs past either end goes on from the other and says so on
// the first status row. While a search is on, the window highlights what it
// matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "program/program.h"

namespace documents {

// r: asks for a pattern (60 characters). A pattern that compiles becomes the
// search and its first match from the bottom row's line on is shown; a bad
// one is told in the message box with PCRE2's message and offset, and the
// search before it stays. A search (r, ] or [) or the pattern filter that
// reaches a line where the pattern gives up stops there and tells the line
// in the box, the view and the search as they were. Esc, F10 or a break
// during the search gives it up with the same result (F10 and the break
// then do what they always do). Esc at the prompt, or an empty pattern,
// clears the search.
void SearchPattern(program::Program& p);
// ] and [: the next match after the one last gone to, the previous before
// it; when that one is no longer in the window, after or before the bottom
// row's line. Given up as r is.
void NextMatch(program::Program& p);
void PreviousMatch(program::Program& p);
// Takes the search away and redraws the window without its highlight.
void ClearSearch(program::Program& p);

// The notices of the first status row.
inline constexpr std::string_view kWrappedToFirst = "Search wrapped past the end to the first match";
inline constexpr std::string_view kWrappedToLast = "Search wrapped past the start to the last match";
inline constexpr std::string_view kNoMatch = "No line matches the pattern";

// The message box's text for a pattern that gave up on line `line` (the
// whole document's, numbered as "Line:" numbers it): "The pattern is too costly at line N.", its
// number on a row of its own where the one row is too narrow.
std::string CostlyPatternText(int64_t line);
// The same on one row: the first status row's notice.
std::string CostlyPatternNotice(int64_t line);

// The message box's text for a pattern that does not compile: the offset,
// then PCRE2's message broken at spaces into the box's rows.
std::string BadPatternText(std::string_view message, size_t offset);

}  // namespace documents
