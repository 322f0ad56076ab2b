// lomvik --nodes [--json]: who is on each node of the BBS now, from
// ctrl/node.dab and data/user/name.dat, printed on standard output without
// a terminal (stats/nodes_report.h has the forms).
#pragma once

#include <span>
#include <string_view>

namespace app {

// Runs the option over the arguments that follow "--nodes". Returns the exit
// code: 0 when node.dab was read (what is wrong with it or the other files
// told on standard error, a line each), 1 when it could not be (one line on
// standard error) or SBBSNODE is unusable, 2 for an argument it does not know.
int RunNodesOption(std::span<const std::string_view> args, const char* sbbsnode);

}  // namespace app
