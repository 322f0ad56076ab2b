#include "pattern/engine_choice.h"

#include <array>

#include "pattern/class_end.h"
#include "pattern/re2_syntax.h"

namespace pattern {
namespace {

// What follows "(?" to open an item only backtracking gives: look-arounds,
// atomic groups, conditions, callouts, recursion, subroutine calls and
// named back references.
constexpr std::array<std::string_view, 11> kBacktrackGroups = {"=", "!", "<=", "<!", ">", "(",
                                                               "C", "R", "&",  "P=", "P>"};

// Escapes only backtracking gives: \K, \G and back references by name or number.
constexpr std::string_view kBacktrackEscapes = "KGgk123456789";

constexpr std::string_view kQuantifiers = "*+?}";

bool OptionLetters(std::string_view rest) {
  // "(?" then option letters up to ")" or ":": the extended option among them?
  for (const char c : rest) {
    if (c == ')' || c == ':') return false;
    if (c == 'x') return true;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '^')) return false;
  }
  return false;
}

bool GroupNeedsBacktracking(std::string_view rest) {
  if (rest.starts_with('*')) return true;  // verbs, (*pla: and the like, start-of-pattern settings
  if (!rest.starts_with('?')) return false;
  rest.remove_prefix(1);
  const auto digit = [&rest](size_t k) { return k < rest.size() && rest[k] >= '0' && rest[k] <= '9'; };
  // (?1), (?+1), (?-1)
  if (digit(0) || ((rest.starts_with('+') || rest.starts_with('-')) && digit(1))) return true;
  for (const std::string_view g : kBacktrackGroups) {
    if (rest.starts_with(g)) return true;
  }
  return OptionLetters(rest);
}

// What PCRE2's text asks for: linear (kDfa) or backtracking.
Engine LinearOrNot(std::string_view p) {
  bool afterQuantifier = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      const char e = p[i + 1];
      if (e == 'Q') {  // literal up to \E
        const size_t end = p.find("\\E", i + 2);
        if (end == std::string_view::npos) return Engine::kDfa;
        i = end + 1;
      } else {
        if (kBacktrackEscapes.find(e) != std::string_view::npos) return Engine::kBacktrack;
        ++i;
      }
      afterQuantifier = false;
      continue;
    }
    if (c == '[') {  // a class: nothing in it asks for backtracking
      i = ClassEnd(p, i);
      afterQuantifier = false;
      continue;
    }
    if (c == '+' && afterQuantifier) return Engine::kBacktrack;  // possessive
    if (c == '(' && GroupNeedsBacktracking(p.substr(i + 1))) return Engine::kBacktrack;
    afterQuantifier = kQuantifiers.find(c) != std::string_view::npos;
  }
  return Engine::kDfa;
}

constexpr std::array<std::string_view, 3> kEngineNames = {"RE2", "PCRE2 DFA", "PCRE2 JIT"};

}  // namespace

Engine EngineFor(std::string_view pattern, bool caseless) {
  if (LinearOrNot(pattern) == Engine::kBacktrack) return Engine::kBacktrack;
  return Re2Syntax(pattern, caseless, false) ? Engine::kRe2 : Engine::kDfa;
}

std::string_view EngineName(Engine e) { return kEngineNames[static_cast<size_t>(e)]; }

}  // namespace pattern
