#include "stats/node_counts.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "stats/line_view.h"

namespace stats {
namespace {

// The text after position `at` with the blanks before it skipped.
std::string_view SkipBlanks(std::string_view text, size_t at = 0) {
  if (at >= text.size()) return {};
  text.remove_prefix(at);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The word at the start of text, up to a blank, at most kConnectionChars.
std::string_view FirstWord(std::string_view text) {
  const std::string_view word = text.substr(0, text.find(' '));
  return word.substr(0, kConnectionChars);
}

// The decimal number at the start of text, if it has one and it fits.
std::optional<uint32_t> Number(std::string_view text, size_t* used = nullptr) {
  uint64_t n = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<uint64_t>(text[i] - '0');
    if (n > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  }
  if (i == 0) return std::nullopt;
  if (used != nullptr) *used = i;
  return static_cast<uint32_t>(n);
}

// "@  10:05p  Sun Mar 10 2024            Node   1" (the older dialect goes on
// "  14400bps (14.4/ARQ)"): the node, and the word after it.
// Where the BBS's own layout puts a text ("%-6s  " and the date before
// "Node", "%-6s  " before "T:"), else wherever it is after the code.
size_t Find(std::string_view view, std::string_view text, size_t usual) {
  if (usual <= view.size() && view.substr(usual, text.size()) == text) return usual;
  return view.find(text, 3);
}

void ReadConnectLine(std::string_view view, uint16_t& node, std::string& connection) {
  const size_t at = Find(view, "Node ", 38);
  if (at == std::string_view::npos) return;
  const std::string_view rest = SkipBlanks(view, at + 5);
  size_t used = 0;
  const std::optional<uint32_t> n = Number(rest, &used);
  if (!n || *n > std::numeric_limits<uint16_t>::max()) return;
  node = static_cast<uint16_t>(*n);
  connection = FirstWord(SkipBlanks(rest, used));
}

// "@S sexpots connection detected at 28800 bps": the rate, as "28800bps".
std::optional<std::string> GatewayRate(std::string_view view) {
  constexpr std::string_view kAt = " detected at ";
  const size_t at = view.find(kAt);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<uint32_t> rate = Number(view.substr(at + kAt.size()));
  if (!rate) return std::nullopt;
  return std::to_string(*rate) + "bps";
}

// "@- 10:35p  T: 30   R: 12 ...": T's minutes; "T: 41 sec" is no time on.
uint32_t MinutesOn(std::string_view view) {
  const size_t at = Find(view, "T:", 11);
  if (at == std::string_view::npos) return 0;
  const std::string_view rest = SkipBlanks(view, at + 2);
  size_t used = 0;
  const std::optional<uint32_t> n = Number(rest, &used);
  if (!n || rest.substr(used).starts_with(" sec")) return 0;
  return *n;
}

}  // namespace

CallFigures& CallFigures::operator+=(const CallFigures& o) {
  calls += o.calls;
  logons += o.logons;
  minutes += o.minutes;
  return *this;
}

void NodeCounter::AddCallLine(std::string_view line) {
  const std::string_view view = line.substr(0, kLineView);
  const char c2 = view[1];
  if (view[0] == '+') {
    ++call_.figures.logons;  // "++"
  } else if (c2 == ' ') {
    EndCall();
    call_.figures.calls = 1;
    ReadConnectLine(view, call_.node, call_.connection);
  } else if (c2 == '+') {
    call_.connection = FirstWord(SkipBlanks(view, 2));
  } else if (c2 == 'S') {
    if (std::optional<std::string> rate = GatewayRate(view)) call_.connection = std::move(*rate);
  } else if (c2 == '-') {
    call_.figures.minutes += MinutesOn(view);
  }
}

void NodeCounter::EndCall() {
  if (call_.figures != CallFigures{}) {
    if (call_.node >= nodes_.size()) {
      nodes_.resize(call_.node + size_t{1});
      nodeSeen_.resize(call_.node + size_t{1});
    }
    nodes_[call_.node] += call_.figures;
    nodeSeen_[call_.node] = true;
    auto c = std::find_if(connections_.begin(), connections_.end(),
                          [this](const auto& e) { return e.first == call_.connection; });
    if (c == connections_.end()) c = connections_.insert(c, {call_.connection, {}});
    c->second += call_.figures;
    // Each one found moves a place forward: the common ones are found first.
    if (c != connections_.begin()) std::iter_swap(c, c - 1);
  }
  call_.node = kNoNode;
  call_.connection.clear();
  call_.figures = {};
}

NodeCounts NodeCounter::Counts() const {
  NodeCounter ended = *this;  // the call being read ends in a copy
  ended.EndCall();
  NodeCounts c;
  for (size_t n = 0; n < ended.nodes_.size(); ++n)
    if (ended.nodeSeen_[n]) c.byNode.emplace(static_cast<uint16_t>(n), ended.nodes_[n]);
  for (const auto& [name, figures] : ended.connections_) c.byConnection.emplace(name, figures);
  return c;
}

}  // namespace stats
