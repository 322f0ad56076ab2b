// The matcher each pattern gets, the linear engines' answers for patterns
// that send a backtracking matcher down every path (the same lines as a
// match of each line alone, Perl's offsets for the highlight), and a
// backtracking search that reaches its limit told as such rather than as no
// match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pattern/engine_choice.h"
#include "pattern/line_search.h"
#include "pattern/regex.h"

namespace {

using pattern::Engine;
using pattern::Regex;
using pattern::Span;

Regex Compiled(std::string_view p) {
  auto r = Regex::Compile(p);
  if (auto* e = std::get_if<pattern::CompileError>(&r)) ADD_FAILURE() << p << ": " << e->message;
  return std::get<Regex>(std::move(r));
}

struct Choice {
  std::string_view pattern;
  Engine engine;
};

TEST(EngineChoice, Re2WhereItReadsThePatternAlikeTheDfaWhereOnlyPcre2DoesBacktrackingWhereOnlyThatWill) {
  const Choice cases[] = {
      {"Logon", Engine::kRe2},                  // literal
      {"[0-9]+ bps", Engine::kRe2},             // class
      {"Hung up|Logon|^!!", Engine::kRe2},      // alternation
      {"^(.+)+Q$", Engine::kRe2},               // nested quantifier
      {"(a|aa)+$", Engine::kRe2},               // nested alternation
      {"^@- ", Engine::kRe2},                   // anchored
      {"dark knight", Engine::kRe2},            // caseless by smart case
      {"(?i)DARK KNIGHT", Engine::kRe2},        // caseless by option
      {"[0-9]{2}:[0-9]{2}[ap]", Engine::kRe2},  // bounded repeat
      {"a.*?b", Engine::kRe2},                  // lazy
      {"\\Q(?=\\E", Engine::kRe2},              // quoted look-ahead is literal text
      {"[(?=]x", Engine::kRe2},                 // so is one in a class
      {"(?i)node (?:1|2)", Engine::kRe2},       // options and a group
      {"Node\\h+1", Engine::kDfa},              // \h: RE2 has none
      {"\\v", Engine::kDfa},                    // RE2's \v is one character, PCRE2's a set
      // caseless above 0x7F, where RE2 folds Latin-1's letters
      {"bj\x94rn", Engine::kDfa},
      {"x{2000}", Engine::kDfa},                  // past RE2's count of 1,000
      {"(\\w+) \\1", Engine::kBacktrack},         // back reference
      {"(?<u>\\w+) \\k<u>", Engine::kBacktrack},  // named back reference
      {"Logon(?! 0)", Engine::kBacktrack},        // look-ahead
      {"(?<=Node )\\d+", Engine::kBacktrack},     // look-behind
      {"(?>a+)b", Engine::kBacktrack},            // atomic group
      {"\\d++", Engine::kBacktrack},              // possessive
      {"foo\\Kbar", Engine::kBacktrack},          // \K
      {"(*SKIP)a", Engine::kBacktrack},           // verb
      {"(a(?1)?b)", Engine::kBacktrack},          // subroutine call
      {"(?x) a # b", Engine::kBacktrack},
      {"(?x: a )", Engine::kBacktrack},  // extended: a comment would take the wrapping
  };
  for (const Choice& c : cases) {
    EXPECT_EQ(Compiled(c.pattern).ChosenEngine(), c.engine) << c.pattern;
  }
}

// A long line: n copies of the text.
std::string Times(std::string_view text, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += text;
  return s;
}

struct Costly {
  std::string_view pattern;
  std::string line;
  bool matches;
};

TEST(LinearRegex, PathologicalPatternsAnswerEachLongLineAsItsOwnMatchWould) {
  const Costly cases[] = {
      {"^(.+)+Q$", Times("abc ", 2000), false},
      {"^(.+)+Q$", Times("abc ", 2000) + "Q", true},
      {"^(.+)+Q$", std::string("Q").append(Times("abc ", 2000)), false},
      {"(a|aa)+$", Times("a", 8000) + "b", false},
      {"(a|aa)+$", std::string("b").append(Times("a", 8000)), true},
      {"(a|a)*b", Times("a", 8000), false},
      {"^(a+)+$", Times("a", 8000) + "!", false},
      {"(a+)+$|!", Times("a", 8000) + "!", true},
  };
  for (const Costly& c : cases) {
    const Regex re2 = Compiled(c.pattern);
    ASSERT_EQ(re2.ChosenEngine(), Engine::kRe2) << c.pattern;
    // PCRE2's DFA, which takes what RE2 will not, on the same lines.
    auto d = Regex::CompileForLines(c.pattern, re2.Caseless(), Engine::kDfa);
    const Regex& dfa = std::get<Regex>(d);
    ASSERT_EQ(dfa.ChosenEngine(), Engine::kDfa) << c.pattern;
    const Regex::Outcome want = c.matches ? Regex::Outcome::kFound : Regex::Outcome::kNone;
    EXPECT_EQ(re2.Test(c.line), want) << c.pattern;
    EXPECT_EQ(dfa.Test(c.line), want) << c.pattern << " (PCRE2 DFA)";
  }
}

TEST(LinearRegex, TheSameLinesThroughTheTextAsEachLineAlone) {
  // Lines that match (the last in each pair) among lines that cost a
  // backtracking matcher every path.
  const std::string costly = Times("a", 3000) + "b";
  const std::string text = costly + "\n" + Times("a", 10) + "\n" + costly + "\n" + "xaaaa\n";
  auto s = pattern::LineSearch::Compile("(a|aa)+$");
  auto& search = std::get<pattern::LineSearch>(s);
  ASSERT_TRUE(search.Bound());
  std::vector<size_t> lines;  // the number of each hit's line
  for (size_t from = 0; from < text.size();) {
    const pattern::LineSearch::Hit hit = search.Next(text, from);
    if (hit.begin >= text.size()) break;
    lines.push_back(
        static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(hit.begin), '\n')));
    from = text.find('\n', hit.begin) + 1;
  }
  EXPECT_EQ(lines, (std::vector<size_t>{1, 3}));
}

struct Offsets {
  std::string_view pattern;
  std::string_view line;
  Span first;
};

TEST(LinearRegex, MatchesArePlacedAsPerlPlacesThem) {
  const Offsets cases[] = {
      {"a|ab", "xab", {1, 2}},             // the first alternative, not the longest
      {"a.*?b", "aXbYb", {0, 3}},          // lazy
      {"a.*b", "aXbYb", {0, 5}},           // greedy
      {"(a|aa)+$", "baaa", {1, 4}},        // leftmost start
      {"x*", "abc", {0, 0}},               // empty at the start
      {"(?:ab|a)(?:bc)?", "abc", {0, 2}},  // Perl stops at "ab"; the longest is "abc"
  };
  for (const Offsets& c : cases) {
    const Regex r = Compiled(c.pattern);
    Span m;
    ASSERT_EQ(r.Search(c.line, 0, m), Regex::Outcome::kFound) << c.pattern;
    EXPECT_EQ(m, c.first) << c.pattern;
  }
}

TEST(LinearRegex, ABacktrackingSearchPastItsLimitIsToldNotTakenAsNoMatch) {
  const Regex r = Compiled("^(a|a)*\\1b");
  ASSERT_EQ(r.ChosenEngine(), Engine::kBacktrack);
  EXPECT_EQ(r.Test(Times("a", 40) + "cb"), Regex::Outcome::kGaveUp);
  EXPECT_EQ(r.Test("aab"), Regex::Outcome::kFound);
  EXPECT_EQ(r.Test("c"), Regex::Outcome::kNone);
}

}  // namespace
