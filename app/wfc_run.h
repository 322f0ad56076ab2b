// The BUILD.WFC run: writes WFC.ANS for today's log and ends.
#pragma once

#include "program/program.h"

namespace app {

// Returns the exit code: 0 when WFC.ANS was written, 1 when it was not.
int WfcRun(program::Program& p);

}  // namespace app
