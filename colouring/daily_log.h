// The colouring of the Synchronet daily log's lines (kind B, shared by the
// hang-up log, N): by the line's first two characters, the continuation
// lines that begin with a blank, and the logon list appended below the log.
#pragma once

#include <string_view>

#include "colouring/draw_line.h"
#include "colouring/pen.h"

namespace colouring {

Drawn DrawDailyLogLine(const LineContext& ctx, Pen& pen, std::string_view line);

}  // namespace colouring
