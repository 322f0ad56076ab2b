// What the emulated text screen needs from the machine: keys, clock, bell,
// free memory and a place to show the cells. Three back ends implement it:
// the terminal (terminfo and Lomvik's own writer), the headless one of the
// tests and the batch one of a BUILD.WFC run without a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/give_up.h"

namespace console {

class TextScreen;

struct Date {
  int year = 1996;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a key byte is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
  // The next key byte (an extended key arrives as 0, then its scan code);
  // blocks until there is one.
  virtual uint8_t ReadKeyByte() = 0;
  // Blocks until a key is waiting, something outside changed what the
  // screen should show (a break request, a resize, the program continued
  // after a stop, a watched descriptor became readable), or the clock
  // (NowSeconds) reaches untilSecond: the next moment the screen must change.
  // Without untilSecond there is no time limit: an idle program sleeps and
  // makes no wake-ups. A moment already past returns at once. Never spins.
  virtual void WaitForKey(std::optional<uint32_t> untilSecond) = 0;
  // The next WaitForKey also ends when NowMs reaches `ms`, if that comes
  // first (a deadline finer than a second: the next reload of a burst).
  void WakeBy(uint64_t ms) { wakeByMs_ = ms; }

  // The ways out of the wait under way, for a display that may stop taking
  // output: a plain key byte that ends the program when it is the first key
  // waiting (0: none), and the second (NowSeconds) at which the wait's
  // time-out ends it. While the display takes nothing, either gives it up
  // within F10's bound. Returns the ways out it replaces.
  struct WaysOut {
    uint8_t quitKey = 0;
    std::optional<uint32_t> timeOutSecond;
  };
  WaysOut SetWaysOut(const WaysOut& ways) {
    const WaysOut before = waysOut_;
    waysOut_ = ways;
    return before;
  }
  // The program is ending: from now on a display that takes nothing is
  // given up within F10's bound.
  void BeginEnding() { ending_ = true; }

  virtual uint32_t NowSeconds() = 0;
  // A monotonic clock in milliseconds, for pacing what long work shows and
  // for spacing the reloads of a followed file.
  virtual uint64_t NowMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  virtual Date Today() = 0;
  virtual void Bell() = 0;
  virtual void DelayMs(uint32_t ms) = 0;
  virtual uint64_t FreeMemory() = 0;

  // Shows the cells (only what changed since the last call is sent).
  virtual void Present(const TextScreen& screen) = 0;
  // Rows the display can show (the tall mode takes them all).
  virtual int AvailableRows() = 0;
  // Columns the display can show; the screen is as wide, from 80 to 255.
  virtual int AvailableColumns() { return 80; }
  // A break request (Ctrl-C, SIGINT) since the last call.
  virtual bool TakeBreakRequest() = 0;
  // Long work between two key waits asks whether it is given up: the input
  // is looked at without waiting. KeyBytesWaiting, when the work begins,
  // counts the key bytes typed before it; TakeGiveUpKey(after) then gives
  // kBreak for a break request not yet taken (which stays to be taken),
  // else Esc or F10 among the keys typed since (FindGiveUpKey), dropping
  // those before it, Esc with them, F10 left to be read. kNone where there
  // is no operator to ask.
  virtual size_t KeyBytesWaiting() { return 0; }
  virtual GiveUpKey TakeGiveUpKey(size_t /*after*/) { return GiveUpKey::kNone; }
  // A change of the display's size since the last call.
  virtual bool TakeResize() { return false; }
  // Watches a file for the viewer to follow (an empty path stops): a change
  // to it, or to its folder, ends the key wait and is then reported once by
  // TakeFileChange.
  virtual void WatchFile(std::string_view /*path*/) {}
  virtual bool TakeFileChange() { return false; }
  // False when there is no operator at all (a timed BUILD.WFC run without a
  // terminal): nothing is shown and waits end at once.
  virtual bool Interactive() const { return true; }
  // Gives the display back for good (a terminal leaves full-screen mode),
  // the screen left showing as it is; later output goes below it.
  virtual void EndSession(const TextScreen& /*screen*/) {}

 protected:
  // The deadline WakeBy gave the next wait, taken by it.
  std::optional<uint64_t> TakeWakeBy() {
    const std::optional<uint64_t> by = wakeByMs_;
    wakeByMs_.reset();
    return by;
  }
  const WaysOut& CurrentWaysOut() const { return waysOut_; }
  bool EndingBegun() const { return ending_; }

 private:
  std::optional<uint64_t> wakeByMs_;
  WaysOut waysOut_;
  bool ending_ = false;
};

// Today's date by the local clock, as the real back ends give it.
Date LocalToday();

}  // namespace console
