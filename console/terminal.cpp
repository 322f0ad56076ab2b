// The terminal back end over ncursesw. The emulated 80-column screen is drawn
// from the terminal's top-left corner; every cell goes out as the glyph of
// its CP437 code (in a UTF-8 locale the Unicode glyph, otherwise the
// line-drawing set for box characters and "?" for the rest of the upper
// half), so no byte of a document ever reaches the terminal as itself.
// Keys are read from standard input by hand (poll and read) and decoded by
// the KeyDecoder; ncurses only draws.
#define NCURSES_WIDECHAR 1
#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "console/cp437.h"
#include "console/text_screen.h"

namespace console {
namespace {

// What the signal handlers may touch: flags for the back end, and the
// terminal's own settings and escape strings to put it back without calling
// anything that is not async-signal-safe. Signal handlers can reach nothing
// but file-scope state, so this one record is it.
struct SignalShared {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t breakRequested = 0;
  volatile sig_atomic_t resized = 0;
  char restore[512] = {};
  size_t restoreLength = 0;
  termios saved{};
  bool haveSaved = false;
};
SignalShared gShared;
// The session that std::exit must close (the break path ends the program so).
TerminalBackend* gActive = nullptr;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNoticeSignals[] = {SIGINT, SIGWINCH};
constexpr size_t kHandled = std::size(kEndingSignals) + std::size(kNoticeSignals);

// PC colour numbers to ANSI ones: the PC has blue where ANSI has red.
constexpr uint8_t kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct LineGlyph {
  uint8_t code;
  char acs;  // the VT100 line-drawing character standing for it
};

// Box characters and blocks in a terminal without UTF-8; double lines are
// shown as single ones, the line-drawing set having no others.
constexpr LineGlyph kLineGlyphs[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},
};

void PutBackTerminal() {
  if (!gShared.active) return;
  gShared.active = 0;
  ssize_t ignored = ::write(STDOUT_FILENO, gShared.restore, gShared.restoreLength);
  (void)ignored;
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gShared.saved);
}

// SIGTERM, SIGHUP and the fatal signals: the terminal is put back, then the
// signal does what it would have done (the handler was reset on entry).
void OnEndingSignal(int sig) {
  const int saved = errno;
  PutBackTerminal();
  ::raise(sig);  // blocked until the handler returns, then the default action
  errno = saved;
}

void OnNoticeSignal(int sig) {
  if (sig == SIGINT) gShared.breakRequested = 1;
  if (sig == SIGWINCH) gShared.resized = 1;
}

struct SavedHandlers {
  struct sigaction old[kHandled];
};

void InstallHandlers(SavedHandlers& saved) {
  size_t i = 0;
  for (int sig : kEndingSignals) {
    struct sigaction sa {};
    sa.sa_handler = OnEndingSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, &saved.old[i++]);
  }
  for (int sig : kNoticeSignals) {
    struct sigaction sa {};
    sa.sa_handler = OnNoticeSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, &saved.old[i++]);
  }
}

void RestoreHandlers(const SavedHandlers& saved) {
  size_t i = 0;
  for (int sig : kEndingSignals) ::sigaction(sig, &saved.old[i++], nullptr);
  for (int sig : kNoticeSignals) ::sigaction(sig, &saved.old[i++], nullptr);
}

// File scope for the same reason as gShared: restored when the session ends.
SavedHandlers gSavedHandlers;

void AddRestoreString(const char* capability) {
  const char* s = tigetstr(capability);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  const size_t n = std::strlen(s);
  if (gShared.restoreLength + n > sizeof gShared.restore) return;
  std::memcpy(gShared.restore + gShared.restoreLength, s, n);
  gShared.restoreLength += n;
}

void LeaveTerminalAtExit() {
  if (gActive != nullptr) gActive->LeaveAtExit();
}

uint64_t MonotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000;
}

uint64_t RealMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000;
}

int AnsiColour(int pc) { return kPcToAnsi[pc & 7] + (pc & 8); }

chtype NarrowGlyph(uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  if (code == 0) return ' ';
  for (const LineGlyph& g : kLineGlyphs)
    if (g.code == code) return NCURSES_ACS(g.acs);
  return '?';
}

std::string Sgr(uint8_t attr) {
  const int fg = AttrFore(attr), bg = AttrBack(attr);
  std::string s = "\x1b[0;";
  s += std::to_string((fg >= 8 ? 90 : 30) + kPcToAnsi[fg & 7]);
  s += ';';
  s += std::to_string(40 + kPcToAnsi[bg]);
  if (AttrBlink(attr)) s += ";5";
  s += 'm';
  return s;
}

}  // namespace

std::optional<TerminalSize> QueryTerminalSize(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row};
}

std::string AnsiLines(const TextScreen& screen, int lastRow) {
  std::string out;
  const int rows = std::min(lastRow, screen.Rows());
  for (int y = 1; y <= rows; ++y) {
    int shown = -1;
    for (int x = 1; x <= kScreenWidth; ++x) {
      const Cell c = screen.At(x, y);
      if (c.attr != shown) {
        out += Sgr(c.attr);
        shown = c.attr;
      }
      const char ch = static_cast<char>(c.ch);
      out += Cp437ToUtf8(std::string_view(&ch, 1));
    }
    out += "\x1b[0m\r\n";
  }
  return out;
}

int LastRowInUse(const TextScreen& screen) {
  const int cursorRow = screen.CurrentWindow().top + screen.WhereY() - 1;
  for (int y = screen.Rows(); y > cursorRow; --y) {
    for (int x = 1; x <= kScreenWidth; ++x) {
      const Cell c = screen.At(x, y);
      if ((c.ch != ' ' && c.ch != 0 && c.ch != 0xFF) || AttrBack(c.attr) != 0) return y;
    }
  }
  return std::clamp(cursorRow, 1, screen.Rows());
}

TerminalBackend::TerminalBackend() {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  gShared.haveSaved = ::tcgetattr(STDIN_FILENO, &gShared.saved) == 0;
  // Ours first: ncurses then leaves SIGINT, SIGTERM and SIGWINCH alone.
  InstallHandlers(gSavedHandlers);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    RestoreHandlers(gSavedHandlers);
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type ") + (term ? term : "(unset)"));
  }
  raw();
  noecho();
  nonl();
  typeahead(-1);  // keys are read here, not by ncurses
  SetUpColours();
  gShared.restoreLength = 0;
  AddRestoreString("sgr0");
  AddRestoreString("cnorm");
  AddRestoreString("rmcup");
  active_ = true;
  gActive = this;
  gShared.active = 1;
  static const bool registered = std::atexit(LeaveTerminalAtExit) == 0;
  (void)registered;
}

TerminalBackend::~TerminalBackend() { Leave(); }

void TerminalBackend::Leave() {
  if (!active_) return;
  active_ = false;
  gShared.active = 0;
  gActive = nullptr;
  curs_set(1);
  endwin();
  RestoreHandlers(gSavedHandlers);
  std::fflush(stdout);
}

void TerminalBackend::LeaveShowing(const TextScreen& screen) {
  if (!active_) return;
  Leave();
  const std::string lines = AnsiLines(screen, LastRowInUse(screen));
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

void TerminalBackend::LeaveAtExit() {
  if (lastScreen_ != nullptr) {
    LeaveShowing(*lastScreen_);
  } else {
    Leave();
  }
}

int TerminalBackend::Columns() const {
  if (active_) return COLS;
  const auto size = QueryTerminalSize(STDOUT_FILENO);
  return size ? size->columns : 0;
}

int TerminalBackend::AvailableRows() {
  if (active_) return LINES;
  const auto size = QueryTerminalSize(STDOUT_FILENO);
  return size ? size->rows : 0;
}

void TerminalBackend::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 128) {
    palette_ = Palette::k16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    palette_ = Palette::k8;
  } else {
    return;
  }
  const int fores = palette_ == Palette::k16 ? 16 : 8;
  const int total = fores * 8;
  // Pair 0 is light grey on black, the PC's colours at power-on; the others
  // follow in order from there (see PairOf).
  assume_default_colors(AnsiColour(7), AnsiColour(0));
  for (int n = 1; n < total; ++n) {
    const int m = (n + 7) % total;
    init_pair(static_cast<short>(n), static_cast<short>(AnsiColour(m % fores)),
              static_cast<short>(AnsiColour(m / fores)));
  }
  // Light grey on black again, as a pair of its own where the terminal has
  // one to spare: every return to pair 0 makes ncurses reset all attributes
  // and send both colours again, some 24 bytes at each short line's end.
  if (COLOR_PAIRS > total)
    init_pair(static_cast<short>(total), static_cast<short>(AnsiColour(7)), static_cast<short>(AnsiColour(0)));
}

int TerminalBackend::PairOf(uint8_t attr) const {
  if (palette_ == Palette::kNone) return 0;
  const int fores = palette_ == Palette::k16 ? 16 : 8;
  const int total = fores * 8;
  const int fore = palette_ == Palette::k16 ? AttrFore(attr) : AttrFore(attr) & 7;
  const int pair = (AttrBack(attr) * fores + fore + total - 7) % total;
  return pair == 0 && COLOR_PAIRS > total ? total : pair;
}

void TerminalBackend::PutCell(int x, int y, Cell c) {
  attr_t a = A_NORMAL;
  if (AttrBlink(c.attr)) a |= A_BLINK;
  if (palette_ != Palette::k16 && AttrFore(c.attr) >= 8) a |= A_BOLD;  // bright by bold
  if (palette_ == Palette::kNone && AttrBack(c.attr) != 0) a |= A_REVERSE;
  const int pair = PairOf(c.attr);
  if (utf8_) {
    const wchar_t text[2] = {static_cast<wchar_t>(Cp437Glyph(c.ch)), L'\0'};
    cchar_t cc{};
    setcchar(&cc, text, a, static_cast<short>(pair), nullptr);
    mvadd_wch(y - 1, x - 1, &cc);
  } else {
    mvaddch(y - 1, x - 1, NarrowGlyph(c.ch) | a | COLOR_PAIR(pair));
  }
}

void TerminalBackend::PlaceCursor(const TextScreen& screen) {
  static constexpr int kVisibility[] = {0, 2, 1};  // hidden, solid block, normal
  const int want = kVisibility[static_cast<int>(screen.Shape())];
  if (want != cursorVisibility_) {
    curs_set(want);
    cursorVisibility_ = want;
  }
  // A hidden cursor is left where the last change put it, which spares a
  // cursor move before and after every update.
  leaveok(stdscr, want == 0 ? TRUE : FALSE);
  if (want == 0) return;
  const Rect w = screen.CurrentWindow();
  const int x = std::clamp(w.left + screen.WhereX() - 1, 1, kScreenWidth);
  const int y = std::clamp(w.top + screen.WhereY() - 1, 1, std::min(screen.Rows(), LINES));
  move(y - 1, x - 1);
}

void TerminalBackend::DrawTooSmallNotice() {
  erase();
  mvprintw(0, 0, "Lomvik needs 80 x %d; the terminal is %d x %d.", kMinRows, COLS, LINES);
  shadowValid_ = false;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Present(const TextScreen& screen) {
  lastScreen_ = &screen;
  if (!active_) return;
  TakeSignals();
  if (COLS < kScreenWidth || LINES < kMinRows) {
    DrawTooSmallNotice();
    return;
  }
  if (!shadowValid_ || shadowRows_ != screen.Rows()) {
    erase();  // whatever lies right of or below the emulated screen stays blank
    shadowValid_ = false;
    shadowRows_ = screen.Rows();
  }
  const int rows = std::min(screen.Rows(), LINES);
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= kScreenWidth; ++x) {
      const Cell c = screen.At(x, y);
      Cell& sent = shadow_[static_cast<size_t>((y - 1) * kScreenWidth + (x - 1))];
      if (shadowValid_ && sent == c) continue;
      PutCell(x, y, c);
      sent = c;
    }
  }
  shadowValid_ = true;
  PlaceCursor(screen);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::TakeSignals() {
  if (gShared.breakRequested) {
    gShared.breakRequested = 0;
    decoder_.Feed("\x03", MonotonicMs());  // SIGINT stands for a typed Ctrl-C
  }
  if (decoder_.TakeBreak()) breakRequested_ = true;
  if (gShared.resized && active_) ApplyResize();
}

void TerminalBackend::ApplyResize() {
  gShared.resized = 0;
  if (const auto size = QueryTerminalSize(STDOUT_FILENO)) resizeterm(size->rows, size->columns);
  clearok(curscr, TRUE);
  shadowValid_ = false;
  resizeReported_ = true;
  ++resizes_;
}

void TerminalBackend::PollInput(int timeoutMs) {
  if (const auto deadline = decoder_.Deadline()) {
    const uint64_t now = MonotonicMs();
    const int left = *deadline > now ? static_cast<int>(*deadline - now) : 0;
    timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {watch_.Fd(), POLLIN, 0}};
  const nfds_t count = watch_.Fd() >= 0 ? 2 : 1;
  const int rc = ::poll(fds, count, timeoutMs);
  if (rc > 0 && count == 2 && (fds[1].revents & POLLIN) && watch_.Drain()) ++fileEvents_;
  const pollfd& p = fds[0];
  if (rc > 0 && p.revents != 0) {
    bool gone = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (p.revents & POLLIN) == 0;
    if (p.revents & POLLIN) {
      char buf[256];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), MonotonicMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone = true;
      }
    }
    if (gone) {
      // The terminal went away: end as a hang-up does.
      Leave();
      ::signal(SIGHUP, SIG_DFL);
      ::raise(SIGHUP);
      ::_exit(1);
    }
  }
  decoder_.Expire(MonotonicMs());
  TakeSignals();
}

bool TerminalBackend::KeyWaiting() {
  if (!active_) return false;
  PollInput(0);
  return decoder_.HasKey();
}

uint8_t TerminalBackend::ReadKeyByte() {
  if (!active_) return 13;
  while (!decoder_.HasKey()) PollInput(-1);
  return decoder_.PopKey();
}

void TerminalBackend::WaitForKeyOrSecond() {
  if (!active_) return;
  const uint64_t nextSecond = (RealMs() / 1000 + 1) * 1000;
  const uint32_t resizesBefore = resizes_;
  const uint32_t fileEventsBefore = fileEvents_;
  for (;;) {
    if (decoder_.HasKey() || resizes_ != resizesBefore || fileEvents_ != fileEventsBefore) return;
    const uint64_t now = RealMs();
    if (now >= nextSecond) return;
    PollInput(static_cast<int>(nextSecond - now));
  }
}

uint32_t TerminalBackend::NowSeconds() { return static_cast<uint32_t>(RealMs() / 1000); }

Date TerminalBackend::Today() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void TerminalBackend::Bell() {
  if (active_) beep();
}

void TerminalBackend::DelayMs(uint32_t ms) {
  const uint64_t end = MonotonicMs() + ms;
  for (uint64_t now = MonotonicMs(); now < end; now = MonotonicMs()) {
    const timespec ts{static_cast<time_t>((end - now) / 1000), static_cast<long>((end - now) % 1000) * 1'000'000};
    ::nanosleep(&ts, nullptr);
  }
}

bool TerminalBackend::TakeBreakRequest() {
  if (active_) TakeSignals();
  const bool b = breakRequested_;
  breakRequested_ = false;
  return b;
}

bool TerminalBackend::TakeFileChange() { return watch_.TakeChange(MonotonicMs()); }


bool TerminalBackend::TakeResize() {
  if (active_) TakeSignals();
  const bool b = resizeReported_;
  resizeReported_ = false;
  return b;
}

}  // namespace console
