// The colour editor: changes the colours of the document window's top line
// on the screen itself, with a palette of the 128 colour combinations.
#pragma once

#include <string_view>

#include "colouring/draw_line.h"
#include "console/dialogs.h"

namespace colouring {

void EditColors(const LineContext& ctx, console::Dialogs& dialogs, config::ColorScheme& scheme, store::Document& doc,
                std::string_view baseDir);

}  // namespace colouring
