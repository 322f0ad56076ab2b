// The activity panel's pages by node and by connection: a row for each node
// (or connection) with the day's calls, logons and minutes on, each beside
// its mean over the days before whose logs exist, and a row of the whole
// day. Up, Down, PgUp, PgDn, Home and End move a list longer than the page.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/invariants.h"
#include "stats/node_means.h"

namespace search {

enum class NodeGroup : uint8_t { kNode, kConnection };

// A node's name on the page: "Node   1", or "No node" for a call whose
// "@ " line names none.
std::string NodeName(uint16_t node);
// A connection's name (CP437): as the log gives it, "(none)" where it names
// none.
std::string ConnectionName(std::string_view connection);

class NodePage {
 public:
  NodePage(const stats::NodeComparison& c, NodeGroup group) : c_(c), group_(group) {}
  // The page stands on rows top to bottom inside the panel's frame (the
  // screen's height may have changed since it was drawn).
  void Place(int top, int bottom) {
    // the legend, the heading, a row of the list and the whole day's
    LOMVIK_INVARIANT(bottom - top >= 3);
    top_ = top;
    bottom_ = bottom;
    first_ = std::min(first_, LastFirst());
  }
  void Draw(console::Console& con, std::string_view date) const;
  // Moves the list by a PC key's scan code; false for any other key.
  bool Move(uint8_t scan);
  // What the key row says of the list, "PgUp/PgDn: more", and where it
  // stands, "1-16/20"; nothing when the whole list is shown.
  std::string Hint() const;
  std::string Position() const;
  size_t Entries() const;
  int ListRows() const { return bottom_ - top_ - 2; }  // legend, heading, the whole day's row

 private:
  void DrawEntry(console::Console& con, int y, std::string_view name, const stats::CallFigures& day,
                 const stats::CallMeans& mean, bool total) const;
  size_t LastFirst() const;

  const stats::NodeComparison& c_;
  NodeGroup group_;
  int top_ = 0, bottom_ = 0;
  size_t first_ = 0;  // the entry on the list's first row
};

}  // namespace search
