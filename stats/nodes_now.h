// Every node of the BBS as its files show it now: ctrl/node.dab for the
// records, data/user/name.dat for the users' aliases, ctrl/node.exb for the
// actions the BBS writes out, a node's status.ini and ctrl/xtrn.ini for the
// external program it runs, ctrl/main.ini for the sysop's name, the nodes'
// folders and the data folder, ctrl/chat.ini for the gurus. Only node.dab
// must be there; what else is missing or wrong is told beside the nodes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stats/node_status.h"

namespace store {
class PathResolver;
}

namespace stats {

struct NodesNow {
  int error = 0;        // why node.dab could not be read, 0 when it was
  std::string nodeDab;  // its path
  std::vector<NodeView> nodes;
  std::vector<std::string> notices;  // what is wrong with the files, one line each
};

// The path of ctrl/node.dab below the base folder.
std::string NodeDabPath(std::string_view baseDir);

NodesNow ReadNodesNow(std::string_view baseDir, store::PathResolver& paths);

}  // namespace stats
