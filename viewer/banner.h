// The screens of Lomvik's own: the banner on the first row, and the
// wallpaper left on the terminal after F10.
#pragma once

#include "console/console.h"

namespace viewer {

void DrawWallpaper(console::Console& con);
void DrawBanner(console::Console& con);

}  // namespace viewer
