// PLACEHOLDER until the INI writer lands.
#include "config/ini_file.h"

namespace config {

int WriteIniFile(console::Dialogs&, const ColorScheme&, std::string_view) { return -1; }

}  // namespace config
