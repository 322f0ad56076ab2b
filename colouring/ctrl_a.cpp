// The BBS's attribute is the PC's: foreground bits 0-2, bright bit 3,
// background bits 4-6, blink bit 7. A foreground code keeps the bright bit,
// the background and blink; a background code keeps the rest; a user-theme
// code sets the whole attribute. The codes are those of the BBS's ctrl_a
// (src/sbbs3/con_out.cpp, lines 860-1088 at commit
// 9e7bbc3092f96252da7cb44ecc0f9b38443a9052), which folds the case of every
// letter but tells "F", "U", "V" and "X" from their lower case ("U" at lines
// 1076-1078).
#include "colouring/ctrl_a.h"

#include <cstring>
#include <optional>

#include "console/cells.h"

namespace colouring {
namespace {

enum class CodeAction : uint8_t { kLetter, kBright, kNormal, kPlainIfMarked, kPush, kPop, kUserHigh, kUserLow };

// The codes besides the attribute letters (config/attr_letters.h), each
// matched in one case or in either.
struct ColourCode {
  char letter;
  bool eitherCase;
  CodeAction action;
  uint8_t bits;  // kPop, kPlainIfMarked: the bits that make them normal
};

constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t kBlinkBit = console::kBlink;
constexpr uint8_t kBackBits = 0x70;
constexpr uint8_t kNormalAttr = console::MakeAttr(console::kLightGray, console::kBlack);

// clang-format off
constexpr ColourCode kOtherCodes[] = {
    // Blink where the terminal has a blinking font, else bright, but only
    // as a capital: a text screen has none.
    {'F', false, CodeAction::kBright, 0},
    // The user theme: "U" its high colour, "u" its low one.
    {'U', false, CodeAction::kUserHigh, 0},
    {'u', false, CodeAction::kUserLow, 0},
    {'N', true, CodeAction::kNormal, 0},
    // Back to normal only when bright, blink or a background is on; "_"
    // minds blink and background alone.
    {'-', true, CodeAction::kPop, kBrightBit | kBlinkBit | kBackBits},
    {'_', true, CodeAction::kPlainIfMarked, kBlinkBit | kBackBits},
    {'+', true, CodeAction::kPush, 0},
};
// clang-format on

struct FoundCode {
  CodeAction action;
  uint8_t bits = 0;
  config::AttrLetter letter{};  // kLetter: the attribute letter's row
};

// What the code does; none for a code that is not a colour.
std::optional<FoundCode> FindCode(char letter) {
  for (const ColourCode& c : kOtherCodes)
    if (c.eitherCase ? c.letter == config::UpperAscii(letter) : c.letter == letter) return FoundCode{c.action, c.bits};
  if (const config::AttrLetter* l = config::FindAttrLetter(letter)) return FoundCode{CodeAction::kLetter, 0, *l};
  return std::nullopt;
}

}  // namespace

bool HasCodes(std::string_view line) {
  return std::memchr(line.data(), kCtrlA, line.size()) != nullptr ||
         std::memchr(line.data(), kBell, line.size()) != nullptr;
}

bool LeavesCodeOpen(std::string_view piece) {
  const size_t kept = piece.find_last_not_of(kCtrlA);
  const size_t run = kept == std::string_view::npos ? piece.size() : piece.size() - kept - 1;
  return run % 2 == 1;
}

bool IsColourCode(char letter) { return FindCode(letter).has_value(); }

uint8_t CodeColours::Apply(uint8_t attr, char letter) {
  const std::optional<FoundCode> c = FindCode(letter);
  if (!c) return attr;
  switch (c->action) {
    case CodeAction::kLetter: return config::ApplyAttrLetter(attr, c->letter);
    case CodeAction::kBright: return static_cast<uint8_t>(attr | kBrightBit);
    case CodeAction::kNormal: return kNormalAttr;
    case CodeAction::kUserHigh: return theme_.High;
    case CodeAction::kUserLow: return theme_.Low;
    case CodeAction::kPlainIfMarked: return (attr & c->bits) != 0 ? kNormalAttr : attr;
    case CodeAction::kPush:
      if (depth_ < saved_.size()) saved_[depth_++] = attr;
      return attr;
    case CodeAction::kPop:
      if (depth_ > 0) return saved_[--depth_];
      return (attr & c->bits) != 0 ? kNormalAttr : attr;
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
