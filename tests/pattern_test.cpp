// The regular-expression matcher and the literal finder: smart case (which
// letters count as literal), escapes, PCRE2's own message and offset for a
// bad pattern, CP437 bytes matched one byte a character, the spans the
// highlighter marks, and copies matching on threads of their own.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "pattern/finder.h"
#include "pattern/literal.h"
#include "pattern/regex.h"
#include "pattern/smart_case.h"

namespace {

pattern::Regex Compiled(std::string_view p) {
  auto r = pattern::Regex::Compile(p);
  if (auto* e = std::get_if<pattern::CompileError>(&r)) ADD_FAILURE() << p << ": " << e->message;
  return std::get<pattern::Regex>(std::move(r));
}

struct CaseRule {
  std::string_view pattern;
  bool literalUpper;
};

TEST(SmartCase, OnlyLiteralCapitalsMakeThePatternCaseSensitive) {
  const CaseRule cases[] = {
      {"logon", false},
      {"Logon", true},
      {"LOGON", true},
      {"\\S+ logon", false},  // \S is an escape
      {"\\W\\D\\H\\V\\R\\N\\X\\B\\A\\Z\\G", false},
      {"\\x41", false},  // hex 41 is "A", spelt in digits
      {"\\x4A", false},  // a capital hex digit
      {"\\x4AB", true},  // two hex digits at most: B is literal
      {"\\x{4F}", false},
      {"\\p{Lu}", false},  // a property's name
      {"\\P{Lu}x", false},
      {"\\cM", false},  // Ctrl-M
      {"\\Q\\E", false},
      {"\\QAb\\E", true},  // quoted letters are literal
      {"\\Qab\\EX", true},
      {"(?<Name>x)\\k<Name>", false},  // group names
      {"(?P<Name>x)(?P=Name)", false},
      {"(?<=A)b", true},  // a look-behind holds a literal
      {"(*MARK:XY)a", false},
      {"[[:upper:]]", false},
      {"[A-Z]", true},
      {"\\\\A", true},  // an escaped backslash, then a literal A
      {"", false},
  };
  for (const CaseRule& c : cases) EXPECT_EQ(pattern::HoldsLiteralUpper(c.pattern), c.literalUpper) << c.pattern;
}

struct MatchCase {
  std::string_view pattern;
  std::string_view line;
  bool matches;
};

TEST(Regex, MatchesLinesAsGrepWouldWithSmartCase) {
  const MatchCase cases[] = {
      {"logon", "++ (0012)  John Doe  LOGON", true},   // caseless
      {"Logon", "++ (0012)  John Doe  LOGON", false},  // a capital: exact case
      {"Logon", "++ (0012)  John Doe  Logon", true},
      {"\\d{4}", "++ (0012)", true},
      {"\\d{5}", "++ (0012)", false},
      {"^@-", "@- Hangup", true},
      {"^@-", " @- Hangup", false},
      {"hang(up|ed)$", "@- Hangup", true},
      {"\\x41", "a", true},  // the escape's letter leaves it caseless
      {"\\x41", "b", false},
      {"\\bdoe\\b", "John Doe.", true},
      {"\\bdoe\\b", "John Doerr", false},
      {"\\Sdoe", "JohnDoe", true},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(Compiled(c.pattern).Matches(c.line), c.matches) << c.pattern << " on " << c.line;
}

TEST(Regex, MatchesCp437BytesOneByteACharacter) {
  // 0x84 is a-umlaut and 0x8E A-umlaut in CP437: no UTF mode, and PCRE2's
  // tables fold ASCII letters only.
  EXPECT_TRUE(Compiled("\\x84rger").Matches("\x84rger"));
  EXPECT_FALSE(Compiled("\\x8erger").Matches("\x84rger"));
  EXPECT_TRUE(Compiled("^.rger$").Matches("\x84rger"));  // one byte is one character
  EXPECT_TRUE(Compiled("^[\\x80-\\xff]+$").Matches("\xc3\xa4\xdb"));
  EXPECT_FALSE(Compiled("^.$").Matches("\xc3\xa4"));  // a UTF-8 pair is two characters
  // A zero byte and a byte that is no valid UTF-8 are just bytes.
  EXPECT_TRUE(Compiled("a\\x00b").Matches(std::string_view("a\0b", 3)));
  EXPECT_TRUE(Compiled("\\xff").Matches("\xff"));
}

struct BadPattern {
  std::string_view pattern;
  std::string_view message;  // PCRE2's own words
  size_t offset;
};

TEST(Regex, BadPatternGivesTheLibrarysMessageAndOffset) {
  const BadPattern cases[] = {
      {"(logon", "missing closing parenthesis", 6},
      {"ab[cd", "missing terminating ] for character class", 5},
      {"a{2,1}", "numbers out of order in {} quantifier", 5},
      {"x*+*", "quantifier does not follow a repeatable item", 3},
      {"\\", "\\ at end of pattern", 1},
  };
  for (const BadPattern& c : cases) {
    auto r = pattern::Regex::Compile(c.pattern);
    const auto* e = std::get_if<pattern::CompileError>(&r);
    ASSERT_NE(e, nullptr) << c.pattern;
    EXPECT_EQ(e->message, c.message) << c.pattern;
    EXPECT_EQ(e->offset, c.offset) << c.pattern;
  }
  EXPECT_EQ(pattern::DescribeError({"missing closing parenthesis", 6}), "missing closing parenthesis at offset 6");
}

struct Spans {
  std::string_view pattern;
  std::string_view line;
  std::vector<pattern::Span> spans;
};

std::vector<pattern::Span> AllSpans(const pattern::Finder& f, std::string_view line) {
  std::vector<pattern::Span> out;
  pattern::ForEachMatch(f, line, [&out](pattern::Span s) { out.push_back(s); });
  return out;
}

TEST(Regex, EveryMatchOfALineLeftToRightAndEmptyOnesMarkNothing) {
  const Spans cases[] = {
      {"o", "Logon to", {{1, 2}, {3, 4}, {7, 8}}},
      {"\\d+", "12 of 345", {{0, 2}, {6, 9}}},
      {"x*", "axxb", {{1, 3}}},  // the empty matches at 0 and 3 and 4 mark nothing
      {"^", "abc", {}},
      {"(?<=a)b", "abab", {{1, 2}, {3, 4}}},
  };
  for (const Spans& c : cases) EXPECT_EQ(AllSpans(Compiled(c.pattern), c.line), c.spans) << c.pattern;
}

TEST(Literal, FindsTheFiltersTextWithLettersAToZInEitherCase) {
  const pattern::Literal bangs("!!");
  EXPECT_EQ(AllSpans(bangs, "!! x !!! y"), (std::vector<pattern::Span>{{0, 2}, {5, 7}}));
  const pattern::Literal doe("doe");
  EXPECT_EQ(AllSpans(doe, "John DOE and Doe"), (std::vector<pattern::Span>{{5, 8}, {13, 16}}));
  // no syntax
  EXPECT_EQ(AllSpans(pattern::Literal("a.c"), "abc a.c"), (std::vector<pattern::Span>{{4, 7}}));
  EXPECT_TRUE(AllSpans(pattern::Literal("\x84"), "\x8e").empty());  // CP437 letters as they are
  EXPECT_TRUE(AllSpans(pattern::Literal(""), "abc").empty());
}

TEST(Regex, IsJitCompiledWhereTheLibraryCanAndCaselessUnlessACapital) {
  uint32_t jit = 0;
  ASSERT_EQ(pcre2_config(PCRE2_CONFIG_JIT, &jit), 0);
  EXPECT_EQ(Compiled("logon").Jitted(), jit == 1);
  EXPECT_EQ(Compiled("Logon").Jitted(), jit == 1);
  EXPECT_TRUE(Compiled("logon").Caseless());
  EXPECT_FALSE(Compiled("Logon").Caseless());
  // A copy shares the compiled code and keeps how it matches.
  const pattern::Regex copy = Compiled("Logon");
  pattern::Regex other = Compiled("x");
  other = copy;
  EXPECT_FALSE(other.Caseless());
  EXPECT_TRUE(other.Matches("++ Logon"));
  EXPECT_FALSE(other.Matches("++ LOGON"));
}

TEST(Regex, CopiesMatchOnThreadsOfTheirOwn) {
  const pattern::Regex shared = Compiled("line (\\d+) ok");
  std::vector<int> found(4, 0);
  {
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < found.size(); ++t) {
      threads.emplace_back([&, t, mine = shared] {
        for (int i = 0; i < 2000; ++i)
          found[t] += mine.Matches("line " + std::to_string(i) + (i % 2 == 0 ? " ok" : " no")) ? 1 : 0;
      });
    }
  }
  for (int n : found) EXPECT_EQ(n, 1000);
}

}  // namespace
