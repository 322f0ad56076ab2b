// The F1 help panel.
#pragma once

#include <span>

#include "program/program.h"
#include "viewer/command.h"

namespace viewer {

// The panel; its second page lists the commands of `commands` that carry a
// help line, in their order.
void ShowHelp(program::Program& p, std::span<const Command> commands);

}  // namespace viewer
