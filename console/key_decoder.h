// Turns the bytes a terminal sends into the key bytes of a PC keyboard: a
// plain key is its character code, an extended key (cursor keys, Ins, Del,
// F1-F10, Alt with a letter) is 0 followed by its scan code, which is also
// what a BBS terminal in doorway mode sends and passes as it is. The keys of
// the terminal's own type (its terminfo entry's key strings) come first; the
// usual xterm and VT220 forms, in both cursor-key modes, and the BBS forms
// are read as well wherever the type does not give the same bytes a meaning
// of its own. The decoder holds the unfinished part of an escape sequence
// and is told the time with every call, so that a lone Esc can be told from
// the start of a sequence without a clock of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/give_up.h"
#include "console/pc_keys.h"
#include "console/term_caps.h"

namespace console {

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts alone.
  static constexpr uint64_t kEscapeDelayMs = 50;

  // Where the terminal types UTF-8 (TypesUtf8) characters become CP437;
  // otherwise a byte with its top bit set is Alt (the meta bit). typeKeys
  // are the key strings of the terminal's type (TermCaps::keys); of its
  // one-byte strings only Backspace and Delete (^H and ^?) are taken, so
  // that no type turns Enter, Tab or a control key into another key.
  explicit KeyDecoder(bool utf8 = true, std::span<const KeyString> typeKeys = {});

  // Bytes read from the terminal at time nowMs (any monotonic clock).
  void Feed(std::string_view bytes, uint64_t nowMs);
  // Settles an unfinished sequence that has waited the escape delay.
  void Expire(uint64_t nowMs);
  // When an unfinished sequence will be settled, if there is one.
  std::optional<uint64_t> Deadline() const;

  bool HasKey() const { return !keys_.empty(); }
  // Drops the keys waiting and an unfinished sequence.
  void Discard();
  uint8_t PopKey();
  // Whether Ctrl-C was typed since the last call (the key byte 3 is queued too).
  bool TakeBreak();
  // Whether a key that ends the program waits: Ctrl-C not yet taken, or F10
  // among the queued keys.
  bool EndingKeyWaiting() const;
  // The key bytes queued.
  size_t KeyBytes() const { return keys_.size(); }
  // Esc or F10 among the keys queued after the first `after` bytes, the
  // keys between dropped (Esc with them); kNone when neither is queued. A
  // Ctrl-C not yet taken is the caller's to look at (TakeBreak).
  GiveUpKey DropToGiveUpKey(size_t after);
  // Whether the first key waiting is the plain byte b.
  bool FirstKeyIs(uint8_t b) const { return !keys_.empty() && keys_.front() == b; }

 private:
  void Byte(uint8_t b);
  void Plain(uint8_t b);
  void EscapeByte(uint8_t b);
  void DoorwayByte(uint8_t b);
  void Utf8Byte(uint8_t b);
  void FinishCsi(uint8_t final);
  void FinishSs3(uint8_t final);
  void Extended(uint8_t scan);
  void Emit(uint8_t b) { keys_.push_back(b); }

  // A key of the type: its bytes, and the PC key bytes it stands for.
  struct OwnKey {
    std::string sequence;
    std::string key;
  };
  enum class Match { kNone, kPrefix, kWhole };
  // Whether bytes are one of the type's keys, or the start of one (or both:
  // then it waits, as a lone Esc does).
  Match MatchOwn(std::string_view bytes) const;
  const OwnKey* FindOwn(std::string_view bytes) const;
  void EmitKey(std::string_view key) {
    for (char c : key) Emit(static_cast<uint8_t>(c));
  }

  bool utf8_;
  std::vector<OwnKey> own_;
  std::string pending_;  // an unfinished escape sequence, doorway key or UTF-8 character
  uint64_t pendingSince_ = 0;
  std::deque<uint8_t> keys_;
  bool break_ = false;
};

}  // namespace console
