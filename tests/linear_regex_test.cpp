// The matcher each pattern gets, the DFA's answers for patterns that send a
// backtracking matcher down every path (the same lines as a match of each
// line alone, Perl's offsets for the highlight), and a backtracking search
// that reaches its limit told as such rather than as no match.
#include <gtest/gtest.h>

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

TEST(EngineChoice, LinearWhereTheDfaTakesThePatternBacktrackingWhereOnlyThatWill) {
  const Choice cases[] = {
      {"logon", Engine::kDfa},                    // literal
      {"[0-9]{2}:[0-9]{2}", Engine::kDfa},        // class and counted repeat
      {"Hung up|Logon|^!!", Engine::kDfa},        // alternation
      {"^(.+)+Q$", Engine::kDfa},                 // nested quantifier
      {"(a|aa)+$", Engine::kDfa},                 // nested alternation
      {"a.*?b", Engine::kDfa},                    // lazy
      {"\\Q(?=\\E", Engine::kDfa},                // quoted look-ahead is literal text
      {"[(?=]x", Engine::kDfa},                   // so is one in a class
      {"(?i)node (?:1|2)", Engine::kDfa},         // options and a group
      {"(\\w+) \\1", Engine::kBacktrack},         // back reference
      {"(?<u>\\w+) \\k<u>", Engine::kBacktrack},  // named back reference
      {"logon(?= )", Engine::kBacktrack},         // look-ahead
      {"(?<!new )user", Engine::kBacktrack},      // look-behind
      {"(?>a+)b", Engine::kBacktrack},            // atomic group
      {"a++b", Engine::kBacktrack},               // possessive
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
    const Regex r = Compiled(c.pattern);
    ASSERT_EQ(r.ChosenEngine(), Engine::kDfa) << c.pattern;
    EXPECT_EQ(r.Test(c.line), c.matches ? Regex::Outcome::kFound : Regex::Outcome::kNone) << c.pattern;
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
  std::vector<size_t> hits;
  for (size_t from = 0; from < text.size();) {
    const pattern::LineSearch::Hit hit = search.Next(text, from);
    if (hit.begin >= text.size()) break;
    hits.push_back(hit.begin);
    from = text.find('\n', hit.begin) + 1;
  }
  // Where each matching line's text ends: its match ends there.
  EXPECT_EQ(hits, (std::vector<size_t>{3002 + 10, 2 * 3002 + 11 + 5}));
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
