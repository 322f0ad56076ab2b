/*
 * Joins the text screen to the back end: drawing changes screen_ alone, and Present carries the
 * result to the display. Key reads and waits first run a requested break handler and then refresh,
 * so the user sees the current screen before the program blocks. Refresh and PresentPaced both
 * send through Present, whose time stamp in lastPresentMs_ sets the pace.
 */
#include "console/console.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace console {

// The back end must be able to report its size already here, since the first mode depends on it.
Console::Console(Backend& backend) : backend_(backend) { SetTextMode(NaturalMode()); }

int Console::NaturalMode() const { return backend_.AvailableRows() >= kTallMinRows ? kModeC4350 : kModeC80; }

int Console::DisplayColumns() const { return std::clamp(backend_.AvailableColumns(), kScreenWidth, kMaxColumns); }

bool Console::SetTextMode(int mode) {
  const int avail = backend_.AvailableRows();
  if (mode == kModeC80) {
    // The usual default of terminal emulators, 24 rows, costs one document row.
    screen_.SetMode(kModeC80, avail == kMinRows ? kMinRows : 25, DisplayColumns());
    return true;
  }
  if (mode == kModeC4350) {
    if (avail < kTallMinRows) return false;
    screen_.SetMode(kModeC4350, std::min(avail, kMaxRows), DisplayColumns());
    return true;
  }
  return false;
}

void Console::Text(std::string_view utf8) { screen_.Write(Cp437(utf8)); }

void Console::Print(const char* utf8Format, ...) {
  // Only the format is converted; converting the finished text would misread the CP437 bytes of
  // the arguments as UTF-8.
  const std::string fmt = Cp437(utf8Format);
  char buf[1024];
  va_list ap;
  va_start(ap, utf8Format);
  const int n = std::vsnprintf(buf, sizeof buf, fmt.c_str(), ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the length without the terminator, so 1023 bytes still fit and 1024 need the
  // second pass.
  if (static_cast<size_t>(n) < sizeof buf) {
    screen_.Write(std::string_view(buf, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  // The first pass used up the argument list, so it must be started again.
  va_start(ap, utf8Format);
  std::vsnprintf(big.data(), big.size(), fmt.c_str(), ap);
  va_end(ap);
  big.resize(static_cast<size_t>(n));
  screen_.Write(big);
}

void Console::Repeat(std::string_view utf8, int n) {
  const std::string s = Cp437(utf8);
  for (int i = 0; i < n; ++i) screen_.Write(s);
}

void Console::BoxRow(std::string_view left, std::string_view fill, int n, std::string_view right) {
  Text(left);
  Repeat(fill, n);
  Text(right);
}

void Console::CheckBreak() {
  if (backend_.TakeBreakRequest() && onBreak_) onBreak_();
}

void Console::Refresh() { Present(backend_.NowMs()); }

void Console::PresentPaced() {
  if (!backend_.Interactive()) return;
  const uint64_t now = backend_.NowMs();
  if (!lastPresentMs_) {
    lastPresentMs_ = now;
    return;
  }
  // After a send at 1000 ms, a call at 1049 returns and one at 1050 sends.
  if (now < *lastPresentMs_ + kPaceMs) return;
  Present(now);
}

void Console::Present(uint64_t nowMs) {
  for (int b = screen_.TakeBells(); b > 0; --b) backend_.Bell();
  backend_.Present(screen_);
  lastPresentMs_ = nowMs;
}

bool Console::KeyWaiting() {
  CheckBreak();
  Refresh();
  return backend_.KeyWaiting();
}

uint8_t Console::ReadKey() {
  CheckBreak();
  Refresh();
  const uint8_t b = backend_.ReadKeyByte();
  // A break may be requested while the read blocks, so it is tested again before the key is
  // returned.
  CheckBreak();
  return b;
}

uint8_t Console::ReadKeyEcho() {
  const uint8_t b = ReadKey();
  if (b >= kKeySpace) screen_.PutChar(b);
  return b;
}

uint8_t Console::ReadWholeKey(bool echo) {
  const uint8_t first = echo ? ReadKeyEcho() : ReadKey();
  // The scan code is read without echo, even when echo is on, and dropped.
  if (first == 0) ReadKey();
  return first;
}

std::string Console::ReadLine(int maxChars, bool printableOnly) {
  std::string text;
  for (;;) {
    uint8_t k = ReadKey();
    if (k == 0) {
      const uint8_t scan = ReadKey();
      if (scan != kScanLeft) continue;  // only Left edits; other extended keys are ignored
      k = kKeyBackspace;
    }
    if (k == kKeyEnter) break;
    if (k == kKeyBackspace) {
      // On an empty entry nothing is erased, which keeps the cursor from backing into the prompt.
      if (!text.empty()) {
        text.pop_back();
        screen_.Write("\b \b");
      }
      continue;
    }
    if (printableOnly && k < kKeySpace) continue;
    // A full entry drops further characters, while Enter and Backspace, handled above, still work.
    if (static_cast<int>(text.size()) >= maxChars) continue;
    text += static_cast<char>(k);
    // A control key kept in the entry is echoed as its glyph: nothing acts.
    if (k < kKeySpace) {
      screen_.PutGlyph(k);
    } else {
      screen_.PutChar(k);
    }
  }
  return text;
}

void Console::WaitForKey(std::optional<uint32_t> untilSecond) {
  CheckBreak();
  Refresh();
  backend_.WaitForKey(untilSecond);
}

void Console::Tone(int /*hz*/, uint32_t ms) {
  // The pitch is ignored; the delay still runs, so a series of tones keeps its timing.
  backend_.Bell();
  backend_.DelayMs(ms);
}

}  // namespace console
