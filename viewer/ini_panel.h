// Reading exec/lomvik.ini with the panel that says so: "Loading INI file.."
// centred on the screen while the file is read (shown at a person's pace
// when the reading is slow); afterwards the normal pair is current and the
// output window is the whole screen.
#pragma once

#include <string_view>

#include "colouring/color_editor.h"
#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"

namespace viewer {

void ReadIniFileShown(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                      std::string_view baseDir);

// The colour editor's colours kept in the INI file: Save writes it (a failed
// write has shown its message and left the file as it was; the colours stay
// in force for this run and Enter may try again), Restore reads it again.
class IniSchemeKeeper : public colouring::SchemeKeeper {
 public:
  IniSchemeKeeper(console::Console& con, console::Dialogs& dialogs, std::string_view baseDir)
      : con_(con), dialogs_(dialogs), baseDir_(baseDir) {}
  void Save(const config::ColorScheme& scheme) override;
  void Restore(config::ColorScheme& scheme) override { ReadIniFileShown(con_, dialogs_, scheme, baseDir_); }

 private:
  console::Console& con_;
  console::Dialogs& dialogs_;
  std::string_view baseDir_;
};

}  // namespace viewer
