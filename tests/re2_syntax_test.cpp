// PCRE2's syntax written for RE2: what is written and what is left to
// PCRE2, and, pattern by pattern over lines that tell the libraries apart
// (a vertical tab, CP437 bytes that RE2 would take for Latin-1 letters,
// braces, classes), RE2's answer and match being PCRE2's backtracking
// matcher's, the syntax's own reference.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "pattern/re2_syntax.h"
#include "pattern/regex.h"

namespace {

using pattern::Engine;
using pattern::Regex;
using pattern::Span;

struct Written {
  std::string_view pattern;
  bool caseless;
  std::optional<std::string_view> re2;  // nothing: left to PCRE2
};

TEST(Re2Syntax, WritesWhatMeansTheSameAndLeavesTheRestToPcre2) {
  const Written cases[] = {
      {"Logon", false, "Logon"},
      {"^!!|Hung up", false, "^\\!\\!|Hung up"},
      {"\\s+\\S", false, "[\\t-\\r ]+[^\\t-\\r ]"},  // PCRE2's \s holds the vertical tab
      {"[\\s,]", false, "[\\t-\\r \\,]"},
      {"\\Qa.b\\E+", false, "a\\.b+"},
      {"a{2,3}x{,3}", false, "a{2,3}x\\{\\,3\\}"},         // "{,3}" is no repeat to PCRE2
      {"x{00}y{01,002}z{03,}", false, "x{0}y{1,2}z{3,}"},  // RE2 reads "{00}" as text
      {"x{0001001}", false, std::nullopt},                 // past RE2's 1,000
      {"(?<user>\\w+)", false, "(\\w+)"},
      {"\\x41\\e[\\x00-\\x1f]", false, "A\\x{1B}[\\x{00}-\\x{1F}]"},
      {"[]a-]", false, "[\\]a-]"},
      {"[[:^digit:]\\b]", false, "[[:^digit:]\\x{08}]"},  // \b in a class is a backspace
      {"\x94", false, "\\x{94}"},
      {"\x94", true, {}},           // caseless above 0x7F: PCRE2 folds ASCII letters only
      {"(?i)\\x94", false, {}},     // so also under (?i)
      {"[\\x80-\\xff]", true, {}},  // and in a class
      {"\\v", false, {}},           // a set to PCRE2, one character to RE2
      {"\\h", false, {}},
      {"\\R", false, {}},
      {"\\N", false, {}},
      {"\\p{L}", false, {}},
      {"\\012", false, {}},
      {"a\\Z", false, {}},
      {"[\\S]", false, {}},
      {"(?J)(a)", false, {}},
      {"(?#note)a", false, {}},
      {"\\ca", false, {}},
      {"\xff"
       "3|\xff\xff",
       false,
       {}},  // RE2 finds nothing in "\xff\xff": the common start taken out
      {"\xff|x", false, {}},
      {"[|]\xff", false, "[\\|]\\x{FF}"},  // a | in a class is no alternation
  };
  for (const Written& c : cases) {
    const std::optional<std::string> got = pattern::Re2Syntax(c.pattern, c.caseless, false);
    ASSERT_EQ(got.has_value(), c.re2.has_value()) << c.pattern << " -> " << got.value_or("(left to PCRE2)");
    if (got) {
      EXPECT_EQ(*got, *c.re2) << c.pattern;
    }
  }
}

TEST(Re2Syntax, ForLinesEndsALineAtItsLineFeedOrCarriageReturn) {
  const Written cases[] = {
      {"a$|^b", false, "(?m)a\\r?$|^b"},
      {"^!!$|^Hung up$", false, "(?m)^\\!\\!\\r?$|^Hung up\\r?$"},
      {"(a$|^b)|\\bc", false, "(?m)(a\\r?$|^b)|\\bc"},  // each ^ and \b begins a branch of its own
      {"(a$)?", false, {}},                             // the group's next round
      {"(a$|b)\\b", false, {}},                         // the \b follows the $ out of the group
      {"$^", false, {}},
      {"a$\\B", false, {}},
      {"\\Aa", false, {}},
      {"a\\z", false, {}},
      {"(?-m)^a", false, {}},
  };
  for (const Written& c : cases) {
    const std::optional<std::string> got = pattern::Re2Syntax(c.pattern, c.caseless, true);
    ASSERT_EQ(got.has_value(), c.re2.has_value()) << c.pattern << " -> " << got.value_or("(left to PCRE2)");
    if (got) {
      EXPECT_EQ(*got, *c.re2) << c.pattern;
    }
  }
  EXPECT_EQ(pattern::Re2Syntax("(?-m)^a", false, false), "(?-m)^a");
  EXPECT_EQ(pattern::Re2Syntax("$^", false, false), "$^");
}

Regex Compiled(std::variant<Regex, pattern::CompileError> r, std::string_view p) {
  if (auto* e = std::get_if<pattern::CompileError>(&r)) ADD_FAILURE() << p << ": " << e->message;
  return std::get<Regex>(std::move(r));
}

// Lines where the two libraries' readings of a pattern could part.
constexpr std::string_view kLines[] = {
    "v\x0bt",      "tab\tx",    "a b",       "\x94rn \xb4RN", "\x82t\xe9 \xc9", "x{,3}",  "a{2}",    "x{00} xyy",
    "{,3} xx{,3}", "]-a",       "\x08 back", "Logon 5",       "LOGON",          "",       "caf\xe9", "  (0012) John ",
    "a.b",         "aXb a.b++", "9:05a",     "x\x1by\x1f",    "\xff\xff\xff",   "\x0c\r",
};

// Patterns RE2 takes, each matched case-sensitively or not by its own smart
// case (those with a byte above 0x7F hold a capital: caseless, they are PCRE2's).
constexpr std::string_view kTaken[] = {
    "\\s",
    "\\S+$",
    "[\\s]x",
    "^\\S*$",
    "\\x94rn \\xb4R",
    "\xb4RN",
    "Q?[\\x80-\\xff]+",
    "x{,3}",
    "x{2}",
    "\\{,3\\}",
    "[]a-]+",
    "[\\b]",
    "logon",
    "Logon|^$",
    "(?i)LOGON",
    "\\bJohn",
    "\\Bohn\\b",
    "\\(\\d+\\)",
    "\\Qa.b\\E",
    "a.b\\+*",
    "[0-9]{1,2}:[0-9]{2}[ap]",
    "\\x1b.",
    "\\e",
    "(a|ab)(c|bcd)?",
    "(?U)a.+b",
    "[[:punct:]]+",
    "(?s)a.b",
    "(?<n>o)[gn]",
    "^",
    "$",
    "x*",
    "(a|aa)+$",
    "^(.+)+b$",
};

TEST(Re2Syntax, CaselessCp437BytesAreNotFoldedAsLatin1Letters) {
  // 0xE9 and 0xC9 are CP437's theta and a box corner, Latin-1's e-acute and E-acute.
  const Regex r = Compiled(Regex::Compile("caf\xe9"), "caf\xe9");
  EXPECT_TRUE(r.Matches("CAF\xe9"));
  EXPECT_FALSE(r.Matches("caf\xc9"));
}

// Patterns on the edge of what RE2 is given, whichever engine they get.
constexpr std::string_view kOnTheEdge[] = {
    "\xffQ|\xff\xff",  // a capital, so that the case rule leaves it to the alternation's
    "\xff+|Q",        "caf\xe9|x", "\\v", "\\h", "[\\S]", "\\N+", "x{1001}|x",
};

// Each line's matches from every offset, as the pattern compiled (with its
// own case rule and engine) finds them and as PCRE2's backtracking matcher does.
void ExpectPcre2sMatches(std::string_view p) {
  const Regex tried = Compiled(Regex::Compile(p), p);
  const Regex pcre2 = Compiled(Regex::CompileForLines(p, tried.Caseless(), Engine::kBacktrack), p);
  ASSERT_EQ(pcre2.ChosenEngine(), Engine::kBacktrack) << p;
  for (const std::string_view line : kLines) {
    for (size_t from = 0; from <= line.size(); ++from) {
      Span a, b;
      const Regex::Outcome got = tried.Search(line, from, a);
      ASSERT_EQ(got, pcre2.Search(line, from, b)) << p << " on \"" << line << "\" from " << from;
      if (got == Regex::Outcome::kFound) {
        EXPECT_EQ(a, b) << p << " on \"" << line << "\" from " << from;
      }
    }
    EXPECT_EQ(tried.Test(line), pcre2.Test(line)) << p << " on \"" << line << "\"";
  }
}

TEST(Re2Syntax, Re2MatchesWhatPcre2MatchesAndWhere) {
  for (const std::string_view p : kTaken) {
    ASSERT_EQ(Compiled(Regex::Compile(p), p).ChosenEngine(), Engine::kRe2) << p;
    ExpectPcre2sMatches(p);
  }
}

TEST(Re2Syntax, PatternsOnTheEdgeMatchWhatPcre2Matches) {
  for (const std::string_view p : kOnTheEdge) ExpectPcre2sMatches(p);
}

}  // namespace
