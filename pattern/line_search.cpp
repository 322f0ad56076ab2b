#include "pattern/line_search.h"

#include <string>
#include <utility>

#include "console/invariants.h"
#include "pattern/line_bound.h"

namespace pattern {

std::variant<LineSearch, CompileError> LineSearch::Compile(std::string_view pattern) {
  std::variant<Regex, CompileError> line = Regex::Compile(pattern);
  if (auto* e = std::get_if<CompileError>(&line)) return std::move(*e);
  Regex& lineRegex = std::get<Regex>(line);
  std::optional<Regex> text;
  if (lineRegex.ChosenEngine() == Engine::kRe2) {
    // RE2 keeps to lines by itself; where it will not take the pattern so, the binding's DFA does.
    std::variant<Regex, CompileError> t = Regex::CompileForLines(pattern, lineRegex.Caseless(), Engine::kRe2);
    Regex* r = std::get_if<Regex>(&t);
    if (r != nullptr && r->ChosenEngine() == Engine::kRe2) return LineSearch(std::move(lineRegex), std::move(*r));
  }
  const Engine engine = lineRegex.ChosenEngine() == Engine::kRe2 ? Engine::kDfa : lineRegex.ChosenEngine();
  if (const std::optional<std::string> bound = BoundToLines(pattern)) {
    std::variant<Regex, CompileError> t = Regex::CompileForLines(*bound, lineRegex.Caseless(), engine);
    // A rewriting PCRE2 will not take leaves the lines to be matched one at a time.
    if (Regex* r = std::get_if<Regex>(&t)) text = std::move(*r);
  }
  return LineSearch(std::move(lineRegex), std::move(text));
}

LineSearch::Hit LineSearch::Next(std::string_view text, size_t from) {
  LOMVIK_INVARIANT(from <= text.size());
  if (!text_ || gaveUp_) return Hit{from, from, false};
  // RE2 and the backtracking matcher place the match (the first line that
  // holds one holds the leftmost); the DFA finds where the first one ends.
  if (text_->ChosenEngine() == Engine::kDfa) {
    // The match that ends first lies in the first line that holds one.
    size_t end = 0;
    switch (text_->FirstEnd(text, from, end)) {
      case Regex::Outcome::kFound: return Hit{end, end, false};
      case Regex::Outcome::kNone: return Hit{text.size(), text.size(), false};
      case Regex::Outcome::kGaveUp: break;
    }
    gaveUp_ = true;
    return Hit{from, from, false};
  }
  Span m;
  switch (text_->Search(text, from, m)) {
    case Regex::Outcome::kFound: return Hit{m.begin, m.end, true};
    case Regex::Outcome::kNone: return Hit{text.size(), text.size(), false};
    case Regex::Outcome::kGaveUp: break;
  }
  gaveUp_ = true;
  return Hit{from, from, false};
}

}  // namespace pattern
