// The day's calls, logons and time on by node and by connection, each beside
// its mean over the days before it whose logs were read: a node or a
// connection of any of those days has a row, with none on the days it did
// not appear. Nodes come by number; connections busiest first (the day's
// calls, then the mean's, then the name).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "stats/node_counts.h"

namespace stats {

// The days before the day whose figures make the means.
inline constexpr int kNodeMeanDays = 7;

struct CallMeans {
  double calls = 0;
  double logons = 0;
  double minutes = 0;
  bool operator==(const CallMeans&) const = default;
};

struct BesideMean {
  CallFigures day;
  CallMeans mean;
  bool operator==(const BesideMean&) const = default;
};

struct NodeComparison {
  int daysBefore = 0;  // the days the means are of (none: no means)
  std::vector<std::pair<uint16_t, BesideMean>> nodes;
  std::vector<std::pair<std::string, BesideMean>> connections;
  CallFigures dayTotal;  // the day's calls, logons and time on over every node
  CallMeans meanTotal;   // and their means
};

NodeComparison CompareNodes(const NodeCounts& day, std::span<const NodeCounts> before);

}  // namespace stats
