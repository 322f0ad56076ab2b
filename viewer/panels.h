// The viewer's own wait; the message box and WaitKey are frame::Panels
// (program.h), which implements console::Dialogs.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace frame {

// The key loop's wait: WaitKey in mode 1 that also follows a change of the
// display's size and of the file shown while it waits. Returns 68 on
// time-out.
uint16_t ViewerWaitKey(Program& p);

}  // namespace frame
