// Colour values and their names: every value 0-255 to text and back, and
// the order in which a line is searched for names.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "config/color_names.h"

namespace {

using config::ColorToText;
using config::TextToColor;

constexpr std::array<const char*, 16> kNames = {
    "BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",      "BROWN",  "LIGHTGRAY",
    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN", "LIGHTRED", "LIGHTMAGENTA", "YELLOW", "WHITE",
};

TEST(ColorNames, EveryValueToTextAndBack) {
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    const std::string text = ColorToText(static_cast<uint8_t>(v));
    EXPECT_LE(text.size(), 19u);
    if (v < 16) {
      EXPECT_EQ(text, kNames[v]);
      EXPECT_EQ(TextToColor(text), v);
    } else if (v >= 128 && v < 144) {
      EXPECT_EQ(text, std::string(kNames[v - 128]) + "+BLINK");
      EXPECT_EQ(TextToColor(text), v);
    } else {
      EXPECT_EQ(text, "MAGENTA+BLINK+BLINK");
      EXPECT_EQ(TextToColor(text), 133);
    }
  }
}

TEST(ColorNames, LineSearchOrderAndBlink) {
  struct Case {
    const char* line;
    std::optional<uint8_t> want;
  };
  // clang-format off
  const Case cases[] = {
      {"ChatFore=BLUE LIGHTRED", 12},  // the earlier name of the search order wins
      {"ChatFore=RED ChatBack=BLUE", 1},
      {"X=LIGHTBLUE", 9},
      {"X=LIGHTMAGENTA", 13},
      {"X=LIGHTGREEN", 10},
      {"X=LIGHTCYAN", 11},
      {"X=DARKGRAY LIGHTGRAY", 7},
      {"X=WHITE BLACK", 0},
      {"X=YELLOWBROWN", 6},
      {"xxREDxx", 4},                 // names are found inside other text
      {"BLINK then YELLOW", 142},     // "BLINK" anywhere adds 128
      {"BackGround=BLUE+BLINK", 129},
      {"NewUserFinFore=WHITE+BLINK", 143},
      {"ModemErrorFore=LIGHTRED+BLINK\n", 140},
      {"ChatFore=red", std::nullopt},  // names are upper case only
      {"ChatFore=12", std::nullopt},
      {"ChatFore=BLINK", std::nullopt},
      {"BrownFore=Yellow", std::nullopt},  // mixed-case keys never supply a name
      {"", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TextToColor(c.line), c.want) << c.line;
}

}  // namespace
