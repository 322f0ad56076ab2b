// The terminal back end: shows the emulated text screen on a terminal through
// ncursesw and reads the keyboard from standard input through the key
// decoder. One object is the full-screen session: its constructor enters
// full-screen mode, its destructor leaves it, and so do SIGTERM, SIGHUP, the
// fatal signals and a call of std::exit while it is active.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/cells.h"
#include "console/file_watch.h"
#include "console/key_decoder.h"

namespace console {

class TextScreen;

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// The size of the terminal on a descriptor, when it is one.
std::optional<TerminalSize> QueryTerminalSize(int fd);

// Rows 1 to lastRow of a screen as UTF-8 text with ANSI colours, rows ended
// by "\r\n" and the colours reset at the end: what stays on the terminal's
// own screen after full-screen mode is left.
std::string AnsiLines(const TextScreen& screen, int lastRow);

// The last row worth keeping on the terminal: the cursor's row, or a lower
// one that holds text or a background colour.
int LastRowInUse(const TextScreen& screen);

class TerminalBackend : public Backend {
 public:
  // Enters full-screen mode on standard input and output; throws
  // std::runtime_error when the terminal cannot be used.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Leaves full-screen mode (once; later calls do nothing).
  void Leave();
  // Leaves full-screen mode and writes the screen's rows in use to standard
  // output, so that they stay on the terminal as the program left them.
  void LeaveShowing(const TextScreen& screen);
  int Columns() const;

  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  void WaitForKeyOrSecond() override;
  uint32_t NowSeconds() override;
  Date Today() override;
  void Bell() override;
  void DelayMs(uint32_t ms) override;
  uint64_t FreeMemory() override { return MeasureFreeMemory(); }
  void Present(const TextScreen& screen) override;
  int AvailableRows() override;
  bool TakeBreakRequest() override;
  bool TakeResize() override;
  void WatchFile(std::string_view path) override { watch_.Watch(path); }
  bool TakeFileChange() override;
  void EndSession(const TextScreen& screen) override { LeaveShowing(screen); }

  // Leaves full-screen mode at std::exit, keeping the last screen shown.
  void LeaveAtExit();

 private:
  enum class Palette { kNone, k8, k16 };

  void SetUpColours();
  // Reads what standard input holds, waiting at most timeoutMs (-1: no limit).
  void PollInput(int timeoutMs);
  void TakeSignals();
  void ApplyResize();
  void DrawTooSmallNotice();
  void PutCell(int x, int y, Cell c);
  void PlaceCursor(const TextScreen& screen);
  int PairOf(uint8_t attr) const;

  KeyDecoder decoder_;
  bool utf8_ = true;
  bool active_ = false;
  bool breakRequested_ = false;
  bool resizeReported_ = false;
  uint32_t resizes_ = 0;  // a wait ends when this moves
  FileWatch watch_;
  uint32_t fileEvents_ = 0;  // so does this, on an event of the watched file
  Palette palette_ = Palette::kNone;
  // The cells as last sent; invalid after a resize or a change of mode.
  std::array<Cell, kScreenWidth * kMaxRows> shadow_{};
  bool shadowValid_ = false;
  int shadowRows_ = 0;
  int cursorVisibility_ = -1;
  const TextScreen* lastScreen_ = nullptr;
};

}  // namespace console
