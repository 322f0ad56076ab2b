// The headless back end: keys come from a script, the clock is a test clock
// that runs forward by itself whenever the program waits with no key left, and
// bells are counted. The cells are read from the TextScreen directly.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/pc_keys.h"
#include "console/text_screen.h"

namespace console {

// Thrown when the program blocks for a key and the script has none left (a
// read, or a wait with no time-out), so that a test ends instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless key script exhausted") {}
};

class HeadlessBackend : public Backend {
 public:
  // Scan codes of extended keys, for scripts.
  enum Scan : uint8_t {
    kF1 = kScanF1,
    kF2 = kScanF2,
    kF10 = kScanF10,
    kHome = kScanHome,
    kUp = kScanUp,
    kPgUp = kScanPgUp,
    kLeft = kScanLeft,
    kRight = kScanRight,
    kEnd = kScanEnd,
    kDown = kScanDown,
    kPgDn = kScanPgDn,
    kIns = kScanIns,
    kDel = kScanDel,
  };

  HeadlessBackend() = default;

  // Key bytes that become available once the clock has reached `atSecond`
  // (by default at once).
  void AddKeys(std::string_view bytes, uint32_t atSecond = 0);
  void AddKey(uint8_t byte, uint32_t atSecond = 0);
  void AddExtended(uint8_t scan, uint32_t atSecond = 0);
  size_t KeysLeft() const { return keys_.size(); }

  void SetClock(uint32_t seconds) { ms_ = uint64_t{seconds} * 1000; }
  // Slow work: every reading of the millisecond clock moves it on by ms, as
  // if the work between two readings took that long (0, the default: work
  // takes no time).
  void SetClockStepPerRead(uint64_t ms) { stepPerRead_ = ms; }
  uint32_t Clock() const { return static_cast<uint32_t>(ms_ / 1000); }
  uint64_t ClockMs() const { return ms_; }
  void SetDate(Date d) { date_ = d; }
  void SetFreeMemory(uint64_t bytes) { freeMemory_ = bytes; }
  void SetAvailableRows(int rows) { rows_ = rows; }
  void SetAvailableColumns(int columns) { columns_ = columns; }
  void RequestBreak() { breakRequested_ = true; }
  bool BreakRequested() const { return breakRequested_; }
  // Long work asked whether it was given up (TakeGiveUpKey) this many times.
  int GiveUpAsked() const { return giveUpAsked_; }
  void SetInteractive(bool on) { interactive_ = on; }
  int Bells() const { return bells_; }
  // A change of the watched file, reported as the terminal's inotify would:
  // once the clock has reached `atSecond` (the key wait ends then), after
  // `change` has been made to the file. By default at once: the next wait
  // or the next question takes it.
  void ScheduleFileChange(uint32_t atSecond = 0, std::function<void()> change = {});
  const std::string& WatchedPath() const { return watched_; }
  int Presents() const { return presents_; }
  // The cells of the screen as last presented: what a terminal showed while
  // the program waited for a key (also after the script ran out and the
  // panels that were up have put back what they covered).
  const CellBuffer& LastShown() const { return shown_; }
  const std::vector<std::optional<uint32_t>>& WaitMoments() const { return waitMoments_; }

  bool KeyWaiting() override;
  uint8_t ReadKeyByte() override;
  // The test clock runs forward to the next whole second, never past the
  // moment (nor the next scripted key): the program looks at its screen in
  // every second it waits through, as a program on a terminal may.
  // The moments asked for are kept for the tests.
  void WaitForKey(std::optional<uint32_t> untilSecond) override;
  uint32_t NowSeconds() override { return Clock(); }
  uint64_t NowMs() override { return ms_ += stepPerRead_; }
  Date Today() override { return date_; }
  void Bell() override { ++bells_; }
  void DelayMs(uint32_t ms) override { ms_ += ms; }
  uint64_t FreeMemory() override { return freeMemory_; }
  void Present(const TextScreen& s) override {
    ++presents_;
    shown_ = s.Cells();
  }
  int AvailableRows() override { return rows_; }
  int AvailableColumns() override { return columns_; }
  bool TakeBreakRequest() override;
  size_t KeyBytesWaiting() override;
  GiveUpKey TakeGiveUpKey(size_t after) override;
  bool Interactive() const override { return interactive_; }
  void WatchFile(std::string_view path) override { watched_ = std::string(path); }
  bool TakeFileChange() override;

 private:
  struct Change {
    uint32_t at;
    std::function<void()> make;
  };
  bool MakeDueChanges();
  std::deque<Change> changes_;
  bool changePending_ = false;
  std::string watched_;
  struct Key {
    uint8_t byte;
    uint32_t at;
  };
  std::deque<Key> keys_;
  uint64_t ms_ = 1'000'000'000;  // an arbitrary start, far from 0
  uint64_t stepPerRead_ = 0;
  Date date_{1996, 3, 15};
  uint64_t freeMemory_ = 512ull * 1024 * 1024;
  int rows_ = 50;
  int columns_ = 80;
  int bells_ = 0;
  int presents_ = 0;
  CellBuffer shown_;
  std::vector<std::optional<uint32_t>> waitMoments_;
  bool breakRequested_ = false;
  int giveUpAsked_ = 0;
  bool interactive_ = true;
};

}  // namespace console
