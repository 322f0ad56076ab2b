// LOMVIK_LOG_FORMAT: how the daily logs' dialect is chosen, for the viewer,
// BUILD.WFC and --stats alike.
#pragma once

#include "store/log_dialect.h"

namespace app {

// The setting for the variable's value (null: not set): "dos", "v3" or
// "auto". Any other value is told on standard error and auto is used.
store::LogFormat LogFormatSetting(const char* value);

}  // namespace app
