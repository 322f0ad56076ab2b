// A day's calls, logons and time on by node and by connection (NodeCounter,
// CompareNodes): the line shapes of both dialects read from hand lines, the
// generated 3.x days against what the generator says happened on them, and
// the means of the days before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "stats/day_counter.h"
#include "stats/day_scan.h"
#include "stats/node_counts.h"
#include "stats/node_means.h"
#include "tests/test_program.h"

namespace {

using stats::CallFigures;
using stats::NodeCounts;

// Feeds the lines to one counter in order. Order matters: a logon or logoff line names no node, so
// it counts for the call that the last "@ " line opened.
NodeCounts Count(const std::vector<std::string>& lines) {
  stats::NodeCounter counter;
  for (const std::string& line : lines) counter.Add(line);
  return counter.Counts();
}

// A logoff shared by several tests. T: 30 gives the 30 minutes they expect; the other fields add
// nothing to the figures checked.
const std::string kLogoff = "@- 10:35p  T: 30   R: 12   P:  1   E:  0   F:  0   U:   0K 0   D: 403K 1";

// One counter reads both dialects in a single run, so no state from a 3.x call may leak into an
// older one. The figures in braces are calls, logons and minutes, in that order.
TEST(NodeCounter, ReadsTheCallsOfBothDialects) {
  const NodeCounts c = Count({
      // 3.x: the node on the "@ " line, the connection on "@+".
      "@  10:05p  Sun Mar 10 2024            Node   3",
      "@+ Telnet  c-203-0-113-9.hsd1.example.net [203.0.113.9]",
      "++ (0012)  John Doe                   Logon 48211 - 1",
      kLogoff,
      " ",
      // A dial-up call through the modem gateway: the connection is its rate.
      "@  10:40p  Sun Mar 10 2024            Node  12",
      "@+ Telnet  localhost [127.0.0.1]",
      "@S sexpots connection detected at 28800 bps",
      "++ (0040)  Jane Roe                   Logon 48212 - 2",
      "@- 11:02p  T: 21   R:  0   P:  0   E:  0   F:  0   U:   0K 0   D:   0K 0",
      // A registration that failed: its time is seconds, no time on.
      "@  11:05p  Sun Mar 10 2024            Node   3",
      "@+ SSH  <no name> [198.51.100.7]",
      "N  New user registration begun",
      "@- 11:06p  T: 41 sec",
      // The older dialect: the rate (or Local) after the node.
      "@  07:15p  Tue Mar 04 1997            Node   3  14400bps (14.4/ARQ)",
      "++ (0012)  JOHN DOE                   Logon 1234 - 1",
      "@- 07:45p  T:120   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1",
      "@  08:15p  Tue Mar 04 1997            Node   1  Local",
      "++ (0001)  SYSOP                      Logon 1235 - 1",
      "++ (0001)  SYSOP                      Logon 1236 - 2",
  });
  // Node 3 has three calls: Telnet with 30 minutes, the failed registration with none and the
  // 14400 one with 120, so two logons and 150 minutes. Node 1 has two logons within one call and
  // no logoff, so no minutes.
  const std::map<uint16_t, CallFigures> nodes = {{1, {1, 2, 0}}, {3, {3, 2, 150}}, {12, {1, 1, 21}}};
  // The comparator is part of the map's type, so it has to match the counter's map for the
  // comparison to compile. The gateway call counts under 28800bps and no longer under Telnet,
  // which keeps just the first call. Both groupings add up to the same 5 calls, 5 logons and 171
  // minutes.
  const std::map<std::string, CallFigures, std::less<>> connections = {{"Telnet", {1, 1, 30}},
                                                                       {"28800bps", {1, 1, 21}},
                                                                       {"SSH", {1, 0, 0}},
                                                                       {"14400bps", {1, 1, 120}},
                                                                       {"Local", {1, 2, 0}}};
  EXPECT_EQ(c.byNode, nodes);
  EXPECT_EQ(c.byConnection, connections);
}

// What has no node counts under node 0, and what has no connection under the empty name, so
// nothing is dropped from the totals. A logon without a call adds a logon but no call.
TEST(NodeCounter, LinesItCannotPlace) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::map<uint16_t, CallFigures> nodes;
    std::map<std::string, CallFigures, std::less<>> connections;
  };
  // 70000 does not fit the 16-bit node key, so that call goes to node 0 and the rate behind it is
  // not taken either. "TelnetOverTls" is cut to eight characters, "TelnetOv". A gateway line
  // without a rate leaves the connection at Telnet.
  const Case cases[] = {
      {"a logon before any call", {"++ (0012)  JOHN DOE  Logon 1 - 1"}, {{0, {0, 1, 0}}}, {{"", {0, 1, 0}}}},
      {"no node, no connection", {"@  10:05p  Sun Mar 10 2024"}, {{0, {1, 0, 0}}}, {{"", {1, 0, 0}}}},
      {"a node past 65535", {"@  10:05p  Node 70000  9600bps"}, {{0, {1, 0, 0}}}, {{"", {1, 0, 0}}}},
      {"a name longer than the BBS keeps",
       {"@  10:05p  Node 2", "@+ TelnetOverTls  host [192.0.2.1]"},
       {{2, {1, 0, 0}}},
       {{"TelnetOv", {1, 0, 0}}}},
      {"a gateway line without a rate",
       {"@  10:05p  Node 2", "@+ Telnet  localhost [127.0.0.1]", "@S sexpots connection detected"},
       {{2, {1, 0, 0}}},
       {{"Telnet", {1, 0, 0}}}},
      {"no T field", {"@  10:05p  Node 2", "@- 10:06p"}, {{2, {1, 0, 0}}}, {{"", {1, 0, 0}}}},
      {"lines of other codes", {"@R RIPSCRIP015400", "+! Unknown User 'x'", "@", "+"}, {}, {}},
  };
  for (const Case& c : cases) {
    const NodeCounts n = Count(c.lines);
    EXPECT_EQ(n.byNode, c.nodes) << c.what;
    EXPECT_EQ(n.byConnection, c.connections) << c.what;
  }
}

// Asking for the counts in mid-call must neither close the call nor add it to the totals for good:
// the later logon and logoff still belong to it, giving one call, one logon and 30 minutes.
TEST(NodeCounter, CountsPartWayIncludeTheCallBeingRead) {
  stats::NodeCounter counter;
  counter.Add("@  10:05p  Sun Mar 10 2024            Node   2");
  counter.Add("@+ RLogin  <no name> [192.0.2.4]");
  EXPECT_EQ(counter.Counts().byConnection.at("RLogin"), (CallFigures{1, 0, 0}));
  counter.Add("++ (0012)  John Doe                   Logon 48211 - 1");
  counter.Add(kLogoff);
  EXPECT_EQ(counter.Counts().byNode.at(2), (CallFigures{1, 1, 30}));
  EXPECT_EQ(counter.Counts().byConnection.size(), 1u) << "the call is added once, whenever asked";
}

// The day's counter gives its node counter only the pieces that begin a
// line: a long line's next piece that happens to begin "++" or "@ " is none.
TEST(NodeCounter, TheDaysCounterGivesItOnlyTheStartsOfLines) {
  stats::DayCounter day(store::LogFormat::kAuto, {});
  day.Add("@  10:05p  Sun Mar 10 2024            Node   2");
  // 3 spaces and 252 letters make 255 bytes, a full piece, so the next piece continues the same
  // line. The logon piece is shorter and ends that line, which is why the "@ " after it begins a
  // new one.
  day.Add("   " + std::string(252, 'x'));  // a piece as long as a piece can be
  day.Add("++ (0012)  John Doe                   Logon 48211 - 1");
  day.Add("@  10:06p  Sun Mar 10 2024            Node   3");
  const NodeCounts c = day.Counts().byNode;
  EXPECT_EQ(c.byNode, (std::map<uint16_t, CallFigures>{{2, {1, 0, 0}}, {3, {1, 0, 0}}}))
      << "the piece after the long one is not a logon, and \"@ \" after it is a call";
}

// expected.json's "by_node" or "by_connection": {"key": {"calls": N, "logons": N, "minutes": N},
// ...}
std::map<std::string, CallFigures> ExpectedGroup(const std::string& json, const std::string& group) {
  // The pattern allows one level of braces inside the group, enough for its entries. A group that
  // is not found gives an empty map, which the size checks in the test below turn into a failure.
  std::smatch m;
  std::map<std::string, CallFigures> out;
  if (!std::regex_search(json, m, std::regex("\"" + group + R"re("\s*:\s*\{((?:[^{}]|\{[^{}]*\})*)\})re"))) return out;
  const std::string body = m[1];
  // The three figures must stand in this order; an entry written otherwise is skipped without an
  // error. The iterator refers to both `body` and `entry`, so both have to outlive the loop.
  const std::regex entry(
      R"re("([^"]+)"\s*:\s*\{\s*"calls"\s*:\s*(\d+)\s*,\s*"logons"\s*:\s*(\d+)\s*,\s*"minutes"\s*:\s*(\d+)\s*\})re");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), entry); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = {static_cast<uint32_t>(std::stoul((*it)[2])), static_cast<uint32_t>(std::stoul((*it)[3])),
                     static_cast<uint32_t>(std::stoul((*it)[4]))};
  return out;
}

TEST(NodeCounter, GivesWhatHappenedOnGeneratedDays) {
  struct Day {
    const char* args;
    const char* log;
  };
  // Each argument string starts with a space because it is joined straight onto the tree's path.
  // The log's name is the date as month, day, year, so 2026-12-24 gives 122426.log: change the two
  // together.
  const Day days[] = {{" --seed 1 --date 2026-03-01", "data/logs/030126.log"},
                      {" --seed 2 --date 2026-03-02 --nodes 4", "data/logs/030226.log"},
                      {" --seed 5 --date 2026-12-24 --calls 1300 --nodes 48", "data/logs/122426.log"}};
  for (const Day& d : days) {
    SCOPED_TRACE(d.args);
    testing_program::BbsTree tree;
    const std::string make = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " + tree.Base() + d.args;
    // Only standard output is thrown away, so the script's errors still show when it fails.
    ASSERT_EQ(std::system((make + " >/dev/null").c_str()), 0);
    const std::string json = tree.Read("expected.json");
    const std::map<std::string, CallFigures> nodes = ExpectedGroup(json, "by_node");
    const std::map<std::string, CallFigures> connections = ExpectedGroup(json, "by_connection");
    // Without these floors, a group missing from the JSON would be an empty map, equal to a scan
    // that counted nothing.
    ASSERT_GE(nodes.size(), 4u);
    ASSERT_GE(connections.size(), 3u) << "Telnet, SSH, RLogin and the dial-up rates";

    const stats::DayScan scan = stats::ScanDay(tree.Path(d.log), store::LogFormat::kAuto, {});
    ASSERT_EQ(scan.reason, 0);
    // The JSON's keys are text, so node numbers are turned into text; copying also gives the maps
    // the same type as the expected ones.
    std::map<std::string, CallFigures> gotNodes, gotConnections;
    for (const auto& [node, f] : scan.counts.byNode.byNode) gotNodes[std::to_string(node)] = f;
    for (const auto& [name, f] : scan.counts.byNode.byConnection) gotConnections[name] = f;
    EXPECT_EQ(gotNodes, nodes);
    EXPECT_EQ(gotConnections, connections);
  }
}

// A mean divides by the number of days before, not by the days that have the key. Node 1 has 20
// and 40 minutes, mean 30; node 3 has 90 on one day and none on the other, mean 45.
TEST(CompareNodes, MeansOverTheDaysBeforeWithNoneWhereAKeyIsMissing) {
  NodeCounts day, before1, before2;
  day.byNode = {{1, {4, 3, 60}}, {2, {1, 1, 5}}};
  day.byConnection = {{"SSH", {1, 1, 5}}, {"Telnet", {4, 3, 60}}};
  before1.byNode = {{1, {2, 2, 20}}, {3, {6, 6, 90}}};
  before1.byConnection = {{"RLogin", {6, 6, 90}}, {"Telnet", {2, 2, 20}}};
  before2.byNode = {{1, {4, 4, 40}}};
  before2.byConnection = {{"SSH", {4, 4, 40}}};
  const std::vector<NodeCounts> before = {before1, before2};
  const stats::NodeComparison c = stats::CompareNodes(day, before);
  EXPECT_EQ(c.daysBefore, 2);
  // The nodes are those of the day and of the days before together, in number order: 1, 2 and 3.
  ASSERT_EQ(c.nodes.size(), 3u);
  EXPECT_EQ(c.nodes[0].first, 1);
  EXPECT_EQ(c.nodes[0].second, (stats::BesideMean{{4, 3, 60}, {3.0, 3.0, 30.0}}));
  EXPECT_EQ(c.nodes[1].second, (stats::BesideMean{{1, 1, 5}, {0, 0, 0}}));
  EXPECT_EQ(c.nodes[2].first, 3);
  EXPECT_EQ(c.nodes[2].second, (stats::BesideMean{{0, 0, 0}, {3.0, 3.0, 45.0}}));
  // Busiest first: the day's calls, then the mean's.
  ASSERT_EQ(c.connections.size(), 3u);
  EXPECT_EQ(c.connections[0].first, "Telnet");
  // SSH stands before RLogin although its mean is lower, 2 calls against 3: the day's calls decide
  // first, 1 against 0.
  EXPECT_EQ(c.connections[1].first, "SSH");
  EXPECT_EQ(c.connections[1].second.mean, (stats::CallMeans{2.0, 2.0, 20.0}));
  EXPECT_EQ(c.connections[2].first, "RLogin");
  EXPECT_EQ(c.dayTotal, (CallFigures{5, 4, 65}));
  // All calls of the days before, 2 + 6 + 4 = 12, over 2 days give 6; the minutes, 20 + 90 + 40 =
  // 150, give 75.
  EXPECT_EQ(c.meanTotal, (stats::CallMeans{6.0, 6.0, 75.0}));

  // With no days before there is nothing to divide by: the means must be zero, and only the day's
  // own nodes are listed.
  const stats::NodeComparison alone = stats::CompareNodes(day, {});
  EXPECT_EQ(alone.daysBefore, 0);
  EXPECT_EQ(alone.nodes.size(), 2u);
  EXPECT_EQ(alone.nodes[0].second.mean, stats::CallMeans{});
}

}  // namespace
