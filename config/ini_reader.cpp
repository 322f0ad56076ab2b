// PLACEHOLDER until the INI reader lands.
#include "config/ini_file.h"

namespace config {

std::string IniPath(std::string_view baseDir) { return std::string(baseDir) + "exec/lomvik.ini"; }

void ReadIniFile(console::Console& con, console::Dialogs&, ColorScheme& scheme, std::string_view) {
  con.SetColors(scheme.ForeGround, scheme.BackGround);
  con.Window(1, 1, console::kScreenWidth, con.Rows());
}

}  // namespace config
