// The colouring of Synchronet's error log (kind E): header lines in white,
// the detail lines under them with each field's value in its own colour, and
// a possible cause after a DOS error number; the current BBS's one-line
// errors with each value in the colour of its older label.
#pragma once

#include <cstdint>
#include <string_view>

#include "colouring/pen.h"
#include "store/log_dialect.h"

namespace colouring {

// The older layout's detail lines begin with a blank; the current BBS's
// one detail line is found by what it holds, unless the format is named dos.
Drawn DrawErrorLogLine(Pen& pen, std::string_view line, store::LogFormat format);

// Whether the line is the current BBS's detail line, whose fields run far
// past the first 78 characters: its classification reads the line whole.
// Every other line of the error log, and every line of a log named dos, is
// classified by its first 78 characters.
bool ColoursWholeLine(std::string_view line, store::LogFormat format);

// What a DOS error number from 0 to 36 usually means; empty for others.
std::string_view DosErrorCause(int16_t number);

}  // namespace colouring
