// The error-log notice of start-up.
#pragma once

#include "program/program.h"

namespace documents {

// Looks once for Synchronet's error log (BaseDir/data/error.log) and tells
// the operator when it is there; the status row then keeps the notice up
// (ErrorLogFound).
void CheckErrorLog(program::Program& p);

}  // namespace documents
