// What a terminal can do, as its terminfo entry says: the strings of the
// capabilities the writer uses, read once at start with setupterm and
// tigetstr and kept as plain values, so that the writer can be built for any
// terminal type without a terminal (the tests load xterm-256color, linux,
// ansi ... and feed the bytes to a reference terminal). The cursor moves and
// the scroll region, where their expansion is literal text around decimal
// numbers, are kept as that text, so that a use formats digits; other
// parameterised capabilities are expanded with tiparm when they are used.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// A key's string in a terminfo entry: the capability's name ("kf1",
// "kpp" ...) and the bytes the terminal sends for the key.
struct KeyString {
  std::string_view name;
  std::string sequence;
};

// The key capabilities read from an entry, in the order a type's own
// collisions are settled in (the first that names a string keeps it).
inline constexpr std::string_view kKeyCapNames[] = {
    "kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp", "kich1", "kdch1", "kbs",  "kf1",
    "kf2",   "kf3",   "kf4",   "kf5",   "kf6",   "kf7",  "kf8", "kf9", "kf10",  "kf11",  "kf12",
};

// A parameterised string whose expansion is literal text around its
// parameters written in decimal (CSI row ; column H and the like), found once
// for a terminal: prefix, the first parameter, middle, the second, suffix.
struct LiteralForm {
  std::string prefix, middle, suffix;
  int params = 0;        // 0: no literal form found
  int offset = 0;        // added to each parameter (terminfo's %i)
  bool swapped = false;  // the second parameter is written first
  size_t Length(int p1, int p2 = 0) const;
  void AppendTo(std::string& out, int p1, int p2 = 0) const;
};

// The literal form of a capability of one or two parameters, when its
// expansion matches one for every parameter of a screen (0 to 255); one with
// params 0 otherwise.
LiteralForm FindLiteralForm(const std::string& cap, int params);

struct TermCaps {
  std::string name;  // the terminal type asked for

  // Cursor moves. cup is required (a terminal without cursor addressing is
  // not used); the others are optional and empty when absent.
  std::string cup;   // row, column (0-based parameters)
  std::string hpa;   // column only
  std::string vpa;   // row only
  std::string cr;    // carriage return
  std::string home;  // top-left corner
  // Erasing and scrolling.
  std::string clear;  // clear the screen, cursor home
  std::string el;     // clear to end of line
  std::string dl1;    // delete the cursor's line, rows below move up
  std::string il1;    // insert a blank line at the cursor's row
  std::string csr;    // scroll region (top, bottom, 0-based); homes the cursor
  std::string ind;    // scroll up one line at the bottom of the region
  std::string ri;     // scroll down one line at the top of the region
  bool bce = false;   // erasing fills with the current background colour
  // Automatic margins: a character in the last column wraps; without xenl
  // one in the bottom-right cell scrolls the screen.
  bool am = false;
  bool xenl = false;
  // Attributes.
  std::string sgr0;
  std::string setaf;  // foreground colour n
  std::string setab;  // background colour n
  std::string bold;
  std::string blink;
  // Reverse video (rev, else standout): how a terminal without colours
  // shows a cell whose background is not black.
  std::string reverse;
  int colours = 0;
  // The line-drawing set: switching on, off, enabling it, and the map of
  // VT100 graphics characters to the terminal's own.
  std::string smacs;
  std::string rmacs;
  std::string enacs;
  std::string acsc;
  // Full-screen mode and the cursor.
  std::string smcup;
  std::string rmcup;
  std::string civis;
  std::string cnorm;
  std::string cvvis;
  std::string bel;
  // The literal forms of cup, hpa, vpa and csr (see FindLiteralForms).
  LiteralForm cupForm, hpaForm, vpaForm, csrForm;
  // The strings of the keys of kKeyCapNames the entry has.
  std::vector<KeyString> keys;

  // Whether setaf and setab are plain ANSI SGR sequences (ESC [ ... m), so
  // that several changes can share one sequence and blink or bold can be
  // ended by their own codes (25, 22) instead of a reset.
  bool ansiSgr = false;
  // Whether cup is ECMA-48's CSI row ; column H, which takes a column of 1
  // when the column is left out (and row 1 as well: CSI H).
  bool ansiCup = false;

  // The terminal character that stands for a VT100 line-drawing character
  // ('q' horizontal line, 'x' vertical ...), when the terminal has one that
  // is printable ASCII (the PC types' sets hold CP437 bytes and controls,
  // which the ASCII encoding never sends: it draws + - | instead).
  std::optional<char> AcsChar(char vt100) const;
};

// Reads a terminal type's entry from terminfo; nothing when the type is
// unknown, is "dumb", or has no cursor addressing. Every string comes without
// its padding: the delays terminfo writes as $<n> (milliseconds, with "*"
// and "/" after the number) are for terminals on slow serial lines; on a
// pseudo-terminal or a network connection they would only show as text, and
// the terminal's own flow control takes their place.
std::optional<TermCaps> LoadTermCaps(std::string_view term);

// A terminfo string with its padding markers taken out, the way tputs reads
// them: "$<" a number (digits, at most one decimal), any of "*" and "/", ">".
// Anything else, a "$<" without its ">" included, stays as it is.
std::string WithoutPadding(std::string_view cap);

// A parameterised capability expanded with tiparm.
std::string Expand(const std::string& cap, int p1);
std::string Expand(const std::string& cap, int p1, int p2);

// Finds the literal forms of a terminal's cup, hpa, vpa and csr (LoadTermCaps
// does; capabilities set by hand need it again).
void FindLiteralForms(TermCaps& caps);
// A capability of one or two parameters appended to `out` by its literal
// form, or by tiparm where it has none; and the length that takes.
void AppendParam(std::string& out, const std::string& cap, const LiteralForm& form, int p1, int p2 = 0);
size_t ParamLength(const std::string& cap, const LiteralForm& form, int p1, int p2 = 0);

}  // namespace console
