// A day's calls, logons and time on by node and by connection, read from
// the lines of its calls. A call is the block from its "@ " line to the next
// one: the node is the number after "Node" on the "@ " line; the connection
// is what the current BBS's "@+" line names first (Telnet, SSH, RLogin), a
// dial-up call's rate where the modem gateway's "@S" line gives one (as the
// BBS itself then names the connection), or the word after the node in the
// older dialect ("14400bps", "Local"). A logon is a "++" line; time on is
// the "@-" line's T field in minutes (a call that never logged on gives its
// T in seconds, which is no time on). The figures of a call are added to its
// node and its connection once the call ends (the next "@ " line, or the
// counts asked for).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stats {

struct CallFigures {
  uint32_t calls = 0;
  uint32_t logons = 0;
  uint32_t minutes = 0;  // time on
  CallFigures& operator+=(const CallFigures& o);
  bool operator==(const CallFigures&) const = default;
};

// Node 0: a call whose "@ " line names none (or lines before the first call).
inline constexpr uint16_t kNoNode = 0;
// The BBS keeps a connection's name in 8 characters (LEN_CONNECTION).
inline constexpr size_t kConnectionChars = 8;

struct NodeCounts {
  std::map<uint16_t, CallFigures> byNode;
  // The connection as the log names it (CP437); empty where none is named.
  std::map<std::string, CallFigures, std::less<>> byConnection;
  bool operator==(const NodeCounts&) const = default;
};

class NodeCounter {
 public:
  // The next line of the log, from its start (a piece that goes on with a
  // longer line is not given). Only "@" and "++" lines say anything: the
  // others are passed over here, at the caller.
  void Add(std::string_view line) {
    if (line.size() >= 2 && (line[0] == '@' || (line[0] == '+' && line[1] == '+'))) AddCallLine(line);
  }
  // The counts of the lines added so far, the call being read included.
  NodeCounts Counts() const;

 private:
  struct Call {
    uint16_t node = kNoNode;
    std::string connection;
    CallFigures figures;
  };
  void AddCallLine(std::string_view line);
  void EndCall();

  // Kept flat while the lines are read (a node by its number, the few
  // connections in the order seen): a call ends every dozen lines or so.
  std::vector<CallFigures> nodes_;
  std::vector<bool> nodeSeen_;
  std::vector<std::pair<std::string, CallFigures>> connections_;
  Call call_;
};

}  // namespace stats
