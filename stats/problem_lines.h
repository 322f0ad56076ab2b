// Which daily-log lines are problems: the lines the colouring shows as an
// error or a hang-up. The viewer's problem filter keeps these lines, and the
// hourly counts count them as errors.
#pragma once

#include <string_view>

namespace stats {

// A daily-log line the colouring shows as an error or a hang-up: the "!"
// forms of every prefix, node errors ("!!", "!*", "L!", "L*"), the error
// details and the hang-up, interruption and inactivity messages of the
// continuation lines. Only the first 78 characters are read.
bool IsProblemLine(std::string_view line);

}  // namespace stats
