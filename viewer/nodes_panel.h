// The nodes panel (u): who is on each node now, a row a node as the BBS's
// own node listing words it (stats/node_status.h), over the document window.
// What is wrong with node.dab or a node's record is told in light red; a
// node whose user the user watch names is marked (■, yellow). While the
// panel is open the back end's file watch follows ctrl/node.dab, and every
// change of it is read and drawn at once. Up, Down, PgUp, PgDn, Home and End
// move along a list longer than the panel; F10 closes it and quits; any
// other key closes it and is used up. The screen beneath comes back as it
// was, and the watch goes back to the document shown.
#pragma once

#include <string>
#include <vector>

#include "console/cells.h"
#include "program/program.h"
#include "stats/nodes_now.h"

namespace viewer {

// A row of the panel's list: its text (CP437) and colour, and whether it
// marks a node of the watched user.
struct NodeRow {
  std::string text;
  uint8_t fore = console::kLightGray;
  bool watched = false;
};

// The panel's rows for what was read: the notices, then each node (and its
// problem on a row of its own below it).
std::vector<NodeRow> NodeRows(const stats::NodesNow& now, std::string_view watchedName);

void ShowNodes(program::Program& p);

}  // namespace viewer
