/*
 * Folds the sought text once on construction, then compares it at each start from left to right,
 * folding the text's bytes as it goes.
 */
#include "pattern/literal.h"

namespace pattern {
namespace {

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Literal::Literal(std::string_view text) : upper_(text) {
  for (char& c : upper_) c = Upper(c);
}

std::optional<Span> Literal::Find(std::string_view text, size_t from) const {
  if (upper_.empty() || upper_.size() > text.size()) return std::nullopt;
  // Three bytes sought in five try i up to 2.
  for (size_t i = from; i + upper_.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < upper_.size() && Upper(text[i + j]) == upper_[j]) ++j;
    if (j == upper_.size()) return Span{i, i + j};
  }
  return std::nullopt;
}

}  // namespace pattern
