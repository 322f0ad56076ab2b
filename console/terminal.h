// The terminal back end: shows the emulated text screen on the terminal on
// standard output through Lomvik's own writer (console/term_writer.h, over
// the terminfo entry of TERM) and reads the keyboard from standard input
// through the key decoder. One object is the full-screen session: its
// constructor puts the terminal in raw mode and enters full-screen mode, its
// destructor leaves it, and so do SIGTERM, SIGHUP, SIGPIPE, the fatal
// signals and a call of std::exit while it is active. Every update goes out
// with one write; a signal handler's write never blocks. SIGTSTP (Ctrl-Z,
// the one signal key left on in raw mode, or kill -TSTP) is only noted by
// its handler: the program stops between two updates, where job control
// can stop it, and the keys typed before the screen comes back are dropped.
#pragma once

#include <poll.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/cells.h"
#include "console/charset.h"
#include "console/file_watch.h"
#include "console/free_memory.h"
#include "console/key_decoder.h"
#include "console/term_writer.h"

namespace console {

class TextScreen;

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// The size of the terminal on a descriptor, when it is one.
std::optional<TerminalSize> QueryTerminalSize(int fd);

// The last row worth keeping on the terminal: the cursor's row, or a lower
// one that holds text or a background colour.
int LastRowInUse(const TextScreen& screen);

// The encoding for this run: LOMVIK_CHARSET when set (an unknown value is
// an error), else by the terminal type and the locale's character set.
Charset CharsetForRun(std::string_view term, bool utf8Locale, const char* lomvikCharset);

// Installs the program's signal handlers, once for the whole run (the
// terminal back end does so too): the ending signals (SIGTERM, SIGHUP,
// SIGPIPE and the fatal ones) and SIGINT outside a session call onEnding
// (async-signal-safe: the temporary file of a write in progress is removed)
// and then end the program as their default actions do; in a session the
// terminal is put back first. BUILD.WFC and --stats install them at start.
void InstallSignalHandlers(void (*onEnding)());

class TerminalBackend : public Backend {
 public:
  // Enters full-screen mode on standard input and output; throws
  // std::runtime_error when the terminal cannot be used (an unknown type,
  // "dumb", one without cursor addressing, a bad LOMVIK_CHARSET).
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Leaves full-screen mode (once; later calls do nothing).
  void Leave();
  // Leaves full-screen mode and writes the screen's rows in use to the
  // terminal's normal screen, through the same writer and encoding, so that
  // they stay on the terminal as the program left them.
  void LeaveShowing(const TextScreen& screen);
  int Columns() const { return size_.columns; }
  Charset GetCharset() const { return writer_.GetCharset(); }

  // More descriptors for the wait to watch: when `fd` becomes readable,
  // onReadable runs and WaitForKey returns, so that the caller looks again
  // at what the screen should show (a followed file that grew, say). The
  // descriptor stays the caller's; RemoveWakeFd stops watching it.
  void AddWakeFd(int fd, std::function<void()> onReadable);
  void RemoveWakeFd(int fd);

  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  void WaitForKey(std::optional<uint32_t> untilSecond) override;
  uint32_t NowSeconds() override;
  Date Today() override;
  void Bell() override;
  void DelayMs(uint32_t ms) override;
  uint64_t FreeMemory() override { return MeasureFreeMemory(); }
  void Present(const TextScreen& screen) override;
  int AvailableRows() override { return size_.rows; }
  int AvailableColumns() override { return size_.columns; }
  bool TakeBreakRequest() override;
  size_t KeyBytesWaiting() override;
  GiveUpKey TakeGiveUpKey(size_t after) override;
  bool TakeResize() override;
  // The followed file's watch: its inotify descriptor is one of the wait's
  // descriptors; without inotify the wait wakes once a second to compare.
  void WatchFile(std::string_view path) override;
  bool TakeFileChange() override;
  void EndSession(const TextScreen& screen) override { LeaveShowing(screen); }

  // Leaves full-screen mode at std::exit, keeping the last screen shown.
  void LeaveAtExit();

 private:
  struct WakeFd {
    int fd;
    std::function<void()> onReadable;
  };

  // Reads what standard input holds, waiting at most timeoutMs (-1: no
  // limit); true when a watched descriptor woke it.
  bool PollInput(int timeoutMs);
  // poll on the descriptors, returning at once when a signal has been noted
  // and not yet taken.
  static int PollUnlessNoted(std::vector<pollfd>& fds, int timeoutMs);
  void TakeSignals();
  // Sends what the screen needs (or the notice of a terminal too small).
  void Show(const TextScreen& screen);
  void ApplyResize();
  // SIGTSTP, taken between two updates: the terminal put back, the
  // program stopped until SIGCONT; nothing at all where no job control
  // would hold the stop (StopWouldHold).
  void Stop();
  void Continue();
  // The bytes the signal handlers write to put the terminal back, for the
  // terminal's current size.
  void ShareRestoreBytes();
  // Writes all of the bytes (on partial writes and EINTR it goes on); a
  // terminal that is gone ends the program as a hang-up does. While the
  // terminal takes nothing, keys are still read; once the program is ending
  // a terminal that takes nothing for kEndingOutputMs is given up.
  void WriteAll(std::string_view bytes);
  // Waits until the terminal may take more or a key comes (which is read);
  // false when the program is ending and its second has passed.
  bool WaitForOutput();
  // Leaving, or a break or F10 waiting.
  bool Ending() const;
  // A terminal that stopped reading while the program ends: the modes go
  // back and standard output becomes /dev/null.
  void GiveUpOutput();
  [[noreturn]] void EndAsHangUp();

  TermWriter writer_;
  KeyDecoder decoder_;
  termios raw_{};
  TerminalSize size_{80, 25};
  std::vector<WakeFd> wakeFds_;
  bool active_ = false;
  bool breakRequested_ = false;
  bool leaving_ = false;
  // when a terminal that takes nothing is given up, once the program is ending
  uint64_t endBy_ = 0;
  static constexpr uint64_t kEndingOutputMs = 1000;
  bool resizeReported_ = false;
  bool noticeShown_ = false;
  uint32_t events_ = 0;  // a wait ends when this moves
  FileWatch watch_;
  int watchFd_ = -1;  // watch_'s descriptor as given to AddWakeFd
  const TextScreen* lastScreen_ = nullptr;
};

}  // namespace console
