// A regular expression of PCRE2's syntax over a line's stored bytes (CP437,
// one byte a character: no UTF mode), compiled once. Smart case: caseless
// unless the pattern holds a literal upper-case letter.
//
// Whether a text holds a match costs time linear in the text for every
// pattern RE2 or PCRE2's DFA matcher takes (engine_choice.h). RE2 answers
// whether a text holds a match and places it as Perl does. PCRE2's DFA gets
// the pattern behind a
// lazy "any byte" prefix, matched anchored by the DFA, which follows every
// start at once. The DFA gives the longest match at a start, where the
// highlight and the search's offsets are Perl's (the leftmost start, then
// the first alternative and the greedy or lazy choice): so a match found is
// placed by the DFA's leftmost start and then settled by the backtracking
// matcher anchored there, within the match limit (a line that holds a match
// seldom costs it much; past the limit the DFA's longest match stands).
// The other patterns are JIT-compiled (the interpreter where the library
// cannot) and run to the match limit at most, which a search tells.
//
// The compiled code is shared by copies and never changed after compiling;
// each copy has match data of its own, so one copy a thread may match at
// the same time as the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pattern/engine_choice.h"
#include "pattern/finder.h"

// PCRE2's and RE2's own types, opaque here: pcre2.h and re2.h are included
// by regex.cpp only.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
namespace re2 {
class RE2;
}

namespace pattern {

// Why a pattern did not compile: PCRE2's own message and the offset in the
// pattern where it stopped.
struct CompileError {
  std::string message;
  size_t offset = 0;
};

class Regex final : public Finder {
 public:
  // The compiled pattern, or why it is not one.
  static std::variant<Regex, CompileError> Compile(std::string_view pattern);
  // The pattern compiled for a text of many lines: ^ and $ hold at each line
  // feed (a line feed and nothing else ends a line), and the case rule is
  // the one given, not the pattern's own; so is the engine, the one the
  // pattern before its binding to lines got (whose look-aheads are the
  // binding's own, one step each). RE2 takes the pattern itself, not its
  // binding: compiled so that nothing matches a line feed, with $ as the
  // end of a line's text or the carriage return after it (re2_syntax.h); a
  // pattern it will not take so gets another engine, which the caller sees.
  static std::variant<Regex, CompileError> CompileForLines(std::string_view pattern, bool caseless, Engine engine);

  Regex(const Regex& other);
  Regex& operator=(const Regex& other);
  Regex(Regex&&) noexcept = default;
  Regex& operator=(Regex&&) noexcept = default;
  ~Regex() override = default;

  // How a search ended: a match, none, or given up (the match, depth or
  // heap limit, or the JIT's stack), which Find and Matches take as none.
  enum class Outcome : uint8_t { kFound, kNone, kGaveUp };

  // Whether the text holds a match, and what a search that gave up says.
  Outcome Test(std::string_view text) const;
  bool Matches(std::string_view text) const { return Test(text) == Outcome::kFound; }
  std::optional<Span> Find(std::string_view text, size_t from) const override;

  // The first match that begins at or after `from`, put in `match`.
  Outcome Search(std::string_view text, size_t from, Span& match) const;
  // Where the match that ends first among those beginning at or after
  // `from` ends, put in `end` (a DFA pattern's; any other settles the whole
  // match first).
  Outcome FirstEnd(std::string_view text, size_t from, size_t& end) const;

  bool Caseless() const { return caseless_; }
  bool Jitted() const { return jitted_; }
  Engine ChosenEngine() const { return re2_ ? Engine::kRe2 : dfa_ ? Engine::kDfa : Engine::kBacktrack; }

  // The backtracking matcher's limit (PCRE2's match_limit) on one search.
  static constexpr uint32_t kMatchLimit = 200'000;

 private:
  struct CodeFree {
    void operator()(pcre2_real_code_8* code) const;
  };
  struct DataFree {
    void operator()(pcre2_real_match_data_8* data) const;
  };
  struct ContextFree {
    void operator()(pcre2_real_match_context_8* context) const;
  };
  using Code = std::shared_ptr<const pcre2_real_code_8>;
  using Re2 = std::shared_ptr<const re2::RE2>;
  Regex(Code code, Code dfa, Code flat, Re2 re2, bool caseless, bool jitted);
  static std::variant<Regex, CompileError> Build(std::string_view pattern, bool caseless, bool forLines, Engine engine);
  static std::unique_ptr<pcre2_real_match_data_8, DataFree> DataFor(const pcre2_real_code_8* code);

  // The backtracking matcher from `from` (anchored there or not).
  int Backtrack(std::string_view text, size_t from, bool anchored) const;
  // PCRE2's DFA matcher, its workspace grown while it asks for more.
  int Dfa(const pcre2_real_code_8* code, std::string_view text, size_t from, uint32_t options) const;
  Outcome Settle(std::string_view text, size_t from, Span& match) const;
  // RE2's search from `from`, the match put in `match` where one is asked for.
  Outcome Re2Search(std::string_view text, size_t from, Span* match) const;

  Code code_;
  Code dfa_;   // the pattern behind a lazy prefix of any bytes, for the DFA; none for backtracking
  Code flat_;  // the pattern with its nested repeats flattened, for the DFA's leftmost start
  Re2 re2_;    // the pattern for RE2, which then does all the matching; none for PCRE2's engines
  std::shared_ptr<pcre2_real_match_context_8> context_;      // the backtracking matcher's limit
  std::shared_ptr<pcre2_real_match_context_8> dfaContext_;   // the DFA's
  std::unique_ptr<pcre2_real_match_data_8, DataFree> data_;  // mutable by PCRE2 while matching
  mutable std::vector<int> workspace_;
  bool caseless_ = false;
  bool jitted_ = false;
};

// "PCRE2's message at offset N", as the prompt's box tells it.
std::string DescribeError(const CompileError& e);

}  // namespace pattern
