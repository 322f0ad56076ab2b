// The terminal back end on a pseudo-terminal: what it writes is read back
// from the pty's master side and checked byte for byte, the screen and the
// lines it leaves on the normal screen (the F10 wallpaper's path). A
// document cell must go out as the glyph of its code, never as the byte
// itself, so the only control bytes in the output are those of the back
// end's own sequences, in each of the three encodings. Each session runs in
// a child process.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/cells.h"
#include "console/charset.h"
#include "console/cp437.h"
#include "console/term_caps.h"
#include "console/terminal.h"
#include "console/text_screen.h"
#include "tests/cp437_oracle.h"

namespace {

using console::Cell;
using console::TextScreen;

// A screen with every code 0-255 in rows 1-4 (each with its code as its
// attribute too), and a line of a document that tries to send escape
// sequences of its own on row 6.
TextScreen EveryCodeScreen() {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  std::vector<Cell> cells;
  cells.reserve(256);
  for (int code = 0; code < 256; ++code) cells.push_back(Cell{static_cast<uint8_t>(code), static_cast<uint8_t>(code)});
  s.Restore(console::Rect{1, 1, 64, 4}, cells);
  const std::string_view hostile(
      "\x1b]0;PWNED\x07\x1b[2J\x9b"
      "31m\x1bP1$r\x1b\\",
      22);
  std::vector<Cell> row;
  for (char c : hostile) row.push_back(Cell{static_cast<uint8_t>(c), 0x07});
  s.Restore(console::Rect{1, 6, static_cast<int>(hostile.size()), 6}, row);
  return s;
}

// Runs one full-screen session in a child on a fresh 80 x 25 pty: enter,
// show the screen, leave. Returns everything the child wrote.
std::string SessionOutput(const char* term, const char* locale, const char* charset = nullptr) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return "openpty failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::setenv("TERM", term, 1);
    ::setenv("LC_ALL", locale, 1);
    if (charset) {
      ::setenv("LOMVIK_CHARSET", charset, 1);
    } else {
      ::unsetenv("LOMVIK_CHARSET");
    }
    {
      const TextScreen screen = EveryCodeScreen();
      console::TerminalBackend backend;
      backend.Present(screen);
      backend.LeaveShowing(screen);
    }
    ::_exit(0);
  }
  ::close(slave);
  std::string out;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the child has closed its side
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

struct Scanned {
  std::u32string text;               // what is shown, escape sequences taken out
  std::vector<std::string> foreign;  // control bytes outside the grammar of a sequence
};

bool IsOneCharEscape(unsigned char c) {
  // ESC 7, ESC 8, ESC =, ESC >, ESC M and the like; not the introducers of
  // strings (DCS P, OSC ], SOS X, PM ^, APC _) nor CSI [.
  return c >= 0x30 && c <= 0x7E && c != '[' && c != ']' && c != 'P' && c != 'X' && c != '^' && c != '_';
}

// In CP437 (cp437 true) every byte of 0x80 and above is a glyph of its own.
Scanned Scan(std::string_view out, bool cp437 = false) {
  Scanned s;
  auto at = [&](size_t i) -> unsigned char { return i < out.size() ? static_cast<unsigned char>(out[i]) : 0; };
  for (size_t i = 0; i < out.size();) {
    const unsigned char b = at(i);
    if (b == 0x1B) {
      const unsigned char next = at(i + 1);
      if (next == '[') {
        size_t j = i + 2;
        while (at(j) >= 0x30 && at(j) <= 0x3F) ++j;
        while (at(j) >= 0x20 && at(j) <= 0x2F) ++j;
        if (at(j) >= 0x40 && at(j) <= 0x7E) {
          i = j + 1;
          continue;
        }
      } else if ((next == '(' || next == ')') && at(i + 2) >= 0x30) {
        i += 3;
        continue;
      } else if (IsOneCharEscape(next)) {
        i += 2;
        continue;
      }
      s.foreign.push_back(std::string(out.substr(i, 8)));
      ++i;
    } else if (b == '\r' || b == '\n' || b == '\b' || b == '\t' || b == 0x0E || b == 0x0F) {
      // Cursor moves, and the shifts between character sets (in sgr0 of some terminals).
      ++i;
    } else if (b < 0x20 || b == 0x7F) {
      s.foreign.push_back(std::string(1, static_cast<char>(b)));
      ++i;
    } else if (b < 0x80) {
      s.text += static_cast<char32_t>(b);
      ++i;
    } else if (cp437) {
      s.text += testing_cp437::Glyph(b);
      ++i;
    } else {
      const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (at(i + k) & 0x3F);
      if (cp >= 0x80 && cp <= 0x9F) s.foreign.push_back("C1 control");
      s.text += cp;
      i += len;
    }
  }
  return s;
}

std::string Shown(const std::vector<std::string>& v) {
  std::string all;
  for (const std::string& f : v) {
    for (unsigned char c : f)
      all += c < 0x20 || c == 0x7F ? std::string(1, '^').append(1, static_cast<char>(c ^ 0x40))
                                   : std::string(1, static_cast<char>(c));
    all += " | ";
  }
  return all;
}

class TerminalOutput : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalOutput, EveryCodeGoesOutAsItsGlyphNeverAsItself) {
  const std::string out = SessionOutput(GetParam(), "C.UTF-8");
  ASSERT_GT(out.size(), 256u);
  const Scanned s = Scan(out);
  EXPECT_TRUE(s.foreign.empty()) << Shown(s.foreign);
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = testing_cp437::Glyph(static_cast<uint8_t>(code));
    EXPECT_NE(s.text.find(glyph), std::u32string::npos) << "code " << code;
  }
  // The document's own would-be sequences are shown, not obeyed.
  const std::u32string shownEsc = U"\u2190]0;PWNED\u2022\u2190[2J";
  EXPECT_NE(s.text.find(shownEsc), std::u32string::npos);
  EXPECT_EQ(out.find("PWNED\x07"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalOutput, ::testing::Values("xterm-256color", "screen", "linux"),
                         [](const auto& test) {
                           std::string n = test.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(TerminalOutputWithoutUtf8, AsciiOnlyWithBoxesByTheLineDrawingSet) {
  const std::string out = SessionOutput("xterm-256color", "C");
  ASSERT_GT(out.size(), 256u);
  const Scanned s = Scan(out);
  EXPECT_TRUE(s.foreign.empty()) << Shown(s.foreign);
  for (unsigned char c : out) ASSERT_LT(c, 0x80) << "a byte of the upper half went out as itself";
  EXPECT_NE(out.find("\x1b(0"), std::string::npos) << "no switch to the line-drawing set";
  // Stand-ins: the smiley, the middle dot, a block.
  EXPECT_NE(s.text.find(U"<]0;PWNED.<[2J"), std::u32string::npos) << "hostile line";
  EXPECT_EQ(out.find("PWNED\x07"), std::string::npos);
}

// A PC or BBS terminal (by its type, or by LOMVIK_CHARSET) gets the CP437
// bytes 0x80-0xFF as themselves, and stand-ins for the codes it would obey;
// "ansi", which names terminals that may obey C1 controls, gets 0x80-0x9F as
// ASCII stand-ins.
TEST(TerminalOutputCp437, UpperHalfAsItselfControlsAsStandIns) {
  const struct {
    const char* term;
    const char* charset;
    int firstRaw;  // the lowest code of the upper half sent as itself
  } cases[] = {{"pc3", nullptr, 0x80}, {"xterm-256color", "cp437", 0x80}, {"ansi", nullptr, 0xA0}};
  for (const auto& [term, charset, firstRaw] : cases) {
    const std::string out = SessionOutput(term, "C.UTF-8", charset);
    ASSERT_GT(out.size(), 256u) << term;
    const Scanned s = Scan(out, true);
    EXPECT_TRUE(s.foreign.empty()) << term << Shown(s.foreign);
    for (int code = 0x80; code < 256; ++code)
      EXPECT_EQ(out.find(static_cast<char>(code)) != std::string::npos, code >= firstRaw) << term << " code " << code;
    EXPECT_EQ(out.find("PWNED\x07"), std::string::npos) << term;
    EXPECT_NE(s.text.find(U"<]0;PWNED\u2219<[2J"), std::u32string::npos) << term;
  }
}

// A descriptor added to the wait wakes it, and its callback runs: the hook
// that file following uses. Without it the wait (no time limit) would sleep
// until the alarm ends the child.
TEST(TerminalWait, AWatchedDescriptorEndsAWaitWithoutATimeLimit) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::setenv("TERM", "xterm-256color", 1);
    ::alarm(5);
    int fds[2];
    if (::pipe(fds) != 0) ::_exit(2);
    int woken = 0;
    {
      console::TerminalBackend backend;
      backend.AddWakeFd(fds[0], [&woken, fd = fds[0]] {
        char c;
        woken += ::read(fd, &c, 1) == 1 ? 1 : 0;
      });
      (void)!::write(fds[1], "x", 1);
      backend.WaitForKey(std::nullopt);
      backend.RemoveWakeFd(fds[0]);
    }
    ::_exit(woken == 1 ? 0 : 3);
  }
  ::close(slave);
  for (;;) {  // the child's output, until it closes its side
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 6000) <= 0) break;
    char buf[4096];
    if (::read(master, buf, sizeof buf) <= 0) break;
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Charsets, PcAndBbsTerminalsGetCp437TheLocaleDecidesTheRest) {
  struct Case {
    const char* term;
    bool utf8Locale;
    const char* setting;
    console::Charset expected;
  };
  using C = console::Charset;
  // clang-format off
  const Case cases[] = {
      {"pc3", true, nullptr, C::kCp437},          {"ansi-bbs", true, nullptr, C::kCp437},
      {"ansi", false, nullptr, C::kCp437NoC1},    {"pcansi-25", true, nullptr, C::kCp437},
      {"ansi", true, "cp437", C::kCp437},         {"ansi", true, nullptr, C::kCp437NoC1},
      {"ansi.sysk", true, nullptr, C::kCp437},    {"syncterm", true, nullptr, C::kCp437},
      {"scoansi", true, nullptr, C::kCp437},      {"cons25", true, nullptr, C::kCp437},
      {"xterm-256color", true, nullptr, C::kUtf8}, {"xterm-256color", false, nullptr, C::kAscii},
      {"ansi-m", true, nullptr, C::kUtf8},         {"pc3", true, "ASCII", C::kAscii},
      {"xterm", false, "utf-8", C::kUtf8},         {"linux", true, "cp437", C::kCp437},
      {"xterm", true, "", C::kUtf8},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(console::CharsetForRun(c.term, c.utf8Locale, c.setting), c.expected) << c.term << " " << c.setting;
  EXPECT_THROW(console::CharsetForRun("xterm", true, "latin1"), std::runtime_error);
}

// The locale is known by its name: LC_ALL, LC_CTYPE, LANG, the first set
// and not empty; UTF-8 by its codeset, spelt any of the usual ways.
// What is typed follows the terminal, not what LOMVIK_CHARSET makes of the
// screen: an xterm in a UTF-8 locale types UTF-8 even when shown ASCII or
// CP437; a PC or BBS type types CP437 bytes unless shown UTF-8.
TEST(Charsets, TypedKeysAreUtf8WhereTheTerminalSendsThem) {
  using C = console::Charset;
  const struct {
    const char* term;
    bool utf8Locale;
    C shown;
    bool utf8;
  } cases[] = {
      {"xterm", true, C::kUtf8, true},      {"xterm", true, C::kAscii, true},
      {"xterm", true, C::kCp437, true},     {"tmux-256color", true, C::kCp437NoC1, true},
      {"xterm", false, C::kAscii, false},   {"xterm", false, C::kCp437, false},
      {"ansi", true, C::kCp437NoC1, false}, {"syncterm", true, C::kCp437, false},
      {"pc3", true, C::kAscii, false},      {"ansi-bbs", false, C::kUtf8, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::TypesUtf8(c.term, c.utf8Locale, c.shown), c.utf8)
        << c.term << " " << c.utf8Locale << " " << console::CharsetName(c.shown);
}

TEST(Charsets, TheLocaleNamesItsEncoding) {
  const struct {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},      {nullptr, nullptr, "en_US.utf8", true},
      {nullptr, "de_DE.Utf-8@euro", "C", true}, {"", "", "sv_SE.UTF-8", true},
      {"C", nullptr, "en_US.UTF-8", false},     {"POSIX", nullptr, nullptr, false},
      {nullptr, nullptr, "en_US", false},       {nullptr, nullptr, "ja_JP.eucJP", false},
      {nullptr, nullptr, nullptr, false},       {nullptr, "en_GB.ISO-8859-1", "en_GB.UTF-8", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(console::LocaleIsUtf8(c.all, c.ctype, c.lang), c.utf8)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Charsets, AsciiStandInsArePrintableAndCp437OnesAreNotControls) {
  for (int code = 0; code < 256; ++code) {
    const char a = console::AsciiStandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << code;
    const uint8_t p = console::Cp437StandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(p >= 0x20 && p != 0x7F) << code;
  }
  EXPECT_EQ(console::AsciiStandIn(0xFA), '.');
  EXPECT_EQ(console::AsciiStandIn(0xDB), '#');
  EXPECT_EQ(console::AsciiStandIn(0xC4), '-');
  EXPECT_EQ(console::AsciiStandIn(0xBA), '|');
  EXPECT_EQ(console::AsciiStandIn(0xC9), '+');
  EXPECT_EQ(console::Cp437StandIn(0xB3), 0xB3);
}

// CP437 for "ansi": 0x80-0x9F, which a terminal may take for C1 controls,
// go as ASCII; the rest as CP437 does.
TEST(Charsets, WithoutC1TheBytes80To9FGoAsAscii) {
  const struct {
    uint8_t code, sent;
  } cases[] = {{0x80, 'C'},  {0x9B, 'c'},  {0x9D, 'Y'}, {0x9F, 'f'}, {0xA0, 0xA0},
               {0xFF, 0xFF}, {0x07, 0xF9}, {0x1B, '<'}, {'A', 'A'}};
  for (const auto& c : cases) EXPECT_EQ(console::Cp437NoC1StandIn(c.code), c.sent) << int{c.code};
  for (int code = 0; code < 256; ++code) {
    const uint8_t p = console::Cp437NoC1StandIn(static_cast<uint8_t>(code));
    EXPECT_TRUE(p >= 0x20 && p != 0x7F && (p < 0x80 || p >= 0xA0)) << code;
  }
}

// Terminfo's padding ("$<5>" in vt100's cup, "$<50>" in its clear) is for
// tputs to turn into delays; the writer sends no such marker as text.
TEST(TermCaps, PaddingIsLeftOutOfEveryCapability) {
  const std::optional<console::TermCaps> caps = console::LoadTermCaps("vt100");
  if (!caps) GTEST_SKIP() << "no terminfo entry for vt100";
  for (const std::string* cap :
       {&caps->cup, &caps->clear, &caps->el, &caps->sgr0, &caps->bold, &caps->blink, &caps->ri})
    EXPECT_EQ(cap->find("$<"), std::string::npos) << *cap;
  EXPECT_EQ(console::Expand(caps->cup, 4, 9), "\x1b[5;10H");
  EXPECT_EQ(caps->clear, "\x1b[H\x1b[J");
}

TEST(TermCaps, DumbUnknownAndTerminalsWithoutCursorAddressingAreNotUsable) {
  EXPECT_FALSE(console::LoadTermCaps("dumb"));
  EXPECT_FALSE(console::LoadTermCaps("no-such-terminal-type"));
  EXPECT_FALSE(console::LoadTermCaps(""));
  const auto xterm = console::LoadTermCaps("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_TRUE(xterm->ansiSgr);
  EXPECT_EQ(console::Expand(xterm->cup, 3, 42), "\x1b[4;43H");
  EXPECT_EQ(xterm->AcsChar('q'), 'q');
}

TEST(AnsiLines, LastRowInUseIsTheCursorsRowOrALowerOneWithText) {
  TextScreen s;
  s.SetMode(console::kModeC80, 25);
  s.GotoXY(1, 3);
  EXPECT_EQ(console::LastRowInUse(s), 3);
  s.Window(1, 10, 80, 25);
  s.GotoXY(5, 2);  // window-relative: screen row 11
  EXPECT_EQ(console::LastRowInUse(s), 11);
  s.Window(1, 1, 80, 25);
  s.GotoXY(1, 20);
  s.SetAttribute(console::MakeAttr(console::kLightGray, console::kBlue));  // a blank on blue counts
  s.Write(" ");
  s.GotoXY(1, 4);
  EXPECT_EQ(console::LastRowInUse(s), 20);
}

}  // namespace
