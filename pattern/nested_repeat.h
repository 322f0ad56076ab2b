// A repeat of a group that holds nothing but a repeated item, "(a+)+" or
// "(?:\w*)+", matches the same texts as the item's repeat alone, "a+" or
// "\w*"; PCRE2's DFA matcher, which keeps a state for each way through the
// nested repeat, would need room and time growing with the line for it. The
// DFA's copy of a pattern is written so (its captures are never read), and
// its one-item repeats made group repeats ("a+" as "(?:a)+"), the same texts.
#pragma once

#include <string>
#include <string_view>

namespace pattern {

std::string FlattenNestedRepeats(std::string_view pattern);
std::string PatternForDfa(std::string_view pattern);

}  // namespace pattern
