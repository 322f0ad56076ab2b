// PLACEHOLDER until the snapshot lands.
#include "frame/program.h"

namespace frame {

void SaveScreen(Program&) {}
void RestoreScreen(Program&) {}

}  // namespace frame
