// PLACEHOLDER until the user watch lands.
#include "stats/panels.h"

namespace stats {

int WatchUser(console::Console&, console::Dialogs&, config::ColorScheme&, const store::Document&, bool, bool,
              std::string_view, const std::function<void()>&) {
  return 0;
}

}  // namespace stats
