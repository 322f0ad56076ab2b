// PLACEHOLDER until the WFC.ANS builder lands.
#include "stats/panels.h"

namespace stats {

int BuildWfcScreen(console::Console&, console::Dialogs&, config::ColorScheme&, const store::Document&,
                   std::string_view) {
  return -1;
}

}  // namespace stats
