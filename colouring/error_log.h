// The colouring of Synchronet's error log (kind E): header lines in white,
// the detail lines under them with each field's value in its own colour, and
// a possible cause after a DOS error number.
#pragma once

#include <cstdint>
#include <string_view>

#include "colouring/pen.h"

namespace colouring {

Drawn DrawErrorLogLine(Pen& pen, std::string_view line);

// What a DOS error number from 0 to 36 usually means; empty for others.
std::string_view DosErrorCause(int16_t number);

}  // namespace colouring
