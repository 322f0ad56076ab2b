// The colour editor: changes the colours of the document window's top line
// on the screen itself, with a palette of the 128 colour combinations.
#pragma once

#include <string_view>

#include "colouring/draw_line.h"
#include "console/dialogs.h"

namespace colouring {

// Where the editor keeps the colours: Enter saves the scheme, Esc takes
// back the saved one. The program gives it the INI file.
class SchemeKeeper {
 public:
  virtual ~SchemeKeeper() = default;
  virtual void Save(const config::ColorScheme& scheme) = 0;
  virtual void Restore(config::ColorScheme& scheme) = 0;
};

void EditColors(const LineContext& ctx, console::Dialogs& dialogs, config::ColorScheme& scheme, store::Document& doc,
                SchemeKeeper& keeper);

}  // namespace colouring
