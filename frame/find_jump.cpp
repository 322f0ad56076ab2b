// PLACEHOLDER until find and jump land.
#include "frame/frame.h"

namespace frame {

void FindText(Program&, int) {}
void JumpToLine(Program&) {}

}  // namespace frame
