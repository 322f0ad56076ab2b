/*
 * Renders node views as plain lines or JSON, building the whole text in memory. Both forms keep
 * the span's order, and an empty span gives an empty string. The table converts a node's line to
 * UTF-8 in one go, while the JSON passes its strings through one escaping helper.
 */
#include "stats/nodes_report.h"

#include <cstdio>
#include <optional>

#include "console/cp437.h"

namespace stats {
namespace {

// A CP437 text (an alias, a node.exb text) as a JSON string in UTF-8.
std::string Json(std::string_view cp437) {
  std::string out = "\"";
  for (const char ch : cp437) {
    // Unsigned, since where char is signed a byte from 0x80 up would be negative and pass for a
    // control character.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.append(1, '\\').append(1, ch);
    } else if (c < 0x20 || c == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", unsigned{c});
      out += esc;
    } else if (c < 0x80) {
      out += ch;
    } else {
      out += console::Cp437ToUtf8(std::string_view(&ch, 1));
    }
  }
  return out + "\"";
}

// A present but empty string gives "", so null means absent alone.
std::string JsonOrNull(const std::optional<std::string>& s) { return s ? Json(std::string_view(*s)) : "null"; }

}  // namespace

std::string NodesTable(std::span<const NodeView> nodes) {
  std::string out;
  for (const NodeView& v : nodes) {
    char head[16];
    // Two places keep nodes 1 to 99 aligned.
    std::snprintf(head, sizeof head, "Node %2d: ", v.node);
    out += head + console::Cp437ToUtf8(NodeLine(v));
    if (!v.problem.empty()) out += "  (" + v.problem + ")";
    out += "\n";
  }
  return out;
}

std::string NodesJson(std::span<const NodeView> nodes) {
  std::string out;
  for (const NodeView& v : nodes) {
    const store::NodeRecord& r = v.record;
    out += "{\"node\":" + std::to_string(v.node);
    out += ",\"status_code\":" + std::to_string(r.status) + ",\"status\":" + Json(std::string_view(v.status));
    out += ",\"action_code\":" + std::to_string(r.action) + ",\"action\":" + JsonOrNull(v.action);
    out += ",\"user_number\":" + std::to_string(r.useron) + ",\"user\":" + JsonOrNull(v.user);
    out += ",\"connection\":" + JsonOrNull(v.connection);
    out += ",\"errors\":" + std::to_string(r.errors) + ",\"flags\":[";
    for (size_t i = 0; i < v.flags.size(); ++i) out.append(i ? "," : "").append(Json(v.flags[i]->json));
    // The newline ends each object; no array encloses them.
    out += "],\"problem\":" + (v.problem.empty() ? std::string("null") : Json(std::string_view(v.problem))) + "}\n";
  }
  return out;
}

}  // namespace stats
