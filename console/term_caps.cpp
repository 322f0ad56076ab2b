// The terminfo entry read into TermCaps. term.h defines a macro for every
// capability name (columns, lines, bell ...), so it is included here alone.
#include "console/term_caps.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>

namespace console {
namespace {

std::string StringCap(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return WithoutPadding(s);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the padding marker at the start of s ("$<5>", "$<2.5*/>"),
// or 0 when s does not start with one.
size_t PaddingLength(std::string_view s) {
  if (s.substr(0, 2) != "$<") return 0;
  size_t i = 2;
  const size_t digits = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == digits) return 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  while (i < s.size() && (s[i] == '*' || s[i] == '/')) ++i;
  return i < s.size() && s[i] == '>' ? i + 1 : 0;
}

// ESC [ digits-and-semicolons m
bool IsPlainSgr(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (char c : s.substr(2, s.size() - 3))
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

}  // namespace

std::string WithoutPadding(std::string_view cap) {
  std::string out;
  out.reserve(cap.size());
  for (size_t i = 0; i < cap.size();) {
    if (const size_t n = PaddingLength(cap.substr(i))) {
      i += n;
    } else {
      out += cap[i++];
    }
  }
  return out;
}

std::optional<char> TermCaps::AcsChar(char vt100) const {
  if (smacs.empty()) return std::nullopt;
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] != vt100) continue;
    const char c = acsc[i + 1];
    // a CP437 byte or a control: never sent in ASCII
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    return c;
  }
  return std::nullopt;
}

std::string Expand(const std::string& cap, int p1) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), p1);
  return s ? s : "";
}

std::string Expand(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s ? s : "";
}

namespace {

size_t Digits(int n) {
  size_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

void AppendNumber(std::string& out, int n) {
  char buf[12];
  size_t i = sizeof buf;
  do {
    buf[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  out.append(buf + i, sizeof buf - i);
}

std::string Expansion(const std::string& cap, int params, int p1, int p2) {
  return params == 1 ? Expand(cap, p1) : Expand(cap, p1, p2);
}

// The largest parameter of a screen: rows and columns 0 to 255.
constexpr int kLargestParameter = 255;

// The parameters a form is checked at: every one to 16 (where padded digits,
// a character for a number and thresholds of colour-like tests show), those
// where the digits grow (and an offset carries them over), the top, and every
// seventh between. Each check is one expansion by tiparm, which start-up pays
// for: 60 of them, not 256.
constexpr auto kCheckedParameters = [] {
  std::array<int, 60> ps{};
  size_t n = 0;
  for (int p = 0; p <= 16; ++p) ps[n++] = p;
  for (const int p : {98, 99, 100, 101, 127, 128, 199, 200, 253, 254, kLargestParameter}) ps[n++] = p;
  for (int p = 17; n < ps.size(); p += 7) ps[n++] = p;
  return ps;
}();

bool FormMatches(const LiteralForm& form, const std::string& cap) {
  std::string made;
  const auto same = [&](int p1, int p2) {
    made.clear();
    form.AppendTo(made, p1, p2);
    return made == Expansion(cap, form.params, p1, p2);
  };
  for (const int p : kCheckedParameters) {
    if (!same(p, 7)) return false;
    if (form.params == 2 && !same(3, p)) return false;
  }
  return same(0, 0) && same(kLargestParameter, kLargestParameter);
}

// The parameters the expansion is searched for: digits that appear in no
// ordinary sequence's text.
constexpr int kProbe1 = 137, kProbe2 = 248;

}  // namespace

size_t LiteralForm::Length(int p1, int p2) const {
  size_t n = prefix.size() + suffix.size() + Digits(p1 + offset);
  if (params == 2) n += middle.size() + Digits(p2 + offset);
  return n;
}

void LiteralForm::AppendTo(std::string& out, int p1, int p2) const {
  out += prefix;
  if (params == 2) {
    AppendNumber(out, (swapped ? p2 : p1) + offset);
    out += middle;
    AppendNumber(out, (swapped ? p1 : p2) + offset);
  } else {
    AppendNumber(out, p1 + offset);
  }
  out += suffix;
}

LiteralForm FindLiteralForm(const std::string& cap, int params) {
  if (cap.empty() || params < 1 || params > 2) return {};
  const std::string e = Expansion(cap, params, kProbe1, kProbe2);
  for (const int offset : {0, 1}) {
    const std::string a = std::to_string(kProbe1 + offset), b = std::to_string(kProbe2 + offset);
    LiteralForm form;
    form.params = params;
    form.offset = offset;
    const size_t pa = e.find(a);
    if (pa == std::string::npos) continue;
    if (params == 1) {
      form.prefix = e.substr(0, pa);
      form.suffix = e.substr(pa + a.size());
    } else {
      const size_t pb = e.find(b);
      if (pb == std::string::npos) continue;
      form.swapped = pb < pa;
      const size_t first = std::min(pa, pb), second = std::max(pa, pb);
      const size_t firstEnd = first + (form.swapped ? b.size() : a.size());
      if (firstEnd > second) continue;
      form.prefix = e.substr(0, first);
      form.middle = e.substr(firstEnd, second - firstEnd);
      form.suffix = e.substr(second + (form.swapped ? a.size() : b.size()));
    }
    if (FormMatches(form, cap)) return form;
  }
  return {};
}

void FindLiteralForms(TermCaps& caps) {
  caps.cupForm = FindLiteralForm(caps.cup, 2);
  caps.hpaForm = FindLiteralForm(caps.hpa, 1);
  caps.vpaForm = FindLiteralForm(caps.vpa, 1);
  caps.csrForm = FindLiteralForm(caps.csr, 2);
}

void AppendParam(std::string& out, const std::string& cap, const LiteralForm& form, int p1, int p2) {
  if (cap.empty()) return;
  if (form.params != 0) {
    form.AppendTo(out, p1, p2);
  } else {
    out += Expand(cap, p1, p2);
  }
}

size_t ParamLength(const std::string& cap, const LiteralForm& form, int p1, int p2) {
  if (cap.empty()) return 0;
  return form.params != 0 ? form.Length(p1, p2) : Expand(cap, p1, p2).size();
}

std::optional<TermCaps> LoadTermCaps(std::string_view term) {
  if (term.empty() || term == "dumb") return std::nullopt;
  const std::string name(term);
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(name.c_str(), STDOUT_FILENO, &err) != 0) return std::nullopt;
  TermCaps c;
  c.name = name;
  c.cup = StringCap("cup");
  c.hpa = StringCap("hpa");
  c.vpa = StringCap("vpa");
  c.cr = StringCap("cr");
  c.home = StringCap("home");
  c.clear = StringCap("clear");
  c.el = StringCap("el");
  c.dl1 = StringCap("dl1");
  c.il1 = StringCap("il1");
  c.csr = StringCap("csr");
  c.ind = StringCap("ind");
  c.ri = StringCap("ri");
  c.bce = tigetflag("bce") > 0;
  c.am = tigetflag("am") > 0;
  c.xenl = tigetflag("xenl") > 0;
  c.sgr0 = StringCap("sgr0");
  c.setaf = StringCap("setaf");
  c.setab = StringCap("setab");
  c.bold = StringCap("bold");
  c.blink = StringCap("blink");
  c.reverse = StringCap("rev");
  if (c.reverse.empty()) c.reverse = StringCap("smso");
  c.colours = std::max(tigetnum("colors"), 0);
  c.smacs = StringCap("smacs");
  c.rmacs = StringCap("rmacs");
  c.enacs = StringCap("enacs");
  c.acsc = StringCap("acsc");
  c.smcup = StringCap("smcup");
  c.rmcup = StringCap("rmcup");
  c.civis = StringCap("civis");
  c.cnorm = StringCap("cnorm");
  c.cvvis = StringCap("cvvis");
  c.bel = StringCap("bel");
  for (const std::string_view key : kKeyCapNames) {
    std::string sequence = StringCap(std::string(key).c_str());
    if (!sequence.empty()) c.keys.push_back(KeyString{key, std::move(sequence)});
  }
  // Hard-copy and generic types have no cursor addressing: not usable.
  const bool usable = !c.cup.empty() && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  set_curterm(before);
  if (!usable) return std::nullopt;
  if (c.rmacs.empty()) c.smacs.clear();
  c.ansiSgr = c.colours >= 8 && IsPlainSgr(Expand(c.setaf, 1)) && IsPlainSgr(Expand(c.setab, 1)) &&
              (c.colours < 16 || IsPlainSgr(Expand(c.setaf, 9)));
  c.ansiCup = Expand(c.cup, 11, 0) == "\x1b[12;1H" && Expand(c.cup, 0, 22) == "\x1b[1;23H";
  FindLiteralForms(c);
  return c;
}

}  // namespace console
