// A linear pattern of PCRE2's syntax written in RE2's, with the same
// meaning over a line's bytes (RE2 in its Latin-1 mode: one byte a
// character). RE2 runs a DFA that reads each byte once, several times
// faster than PCRE2's DFA matcher, and places a match as Perl does (the
// leftmost start, then the first alternative and the greedy or lazy
// choice), as PCRE2's backtracking matcher does.
//
// The writing knows literals, ".", classes (POSIX names among them), the
// escapes of characters, \d \w \s and their negations, \b \B \A \z, ^ and $,
// groups (captures by name become plain ones: nothing reads them),
// alternatives, greedy and lazy repeats and the options i, m, s and U.
// Where the two libraries' meanings part it gives nothing, and PCRE2 matches
// instead: PCRE2's \s holds the vertical tab and RE2's does not (it is
// written as a class that does); RE2's \v is one character, PCRE2's a set;
// \h, \R, \N, \p, \X, octal escapes and \Z have no RE2 form; RE2 folds
// the case of Latin-1 letters, which in CP437 are other characters, so a
// caseless pattern with a byte above 0x7F is left to PCRE2; and so is an
// alternation with such a byte, which RE2 (2022-06-01) can lose matches of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pattern {

// The pattern in RE2's syntax, or nothing where RE2 could read it otherwise.
// For a text of many lines (`forLines`, to be compiled with RE2's never_nl,
// so that nothing matches a line feed) ^ holds after each line feed and $
// becomes "\r?$", the end of a line's text or the carriage return after it:
// every line whose text alone the pattern matches holds a match, and a match
// that ends within a line's text (not past its carriage return) is one of
// the text alone. \A, \z and the m option then give nothing, and so do a ^,
// \b or \B after a $ and a repeated group that holds one (the $ has taken
// the carriage return: they would be asked one byte on).
std::optional<std::string> Re2Syntax(std::string_view pattern, bool caseless, bool forLines);

}  // namespace pattern
