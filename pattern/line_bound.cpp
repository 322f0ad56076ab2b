#include "pattern/line_bound.h"

#include <algorithm>
#include <array>

#include "pattern/escape_bytes.h"

namespace pattern {
namespace {

// The POSIX class names PCRE2 knows, and those of them that hold a line feed.
constexpr std::array<std::string_view, 14> kPosixNames = {"alnum", "alpha", "ascii", "blank", "cntrl",
                                                          "digit", "graph", "lower", "print", "punct",
                                                          "space", "upper", "word",  "xdigit"};
constexpr std::array<std::string_view, 3> kPosixWithLineFeed = {"ascii", "cntrl", "space"};

constexpr std::string_view kQuantifiers = "*+?";
constexpr char kLineFeed = '\n';

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The escapes of a character type that never match a line feed, as they
// stand outside a class (\N and \b, \B there too) and inside one.
constexpr std::string_view kTypesWithoutLineFeed = "dwShV";
constexpr std::string_view kTypesWithLineFeed = "sDWHv";

// What a type escape that can match a line feed becomes outside a class:
// the same set less the line feed (\v: LF, VT, FF, CR and NEL).
std::string_view TypeWithoutLineFeed(char e) {
  switch (e) {
    case 's': return "[^\\S\\n]";
    case 'D': return "[^\\d\\n]";
    case 'W': return "[^\\w\\n]";
    case 'H': return "[^\\h\\n]";
    case 'v': return "[\\x0b\\x0c\\r\\x85]";
    default: return {};
  }
}

// One member of a class as read: its text, and either the one byte it
// stands for or whether the set it names may hold a line feed.
struct Member {
  std::string_view text;
  int value = -1;  // the byte, or -1 for a set (a type escape or a POSIX name)
  bool holdsLineFeed = false;
};

// Reads a pattern left to right, writing the rewritten pattern as it goes.
class Binder {
 public:
  explicit Binder(std::string_view pattern) : p_(pattern) {}

  std::optional<std::string> Run() {
    out_.reserve(p_.size() + 16);
    while (i_ < p_.size()) {
      if (!Item()) return std::nullopt;
    }
    return std::move(out_);
  }

 private:
  bool Item() {
    const char c = p_[i_];
    const bool quantifier = kQuantifiers.find(c) != std::string_view::npos;
    // A "+" right after a quantifier makes it possessive.
    if (c == '+' && afterQuantifier_) return false;
    afterQuantifier_ = quantifier || c == '}';
    switch (c) {
      case '\\': return Escape();
      case '[': return Class();
      case '(': return Group();
      case '$': return Dollar();
      case kLineFeed: return false;
      default:
        out_ += c;
        ++i_;
        return true;
    }
  }

  bool Escape() {
    if (i_ + 1 >= p_.size()) return false;
    const char e = p_[i_ + 1];
    if (const std::string_view without = TypeWithoutLineFeed(e); !without.empty()) {
      out_ += without;
      i_ += 2;
      return true;
    }
    if (e == 'x') return HexEscape(i_, out_);
    const bool plain = kTypesWithoutLineFeed.find(e) != std::string_view::npos || e == 'N' || e == 'b' || e == 'B' ||
                       (CharacterEscape(e) >= 0 && e != 'n');
    if (!plain && (IsAsciiAlnum(e) || e == kLineFeed)) return false;
    out_.append(p_.substr(i_, 2));
    i_ += 2;
    return true;
  }

  // "\x" and at most two hex digits at `at` (no braces), copied to `to`;
  // false for a line feed.
  bool HexEscape(size_t at, std::string& to) {
    const std::optional<std::pair<int, size_t>> hex = HexValue(at);
    if (!hex || hex->first == kLineFeed) return false;
    to.append(p_.substr(at, hex->second));
    i_ = at + hex->second;
    return true;
  }

  // The value and length of "\x.." at `at`, or nothing for the braced form.
  std::optional<std::pair<int, size_t>> HexValue(size_t at) const {
    size_t j = at + 2;
    if (j < p_.size() && p_[j] == '{') return std::nullopt;
    int value = 0;
    for (int digits = 0; digits < 2 && j < p_.size() && HexDigit(p_[j]) >= 0; ++digits, ++j) {
      value = value * 16 + HexDigit(p_[j]);
    }
    return std::pair{value, j - at};
  }

  // "(" and "(?:" open groups; "(?" with the options i, m, n, J, U (m not
  // turned off) sets them, or opens a group with them after ":".
  bool Group() {
    const std::string_view rest = p_.substr(i_ + 1);
    if (rest.starts_with('*')) return false;
    if (!rest.starts_with('?')) {
      out_ += '(';
      ++i_;
      return true;
    }
    size_t k = 1;
    bool off = false;
    for (; k < rest.size() && rest[k] != ')' && rest[k] != ':'; ++k) {
      const char o = rest[k];
      if (o == '-' && !off) {
        off = true;
      } else if (std::string_view("inJU").find(o) == std::string_view::npos && (o != 'm' || off)) {
        return false;
      }
    }
    if (k >= rest.size() || (k == 1 && rest[k] == ')')) return false;
    out_.append(p_.substr(i_, k + 2));
    i_ += k + 2;
    return true;
  }

  // "$" holds before a line's carriage return and line feed as well.
  bool Dollar() {
    if (i_ + 1 < p_.size() && std::string_view("*+?{").find(p_[i_ + 1]) != std::string_view::npos) return false;
    out_ += "(?=\\r?$)";
    ++i_;
    return true;
  }

  // One member at j, j moved past it; nothing when it is not one the
  // rewriting knows.
  std::optional<Member> ClassMember(size_t& j) {
    const char c = p_[j];
    if (c == kLineFeed) return std::nullopt;
    if (c == '[' && j + 1 < p_.size() && std::string_view(":.=").find(p_[j + 1]) != std::string_view::npos) {
      return PosixMember(j);
    }
    if (c != '\\') return Member{p_.substr(j++, 1), static_cast<unsigned char>(c), false};
    if (j + 1 >= p_.size()) return std::nullopt;
    const char e = p_[j + 1];
    const size_t at = j;
    if (e == 'x') {
      const std::optional<std::pair<int, size_t>> hex = HexValue(j);
      if (!hex) return std::nullopt;
      j += hex->second;
      return Member{p_.substr(at, hex->second), hex->first, false};
    }
    j += 2;
    const std::string_view text = p_.substr(at, 2);
    if (kTypesWithoutLineFeed.find(e) != std::string_view::npos) return Member{text, -1, false};
    if (kTypesWithLineFeed.find(e) != std::string_view::npos) return Member{text, -1, true};
    if (e == 'b') return Member{text, 0x08, false};  // a backspace in a class
    if (const int value = CharacterEscape(e); value >= 0) return Member{text, value, false};
    if (IsAsciiAlnum(e) || e == kLineFeed) return std::nullopt;
    return Member{text, static_cast<unsigned char>(e), false};
  }

  std::optional<Member> PosixMember(size_t& j) {
    if (p_[j + 1] != ':') return std::nullopt;  // collating elements: PCRE2 has none
    const size_t end = p_.find(":]", j + 2);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view name = p_.substr(j + 2, end - j - 2);
    const bool negated = name.starts_with('^');
    if (negated) name.remove_prefix(1);
    if (std::find(kPosixNames.begin(), kPosixNames.end(), name) == kPosixNames.end()) return std::nullopt;
    const bool lineFeed =
        negated || std::find(kPosixWithLineFeed.begin(), kPosixWithLineFeed.end(), name) != kPosixWithLineFeed.end();
    const std::string_view text = p_.substr(j, end + 2 - j);
    j = end + 2;
    return Member{text, -1, lineFeed};
  }

  // A class: a negated one gets the line feed among what it leaves out; one
  // that may hold a line feed is matched only where no line feed stands.
  bool Class() {
    size_t j = i_ + 1;
    const bool negated = j < p_.size() && p_[j] == '^';
    if (negated) ++j;
    std::string body;
    bool holdsLineFeed = false;
    for (bool first = true;; first = false) {
      if (j >= p_.size()) return false;
      if (p_[j] == ']' && !first) break;
      const bool dash = p_[j] == '-';
      std::optional<Member> m = ClassMember(j);
      if (!m) return false;
      // A dash that starts nothing and ends nothing is one PCRE2 may read
      // as a range's: left to the line-by-line match.
      if (dash && !first && j < p_.size() && p_[j] != ']') return false;
      std::string text(m->text);
      if (m->value >= 0 && j + 1 < p_.size() && p_[j] == '-' && p_[j + 1] != ']') {
        ++j;
        const std::optional<Member> high = ClassMember(j);
        if (!high || high->value < 0 || high->value < m->value) return false;
        text += '-';
        text += high->text;
        m->holdsLineFeed = m->value <= kLineFeed && high->value >= kLineFeed;
      } else if (m->value == kLineFeed) {
        m->holdsLineFeed = true;
      }
      // A "]" or "-" first in the class no longer stands first once the
      // line feed goes before it.
      if (first && negated && (text.front() == ']' || text.front() == '-')) text.insert(text.begin(), '\\');
      body += text;
      holdsLineFeed = holdsLineFeed || m->holdsLineFeed;
    }
    i_ = j + 1;
    if (negated) {
      out_ += "[^\\n" + body + "]";
    } else if (holdsLineFeed) {
      out_ += "(?:(?!\\n)[" + body + "])";
    } else {
      out_ += "[" + body + "]";
    }
    return true;
  }

  std::string_view p_;
  size_t i_ = 0;
  std::string out_;
  bool afterQuantifier_ = false;
};

}  // namespace

std::optional<std::string> BoundToLines(std::string_view pattern) { return Binder(pattern).Run(); }

}  // namespace pattern
