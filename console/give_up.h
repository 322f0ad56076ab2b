// Giving up long work between two key waits: a search or a filter over a
// long document asks between its lines whether the operator gave it up, and
// stops there with nothing changed. The work is handed what it asks (a
// GiveUp); the viewer's is KeyGiveUp (console/key_give_up.h), which reads
// Esc, F10 and the break request from the keys waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/pc_keys.h"

namespace console {

// What gave long work up: Esc (nothing more happens), F10 (left waiting, so
// that it quits as it always does), or a break request, Ctrl-C or SIGINT
// (left to be taken, so that the program ends as a break ends it).
enum class GiveUpKey : uint8_t { kNone, kEsc, kQuit, kBreak };

class GiveUp {
 public:
  virtual ~GiveUp() = default;
  // Whether the work is to stop now. Asked once a line, so it is cheap; once
  // it has said yes it keeps saying so.
  virtual bool Asked() = 0;
};

// Work that nobody can give up: it runs to its end.
class NeverGiveUp final : public GiveUp {
 public:
  bool Asked() override { return false; }
};

// Where the first key that gives work up stands among `count` key bytes
// (byteAt(i) is the i-th; an extended key is its 0 byte and its scan code),
// from byte `from` on (the first byte of a key): a lone Esc or F10. The keys
// typed before the work began (before `from`) are for what follows it and
// stay; those typed after them and before the key were typed at a screen
// the work had not shown yet: whoever takes the key drops them, and Esc
// with them.
struct GiveUpAt {
  size_t from;   // the first byte looked at
  size_t index;  // of the Esc, or of F10's 0 byte
  GiveUpKey key;
};
template <class ByteAt>
std::optional<GiveUpAt> FindGiveUpKey(size_t count, ByteAt byteAt, size_t from = 0) {
  for (size_t i = from; i < count; ++i) {
    const uint8_t b = byteAt(i);
    if (b == kKeyEsc) return GiveUpAt{from, i, GiveUpKey::kEsc};
    if (b != 0 || i + 1 >= count) continue;
    if (byteAt(i + 1) == kScanF10) return GiveUpAt{from, i, GiveUpKey::kQuit};
    ++i;  // another extended key's scan code
  }
  return std::nullopt;
}

// The waiting key bytes that go when the key found gives work up: from
// at.from to the end of this many.
inline size_t DroppedEnd(const GiveUpAt& at) { return at.key == GiveUpKey::kEsc ? at.index + 1 : at.index; }

}  // namespace console
