// Colour values and their names in the INI file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace config {

// The text written to the file for a colour value: its name, "+BLINK" for a
// blinking colour, "MAGENTA+BLINK" (and a further "+BLINK") for a value that
// is no colour.
std::string ColorToText(uint8_t value);

// The colour a line of the file names: the first of the sixteen names in the
// search order found anywhere in the line, plus 128 when "BLINK" occurs;
// nothing when the line holds no colour name.
std::optional<uint8_t> TextToColor(std::string_view line);

}  // namespace config
