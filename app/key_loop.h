// The viewer's key loop and the pieces of it that the tests reach: the
// command codes and the command table.
#pragma once

#include <cstdint>
#include <span>

#include "console/console.h"
#include "program/program.h"
#include "viewer/command.h"

namespace app {

// The viewer: runs the command of KeyCode, redraws the status rows, waits
// and reads the next key, until the code is 68.
void KeyLoop(program::Program& p);

// The command code of a key whose first byte has been read: the byte itself,
// or for an extended key (first byte 0) the scan code read after it.
uint16_t ReadKeyCode(console::Console& con, uint8_t first);

// The command table, as the help panel is handed it.
std::span<const viewer::Command> Commands();

// Carries out the command of a code; a code without a command does nothing.
void RunCommand(program::Program& p, uint16_t code);

// What the viewer's wait runs when the file shown changes, installed by
// KeyLoop as FollowState::takeChange: the follow's reload, then the user
// watch's bell and notice for a call that came with it. True when the
// screen was redrawn.
bool FollowChangesAndWatch(program::Program& p);

}  // namespace app
