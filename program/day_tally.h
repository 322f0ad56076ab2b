// The loaded day's figures, counted by the load's own pass over the file and
// grown by the follow as it reads on, so Quick Stats, the activity panel and
// the user watch take them without reading the file again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "stats/day_counter.h"

namespace program {

struct DayTally {
  uint32_t serial = 0;                       // the document (Document::Serial) counted; 0: none
  std::optional<stats::DayCounter> counter;  // every line of it the loader told, in order
  std::string watched;                       // the watched user's name it counts
};

}  // namespace program
