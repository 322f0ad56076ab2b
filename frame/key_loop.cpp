// PLACEHOLDER until the viewer lands.
#include "frame/frame.h"

namespace frame {

void KeyLoop(Program&) {}
void DrawStatusRows(Program&) {}
void ShowHelp(Program&) {}
void CheckErrorLog(Program&) {}
void ToggleZoom(Program&) {}

}  // namespace frame
