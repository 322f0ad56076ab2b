// Who is on each node now, in the words of the BBS's own node listing
// (userdat.c at commit 9e7bbc3092f96252da7cb44ecc0f9b38443a9052:
// node_vstatus, node_activity, node_connection_desc and nodestatus, with the
// default texts they use where no text.dat is loaded). A node's record is
// described by DescribeNode from what the BBS's files give beside it; the
// user's alias is named only where the status names a user (in use, in use
// quietly, logging out), as the BBS's useron is left stale otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/name_dat.h"
#include "store/node_dab.h"

namespace stats {

// enum node_status (nodedefs.h).
enum NodeStatusCode : uint8_t {
  kNodeWfc = 0,
  kNodeLogon = 1,
  kNodeNewUser = 2,
  kNodeInUse = 3,
  kNodeQuiet = 4,
  kNodeOffline = 5,
  kNodeNetting = 6,
  kNodeEventWaiting = 7,
  kNodeEventRunning = 8,
  kNodeEventLimbo = 9,
  kNodeLogout = 10,
};
inline constexpr uint8_t kNodeActionXtrn = 8;       // NODE_XTRN
inline constexpr uint8_t kNodeActionDownload = 11;  // NODE_DLNG
inline constexpr uint16_t kNodeExt = 1 << 12;       // NODE_EXT: the action is node.exb's text

// What a node's description needs besides its record.
struct NodeContext {
  store::UserName user;             // the record's useron looked up in name.dat
  uint32_t nameRecords = 0;         // name.dat's records, for the notice of a number past its end
  std::string ext;                  // node.exb's text, read when the record has NODE_EXT
  std::optional<std::string> xtrn;  // the program's code in the node's status.ini
};

// What the BBS's configuration names: the sysop, the gurus, the external
// programs (code and name, in the order of ctrl/xtrn.ini).
struct BoardNames {
  std::string sysop;
  std::vector<std::string> gurus;
  struct Program {
    std::string code, name;
  };
  std::vector<Program> programs;
};

struct NodeFlag {
  uint16_t bit;
  std::string_view json;   // its name in --nodes --json
  std::string_view shown;  // its words on the panel
};
// The misc bits a sysop acts on.
inline constexpr NodeFlag kNodeFlags[] = {
    {1 << 1, "locked", "locked"},            // NODE_LOCK
    {1 << 9, "down", "down after logoff"},   // NODE_DOWN
    {1 << 2, "interrupted", "interrupted"},  // NODE_INTR
    {1 << 0, "anonymous", "anonymous"},      // NODE_ANON
};

struct NodeView {
  int node = 0;
  store::NodeRecord record;
  std::string status;  // node_vstatus's text
  // the alias, where the status names a user and name.dat has it
  std::optional<std::string> user;
  std::optional<std::string> action;      // node_activity's text, where the node is in use
  std::optional<std::string> connection;  // node_connection_desc's, where the listing shows it
  std::vector<const NodeFlag*> flags;
  std::string problem;  // what is wrong with the record, empty when nothing
};

bool StatusNamesUser(uint8_t status);

NodeView DescribeNode(int node, const store::NodeRecord& record, const NodeContext& context, const BoardNames& names);

// The BBS's text of a connection value.
std::string ConnectionText(uint16_t connection);

// A text as the listing shows it (str_util.c, strip_ctrl): Ctrl-A codes and
// control bytes out, Ctrl-A Z ending it, Ctrl-A < taking back a character.
std::string WithoutCodes(std::string_view text);

// Whether the alias holds the watched name, compared in capitals, as the
// user watch finds the name in a logon line.
bool NamesWatchedUser(std::string_view alias, std::string_view watched);

}  // namespace stats

namespace stats {

// The node's line as the BBS's own listing words it, after "Node  1: ": the
// user (or the status), the action and the connection, then in brackets
// "quietly" for a node in use quietly and the flags, and the errors ("1 error", "3 errors"). A user
// whose alias cannot
// be named is "user #N". As the listing's, the line is without Ctrl-A codes
// and control bytes (str_util.c, strip_ctrl).
std::string NodeLine(const NodeView& v);

}  // namespace stats
