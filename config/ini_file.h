// The configuration file exec/lomvik.ini below BaseDir.
#pragma once

#include <string>
#include <string_view>

#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"

namespace config {

std::string IniPath(std::string_view baseDir);

// Loads the scheme and options from the file, creating it from the values in
// memory when it is missing. Afterwards the normal pair is current and the
// output window is the whole screen.
void ReadIniFile(console::Console& con, console::Dialogs& dialogs, ColorScheme& scheme, std::string_view baseDir);

// Writes the whole configuration (159 lines) whole or not at all. Returns 0,
// or -1 after showing "Could not creat INI file:" with the path.
[[nodiscard]] int WriteIniFile(console::Dialogs& dialogs, const ColorScheme& scheme, std::string_view baseDir);

}  // namespace config
