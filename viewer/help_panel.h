// The F1 help panel.
#pragma once

#include "program/program.h"

namespace frame {

void ShowHelp(Program& p);

}  // namespace frame
