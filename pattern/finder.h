// What the highlighter asks of a search: where the first match in a text
// begins and ends, from a given place on. The regular expression of `r` and
// the literal text of the filter both answer it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace pattern {

// The bytes [begin, end) of a text.
struct Span {
  size_t begin = 0;
  size_t end = 0;
  bool operator==(const Span&) const = default;
};

class Finder {
 public:
  virtual ~Finder() = default;
  // The first match that begins at or after `from`, or nothing.
  virtual std::optional<Span> Find(std::string_view text, size_t from) const = 0;
};

// Calls fn(span) for each match in the text, left to right, none
// overlapping; an empty match marks nothing and the search goes on a byte
// further.
template <typename Fn>
void ForEachMatch(const Finder& finder, std::string_view text, Fn&& fn) {
  size_t from = 0;
  while (from <= text.size()) {
    const std::optional<Span> m = finder.Find(text, from);
    if (!m) return;
    if (m->end > m->begin) fn(*m);
    from = m->end > m->begin ? m->end : m->begin + 1;
  }
}

}  // namespace pattern
