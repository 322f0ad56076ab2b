// PLACEHOLDER until Quick Stats lands.
#include "stats/panels.h"

namespace stats {

void ShowQuickStats(console::Console&, console::Dialogs&, const config::ColorScheme&, const store::Document&) {}

}  // namespace stats
