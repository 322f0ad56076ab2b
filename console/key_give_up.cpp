/*
 * Remembers the first give-up key the back end reports, so that later questions answer true
 * without polling again.
 */
#include "console/key_give_up.h"

namespace console {

bool KeyGiveUp::Asked() {
  if (key_ != GiveUpKey::kNone) return true;
  const uint64_t now = backend_.NowMs();
  if (polled_ && now < lastPollMs_ + kPollMs) return false;
  polled_ = true;
  lastPollMs_ = now;
  key_ = backend_.TakeGiveUpKey(typedBefore_);
  return key_ != GiveUpKey::kNone;
}

}  // namespace console
