// Turns the bytes a terminal sends into the key bytes of a PC keyboard: a
// plain key is its character code, an extended key (cursor keys, Ins, Del,
// F1-F10, Alt with a letter) is 0 followed by its scan code, which is also
// what a BBS terminal in doorway mode sends and passes as it is. The decoder
// holds the unfinished part of an escape sequence and is told the time with
// every call, so that a lone Esc can be told from the start of a sequence
// without a clock of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/pc_keys.h"

namespace console {

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it counts alone.
  static constexpr uint64_t kEscapeDelayMs = 50;

  // In a UTF-8 locale typed characters arrive as UTF-8 and become CP437;
  // otherwise a byte with its top bit set is Alt (the meta bit).
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Bytes read from the terminal at time nowMs (any monotonic clock).
  void Feed(std::string_view bytes, uint64_t nowMs);
  // Settles an unfinished sequence that has waited the escape delay.
  void Expire(uint64_t nowMs);
  // When an unfinished sequence will be settled, if there is one.
  std::optional<uint64_t> Deadline() const;

  bool HasKey() const { return !keys_.empty(); }
  uint8_t PopKey();
  // Whether Ctrl-C was typed since the last call (the key byte 3 is queued too).
  bool TakeBreak();
  // Whether a key that ends the program waits: Ctrl-C not yet taken, or F10
  // among the queued keys.
  bool EndingKeyWaiting() const;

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

  bool utf8_;
  std::string pending_;  // an unfinished escape sequence, doorway key or UTF-8 character
  uint64_t pendingSince_ = 0;
  std::deque<uint8_t> keys_;
  bool break_ = false;
};

}  // namespace console
