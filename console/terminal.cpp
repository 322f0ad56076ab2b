// The terminal back end. The terminal is put in raw mode by hand (termios),
// the screen is drawn by the TermWriter over the terminfo entry of TERM, and
// keys are read from standard input (poll and read) and decoded by the
// KeyDecoder. No curses screen management is used.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "console/job_control.h"
#include "console/text_screen.h"

namespace console {
namespace {

// What the signal handlers may touch: flags for the back end, and the
// terminal's own settings and the bytes that put it back, so that a handler
// calls nothing that is not async-signal-safe. Signal handlers can reach
// nothing but file-scope state, so this one record is it.
struct SignalShared {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t breakRequested = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t stopRequested = 0;
  char restore[512] = {};
  size_t restoreLength = 0;
  termios saved{};
  bool haveSaved = false;
  int outFlags = -1;  // standard output's file status flags before the session
};
SignalShared gShared;
// What an ending signal runs before the program ends (set once, before the
// handlers are installed).
void (*gOnEnding)() = nullptr;

void RunOnEnding() {
  if (gOnEnding != nullptr) gOnEnding();
}
// The session that std::exit must close (the break path ends the program so).
TerminalBackend* gActive = nullptr;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kNoticeSignals[] = {SIGINT, SIGWINCH, SIGCONT};

// The restore bytes and the saved modes, from a signal handler: the write
// never blocks (a terminal that stopped reading keeps none of it), and the
// modes are set at once, without waiting for output to drain.
void PutBackTerminal() {
  const int flags = gShared.outFlags >= 0 ? gShared.outFlags : ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  ssize_t ignored = ::write(STDOUT_FILENO, gShared.restore, gShared.restoreLength);
  (void)ignored;
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShared.saved);
}

// SIGTERM, SIGHUP and the fatal signals: the terminal is put back, then the
// signal does what it would have done (the handler was reset on entry).
// SIGPIPE, the output gone, ends the program as a hang-up does.
void OnEndingSignal(int sig) {
  const int saved = errno;
  if (gShared.active) {
    gShared.active = 0;
    PutBackTerminal();
  }
  RunOnEnding();
  if (sig == SIGPIPE) {
    ::signal(SIGHUP, SIG_DFL);
    sig = SIGHUP;
  }
  ::raise(sig);  // blocked until the handler returns, then the default action
  errno = saved;
}

// Stops the program as SIGTSTP's default action does (the shell sees a
// job stopped by Ctrl-Z); returns when it is continued, the handler back.
void StopNow(void (*handler)(int)) {
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  ::raise(SIGTSTP);
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTSTP, &sa, nullptr);
}

// Ctrl-Z (the terminal's suspend key) or kill -TSTP. During a session it is
// only noted: the main loop finishes the update it is writing, puts the
// terminal back and stops (TerminalBackend::Stop) where job control holds
// the stop; SIGCONT brings raw mode and the screen back.
void OnStopSignal(int) {
  if (gShared.active) {
    gShared.stopRequested = 1;
    return;
  }
  const int saved = errno;
  StopNow(OnStopSignal);
  errno = saved;
}

void OnNoticeSignal(int sig) {
  if (sig == SIGINT) {
    if (!gShared.active) {  // no session: Ctrl-C ends the program as usual
      RunOnEnding();
      ::signal(SIGINT, SIG_DFL);
      ::raise(SIGINT);
      return;
    }
    gShared.breakRequested = 1;
  }
  if (sig == SIGWINCH) gShared.resized = 1;
  if (sig == SIGCONT) gShared.continued = 1;
}

// Once for the whole run: while no session is active the handlers do what
// the default actions do.
void InstallHandlersOnce() {
  static const bool installed = [] {
    for (int sig : kEndingSignals) {
      struct sigaction sa {};
      sa.sa_handler = OnEndingSignal;
      sa.sa_flags = SA_RESETHAND;
      sigemptyset(&sa.sa_mask);
      ::sigaction(sig, &sa, nullptr);
    }
    for (int sig : kNoticeSignals) {
      struct sigaction sa {};
      sa.sa_handler = OnNoticeSignal;
      sigemptyset(&sa.sa_mask);
      ::sigaction(sig, &sa, nullptr);
    }
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTSTP, &sa, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace

void InstallSignalHandlers(void (*onEnding)()) {
  if (onEnding != nullptr) gOnEnding = onEnding;
  InstallHandlersOnce();
}

namespace {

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

// Raw mode but for the suspend key (Ctrl-Z), which stays the terminal's
// signal as the shell set it (none where the shell had the signal keys
// off); the break and quit keys come as bytes (Ctrl-C is the break key
// byte), and nothing typed or written is flushed by the signal: the stop
// throws away only the keys typed before it (TerminalBackend::Stop).
termios RawModes(termios t) {
  const bool signalKeys = (t.c_lflag & ISIG) != 0;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_lflag |= ISIG | NOFLSH;
  t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (!signalKeys) t.c_cc[VSUSP] = _POSIX_VDISABLE;
  t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

TermWriter MakeWriter() {
  const char* term = std::getenv("TERM");
  const std::string name = term ? term : "";
  // The terminal type's description is a file too: with no descriptor left
  // (the limit of open files reached) say so, not that the type is unusable.
  if (const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC); probe >= 0) {
    ::close(probe);
  } else if (errno == EMFILE || errno == ENFILE) {
    throw std::runtime_error("no file descriptor left to read the terminal type (too many open files; see ulimit -n)");
  }
  const std::optional<TermCaps> caps = LoadTermCaps(name);
  if (!caps) throw std::runtime_error("cannot use the terminal type " + (term ? name : std::string("(unset)")));
  // The locale's name is enough to know the terminal's encoding; loading the
  // locale (setlocale) would open some fifteen files at every start.
  const bool utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return TermWriter(*caps, CharsetForRun(name, utf8, std::getenv("LOMVIK_CHARSET")));
}

bool TypedKeysAreUtf8(Charset shown) {
  const char* term = std::getenv("TERM");
  const bool utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return TypesUtf8(term ? term : "", utf8, shown);
}

}  // namespace

std::optional<TerminalSize> QueryTerminalSize(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return std::nullopt;
  return TerminalSize{ws.ws_col, ws.ws_row};
}

Charset CharsetForRun(std::string_view term, bool utf8Locale, const char* lomvikCharset) {
  if (lomvikCharset != nullptr && *lomvikCharset != '\0') {
    if (const std::optional<Charset> c = ParseCharset(lomvikCharset)) return *c;
    throw std::runtime_error(std::string("LOMVIK_CHARSET must be utf-8, cp437 or ascii, not ") + lomvikCharset);
  }
  return ChooseCharset(term, utf8Locale);
}

int LastRowInUse(const TextScreen& screen) {
  const int cursorRow = screen.CurrentWindow().top + screen.WhereY() - 1;
  for (int y = screen.Rows(); y > cursorRow; --y) {
    for (int x = 1; x <= screen.Columns(); ++x) {
      const Cell c = screen.At(x, y);
      if ((c.ch != ' ' && c.ch != 0 && c.ch != 0xFF) || AttrBack(c.attr) != 0) return y;
    }
  }
  return std::clamp(cursorRow, 1, screen.Rows());
}

TerminalBackend::TerminalBackend()
    : writer_(MakeWriter()), decoder_(TypedKeysAreUtf8(writer_.GetCharset()), writer_.Caps().keys) {
  if (const auto size = QueryTerminalSize(STDOUT_FILENO)) size_ = *size;
  gShared.haveSaved = ::tcgetattr(STDIN_FILENO, &gShared.saved) == 0;
  gShared.outFlags = ::fcntl(STDOUT_FILENO, F_GETFL);
  raw_ = RawModes(gShared.saved);
  ShareRestoreBytes();
  InstallHandlersOnce();
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  active_ = true;
  gActive = this;
  gShared.active = 1;
  static const bool registered = std::atexit(LeaveTerminalAtExit) == 0;
  (void)registered;
  WriteAll(writer_.Begin(size_.rows, size_.columns));
  ShareRestoreBytes();
}

void TerminalBackend::ShareRestoreBytes() {
  // The handlers that write these bytes wait while they change.
  sigset_t all, before;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &before);
  const std::string restore = writer_.RestoreBytes();
  gShared.restoreLength = std::min(restore.size(), sizeof gShared.restore);
  std::memcpy(gShared.restore, restore.data(), gShared.restoreLength);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

TerminalBackend::~TerminalBackend() { Leave(); }

void TerminalBackend::Leave() {
  if (!active_) return;
  leaving_ = true;
  active_ = false;
  gShared.active = 0;
  gActive = nullptr;
  WriteAll(writer_.End());
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShared.saved);
}

void TerminalBackend::LeaveShowing(const TextScreen& screen) {
  if (!active_) return;
  Leave();
  WriteAll(writer_.Lines(screen, LastRowInUse(screen), size_.columns));
}

void TerminalBackend::LeaveAtExit() {
  if (lastScreen_ != nullptr) {
    LeaveShowing(*lastScreen_);
  } else {
    Leave();
  }
}

void TerminalBackend::AddWakeFd(int fd, std::function<void()> onReadable) {
  RemoveWakeFd(fd);
  wakeFds_.push_back(WakeFd{fd, std::move(onReadable)});
}

void TerminalBackend::RemoveWakeFd(int fd) {
  std::erase_if(wakeFds_, [fd](const WakeFd& w) { return w.fd == fd; });
}

bool TerminalBackend::Ending() const {
  if (leaving_ || EndingBegun() || breakRequested_ || gShared.breakRequested || decoder_.EndingKeyWaiting())
    return true;
  const WaysOut& ways = CurrentWaysOut();
  if (ways.quitKey != 0 && decoder_.FirstKeyIs(ways.quitKey)) return true;
  return ways.timeOutSecond && !decoder_.HasKey() && RealMs() >= uint64_t{*ways.timeOutSecond} * 1000;
}

// The bytes go out without blocking: while the terminal takes nothing,
// the wait is on its output and on the keys, so a break or F10 typed then is
// seen. Once the program is ending (leaving, or a break or F10 waiting) the
// terminal has a second to take the rest; one that has stopped reading is
// then given up.
void TerminalBackend::WriteAll(std::string_view bytes) {
  // Most refreshes have nothing to send (the writer compares nothing when
  // nothing changed): no call reaches the system for them.
  if (bytes.empty()) return;
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  bool gone = false, stalled = false;
  while (!bytes.empty() && !gone && !stalled) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      stalled = !WaitForOutput();
    } else {
      gone = true;
    }
  }
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
  if (gone) EndAsHangUp();
  if (stalled) GiveUpOutput();
}

bool TerminalBackend::WaitForOutput() {
  int timeoutMs = -1;
  if (Ending()) {
    const uint64_t now = MonotonicMs();
    if (endBy_ == 0) endBy_ = now + kEndingOutputMs;
    if (now >= endBy_) return false;
    timeoutMs = static_cast<int>(endBy_ - now);
  } else {
    endBy_ = 0;  // a key typed since stopped the ending (a time-out's)
    // The wait's time-out begins the program's end when its second comes.
    if (const std::optional<uint32_t> second = CurrentWaysOut().timeOutSecond) {
      const uint64_t at = uint64_t{*second} * 1000, now = RealMs();
      timeoutMs = static_cast<int>(std::min<uint64_t>(at > now ? at - now : 0, 24ull * 3600 * 1000));
    }
  }
  pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {STDIN_FILENO, POLLIN, 0}};
  const nfds_t count = active_ ? 2 : 1;
  if (::poll(fds, count, timeoutMs) > 0 && count == 2 && (fds[1].revents & POLLIN) != 0) {
    char buf[256];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), MonotonicMs());
  }
  return true;
}

void TerminalBackend::GiveUpOutput() {
  // The modes go back at once, and the rest of the output (the program's
  // own and that of stdio) goes nowhere, so nothing can wait on it again.
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShared.saved);
  gShared.restoreLength = 0;
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere >= 0) {
    ::dup2(nowhere, STDOUT_FILENO);
    ::close(nowhere);
  }
}

void TerminalBackend::EndAsHangUp() {
  // The output is gone: nothing more is written; the modes go back.
  active_ = false;
  gShared.active = 0;
  gActive = nullptr;
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShared.saved);
  ::signal(SIGHUP, SIG_DFL);
  ::raise(SIGHUP);
  ::_exit(1);
}

void TerminalBackend::Present(const TextScreen& screen) {
  lastScreen_ = &screen;
  if (!active_) return;
  TakeSignals();
  Show(screen);
}

void TerminalBackend::Show(const TextScreen& screen) {
  if (size_.columns < kScreenWidth || size_.rows < kMinRows) {
    if (!noticeShown_) {
      const std::string text = "Lomvik needs 80 x " + std::to_string(kMinRows) + "; the terminal is " +
                               std::to_string(size_.columns) + " x " + std::to_string(size_.rows) + ".";
      WriteAll(writer_.Notice(text));
      noticeShown_ = true;
    }
    return;
  }
  noticeShown_ = false;
  WriteAll(writer_.Update(screen));
}

void TerminalBackend::TakeSignals() {
  if (gShared.breakRequested) {
    gShared.breakRequested = 0;
    decoder_.Feed("\x03", MonotonicMs());  // SIGINT stands for a typed Ctrl-C
  }
  if (decoder_.TakeBreak()) {
    breakRequested_ = true;
    ++events_;
  }
  // A stop that came while the screen was redrawn after the last one is
  // taken at once, as many times as they come.
  while (active_ && (gShared.stopRequested || gShared.continued)) {
    if (gShared.stopRequested) Stop();
    if (gShared.continued) Continue();
  }
  if (!active_) return;
  if (gShared.resized) ApplyResize();
}

void TerminalBackend::Stop() {
  gShared.stopRequested = 0;
  // Without job control the stop would be discarded: nothing changes.
  if (!StopWouldHold()) return;
  // Between two updates: the terminal as the shell left it, then stopped.
  WriteAll(writer_.RestoreBytes());
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &gShared.saved);
  // Keys typed for the viewer and not yet read are not the shell's.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  writer_.Invalidate();
  StopNow(OnStopSignal);
  gShared.continued = 1;  // continued: raw mode and the whole screen again
}

void TerminalBackend::Continue() {
  gShared.continued = 0;
  // Whoever had the terminal while the program was stopped may have changed
  // its modes and its screen: raw mode again, and the whole screen redrawn.
  if (gShared.haveSaved) ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_);
  if (const auto size = QueryTerminalSize(STDOUT_FILENO)) size_ = *size;
  WriteAll(writer_.Begin(size_.rows, size_.columns));
  ShareRestoreBytes();
  noticeShown_ = false;
  // The screen at once, also where the program waits for a key without
  // presenting (a prompt's input).
  if (lastScreen_ != nullptr) Show(*lastScreen_);
  // What was typed before the screen came back was meant for someone else
  // (the shell) or for a screen no longer shown: the keys after it count.
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.Discard();
  ++events_;
}

void TerminalBackend::ApplyResize() {
  gShared.resized = 0;
  if (const auto size = QueryTerminalSize(STDOUT_FILENO)) size_ = *size;
  writer_.SetRows(size_.rows, size_.columns);
  ShareRestoreBytes();
  noticeShown_ = false;
  resizeReported_ = true;
  ++events_;
}

// The notice signals are held back while the flags are looked at and let
// through only inside the wait, so that one noted just before it (a stop
// during a redraw) never waits for the next key.
int TerminalBackend::PollUnlessNoted(std::vector<pollfd>& fds, int timeoutMs) {
  sigset_t notice, before;
  sigemptyset(&notice);
  for (int sig : kNoticeSignals) sigaddset(&notice, sig);
  sigaddset(&notice, SIGTSTP);
  ::sigprocmask(SIG_BLOCK, &notice, &before);
  const bool noted = gShared.stopRequested || gShared.continued || gShared.resized || gShared.breakRequested;
  const timespec wait{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1'000'000};
  const timespec none{};
  const int rc = ::ppoll(fds.data(), fds.size(), noted ? &none : timeoutMs < 0 ? nullptr : &wait, &before);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return rc;
}

bool TerminalBackend::PollInput(int timeoutMs) {
  if (const auto deadline = decoder_.Deadline()) {
    const uint64_t now = MonotonicMs();
    const int left = *deadline > now ? static_cast<int>(*deadline - now) : 0;
    timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
  }
  std::vector<pollfd> fds{{STDIN_FILENO, POLLIN, 0}};
  for (const WakeFd& w : wakeFds_) fds.push_back(pollfd{w.fd, POLLIN, 0});
  const int rc = PollUnlessNoted(fds, timeoutMs);
  bool woken = false;
  if (rc > 0) {
    const short in = fds[0].revents;
    bool gone = (in & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (in & POLLIN) == 0;
    if (in & POLLIN) {
      char buf[256];
      const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), MonotonicMs());
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        gone = true;
      }
    }
    if (gone) EndAsHangUp();  // the terminal went away
    // The callbacks may change the list: run them from a copy.
    std::vector<std::function<void()>> ready;
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents != 0) ready.push_back(wakeFds_[i - 1].onReadable);
    for (auto& f : ready) f();
    woken = !ready.empty();
  }
  decoder_.Expire(MonotonicMs());
  TakeSignals();
  return woken;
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

void TerminalBackend::WaitForKey(std::optional<uint32_t> untilSecond) {
  if (!active_) return;
  const uint32_t eventsBefore = events_;
  const std::optional<uint64_t> wakeBy = TakeWakeBy();
  TakeSignals();
  for (;;) {
    if (decoder_.HasKey() || events_ != eventsBefore) return;
    int timeoutMs = -1;
    if (untilSecond) {
      const uint64_t until = uint64_t{*untilSecond} * 1000, now = RealMs();
      if (now >= until) return;
      timeoutMs = static_cast<int>(std::min<uint64_t>(until - now, 24ull * 3600 * 1000));
    }
    if (wakeBy) {
      const uint64_t now = NowMs();
      if (now >= *wakeBy) return;
      const auto left = static_cast<int>(std::min<uint64_t>(*wakeBy - now, 24ull * 3600 * 1000));
      if (timeoutMs < 0 || left < timeoutMs) timeoutMs = left;
    }
    // A file followed without inotify is compared once a second.
    const bool statWatch = watch_.NeedsStat();
    if (statWatch && (timeoutMs < 0 || timeoutMs > 1000)) timeoutMs = 1000;
    if (PollInput(timeoutMs) || statWatch) return;
  }
}

void TerminalBackend::WatchFile(std::string_view path) {
  if (watchFd_ >= 0) RemoveWakeFd(watchFd_);
  watch_.Watch(path);
  watchFd_ = watch_.Fd();
  if (watchFd_ >= 0) AddWakeFd(watchFd_, [this] { watch_.Drain(); });
}

bool TerminalBackend::TakeFileChange() { return watch_.TakeChange(MonotonicMs()); }

uint32_t TerminalBackend::NowSeconds() { return static_cast<uint32_t>(RealMs() / 1000); }

Date TerminalBackend::Today() { return LocalToday(); }

void TerminalBackend::Bell() {
  if (active_) WriteAll(writer_.Caps().bel.empty() ? std::string_view("\a") : writer_.Caps().bel);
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

size_t TerminalBackend::KeyBytesWaiting() {
  if (!active_) return 0;
  PollInput(0);  // what was typed before the work began is read first
  return decoder_.KeyBytes();
}

GiveUpKey TerminalBackend::TakeGiveUpKey(size_t after) {
  if (!active_) return GiveUpKey::kNone;
  PollInput(0);  // the keys typed and the signals come in first (SIGINT is a Ctrl-C)
  if (breakRequested_) return GiveUpKey::kBreak;
  return decoder_.DropToGiveUpKey(after);
}

bool TerminalBackend::TakeResize() {
  if (active_) TakeSignals();
  const bool b = resizeReported_;
  resizeReported_ = false;
  return b;
}

}  // namespace console
