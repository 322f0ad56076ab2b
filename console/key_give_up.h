// The viewer's way of giving up long work: Esc or F10 typed while it runs, or
// a break request (Ctrl-C, SIGINT), gives it up. The clock is read at each question and the
// back end asked at most every kPollMs, so the work pays almost nothing for
// it and stops within a tenth of a second of the key (a lone Esc counts once
// the key decoder's escape delay has passed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/backend.h"
#include "console/give_up.h"

namespace console {

class KeyGiveUp final : public GiveUp {
 public:
  static constexpr uint64_t kPollMs = 10;

  // Made as the work begins: the keys typed before it are for what follows.
  explicit KeyGiveUp(Backend& backend) : backend_(backend), typedBefore_(backend.KeyBytesWaiting()) {}

  // The first question asks the back end; later ones once kPollMs have passed.
  bool Asked() override;
  // What gave the work up (kNone while nothing has).
  GiveUpKey Key() const { return key_; }

 private:
  Backend& backend_;
  size_t typedBefore_;
  GiveUpKey key_ = GiveUpKey::kNone;
  bool polled_ = false;
  uint64_t lastPollMs_ = 0;
};

}  // namespace console
