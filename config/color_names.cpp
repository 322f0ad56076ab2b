// The sixteen colour names of the INI file and the two conversions between a
// colour value and its text. The file holds names only, never numbers; a
// blinking colour is its name followed by "+BLINK".
#include "config/color_names.h"

#include <array>

#include "console/cells.h"

namespace config {
namespace {

// Names by colour value.
// clang-format off
constexpr auto kColorNames = std::to_array<std::string_view>({
    "BLACK", "BLUE",     "GREEN",     "CYAN",       "RED",       "MAGENTA",  "BROWN",        "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE",
});
static_assert(kColorNames.size() == 16);
// clang-format on

struct NamedColor {
  std::string_view name;
  uint8_t value;
};

// The order in which a line is searched: the compound names first, so that
// "LIGHTBLUE" is never taken for "BLUE" nor "LIGHTRED" for "RED".
// clang-format off
constexpr auto kSearchOrder = std::to_array<NamedColor>({
    {"LIGHTGRAY", 7},     {"DARKGRAY", 8}, {"LIGHTBLUE", 9}, {"LIGHTGREEN", 10},
    {"LIGHTCYAN", 11},    {"LIGHTRED", 12}, {"LIGHTMAGENTA", 13}, {"BLACK", 0},
    {"BLUE", 1},          {"GREEN", 2},    {"CYAN", 3},      {"RED", 4},
    {"MAGENTA", 5},       {"BROWN", 6},    {"YELLOW", 14},   {"WHITE", 15},
});
static_assert(kSearchOrder.size() == 16);
// clang-format on

constexpr std::string_view kBlinkSuffix = "+BLINK";
constexpr std::string_view kNoColor = "MAGENTA+BLINK";

}  // namespace

std::string ColorToText(uint8_t value) {
  // Anything from 16 up counts as blinking; what is left after taking the
  // blink away may still be no colour (or negative), and is then written as
  // blinking magenta.
  const bool blinking = value >= 16;
  const int colour = blinking ? int{value} - console::kBlink : int{value};
  std::string text(colour >= 0 && colour < 16 ? kColorNames[static_cast<size_t>(colour)] : kNoColor);
  if (blinking) text += kBlinkSuffix;
  return text;
}

std::optional<uint8_t> TextToColor(std::string_view line) {
  for (const NamedColor& c : kSearchOrder) {
    if (line.find(c.name) == std::string_view::npos) continue;
    const bool blinking = line.find("BLINK") != std::string_view::npos;
    return static_cast<uint8_t>(c.value + (blinking ? console::kBlink : 0));
  }
  return std::nullopt;
}

}  // namespace config
