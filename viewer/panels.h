// The viewer's own wait; the message box and WaitKey are program::Panels
// (program.h), which implements console::Dialogs.
#pragma once

#include <cstdint>
#include <functional>

#include "program/program.h"

namespace viewer {

// The key loop's wait: WaitKey in mode 1 that also follows a change of the
// display's size and of the file shown while it waits. Returns 68 on
// time-out.
uint16_t ViewerWaitKey(program::Program& p);

// The wait of a panel that shows a file as it changes: WaitKey in mode 1,
// under the idle time-out, that runs `changed` (which redraws the panel)
// whenever the back end's file watch reports a change. The caller points
// the watch at its file. Returns 68 on time-out.
uint16_t WaitKeyWatching(program::Program& p, const std::function<void()>& changed);

}  // namespace viewer
