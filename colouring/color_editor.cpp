// PLACEHOLDER until the colour editor lands.
#include "colouring/color_editor.h"

namespace colouring {

void EditColors(const LineContext&, console::Dialogs&, config::ColorScheme&, store::Document&, std::string_view) {}

}  // namespace colouring
