// Event counts as one readable line for a test's failure message: the
// labels of the counts that are not zero, with their values.
#pragma once

#include <string>

#include "stats/stat_rows.h"

namespace testing_counts {

inline std::string Describe(const stats::EventCounts& c) {
  std::string out;
  for (size_t i = 0; i < stats::kEventCount; ++i)
    if (c.n[i] != 0)
      out += std::string(stats::EventLabel(static_cast<stats::Event>(i))) + "=" + std::to_string(c.n[i]) + "; ";
  return out.empty() ? "nothing" : out;
}

}  // namespace testing_counts
