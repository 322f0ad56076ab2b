// Who is on each node, for scripts (lomvik --nodes): a line a node as the
// BBS's own listing words it, or with --json one object a node, one line
// each: {"node":1,"status_code":3,"status":"In use","action_code":1,
// "action":"reading messages","user_number":5,"user":"alias",
// "connection":"via telnet","errors":0,"flags":["locked"],"problem":null}.
// "user" is null where the status names no user or name.dat has no alias
// for the number; "action" and "connection" where the listing shows none;
// "problem" says what is wrong with the record.
#pragma once

#include <span>
#include <string>

#include "stats/node_status.h"

namespace stats {

std::string NodesTable(std::span<const NodeView> nodes);
std::string NodesJson(std::span<const NodeView> nodes);

}  // namespace stats
