// The BBS's record of its nodes, ctrl/node.dab: one packed 15-byte record a
// node, node 1 first, little-endian (nodedefs.h, node_t, SIZEOF_NODE_T;
// userdat.c, getnodedat: node n's record at (n - 1) * 15). The BBS writes
// each record in place with one write, so a reader may meet a file whose
// last record is still being written: those bytes are kept apart, never
// taken for a node. ctrl/node.exb holds a 128-byte text a node, the action
// of a node whose record has NODE_EXT set (userdat.c, getnodeext).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class PathResolver;

inline constexpr size_t kNodeRecordSize = 15;  // SIZEOF_NODE_T
inline constexpr size_t kNodeExtSize = 128;    // a node.exb record
inline constexpr size_t kMostNodes = 250;      // sbbsdefs.h, MAX_NODES

// node_t, field by field.
struct NodeRecord {
  uint8_t status = 0;       // enum node_status
  uint8_t errors = 0;       // critical errors
  uint8_t action = 0;       // enum node_action
  uint16_t useron = 0;      // the user's number
  uint16_t connection = 0;  // a rate, or one of the NODE_CONNECTION_ values
  uint16_t misc = 0;        // the NODE_ bits
  uint16_t aux = 0;
  uint32_t extaux = 0;
  bool operator==(const NodeRecord&) const = default;
};

NodeRecord ParseNodeRecord(std::span<const char, kNodeRecordSize> bytes);

struct NodeDab {
  int error = 0;                  // why node.dab could not be read, 0 when it was
  std::vector<NodeRecord> nodes;  // node n is nodes[n - 1]
  size_t partialBytes = 0;        // bytes after the last whole record
  size_t beyondMost = 0;          // whole records past kMostNodes, not read
};

// Reads node.dab at `path` (found as `paths` finds it).
NodeDab ReadNodeDab(std::string_view path, PathResolver& paths);

// The text of node n's node.exb record: up to its first NUL, at most 127
// bytes (the BBS ends the buffer at its last byte); empty when the file or
// the record is missing.
std::string ReadNodeExt(std::string_view path, PathResolver& paths, int node);

}  // namespace store
