// Searching a text of many lines with a pattern bound to lines: the
// rewriting of the patterns it knows (and its refusal of the rest), and the
// lines found through the text being, pattern by pattern, those the pattern
// matches one line at a time, carriage returns and all.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <variant>

#include "pattern/line_bound.h"
#include "pattern/line_search.h"

namespace {

using pattern::LineSearch;
using pattern::Regex;

struct Binding {
  std::string_view pattern;
  std::optional<std::string_view> bound;  // nothing: matched a line at a time
};
void PrintTo(const Binding& b, std::ostream* os) { *os << b.pattern; }

class LineBound : public ::testing::TestWithParam<Binding> {};

TEST_P(LineBound, KeepsMatchesOffLineFeedsOrRefuses) {
  const Binding& b = GetParam();
  const std::optional<std::string> got = pattern::BoundToLines(b.pattern);
  ASSERT_EQ(got.has_value(), b.bound.has_value()) << (got ? *got : "(refused)");
  if (got) {
    EXPECT_EQ(*got, *b.bound);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kept, LineBound,
    ::testing::Values(Binding{"Logon", "Logon"}, Binding{"^!!|Hung up", "^!!|Hung up"},
                      Binding{"(?:a|b)*?(c)", "(?:a|b)*?(c)"}, Binding{"[a-z]+ x{2,3}", "[a-z]+ x{2,3}"},
                      Binding{"\\d\\w\\S\\h\\V\\N\\b\\B\\t\\.\\x41\\x7", "\\d\\w\\S\\h\\V\\N\\b\\B\\t\\.\\x41\\x7"},
                      Binding{"[[:digit:][:upper:]_]", "[[:digit:][:upper:]_]"},
                      Binding{"(?i)logon(?-i:X)(?mJ)", "(?i)logon(?-i:X)(?mJ)"}));
INSTANTIATE_TEST_SUITE_P(Rewritten, LineBound,
                         ::testing::Values(Binding{"a$", "a(?=\\r?$)"}, Binding{"^$|x$", "^(?=\\r?$)|x(?=\\r?$)"},
                                           Binding{"[^x]", "[^\\nx]"}, Binding{"[^]x]", "[^\\n\\]x]"},
                                           Binding{"[^-x]", "[^\\n\\-x]"}, Binding{"[^a-]", "[^\\na-]"},
                                           Binding{"[^\\n]", "[^\\n\\n]"}, Binding{"[\\s]+", "(?:(?!\\n)[\\s])+"},
                                           Binding{"[\\t-\\r]", "(?:(?!\\n)[\\t-\\r])"},
                                           Binding{"[[:space:]]", "(?:(?!\\n)[[:space:]])"},
                                           Binding{"[[:^digit:]]", "(?:(?!\\n)[[:^digit:]])"},
                                           Binding{"[\\x0a]", "(?:(?!\\n)[\\x0a])"},
                                           Binding{"\\s+$", "[^\\S\\n]+(?=\\r?$)"},
                                           Binding{"\\D\\W\\H\\v", "[^\\d\\n][^\\w\\n][^\\h\\n][\\x0b\\x0c\\r\\x85]"},
                                           Binding{"[$]", "[$]"}));
INSTANTIATE_TEST_SUITE_P(
    Refused, LineBound,
    ::testing::Values(Binding{"(?=a)", {}}, Binding{"(?!a)", {}}, Binding{"(?<=a)b", {}}, Binding{"(?<!\\s)b", {}},
                      Binding{"(?>a)", {}}, Binding{"a*+", {}}, Binding{"a++", {}}, Binding{"a?+", {}},
                      Binding{"a{2}+", {}}, Binding{"(a)\\1", {}}, Binding{"\\Aa", {}}, Binding{"a\\z", {}},
                      Binding{"a\\Z", {}}, Binding{"\\Ga", {}}, Binding{"a\\Kb", {}}, Binding{"\\Qa\\E", {}},
                      Binding{"\\R", {}}, Binding{"\\n", {}}, Binding{"\\012", {}}, Binding{"\\x0a", {}},
                      Binding{"\\x{41}", {}}, Binding{"(*CR)a", {}}, Binding{"(?#c)a", {}}, Binding{"(?|a)", {}},
                      Binding{"(?P<n>a)", {}}, Binding{"(?s).", {}}, Binding{"(?x)a b", {}}, Binding{"(?-m)^a", {}},
                      Binding{"a$?", {}}, Binding{"a\nb", {}}, Binding{"[\\d-z]", {}}, Binding{"[a-c-e]", {}},
                      Binding{"[[.a.]]", {}}, Binding{"\\p{L}", {}}));

LineSearch Searching(std::string_view p) {
  auto s = LineSearch::Compile(p);
  if (auto* e = std::get_if<pattern::CompileError>(&s)) ADD_FAILURE() << p << ": " << e->message;
  return std::get<LineSearch>(std::move(s));
}

// A line's text: its bytes before the line feed, less one carriage return.
std::string_view TextOf(std::string_view line) { return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line; }

// The lines (by number) a search through the text finds, each hit's line
// matched alone unless the hit is proven within its text; a proven hit is
// checked to be a match of the line alone.
std::set<int> FoundThroughText(LineSearch& s, std::string_view text) {
  std::set<int> found;
  size_t from = 0;
  int n = 0;  // the number of the line at `from`
  while (from < text.size()) {
    const LineSearch::Hit hit = s.Next(text, from);
    if (hit.begin >= text.size()) break;
    size_t start = from;
    for (size_t lf = text.find('\n', start); lf < hit.begin; lf = text.find('\n', start)) {
      start = lf + 1;
      ++n;
    }
    const size_t end = text.find('\n', hit.begin);
    const std::string_view t = TextOf(text.substr(start, end - start));
    const bool within = hit.proven && hit.end <= start + t.size();
    if (within) {
      EXPECT_TRUE(s.Line().Matches(t)) << "a proven hit that is no match: line " << n;
    }
    if (within || s.Line().Matches(t)) found.insert(n);
    from = end + 1;
    ++n;
  }
  return found;
}

// The lines the pattern matches one at a time.
std::set<int> FoundLineByLine(const LineSearch& s, std::string_view text) {
  std::set<int> found;
  int n = 0;
  for (size_t from = 0; from < text.size(); ++n) {
    const size_t lf = text.find('\n', from);
    if (s.Line().Matches(TextOf(text.substr(from, lf - from)))) found.insert(n);
    from = lf + 1;
  }
  return found;
}

constexpr std::string_view kLines =
    "abc\r\n"
    "abc\n"
    "++ (0012)  John Doe  Logon 52458 - 1\r\n"
    "x y  \r\n"
    " \r\n"
    "\r\n"
    "\n"
    "a\rb\r\n"
    "two\r\r\n"
    "tab\tx\n"
    "LOGON\r\n"
    "9\r\n"
    "\x82t\xe9\r\n"
    "!! alert\r\n"
    "@- 12:33a  T:  5\n"
    "xxyxx\r\n"
    "v\x0bt \x0c\r\n";

struct Equal {
  std::string_view pattern;
  bool bound;
};
void PrintTo(const Equal& e, std::ostream* os) { *os << e.pattern; }

class ThroughText : public ::testing::TestWithParam<Equal> {};

TEST_P(ThroughText, FindsTheLinesThePatternMatchesOneAtATime) {
  LineSearch s = Searching(GetParam().pattern);
  EXPECT_EQ(s.Bound(), GetParam().bound);
  EXPECT_EQ(FoundThroughText(s, kLines), FoundLineByLine(s, kLines));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ThroughText,
    ::testing::Values(Equal{"^", true}, Equal{"", true}, Equal{"x*", true}, Equal{"$", true}, Equal{"^$", true},
                      Equal{"^ $", true}, Equal{" $", true}, Equal{"c$", true}, Equal{"[0-9]$", true},
                      Equal{"^[^x]*$", true}, Equal{"[^a-z]", true}, Equal{"[^a-z]$", true}, Equal{"\\s$", true},
                      Equal{"\\S+$", true}, Equal{"\\D$", true}, Equal{"\\W$", true}, Equal{"\\v", true},
                      Equal{"\\H$", true}, Equal{"[[:space:]]$", true}, Equal{"[\\s]{2}", true}, Equal{"\\r", true},
                      Equal{"\\r$", true}, Equal{".$", true}, Equal{"^.{3}$", true}, Equal{"b\\b", true},
                      Equal{"\\Bc$", true}, Equal{"logon", true}, Equal{"Logon", true}, Equal{"(?i)LOGON", true},
                      Equal{"LOGON|^9", true}, Equal{"^!!|Hung up", true}, Equal{"x(y|x)*?x$", true},
                      Equal{"\\x82", true}, Equal{"[\\x80-\\xff]", true}, Equal{"[^\\n]", true}, Equal{"[\\n]", true},
                      Equal{"\\n", true}, Equal{"c(?!.)", false}, Equal{"(?<=a)b", false}, Equal{"(?<!\\s)abc", false},
                      Equal{".*+\\b", false}, Equal{"\\Aabc", false}, Equal{"c\\z", false}, Equal{"(?s)c.", true},
                      Equal{"\\h$", true}, Equal{"\\s\\S", true}, Equal{"[[:cntrl:]]", true},
                      Equal{"[^x]*\\sa|$$^", true}, Equal{"c$\\b", true}, Equal{"(c$|x)\\B", true},
                      Equal{"(?:c$)*", true}));

TEST(ThroughText, ANestedRepeatIsSearchedThroughWithoutGivingUp) {
  // A backtracking matcher tries each way of matching the a's and reaches
  // its limit at the first line; RE2 and the DFA follow them all at once.
  LineSearch s = Searching("(a|a)*b");
  ASSERT_TRUE(s.Bound());
  const std::string text = std::string(26, 'a') + "\nb\n";
  EXPECT_EQ(s.Line().Test(std::string(26, 'a')), Regex::Outcome::kNone);
  const LineSearch::Hit hit = s.Next(text, 0);
  EXPECT_GE(hit.begin, 27u);  // in the second line: at its b, or where that ends
  EXPECT_LE(hit.begin, 28u);
  EXPECT_EQ(FoundThroughText(s, text), (std::set<int>{1}));
}

}  // namespace
