/*
 * Gives a run without a display its clock: each skipped wait adds its length to skippedMs_, which
 * NowMs adds to the system time.
 */
#include "console/batch.h"

#include <ctime>

namespace console {

uint64_t BatchBackend::NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000 + skippedMs_;
}

void BatchBackend::WaitForKey(std::optional<uint32_t> untilSecond) {
  const uint64_t now = NowMs();
  // The moment (or the next whole second), at once.
  const uint64_t target = untilSecond ? uint64_t{*untilSecond} * 1000 : (now / 1000 + 1) * 1000;
  // A target already past adds nothing, so the unsigned subtraction cannot wrap.
  if (target > now) skippedMs_ += target - now;
}

uint32_t BatchBackend::NowSeconds() { return static_cast<uint32_t>(NowMs() / 1000); }

Date BatchBackend::Today() { return LocalToday(); }

}  // namespace console
