// A pattern made to search a text of many lines at once with the answers it
// gives each line alone. A line's text holds no line feed, so whatever the
// pattern could match in a line feed is taken out of it (a negated class
// gets the line feed among its exceptions, \s and the other escapes that
// take it become classes without it), and "$" becomes "(?=\r?$)": compiled
// with ^ and $ at each line feed (Regex::CompileForLines), the rewritten
// pattern matches within one line of the text, ending at the line feed or at
// the carriage return before it. For every line of a text whose lines all
// end with a line feed, the line's text being the bytes before its line feed
// less one carriage return before that:
//   - where the pattern matches the text alone at [b, e), the rewritten one
//     matches the text of many lines beginning at the line's b;
//   - a match of the rewritten one that begins and ends within a line's text
//     is a match of the pattern in that text alone.
// That holds for the part of PCRE2's syntax the rewriting reads: literals,
// ".", classes (POSIX names among them), the escapes of characters and of
// character types, \b and \B, ^ and $, groups ("(" and "(?:"), alternatives,
// greedy and lazy quantifiers, and the options i, m, n, J and U. Anything
// else (look-arounds, atomic groups, possessive quantifiers, back
// references, verbs, \A, \z, \G, \K, \Q, \R, options such as s and x, octal
// and braced escapes) gives no rewritten pattern: the lines are then matched
// one at a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pattern {

std::optional<std::string> BoundToLines(std::string_view pattern);

}  // namespace pattern
