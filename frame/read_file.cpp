// PLACEHOLDER until the file loader lands.
#include "frame/frame.h"

namespace frame {

void ReadFile(Program&) {}

}  // namespace frame
