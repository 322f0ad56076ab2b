#include "console/headless.h"

#include <algorithm>
#include <ctime>
#include <string>

namespace console {

void HeadlessBackend::AddKeys(std::string_view bytes, uint32_t atSecond) {
  for (char c : bytes) AddKey(static_cast<uint8_t>(c), atSecond);
}

void HeadlessBackend::AddKey(uint8_t byte, uint32_t atSecond) { keys_.push_back({byte, atSecond}); }

void HeadlessBackend::AddExtended(uint8_t scan, uint32_t atSecond) {
  AddKey(0, atSecond);
  AddKey(scan, atSecond);
}

bool HeadlessBackend::KeyWaiting() { return !keys_.empty() && keys_.front().at <= Clock(); }

uint8_t HeadlessBackend::ReadKeyByte() {
  if (keys_.empty()) throw ScriptExhausted();
  if (keys_.front().at > Clock()) SetClock(keys_.front().at);
  const uint8_t b = keys_.front().byte;
  keys_.pop_front();
  return b;
}

void HeadlessBackend::WaitForKey(std::optional<uint32_t> untilSecond) {
  const std::optional<uint64_t> wakeBy = TakeWakeBy();
  if (waitMoments_.size() < 10'000) waitMoments_.push_back(untilSecond);
  if (KeyWaiting()) return;
  // A change that falls due ends the wait once, as an inotify event does; a
  // change already pending does not end it again.
  if (MakeDueChanges()) return;
  // A wait that nothing scripted can end (no time-out, no key, no change)
  // would never end.
  if (!untilSecond && !wakeBy && keys_.empty() && changes_.empty()) throw ScriptExhausted();
  // At most to the next whole second, and never past the moment asked for,
  // a scripted key's second or a scripted change's.
  uint64_t target = (ms_ / 1000 + 1) * 1000;
  if (untilSecond) target = std::min(target, uint64_t{*untilSecond} * 1000);
  if (wakeBy) target = std::min(target, std::max(*wakeBy, ms_));
  if (!keys_.empty()) target = std::min(target, uint64_t{keys_.front().at} * 1000);
  if (!changes_.empty()) target = std::min(target, uint64_t{changes_.front().at} * 1000);
  ms_ = std::max(ms_, target);
  MakeDueChanges();
}

void HeadlessBackend::ScheduleFileChange(uint32_t atSecond, std::function<void()> change) {
  changes_.push_back({atSecond, std::move(change)});
}

bool HeadlessBackend::MakeDueChanges() {
  bool made = false;
  while (!changes_.empty() && changes_.front().at <= Clock()) {
    if (changes_.front().make) changes_.front().make();
    changes_.pop_front();
    // Changes due together share one flag, so TakeFileChange reports and counts them once.
    changePending_ = made = true;
  }
  return made;
}

bool HeadlessBackend::TakeFileChange() {
  MakeDueChanges();
  if (watched_.empty() || !changePending_) return false;
  changePending_ = false;
  return true;
}

bool HeadlessBackend::TakeBreakRequest() {
  const bool b = breakRequested_;
  breakRequested_ = false;
  return b;
}

// Only the keys the clock has reached are waiting.
size_t HeadlessBackend::KeyBytesWaiting() {
  size_t waiting = 0;
  while (waiting < keys_.size() && keys_[waiting].at <= Clock()) ++waiting;
  return waiting;
}

GiveUpKey HeadlessBackend::TakeGiveUpKey(size_t after) {
  ++giveUpAsked_;
  if (breakRequested_) return GiveUpKey::kBreak;
  const std::optional<GiveUpAt> at = FindGiveUpKey(
      KeyBytesWaiting(), [this](size_t i) { return keys_[i].byte; }, after);
  if (!at) return GiveUpKey::kNone;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at->from),
              keys_.begin() + static_cast<std::ptrdiff_t>(DroppedEnd(*at)));
  return at->key;
}

Date LocalToday() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

}  // namespace console
