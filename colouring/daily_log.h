// The colouring of the Synchronet daily log's lines (kind B, shared by the
// hang-up log, N): by the line's first two characters, the continuation
// lines that begin with a blank, and the logon list appended below the log.
#pragma once

#include <string_view>

#include "colouring/draw_line.h"
#include "colouring/pen.h"
#include "store/log_dialect.h"

namespace colouring {

Drawn DrawDailyLogLine(const LineContext& ctx, Pen& pen, std::string_view line);

// Whether the line (its first 78 characters) is drawn as an error, a
// hang-up, or an interrupted or inactive call: in one of the error pairs, or
// in the light red put on a row.
bool IsProblemLine(std::string_view line, store::LogDialect dialect);

}  // namespace colouring
