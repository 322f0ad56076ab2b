/*
 * Checks the arguments, finds the base folder, reads the state of the nodes and prints it as a
 * table or as JSON. The report alone goes to standard output; usage, errors and notices go to
 * standard error, so the output can be piped.
 */
#include "app/nodes_option.h"

#include <cstdio>
#include <string>

#include "app/stats_option.h"
#include "console/shown_text.h"
#include "stats/nodes_now.h"
#include "stats/nodes_report.h"
#include "store/text_file.h"

namespace app {
namespace {

constexpr std::string_view kNodesUsage = "usage: lomvik --nodes [--json]\n";

}  // namespace

int RunNodesOption(std::span<const std::string_view> args, const char* sbbsnode) {
  bool json = false;
  for (std::string_view a : args) {
    if (a != "--json") {
      std::fwrite(kNodesUsage.data(), 1, kNodesUsage.size(), stderr);
      return 2;
    }
    json = true;
  }
  store::PathResolver files;
  const std::optional<std::string> base = BaseDirOfOption(sbbsnode, files);
  if (!base) return 1;
  const stats::NodesNow now = stats::ReadNodesNow(*base, files);
  if (now.error != 0) {
    console::Tell("Lomvik: cannot read %s: %s.\n", now.nodeDab.c_str(), store::ReadReason(now.error).c_str());
    return 1;
  }
  const std::string text = json ? stats::NodesJson(now.nodes) : stats::NodesTable(now.nodes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  for (const std::string& notice : now.notices) console::Tell("Lomvik: %s.\n", notice.c_str());
  // fwrite may only fill the buffer, so a full disk can first show at the flush; the exit code is
  // then 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace app
