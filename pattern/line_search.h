// Searching a text of many lines for the lines an expression matches, each
// line as the expression matches it alone, without a match tried at every
// line: the pattern bound to lines (line_bound.h) is searched for through
// the text, and only the line where it matches is looked at further.
//
// Where the pattern cannot be bound, or a search through the text gives up
// (a match limit, the JIT's stack), every line is a candidate from then on,
// and the caller matches them one at a time. Each copy has match data of its
// own, as Regex has.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

#include "pattern/regex.h"

namespace pattern {

class LineSearch {
 public:
  // The pattern compiled for one line (as Regex::Compile does, smart case
  // and all) and, where it can be, bound to lines; or why it is not one.
  static std::variant<LineSearch, CompileError> Compile(std::string_view pattern);

  // Matches one line's text, as Regex::Compile of the pattern does.
  const Regex& Line() const { return line_; }
  // Whether the text is searched through (the pattern could be bound).
  bool Bound() const { return text_.has_value(); }

  // Where the next line that may match is, in a text whose lines all end
  // with a line feed, looked for from `from` (where a line begins).
  struct Hit {
    size_t begin = 0;  // where a match begins (text.size() for none)
    size_t end = 0;    // and ends
    // the match is the bound pattern's: [begin, end) within a line's text is the line's match
    bool proven = false;
  };
  // Every line that Line() matches and that begins at or after `from` has
  // its line feed at or after the hit's begin; a hit that begins and ends
  // within a line's text (its bytes before the line feed less one carriage
  // return before it) and is proven is a match of that text. With nothing to
  // search by, the hit is `from`, not proven.
  Hit Next(std::string_view text, size_t from);

 private:
  LineSearch(Regex line, std::optional<Regex> text) : line_(std::move(line)), text_(std::move(text)) {}

  Regex line_;
  std::optional<Regex> text_;  // the bound pattern, for a text of lines
  bool gaveUp_ = false;        // a search through the text gave up: every line is a candidate
};

}  // namespace pattern
