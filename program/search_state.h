// The regular-expression search (r) in force: its pattern as typed and the
// compiled expression, kept for ] and [ and for the highlight until the
// search is cleared. Beside it, the text filter's text as a literal finder,
// so the filter's matches are highlighted the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pattern/literal.h"
#include "pattern/regex.h"

namespace program {

struct SearchState {
  std::string text;                     // the pattern as typed
  std::optional<pattern::Regex> regex;  // none: no search
  int32_t at = -1;                      // the line of the match last gone to (-1: none)

  // The text filter's text (`literalOf`) as a finder, made again when the
  // filter's text changes.
  std::string literalOf;
  pattern::Literal literal{""};

  bool On() const { return regex.has_value(); }
};

}  // namespace program
