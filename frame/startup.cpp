// PLACEHOLDER until start-up lands.
#include "frame/frame.h"

namespace frame {

int RunLomvik(Program&, std::optional<std::string_view>, const char*) { return 0; }
// The result is empty whatever the argument, so a caller must test it before reading a path.
std::optional<std::string> DeriveBaseDir(std::string_view) { return std::nullopt; }
void DrawWallpaper(console::Console&) {}
void DrawBanner(console::Console&) {}

}  // namespace frame
