// The terminfo entry read into TermCaps. term.h defines a macro for every
// capability name (columns, lines, bell ...), so it is included here alone.
#include "console/term_caps.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace console {
namespace {

// The length of the padding marker at the start of s ("$<5>", "$<2.5*/>"),
// 0 when there is none. Padding is for tputs to turn into delays; written
// as it stands it would show as text.
size_t PaddingLength(std::string_view s) {
  if (s.substr(0, 2) != "$<") return 0;
  size_t i = 2;
  bool digits = false;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) {
    digits = digits || s[i] != '.';
    ++i;
  }
  while (i < s.size() && (s[i] == '*' || s[i] == '/')) ++i;
  return digits && i < s.size() && s[i] == '>' ? i + 1 : 0;
}

std::string WithoutPadding(std::string_view cap) {
  std::string out;
  for (size_t i = 0; i < cap.size();) {
    if (const size_t n = PaddingLength(cap.substr(i))) {
      i += n;
    } else {
      out += cap[i++];
    }
  }
  return out;
}

std::string StringCap(const char* name) {
  const char* s = tigetstr(name);
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  return WithoutPadding(s);
}

// ESC [ digits-and-semicolons m
bool IsPlainSgr(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (char c : s.substr(2, s.size() - 3))
    if ((c < '0' || c > '9') && c != ';') return false;
  return true;
}

}  // namespace

std::optional<char> TermCaps::AcsChar(char vt100) const {
  if (smacs.empty()) return std::nullopt;
  for (size_t i = 0; i + 1 < acsc.size(); i += 2)
    if (acsc[i] == vt100) return acsc[i + 1];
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
  // Hard-copy and generic types have no cursor addressing: not usable.
  const bool usable = !c.cup.empty() && tigetflag("hc") <= 0 && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  set_curterm(before);
  if (!usable) return std::nullopt;
  if (c.rmacs.empty()) c.smacs.clear();
  c.ansiSgr = c.colours >= 8 && IsPlainSgr(Expand(c.setaf, 1)) && IsPlainSgr(Expand(c.setab, 1)) &&
              (c.colours < 16 || IsPlainSgr(Expand(c.setaf, 9)));
  c.ansiCup = Expand(c.cup, 11, 0) == "\x1b[12;1H" && Expand(c.cup, 0, 22) == "\x1b[1;23H";
  return c;
}

}  // namespace console
