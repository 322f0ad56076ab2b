// The back end of a BUILD.WFC run started without a terminal (a timed event
// of the BBS): nothing is shown, there are no keys, and every wait ends at
// once. The clock is the real one, moved on by whatever the program would
// have waited, so that a wait that counts seconds ends without spinning.
#pragma once

#include <cstdint>

#include "console/backend.h"
#include "console/free_memory.h"

namespace console {

class BatchBackend : public Backend {
 public:
  bool KeyWaiting() override { return false; }
  // There is never a key; Enter ends anything that reads a line.
  uint8_t ReadKeyByte() override { return 13; }
  void WaitForKey(std::optional<uint32_t> untilSecond) override;
  uint32_t NowSeconds() override;
  Date Today() override;
  void Bell() override {}
  void DelayMs(uint32_t ms) override { skippedMs_ += ms; }
  uint64_t FreeMemory() override { return MeasureFreeMemory(); }
  void Present(const TextScreen&) override {}
  int AvailableRows() override { return 25; }
  bool TakeBreakRequest() override { return false; }
  bool Interactive() const override { return false; }
  // The real clock moved on by the waits skipped.
  uint64_t NowMs() override;

 private:
  uint64_t skippedMs_ = 0;  // time the program waited without waiting
};

}  // namespace console
