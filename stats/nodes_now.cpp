/*
 * Builds the picture of the nodes as they stand from the files under ctrl/, the node folders and
 * the data folder. ReadNodesNow needs node.dab and returns early with its error; the other files
 * only add names and detail. What main.ini gives is read before the rest, since it locates
 * name.dat and the node folders. One pass over the records then gathers each node's context and
 * hands it to DescribeNode.
 */
#include "stats/nodes_now.h"

#include <cstdio>

#include "store/ini_text.h"
#include "store/name_dat.h"
#include "store/node_dab.h"
#include "store/small_file.h"
#include "store/text_file.h"

namespace stats {
namespace {

// A folder named in main.ini is relative to ctrl/ unless it begins with "/".
std::string FolderFrom(const std::string& ctrl, std::string_view named) {
  // With ctrl "/bbs/ctrl/", the name "../node1" becomes "/bbs/ctrl/../node1/". The closing slash
  // matters because callers append file names directly.
  std::string folder = named.starts_with("/") ? std::string(named) : ctrl + std::string(named);
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// What main.ini says of the tree (scfglib1.c, read_main_cfg: "operator",
// [node_dir], [dir] data, the data folder "../data/" by default).
struct MainIni {
  std::string sysop;
  std::vector<std::string> nodeDirs;
  std::string dataDir;
};

MainIni ReadMainIni(const std::string& ctrl, store::PathResolver& paths) {
  MainIni main;
  // Set before the read, so the default also holds when main.ini cannot be read or names no data
  // folder.
  main.dataDir = ctrl + "../data/";
  const store::SmallFile ini = store::ReadSmallFile(ctrl + "main.ini", paths);
  if (!ini.Read()) return main;
  if (auto op = store::IniValue(ini.bytes, "", "operator")) main.sysop = std::string(*op);
  for (const store::IniEntry& e : store::IniEntries(ini.bytes, "node_dir"))
    main.nodeDirs.push_back(FolderFrom(ctrl, e.value));
  if (auto data = store::IniValue(ini.bytes, "dir", "data")) main.dataDir = FolderFrom(ctrl, *data);
  return main;
}

BoardNames ReadBoardNames(const std::string& ctrl, const MainIni& main, store::PathResolver& paths) {
  BoardNames names;
  names.sysop = main.sysop;
  const store::SmallFile xtrn = store::ReadSmallFile(ctrl + "xtrn.ini", paths);
  if (xtrn.Read()) {
    for (std::string_view section : store::IniSections(xtrn.bytes, "prog:")) {
      // The search starts at 5 to pass the colon of "prog:" itself: "prog:GAMES:CHESS" gives the
      // code "CHESS".
      const size_t colon = section.find(':', 5);  // "prog:SECTION:CODE"
      if (colon == std::string_view::npos) continue;
      const auto name = store::IniValue(xtrn.bytes, section, "name");
      // A program without a name is still added, with an empty one: XtrnText finds programs by
      // position (aux - 1), so leaving it out would shift those after it. The gurus below are
      // likewise found by index.
      names.programs.push_back({std::string(section.substr(colon + 1)), std::string(name.value_or(""))});
    }
  }
  const store::SmallFile chat = store::ReadSmallFile(ctrl + "chat.ini", paths);
  if (chat.Read())
    for (std::string_view section : store::IniSections(chat.bytes, "guru:"))
      names.gurus.emplace_back(store::IniValue(chat.bytes, section, "name").value_or(""));
  return names;
}

// The program's code the node wrote in its status.ini (putnode.cpp).
std::optional<std::string> XtrnCode(const std::string& nodeDir, store::PathResolver& paths) {
  const store::SmallFile ini = store::ReadSmallFile(nodeDir + "status.ini", paths);
  if (!ini.Read()) return std::nullopt;
  const auto code = store::IniValue(ini.bytes, "", "xtrn");
  // An empty code counts as none, so XtrnText goes on to the record's aux number.
  if (!code || code->empty()) return std::nullopt;
  return std::string(*code);
}

std::string Line(const char* format, auto... args) {
  // Longer text is cut to 299 characters and the ending zero.
  char out[300];
  std::snprintf(out, sizeof out, format, args...);
  return out;
}

// The conditions are independent, so one file can earn several notices. `named` counts main.ini's
// node_dir entries; it is 0 when that file cannot be read, and the last notice then stays out.
void TellFile(NodesNow& now, const store::NodeDab& dab, size_t named) {
  if (dab.partialBytes != 0)
    now.notices.push_back(
        Line("node.dab ends in %zu bytes of a record not yet whole (being written?)", dab.partialBytes));
  if (dab.beyondMost != 0)
    now.notices.push_back(
        Line("node.dab holds %zu records past the BBS's %zu nodes; not shown", dab.beyondMost, store::kMostNodes));
  if (named > dab.nodes.size())
    now.notices.push_back(Line("node.dab holds %zu of the %zu nodes main.ini names", dab.nodes.size(), named));
}

}  // namespace

std::string NodeDabPath(std::string_view baseDir) { return std::string(baseDir) + "ctrl/node.dab"; }

NodesNow ReadNodesNow(std::string_view baseDir, store::PathResolver& paths) {
  NodesNow now;
  const std::string ctrl = std::string(baseDir) + "ctrl/";
  now.nodeDab = paths.Resolve(ctrl + "node.dab");
  const store::NodeDab dab = store::ReadNodeDab(now.nodeDab, paths);
  if (dab.error != 0) {
    now.error = dab.error;
    return now;
  }
  const MainIni main = ReadMainIni(ctrl, paths);
  const BoardNames names = ReadBoardNames(ctrl, main, paths);
  TellFile(now, dab, main.nodeDirs.size());
  store::NameDat users;
  // A failed open does not end the read: the notice waits until some node's status calls for an
  // alias, and is given once however many do.
  const bool named = users.Open(main.dataDir + "user/name.dat", paths);
  bool toldNames = false;
  for (size_t i = 0; i < dab.nodes.size(); ++i) {
    const store::NodeRecord& r = dab.nodes[i];
    // Records are indexed from 0, nodes numbered from 1.
    const int node = static_cast<int>(i + 1);
    NodeContext c;
    // DescribeNode looks at c.user under the same test, so for other statuses the lookup can be
    // left out.
    if (StatusNamesUser(r.status)) {
      c.user = users.Lookup(r.useron);
      c.nameRecords = users.Records();
      if (!named && !toldNames) {
        now.notices.push_back("name.dat: " + store::ReadReason(users.Error()) + "; no alias can be named");
        toldNames = true;
      }
    }
    if (r.misc & kNodeExt) c.ext = store::ReadNodeExt(ctrl + "node.exb", paths, node);
    if (r.action == kNodeActionXtrn) {
      // Folders match nodes by position in main.ini; past the last entry, the third node falls
      // back to "node3/" under the base folder.
      const std::string dir =
          i < main.nodeDirs.size() ? main.nodeDirs[i] : std::string(baseDir) + "node" + std::to_string(node) + "/";
      c.xtrn = XtrnCode(dir, paths);
    }
    now.nodes.push_back(DescribeNode(node, r, c, names));
  }
  return now;
}

}  // namespace stats
