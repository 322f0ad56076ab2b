// PLACEHOLDER until the WFC.ANS builder lands.
#include "frame/wfc_run.h"

namespace frame {

int WfcRun(Program&) { return 1; }

}  // namespace frame
