// The PC keyboard as the program reads it: a plain key is one byte (its
// character, or a control byte for Enter, Esc, Backspace and Tab), an
// extended key is a 0 byte followed by its scan code. The terminal's keys are
// decoded into these bytes once, at the edge; every reader of keys names them
// from here.
#pragma once

#include <array>
#include <cstdint>

namespace console {

// Plain key bytes.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEsc = 27;
constexpr uint8_t kKeySpace = 32;

// Scan codes of extended keys, after their 0 byte.
constexpr uint8_t kScanF1 = 59;  // F1-F10 are 59-68
constexpr uint8_t kScanF2 = 60;
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanF11 = 133;  // the extended keyboard's F11 and F12
constexpr uint8_t kScanF12 = 134;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPgUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPgDn = 81;
constexpr uint8_t kScanIns = 82;
constexpr uint8_t kScanDel = 83;

// Alt scan codes of A to Z: the PC keyboard's rows QWERTYUIOP, ASDFGHJKL, ZXCVBNM.
constexpr auto kAltScan = std::to_array<uint8_t>({
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
});
static_assert(kAltScan.size() == 26);

// The Alt scan code of a letter of either case; 0 for any other byte.
constexpr uint8_t AltScanCode(uint8_t letter) {
  if (letter >= 'a' && letter <= 'z') return kAltScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kAltScan[letter - 'A'];
  return 0;
}

}  // namespace console
