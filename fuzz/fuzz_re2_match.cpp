// RE2 against PCRE2's backtracking matcher, the syntax's own reference: any
// pattern (its length in the first byte, then its bytes) that goes to RE2,
// over any line (the rest, cut at its first line feed), from every offset.
// Where the backtracking matcher answers within its limit, RE2 must find a
// match where it does, and the same one; a pattern RE2 takes must compile
// for PCRE2 alike.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "pattern/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t length = std::min<size_t>(data[0] % 48, size - 1);
  const std::string_view pattern(reinterpret_cast<const char*>(data) + 1, length);
  std::string_view line(reinterpret_cast<const char*>(data) + 1 + length, size - 1 - length);
  line = line.substr(0, std::min(line.find('\n'), size_t{512}));
  auto compiled = pattern::Regex::Compile(pattern);
  const auto* re2 = std::get_if<pattern::Regex>(&compiled);
  if (re2 == nullptr || re2->ChosenEngine() != pattern::Engine::kRe2) return 0;
  auto reference = pattern::Regex::CompileForLines(pattern, re2->Caseless(), pattern::Engine::kBacktrack);
  const auto* pcre2 = std::get_if<pattern::Regex>(&reference);
  if (pcre2 == nullptr) std::abort();
  for (size_t from = 0; from <= line.size(); ++from) {
    pattern::Span a, b;
    const pattern::Regex::Outcome want = pcre2->Search(line, from, b);
    if (want == pattern::Regex::Outcome::kGaveUp) return 0;
    if (re2->Search(line, from, a) != want) std::abort();
    if (want == pattern::Regex::Outcome::kFound && !(a == b)) std::abort();
  }
  return 0;
}
