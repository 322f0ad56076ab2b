#include "pattern/re2_syntax.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pattern/class_end.h"
#include "pattern/escape_bytes.h"

namespace pattern {
namespace {

// The items copied as they stand outside a class.
constexpr std::string_view kCopied = ".^$|)*+?";

// PCRE2's \s: space, tab, line feed, vertical tab, form feed, carriage return.
constexpr std::string_view kSpaceMembers = "\\t-\\r ";

// In a text of lines, where a line's text ends: before its line feed, or
// the carriage return before that (which the match then takes).
constexpr std::string_view kLineEnd = "\\r?$";

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class Writer {
 public:
  Writer(std::string_view pattern, bool caseless, bool forLines)
      : p_(pattern), caseless_(caseless), forLines_(forLines) {}

  std::optional<std::string> Run() {
    frames_.push_back(Frame{});  // the pattern's own branches
    out_.reserve(p_.size() * 2 + 4);
    if (forLines_) out_ += "(?m)";
    while (i_ < p_.size()) {
      if (!Item()) return std::nullopt;
    }
    if (highByte_ && (caseless_ || caselessOption_)) return std::nullopt;
    // RE2 (as of 2022-06-01) loses matches where the branches of an
    // alternation begin with the same byte above 0x7F ("\xff3|\xff\xff"
    // finds nothing in "\xff\xff"): it takes the common start out of them.
    if (highByte_ && alternation_) return std::nullopt;
    return std::move(out_);
  }

 private:
  bool Item() {
    const char c = p_[i_];
    switch (c) {
      case '\\': return Escape();
      case '[': return Class();
      case '(': return Group();
      case '{': return Brace();
      default: break;
    }
    if (c == '$' && forLines_) {
      out_ += kLineEnd;
      LineEndTaken();
    } else if (c == '^' && AfterLineEnd()) {
      return false;
    } else if (c == ')') {
      if (!CloseGroup()) return false;
    } else if (kCopied.find(c) != std::string_view::npos) {
      if (c == '|') {
        alternation_ = true;
        frames_.back().afterLineEnd = false;  // a new branch: what follows is not the last one's
      }
      out_ += c;
    } else {
      Byte(static_cast<uint8_t>(c));
    }
    ++i_;
    return true;
  }

  // A line's end, written to take the carriage return before the line feed,
  // has moved on by it: a ^, \b or \B after it would be asked of another
  // place than in the line alone. So none may follow it on a way through the
  // pattern (the rest of its branch, and what follows the groups it is in),
  // nor can a group that holds it repeat (whose next round would ask them).
  void LineEndTaken() {
    frames_.back().afterLineEnd = true;
    for (Frame& f : frames_) f.holdsLineEnd = true;
  }

  bool AfterLineEnd() const {
    return std::any_of(frames_.begin(), frames_.end(), [](const Frame& f) { return f.afterLineEnd; });
  }

  void OpenGroup(std::string_view opener, size_t length) {
    out_ += opener;
    i_ += length;
    frames_.push_back(Frame{});
  }

  bool CloseGroup() {
    if (frames_.size() < 2) return false;
    const bool holdsLineEnd = frames_.back().holdsLineEnd;
    frames_.pop_back();
    if (holdsLineEnd) frames_.back().afterLineEnd = true;
    out_ += ')';
    const size_t next = i_ + 1;
    return !(holdsLineEnd && next < p_.size() && std::string_view("*+?{").find(p_[next]) != std::string_view::npos);
  }

  // One byte as a literal RE2 reads as that byte, in a class or out of one.
  void Byte(uint8_t v) {
    if (v >= 0x80) highByte_ = true;
    const char c = static_cast<char>(v);
    if (IsAsciiAlnum(c) || c == '_' || c == ' ') {
      out_ += c;
    } else if (v > 0x20 && v < 0x7f) {
      out_ += '\\';
      out_ += c;
    } else {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      out_ += "\\x{";
      out_ += kHex[v >> 4];
      out_ += kHex[v & 0xf];
      out_ += '}';
    }
  }

  // \x with up to two hex digits, or \x{...}, at i_ (past the "\x").
  bool Hex() {
    unsigned value = 0;
    if (i_ < p_.size() && p_[i_] == '{') {
      const size_t end = p_.find('}', i_);
      if (end == std::string_view::npos || end == i_ + 1) return false;
      for (size_t k = i_ + 1; k < end; ++k) {
        const int d = HexDigit(p_[k]);
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
        if (value > 0xff) return false;
      }
      i_ = end + 1;
    } else {
      for (int n = 0; n < 2 && i_ < p_.size() && HexDigit(p_[i_]) >= 0; ++n) {
        value = value * 16 + static_cast<unsigned>(HexDigit(p_[i_++]));
      }
    }
    Byte(static_cast<uint8_t>(value));
    return true;
  }

  // A character escape, \x, or an escaped character that is not a letter
  // or a digit, at i_ (past the backslash and `e`); false for any other.
  bool CharacterOrHex(char e) {
    if (e == 'x') return Hex();
    if (const int v = CharacterEscape(e); v >= 0) {
      Byte(static_cast<uint8_t>(v));
      return true;
    }
    if (IsAsciiAlnum(e)) return false;
    Byte(static_cast<uint8_t>(e));
    return true;
  }

  bool Escape() {
    if (i_ + 1 >= p_.size()) return false;
    const char e = p_[i_ + 1];
    i_ += 2;
    switch (e) {
      case 'd':
      case 'D':
      case 'w':
      case 'W':
      case 'b':
      case 'B':
        if (AfterLineEnd()) return false;
        out_ += '\\';
        out_ += e;
        return true;
      case 'A':
      case 'z':  // the text's start and end, which in a text of lines are no line's
        if (forLines_) return false;
        out_ += '\\';
        out_ += e;
        return true;
      case 's': out_ += "[" + std::string(kSpaceMembers) + "]"; return true;
      case 'S': out_ += "[^" + std::string(kSpaceMembers) + "]"; return true;
      case 'Q': Quoted(); return true;
      default: return CharacterOrHex(e);
    }
  }

  // \Q's text up to \E (or the pattern's end), each byte a literal.
  void Quoted() {
    const size_t end = p_.find("\\E", i_);
    const size_t stop = end == std::string_view::npos ? p_.size() : end;
    for (; i_ < stop; ++i_) Byte(static_cast<uint8_t>(p_[i_]));
    i_ = end == std::string_view::npos ? p_.size() : end + 2;
  }

  bool Class() {
    const size_t end = ClassEnd(p_, i_);
    if (end >= p_.size()) return false;
    out_ += '[';
    size_t j = i_ + 1;
    if (p_[j] == '^') {
      out_ += '^';
      ++j;
    }
    if (p_[j] == ']') {
      Byte(']');
      ++j;
    }
    while (j < end) {
      if (!ClassMember(j, end)) return false;
    }
    out_ += ']';
    i_ = end + 1;
    return true;
  }

  // One member of a class at j, which is stepped past it.
  bool ClassMember(size_t& j, size_t end) {
    const char c = p_[j];
    if (c == '\\') {
      if (j + 1 >= end) return false;
      const char e = p_[j + 1];
      j += 2;
      switch (e) {
        case 'd':
        case 'D':
        case 'w':
        case 'W':
          out_ += '\\';
          out_ += e;
          return true;
        case 's': out_ += kSpaceMembers; return true;
        case 'b': Byte(0x08); return true;  // a backspace in a class
        default: {
          // The escape's own reader works at i_: lend it the place.
          const size_t saved = i_;
          i_ = j;
          const bool ok = CharacterOrHex(e);
          j = i_;
          i_ = saved;
          return ok && j <= end;
        }
      }
    }
    if (c == '[' && j + 1 < end && p_[j + 1] == ':') {
      const size_t close = p_.find(":]", j + 2);
      if (close != std::string_view::npos && close < end) {
        out_ += p_.substr(j, close + 2 - j);  // a POSIX name: the same fourteen in both
        j = close + 2;
        return true;
      }
    }
    if (c == '-') {
      out_ += '-';
    } else {
      Byte(static_cast<uint8_t>(c));
    }
    ++j;
    return true;
  }

  bool Group() {
    const std::string_view rest = p_.substr(i_);
    if (!rest.starts_with("(?")) {
      OpenGroup("(", 1);
      return true;
    }
    if (rest.starts_with("(?:")) {
      OpenGroup("(?:", 3);
      return true;
    }
    if (rest.starts_with("(?P<") || rest.starts_with("(?<") || rest.starts_with("(?'")) return NamedGroup();
    return Options();
  }

  // A capture by name, written as a plain capture.
  bool NamedGroup() {
    const size_t open = p_.find_first_of("<'", i_);
    const char close = p_[open] == '<' ? '>' : '\'';
    const size_t end = p_.find(close, open + 1);
    if (end == std::string_view::npos) return false;
    if (p_[open + 1] == '=' || p_[open + 1] == '!') return false;  // a look-behind, not a name
    OpenGroup("(", end + 1 - i_);
    return true;
  }

  // "(?" then the option letters i, m, s, U (and "-") up to ")" or ":"; in
  // a text of lines m is the search's own.
  bool Options() {
    size_t j = i_ + 2;
    bool on = true;
    for (; j < p_.size() && p_[j] != ')' && p_[j] != ':'; ++j) {
      const char c = p_[j];
      if (c == '-') {
        on = false;
      } else if (c == 'i') {
        if (on) caselessOption_ = true;
      } else if (!(c == 's' || c == 'U' || (c == 'm' && !forLines_))) {
        return false;
      }
    }
    if (j >= p_.size()) return false;
    if (p_[j] == ':') {
      OpenGroup(p_.substr(i_, j + 1 - i_), j + 1 - i_);
    } else {
      out_ += p_.substr(i_, j + 1 - i_);  // the options hold to the end of the group they are in
      i_ = j + 1;
    }
    return true;
  }

  // "{n}", "{n,}" or "{n,m}" is a repeat; any other brace is a literal, as
  // PCRE2 reads it. RE2 reads a count with a leading zero ("x{00}") as
  // literal text, so the counts are written without one; a count past
  // RE2's 1,000 is left to PCRE2.
  bool Brace() {
    size_t j = i_ + 1;
    const auto digits = [this, &j] {
      const size_t from = j;
      while (j < p_.size() && p_[j] >= '0' && p_[j] <= '9') ++j;
      return p_.substr(from, j - from);
    };
    const std::string_view least = digits();
    std::string_view most;
    bool comma = false;
    if (!least.empty() && j < p_.size() && p_[j] == ',') {
      comma = true;
      ++j;
      most = digits();
    }
    if (least.empty() || j >= p_.size() || p_[j] != '}') {
      Byte('{');
      ++i_;
      return true;
    }
    std::string count = "{";
    for (const std::string_view n : {least, most}) {
      if (n.empty()) break;
      const size_t first = std::min(n.find_first_not_of('0'), n.size() - 1);
      const std::string_view shown = n.substr(first);
      if (shown.size() > 4 || std::stoi(std::string(shown)) > 1000) return false;
      if (n.data() == most.data()) count += ',';
      count += shown;
    }
    if (comma && most.empty()) count += ',';
    out_ += count + "}";
    i_ = j + 1;
    return true;
  }

  std::string_view p_;
  size_t i_ = 0;
  std::string out_;
  bool caseless_ = false;
  bool forLines_ = false;
  bool highByte_ = false;        // a byte above 0x7F is matched
  bool caselessOption_ = false;  // (?i) somewhere
  bool alternation_ = false;     // a | outside a class

  // The pattern and each group open at i_, for a text of lines.
  struct Frame {
    bool holdsLineEnd = false;  // a $ in one of its branches
    bool afterLineEnd = false;  // a $ before i_ in its branch (or in a group closed in it)
  };
  std::vector<Frame> frames_;
};

}  // namespace

std::optional<std::string> Re2Syntax(std::string_view pattern, bool caseless, bool forLines) {
  return Writer(pattern, caseless, forLines).Run();
}

}  // namespace pattern
