// Terminal sequences into PC key bytes. First the terminal type's own key
// strings, matched byte by byte; then, for whatever they leave, three tables
// of the common forms: the final letters of CSI (ESC [ x) and SS3 (ESC O x)
// sequences, the numbers of ESC [ n ~, and the Alt scan codes of the letters.
// Sequences that nothing knows are dropped: they never reach the program as
// loose bytes. A BBS terminal in doorway mode sends the PC's own form, a 0
// byte and the scan code, which passes through.
#include "console/key_decoder.h"

#include <array>

#include "console/cp437.h"

namespace console {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr size_t kMaxSequence = 16;

struct FinalKey {
  uint8_t final;
  uint8_t scan;
};

// ESC [ x, also with parameters (ESC [ 1 ; 5 A is Ctrl+Up and counts as Up).
// K, V, U and @ are the editing keys of BBS terminals (SyncTERM and its kind).
// clang-format off
constexpr auto kCsiFinals = std::to_array<FinalKey>({
    {'A', kScanUp}, {'B', kScanDown}, {'C', kScanRight}, {'D', kScanLeft}, {'H', kScanHome}, {'F', kScanEnd},
    {'K', kScanEnd}, {'V', kScanPgUp}, {'U', kScanPgDn}, {'@', kScanIns},
});
static_assert(kCsiFinals.size() == 10);
// clang-format on

// ESC O x: cursor keys in application mode, and F1-F4.
// clang-format off
constexpr auto kSs3Finals = std::to_array<FinalKey>({
    {'A', kScanUp}, {'B', kScanDown}, {'C', kScanRight}, {'D', kScanLeft}, {'H', kScanHome}, {'F', kScanEnd},
    {'P', kScanF1}, {'Q', kScanF1 + 1}, {'R', kScanF1 + 2}, {'S', kScanF1 + 3},
});
static_assert(kSs3Finals.size() == 10);
// clang-format on

// The PC key of each key capability the decoder takes from the type's entry.
struct CapKey {
  std::string_view name;
  uint8_t scan;   // an extended key's scan code, or 0
  uint8_t plain;  // else a plain key byte
};
// clang-format off
constexpr auto kCapKeys = std::to_array<CapKey>({
    {"kcuu1", kScanUp, 0}, {"kcud1", kScanDown, 0}, {"kcub1", kScanLeft, 0}, {"kcuf1", kScanRight, 0},
    {"khome", kScanHome, 0}, {"kend", kScanEnd, 0}, {"kpp", kScanPgUp, 0}, {"knp", kScanPgDn, 0},
    {"kich1", kScanIns, 0}, {"kdch1", kScanDel, 0}, {"kbs", 0, kKeyBackspace},
    {"kf1", kScanF1, 0}, {"kf2", kScanF1 + 1, 0}, {"kf3", kScanF1 + 2, 0}, {"kf4", kScanF1 + 3, 0},
    {"kf5", kScanF1 + 4, 0}, {"kf6", kScanF1 + 5, 0}, {"kf7", kScanF1 + 6, 0}, {"kf8", kScanF1 + 7, 0},
    {"kf9", kScanF1 + 8, 0}, {"kf10", kScanF10, 0}, {"kf11", kScanF11, 0}, {"kf12", kScanF12, 0},
});
static_assert(kCapKeys.size() == 23);
// clang-format on

struct TildeKey {
  int number;
  uint8_t scan;
};

// ESC [ n ~ (the VT220 editing keys and function keys).
// clang-format off
constexpr auto kTildeKeys = std::to_array<TildeKey>({
    {1, kScanHome}, {2, kScanIns}, {3, kScanDel}, {4, kScanEnd},
    {5, kScanPgUp}, {6, kScanPgDn}, {7, kScanHome}, {8, kScanEnd},
    {11, kScanF1}, {12, kScanF1 + 1}, {13, kScanF1 + 2}, {14, kScanF1 + 3}, {15, kScanF1 + 4},
    {17, kScanF1 + 5}, {18, kScanF1 + 6}, {19, kScanF1 + 7}, {20, kScanF1 + 8}, {21, kScanF10},
    {23, kScanF11}, {24, kScanF12},
});
static_assert(kTildeKeys.size() == 20);
// clang-format on

template <size_t N>
uint8_t LookUp(const std::array<FinalKey, N>& table, uint8_t final) {
  for (const FinalKey& k : table)
    if (k.final == final) return k.scan;
  return 0;
}

uint8_t TildeScan(int number) {
  for (const TildeKey& k : kTildeKeys)
    if (k.number == number) return k.scan;
  return 0;
}

// The first parameter of a CSI sequence's body ("15;2" gives 15), or -1.
int FirstParameter(std::string_view body) {
  int n = -1;
  for (char c : body) {
    if (c < '0' || c > '9') break;
    n = (n < 0 ? 0 : n * 10) + (c - '0');
    if (n > 9999) return -1;
  }
  return n;
}

// A CSI sequence without its modifier: xterm sends ESC [ 1 ; 5 A for
// Ctrl+Up and ESC [ 21 ; 2 ~ for Shift+F10, which are ESC [ A and ESC [ 21 ~
// when the modifier is left out.
std::string WithoutModifier(std::string_view body, uint8_t final) {
  const int first = FirstParameter(body);
  std::string s = "\x1b[";
  if (first >= 0 && !(first == 1 && final != '~')) s += std::to_string(first);
  s += static_cast<char>(final);
  return s;
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8, std::span<const KeyString> typeKeys) : utf8_(utf8) {
  for (const KeyString& k : typeKeys) {
    const std::string_view seq = k.sequence;
    const bool oneByte = seq.size() == 1 && (seq[0] == '\b' || seq[0] == '\x7f');
    if (seq.empty() || (seq.size() == 1 && !oneByte) || (seq.size() > 1 && seq[0] != '\x1b')) continue;
    if (FindOwn(seq) != nullptr) continue;  // the first key that names the bytes keeps them
    for (const CapKey& c : kCapKeys) {
      if (c.name != k.name) continue;
      own_.push_back(OwnKey{std::string(seq), c.scan ? std::string{'\0', static_cast<char>(c.scan)}
                                                     : std::string(1, static_cast<char>(c.plain))});
    }
  }
}

const KeyDecoder::OwnKey* KeyDecoder::FindOwn(std::string_view bytes) const {
  for (const OwnKey& k : own_)
    if (k.sequence == bytes) return &k;
  return nullptr;
}

KeyDecoder::Match KeyDecoder::MatchOwn(std::string_view bytes) const {
  Match m = Match::kNone;
  for (const OwnKey& k : own_) {
    if (k.sequence.size() > bytes.size() && std::string_view(k.sequence).substr(0, bytes.size()) == bytes)
      return Match::kPrefix;
    if (k.sequence == bytes) m = Match::kWhole;
  }
  return m;
}

void KeyDecoder::Feed(std::string_view bytes, uint64_t nowMs) {
  Expire(nowMs);
  for (char c : bytes) {
    if (pending_.empty()) pendingSince_ = nowMs;
    Byte(static_cast<uint8_t>(c));
  }
}

void KeyDecoder::Expire(uint64_t nowMs) {
  if (pending_.empty() || nowMs < pendingSince_ + kEscapeDelayMs) return;
  const std::string_view p = pending_;
  if (const OwnKey* own = FindOwn(p)) {
    EmitKey(own->key);
  } else if (p == "\x1b") {
    Emit(kKeyEsc);
  } else if (p == "\x1bO") {
    Extended(AltScanCode('O'));
  } else if (p == "\x1b[") {
    Emit(kKeyEsc);
    Emit('[');
  }
  pending_.clear();  // anything longer is a sequence cut short: dropped
}

std::optional<uint64_t> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pendingSince_ + kEscapeDelayMs;
}

uint8_t KeyDecoder::PopKey() {
  const uint8_t b = keys_.front();
  keys_.pop_front();
  return b;
}

bool KeyDecoder::TakeBreak() {
  const bool b = break_;
  break_ = false;
  return b;
}

bool KeyDecoder::EndingKeyWaiting() const {
  if (break_) return true;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] != 0) continue;
    if (i + 1 < keys_.size() && keys_[i + 1] == kScanF10) return true;
    ++i;  // the scan code of another extended key
  }
  return false;
}

GiveUpKey KeyDecoder::DropToGiveUpKey(size_t after) {
  const std::optional<GiveUpAt> at = FindGiveUpKey(
      keys_.size(), [this](size_t i) { return keys_[i]; }, after);
  if (!at) return GiveUpKey::kNone;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at->from),
              keys_.begin() + static_cast<std::ptrdiff_t>(DroppedEnd(*at)));
  return at->key;
}

void KeyDecoder::Byte(uint8_t b) {
  if (pending_.empty()) {
    Plain(b);
  } else if (static_cast<uint8_t>(pending_[0]) == kEsc) {
    EscapeByte(b);
  } else if (pending_[0] == '\0') {
    DoorwayByte(b);
  } else {
    Utf8Byte(b);
  }
}

void KeyDecoder::Plain(uint8_t b) {
  if (const OwnKey* own = FindOwn(std::string_view(reinterpret_cast<const char*>(&b), 1))) {
    EmitKey(own->key);
    return;
  }
  switch (b) {
    case kEsc: pending_.assign(1, static_cast<char>(b)); return;
    case 0:  // the doorway form: the scan code follows
      pending_.assign(1, '\0');
      return;
    case 3:
      break_ = true;
      Emit(3);
      return;
    case '\n':
    case '\r': Emit(kKeyEnter); return;
    case 127:
    case 8: Emit(kKeyBackspace); return;
    default: break;
  }
  if (b < 0x80) {
    Emit(b);
  } else if (!utf8_) {
    if (const uint8_t scan = AltScanCode(b & 0x7F)) Extended(scan);
  } else if (b >= 0xC2 && b <= 0xF4) {
    pending_.assign(1, static_cast<char>(b));
  }
  // A stray continuation byte or an invalid lead byte is dropped.
}

void KeyDecoder::EscapeByte(uint8_t b) {
  const std::string bytes = pending_ + static_cast<char>(b);
  switch (MatchOwn(bytes)) {
    case Match::kWhole:
      pending_.clear();
      EmitKey(FindOwn(bytes)->key);
      return;
    case Match::kPrefix: pending_ = bytes; return;
    case Match::kNone: break;
  }
  if (pending_.size() > 1 && pending_[1] != '[' && pending_[1] != 'O') {
    // The start of a key of the type that did not go on: dropped.
    pending_.clear();
    Byte(b);
    return;
  }
  if (pending_.size() == 1) {
    if (b == '[' || b == 'O') {
      pending_ += static_cast<char>(b);
    } else if (const uint8_t scan = AltScanCode(b)) {
      pending_.clear();
      Extended(scan);
    } else {
      // Esc alone, then a key of its own.
      pending_.clear();
      Emit(kKeyEsc);
      Byte(b);
    }
    return;
  }
  const bool csi = pending_[1] == '[';
  if (csi && pending_ == "\x1b[[") {  // the Linux console's F1-F5: ESC [ [ A..E
    pending_.clear();
    if (b >= 'A' && b <= 'E') Extended(static_cast<uint8_t>(kScanF1 + (b - 'A')));
    return;
  }
  if (csi && pending_.size() == 2 && b == '[') {
    pending_ += static_cast<char>(b);
    return;
  }
  if (b >= 0x20 && b <= 0x3F) {  // parameters and intermediates
    pending_ += static_cast<char>(b);
    if (pending_.size() > kMaxSequence) pending_.clear();
    return;
  }
  if (b >= 0x40 && b <= 0x7E) {
    if (csi) {
      FinishCsi(b);
    } else {
      FinishSs3(b);
    }
    return;
  }
  // A control byte inside a sequence ends it; the byte counts by itself.
  pending_.clear();
  Byte(b);
}

void KeyDecoder::FinishCsi(uint8_t final) {
  const std::string body = pending_.substr(2);
  pending_.clear();
  // The type's own key, modified (ESC [ 1 ; 5 A where its Up is ESC [ A).
  if (const OwnKey* own = FindOwn(WithoutModifier(body, final))) {
    EmitKey(own->key);
    return;
  }
  if (final == '~') {
    if (const uint8_t scan = TildeScan(FirstParameter(body))) Extended(scan);
    return;
  }
  if (const uint8_t scan = LookUp(kCsiFinals, final)) Extended(scan);
}

void KeyDecoder::FinishSs3(uint8_t final) {
  pending_.clear();
  if (const uint8_t scan = LookUp(kSs3Finals, final)) Extended(scan);
}

// The byte after a doorway 0 is the PC scan code, whatever its value. Of two
// 0 bytes in a row the first was a lone Ctrl-@ (dropped); the second waits
// for its scan code.
void KeyDecoder::DoorwayByte(uint8_t b) {
  if (b == 0) return;
  pending_.clear();
  Extended(b);
}

void KeyDecoder::Utf8Byte(uint8_t b) {
  if ((b & 0xC0) != 0x80) {  // not a continuation: the character was cut short
    pending_.clear();
    Byte(b);
    return;
  }
  pending_ += static_cast<char>(b);
  if (pending_.size() < Utf8Length(static_cast<uint8_t>(pending_[0]))) return;
  const std::string cp = Cp437(pending_);
  pending_.clear();
  // Only characters of the upper half: a glyph of a control code (the smiley
  // is 1) must not act as that control key.
  if (cp.size() == 1 && static_cast<uint8_t>(cp[0]) >= 0x80) Emit(static_cast<uint8_t>(cp[0]));
}

void KeyDecoder::Discard() {
  keys_.clear();
  pending_.clear();
}

void KeyDecoder::Extended(uint8_t scan) {
  Emit(0);
  Emit(scan);
}

}  // namespace console
