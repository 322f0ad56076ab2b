// ANSI colour sequences for WFC.ANS: the background first, then the
// foreground, never combined into one sequence.
#pragma once

#include <cstdint>
#include <string>

#include "config/color_scheme.h"

namespace stats {

// Appends the sequences for a colour pair. A blinking colour is written as
// its colour without blink; a background of 8-15 writes no background
// sequence, only the foreground one.
void WriteAnsiColor(std::string& out, uint8_t fore, uint8_t back);
inline void WriteAnsiColor(std::string& out, const config::ColorPair& pair) {
  WriteAnsiColor(out, pair.Fore, pair.Back);
}

}  // namespace stats
