// Where a bracketed class of a pattern ends: the pattern's scanners step
// over a class whole, as nothing inside one is a group, a repeat or an
// anchor.
#pragma once

#include <cstddef>
#include <string_view>

namespace pattern {

// The index of the ']' that closes the class whose '[' is at `at`, or p.size()
// when it is not closed. A ']' first (after a '^') belongs to the class, an
// escape takes the next character, and a POSIX class ("[:alpha:]") is stepped
// over whole ("[:" without its ":]" is two characters of the class).
constexpr size_t ClassEnd(std::string_view p, size_t at) {
  size_t j = at + 1;
  if (j < p.size() && p[j] == '^') ++j;
  if (j < p.size() && p[j] == ']') ++j;
  for (; j < p.size() && p[j] != ']'; ++j) {
    if (p[j] == '\\') {
      ++j;
    } else if (p[j] == '[' && j + 1 < p.size() && p[j + 1] == ':') {
      const size_t end = p.find(":]", j + 2);
      if (end != std::string_view::npos) j = end + 1;
    }
  }
  return j < p.size() ? j : p.size();
}

static_assert(ClassEnd("[a]", 0) == 2);
static_assert(ClassEnd("[]a]", 0) == 3);
static_assert(ClassEnd("[^]a]", 0) == 4);
static_assert(ClassEnd("[\\]]", 0) == 3);
static_assert(ClassEnd("[[:alpha:]]x", 0) == 10);
static_assert(ClassEnd("[abc", 0) == 4);

}  // namespace pattern
