// lomvik --history [--by day|week|month] [--json] [--node N]: the BBS's
// history from ctrl/csts.tab (with --node, the node folder's own), by day,
// week or month, printed on standard output without a terminal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The folder that holds a tree's dsts.ini and csts.tab: ctrl/, or node N's
// folder (N from 1).
std::string StatsFolder(std::string_view baseDir, int node);

// Runs the option over the arguments that follow "--history". Returns the
// exit code: 0 when the history was printed, 1 when csts.tab could not be
// read (or SBBSNODE is unusable), 2 for an argument it does not know.
int RunHistoryOption(std::span<const std::string_view> args, const char* sbbsnode);

}  // namespace app
