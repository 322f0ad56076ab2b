#include "pattern/nested_repeat.h"

#include <optional>

#include "pattern/class_end.h"

namespace pattern {
namespace {

constexpr std::string_view kSpecial = "()|[]\\*+?{}^$";

// The length of one item at `at`: a character, ".", an escape of one
// character, or a class; nothing for anything longer or unknown.
std::optional<size_t> ItemLength(std::string_view p, size_t at) {
  if (at >= p.size()) return std::nullopt;
  const char c = p[at];
  if (c == '\\') {
    if (at + 1 >= p.size()) return std::nullopt;
    const char e = p[at + 1];
    const bool word = (e >= '0' && e <= '9') || (e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z');
    if (word && std::string_view("dDwWsShHvVN").find(e) == std::string_view::npos) return std::nullopt;
    return 2;
  }
  if (c == '[') {
    const size_t end = ClassEnd(p, at);
    if (end >= p.size()) return std::nullopt;
    return end + 1 - at;
  }
  if (kSpecial.find(c) != std::string_view::npos) return std::nullopt;
  return 1;
}

bool IsRepeat(char c) { return c == '+' || c == '*'; }

// "(X+)+" and the like at `at`, written as X's repeat; nothing if none is there.
std::optional<std::pair<std::string, size_t>> Flattened(std::string_view p, size_t at) {
  size_t j = at + 1;
  if (p.substr(j).starts_with("?:")) j += 2;
  const std::optional<size_t> item = ItemLength(p, j);
  if (!item) return std::nullopt;
  const size_t q1 = j + *item;
  if (q1 + 2 >= p.size() || !IsRepeat(p[q1]) || p[q1 + 1] != ')' || !IsRepeat(p[q1 + 2])) return std::nullopt;
  size_t end = q1 + 3;
  if (end < p.size() && p[end] == '+') return std::nullopt;  // possessive
  if (end < p.size() && p[end] == '?') ++end;                // lazy: the same texts
  const char repeat = p[q1] == '+' && p[q1 + 2] == '+' ? '+' : '*';
  return std::pair{"(?:" + std::string(p.substr(j, *item)) + repeat + ")", end - at};
}

// Each one-item repeat ("a+", "\\w*?", "[0-9]+") as a group's repeat: PCRE2's
// DFA counts an item's repeats in its state, so the repeats begun at each
// start stay apart, where a group's merge.
std::string GroupRepeats(std::string_view p) {
  std::string out;
  out.reserve(p.size() * 2);
  for (size_t i = 0; i < p.size();) {
    // quoted text: as it is
    if (p.substr(i).starts_with("\\Q")) return out + std::string(p.substr(i));
    const std::optional<size_t> n = p[i] == '(' ? std::nullopt : ItemLength(p, i);
    if (!n) {
      out += p[i++];
      continue;
    }
    const size_t q = i + *n;
    const bool repeat = q < p.size() && IsRepeat(p[q]) && (q + 1 >= p.size() || p[q + 1] != '+');
    if (repeat) {
      out += "(?:" + std::string(p.substr(i, *n)) + ")";
    } else {
      out += p.substr(i, *n);
    }
    i = q;
  }
  return out;
}

}  // namespace

std::string PatternForDfa(std::string_view pattern) { return GroupRepeats(FlattenNestedRepeats(pattern)); }

std::string FlattenNestedRepeats(std::string_view pattern) {
  std::string out(pattern);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\\') {
        if (i + 1 < out.size() && out[i + 1] == 'Q') return out;  // quoted text: left as it is
        ++i;
        continue;
      }
      if (out[i] == '[') {
        if (const std::optional<size_t> n = ItemLength(out, i)) i += *n - 1;
        continue;
      }
      if (out[i] != '(') continue;
      if (const auto f = Flattened(out, i)) {
        out.replace(i, f->second, f->first);
        changed = true;
      }
    }
  }
  return out;
}

}  // namespace pattern
