// The BBS's attribute is the PC's: foreground bits 0-2, bright bit 3,
// background bits 4-6, blink bit 7. A foreground code keeps the bright bit,
// the background and blink; a background code keeps the rest.
#include "colouring/ctrl_a.h"

#include <cstring>

namespace colouring {
namespace {

enum class CodeAction : uint8_t { kFore, kBack, kBright, kBlink, kNormal, kPlainIfMarked, kPush, kPop };

struct ColourCode {
  char letter;  // upper case; "F" only as a capital
  CodeAction action;
  uint8_t value;
};

constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBackBits = 0x70;
constexpr uint8_t kLightGray = 7;

// clang-format off
constexpr ColourCode kColourCodes[] = {
    {'K', CodeAction::kFore, 0}, {'B', CodeAction::kFore, 1}, {'G', CodeAction::kFore, 2},
    {'C', CodeAction::kFore, 3}, {'R', CodeAction::kFore, 4}, {'M', CodeAction::kFore, 5},
    {'Y', CodeAction::kFore, 6}, {'W', CodeAction::kFore, 7},
    {'0', CodeAction::kBack, 0}, {'4', CodeAction::kBack, 1}, {'2', CodeAction::kBack, 2},
    {'6', CodeAction::kBack, 3}, {'1', CodeAction::kBack, 4}, {'5', CodeAction::kBack, 5},
    {'3', CodeAction::kBack, 6}, {'7', CodeAction::kBack, 7},
    {'H', CodeAction::kBright, 0},
    // Blink where the terminal has a blinking font, else bright: a text
    // screen has none.
    {'F', CodeAction::kBright, 0},
    {'I', CodeAction::kBlink, 0},
    {'N', CodeAction::kNormal, 0},
    // Back to normal only when bright, blink or a background is on; "_"
    // minds blink and background alone.
    {'-', CodeAction::kPop, kBrightBit | kBlinkBit | kBackBits},
    {'_', CodeAction::kPlainIfMarked, kBlinkBit | kBackBits},
    {'+', CodeAction::kPush, 0},
};
// clang-format on

// The code's row; the letter's case does not matter, but for "F".
const ColourCode* FindCode(char letter) {
  const char l =
      letter == 'f' ? letter : (letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter);
  for (const ColourCode& c : kColourCodes)
    if (c.letter == l) return &c;
  return nullptr;
}

}  // namespace

bool HasCodes(std::string_view line) {
  return std::memchr(line.data(), kCtrlA, line.size()) != nullptr ||
         std::memchr(line.data(), kBell, line.size()) != nullptr;
}

bool IsColourCode(char letter) { return FindCode(letter) != nullptr; }

uint8_t CodeColours::Apply(uint8_t attr, char letter) {
  const ColourCode* c = FindCode(letter);
  if (c == nullptr) return attr;
  switch (c->action) {
    case CodeAction::kFore: return static_cast<uint8_t>((attr & 0xF8) | c->value);
    case CodeAction::kBack: return static_cast<uint8_t>((attr & 0x8F) | (c->value << 4));
    case CodeAction::kBright: return static_cast<uint8_t>(attr | kBrightBit);
    case CodeAction::kBlink: return static_cast<uint8_t>(attr | kBlinkBit);
    case CodeAction::kNormal: return kLightGray;
    case CodeAction::kPlainIfMarked: return (attr & c->value) != 0 ? kLightGray : attr;
    case CodeAction::kPush:
      if (depth_ < saved_.size()) saved_[depth_++] = attr;
      return attr;
    case CodeAction::kPop:
      if (depth_ > 0) return saved_[--depth_];
      return (attr & c->value) != 0 ? kLightGray : attr;
  }
  return attr;
}

CodedLine::CodedLine(std::string_view line, size_t most) {
  if (most > kMostChars) most = kMostChars;
  for (size_t i = 0; i < line.size() && size_ < most && marks_size_ < kMostChars; ++i) {
    const char c = line[i];
    if (c == kBell) continue;
    if (c == kCtrlA) {
      // A Ctrl-A that ends the line has no code: it is dropped alone.
      if (i + 1 < line.size()) marks_[marks_size_++] = {static_cast<uint16_t>(size_), line[++i]};
      continue;
    }
    text_[size_++] = c;
  }
}

}  // namespace colouring
