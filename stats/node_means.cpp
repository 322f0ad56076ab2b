/*
 * Sets a day's figures beside their per-day means over the earlier days given. CompareNodes runs
 * one template over the node maps and again over the connection maps, then orders the connections
 * and adds up the node rows for the totals.
 */
#include "stats/node_means.h"

#include <algorithm>
#include <map>

namespace stats {
namespace {

template <typename Key, typename Less>
std::vector<std::pair<Key, BesideMean>> Beside(const std::map<Key, CallFigures, Less>& day,
                                               std::span<const NodeCounts> before,
                                               std::map<Key, CallFigures, Less> NodeCounts::*group) {
  std::map<Key, BesideMean, Less> rows;
  for (const auto& [key, figures] : day) rows[key].day = figures;
  for (const NodeCounts& d : before) {
    for (const auto& [key, figures] : d.*group) {
      // The mean fields hold plain sums until the division below.
      CallMeans& m = rows[key].mean;
      m.calls += figures.calls;
      m.logons += figures.logons;
      m.minutes += figures.minutes;
    }
  }
  std::vector<std::pair<Key, BesideMean>> out(rows.begin(), rows.end());
  // The divisor is the number of days given, not the days a key appears on: 14 calls on one of 7
  // days give a mean of 2. With no days the means stay 0, not 0/0.
  const double days = static_cast<double>(before.size());
  if (days > 0) {
    for (auto& [key, row] : out) {
      row.mean.calls /= days;
      row.mean.logons /= days;
      row.mean.minutes /= days;
    }
  }
  return out;
}

}  // namespace

NodeComparison CompareNodes(const NodeCounts& day, std::span<const NodeCounts> before) {
  NodeComparison c;
  c.daysBefore = static_cast<int>(before.size());
  c.nodes = Beside(day.byNode, before, &NodeCounts::byNode);
  c.connections = Beside(day.byConnection, before, &NodeCounts::byConnection);
  // Being stable, the sort leaves full ties in the map's name order.
  std::stable_sort(c.connections.begin(), c.connections.end(), [](const auto& a, const auto& b) {
    if (a.second.day.calls != b.second.day.calls) return a.second.day.calls > b.second.day.calls;
    return a.second.mean.calls > b.second.mean.calls;
  });
  for (const auto& [node, row] : c.nodes) {
    c.dayTotal += row.day;
    c.meanTotal.calls += row.mean.calls;
    c.meanTotal.logons += row.mean.logons;
    c.meanTotal.minutes += row.mean.minutes;
  }
  return c;
}

}  // namespace stats
