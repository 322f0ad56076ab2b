/*
 * Draws a scrolling table of call figures by node or by connection and keeps its scroll position.
 * Draw writes the legend and heading, then DrawEntry lays out each list row and the closing totals
 * row with the same column widths. Move changes only first_, so a key shows its effect at the next
 * Draw. Place must come before Draw, since the row count follows from top_ and bottom_. The
 * figures are read through a reference, so the NodeComparison must outlive the page.
 */
#include "search/node_page.h"

#include <algorithm>
#include <cstdio>

#include "console/pc_keys.h"
#include "search/activity_layout.h"

namespace search {
namespace {

constexpr int kNameColumns = 12;
constexpr uint8_t kHeadingFore = console::kWhite;

// The columns of a row after its name: each figure of the day, then its mean.
constexpr int kDayWidth[] = {7, 8, 12};
// Added after each day width, with a mean or without: the pairs start at columns 15, 30 and 46.
constexpr int kMeanWidth = 8;
constexpr std::string_view kHeadings[] = {"Calls", "Logons", "Minutes on"};

// Text longer than the width is cut first, so the unsigned subtraction for the padding cannot
// wrap; width must not be negative.
std::string Padded(std::string_view text, int width, bool right) {
  std::string out(text.substr(0, static_cast<size_t>(width)));
  const std::string pad(static_cast<size_t>(width) - out.size(), ' ');
  return right ? pad + out : out + pad;
}

std::string Whole(uint32_t n, int width) { return Padded(std::to_string(n), width, true); }

std::string Mean(double n, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", n);
  return Padded(text, width, true);
}

}  // namespace

std::string NodeName(uint16_t node) {
  if (node == stats::kNoNode) return "No node";
  char text[16];
  std::snprintf(text, sizeof text, "Node %3u", static_cast<unsigned>(node));
  return text;
}

std::string ConnectionName(std::string_view connection) {
  return connection.empty() ? std::string("(none)") : std::string(connection);
}

size_t NodePage::Entries() const { return group_ == NodeGroup::kNode ? c_.nodes.size() : c_.connections.size(); }

// The largest first_ that still fills the list: 20 entries on 16 rows give 4. Before Place,
// ListRows() is -2, and the floor of 1 keeps the cast from turning that into a huge count.
size_t NodePage::LastFirst() const {
  const size_t rows = static_cast<size_t>(std::max(ListRows(), 1));
  return Entries() > rows ? Entries() - rows : 0;
}

// A known key returns true even when the list is already at its end. Each step is clamped: with 20
// entries on 16 rows, PgDn from 0 stops at 4. Going up compares before subtracting, as first_ is
// unsigned.
bool NodePage::Move(uint8_t scan) {
  const size_t page = static_cast<size_t>(std::max(ListRows(), 1));
  switch (scan) {
    case console::kScanDown: first_ = std::min(first_ + 1, LastFirst()); return true;
    case console::kScanUp: first_ = first_ > 0 ? first_ - 1 : 0; return true;
    case console::kScanPgDn: first_ = std::min(first_ + page, LastFirst()); return true;
    case console::kScanPgUp: first_ = first_ > page ? first_ - page : 0; return true;
    case console::kScanHome: first_ = 0; return true;
    case console::kScanEnd: first_ = LastFirst(); return true;
    default: return false;
  }
}

std::string NodePage::Hint() const {
  return Entries() > static_cast<size_t>(std::max(ListRows(), 0)) ? "PgUp/PgDn: more" : "";
}

std::string NodePage::Position() const {
  if (Hint().empty()) return {};
  const size_t last = std::min(first_ + static_cast<size_t>(ListRows()), Entries());
  return std::to_string(first_ + 1) + "-" + std::to_string(last) + "/" + std::to_string(Entries());
}

void NodePage::DrawEntry(console::Console& con, int y, std::string_view name, const stats::CallFigures& day,
                         const stats::CallMeans& mean, bool total) const {
  ActivityRow(con, y, total ? kHeadingFore : kActivityTextFore, kActivityBack, " " + Padded(name, kNameColumns, false));
  const uint32_t days[] = {day.calls, day.logons, day.minutes};
  const double means[] = {mean.calls, mean.logons, mean.minutes};
  int x = 3 + kNameColumns;  // after the border, a blank and the name
  for (size_t i = 0; i < std::size(days); ++i) {
    // The window opens at the day's figure, so the mean written next follows it without a second
    // cursor move.
    con.Window(x, y, kActivityRight - 1, y);
    con.GotoXY(1, 1);
    con.SetColors(total ? kHeadingFore : kActivityDayFore, kActivityBack);
    con.WriteGlyphs(Whole(days[i], kDayWidth[i]));
    x += kDayWidth[i];
    if (c_.daysBefore > 0) {
      con.SetColors(kActivityMeanFore, kActivityBack);
      con.WriteGlyphs(Mean(means[i], kMeanWidth));
    }
    // Steps over the mean's columns even when no mean was written, which keeps the figures under
    // their headings.
    x += kMeanWidth;
  }
}

void NodePage::Draw(console::Console& con, std::string_view date) const {
  // The day's own totals stand on the last row.
  std::string legend = " " + std::string(date);
  if (c_.daysBefore > 0) {
    legend += ": the day beside the mean of " + std::to_string(c_.daysBefore) +
              (c_.daysBefore == 1 ? " day" : " days") + " before";
  } else {
    legend += ": no log of the " + std::to_string(stats::kNodeMeanDays) + " days before it to compare";
  }
  ActivityRow(con, top_, kActivityTextFore, kActivityBack, legend);

  std::string heading = " " + Padded(group_ == NodeGroup::kNode ? "Node" : "Connection", kNameColumns, false);
  for (size_t i = 0; i < std::size(kHeadings); ++i)
    heading += Padded(kHeadings[i], kDayWidth[i], true) + Padded(c_.daysBefore > 0 ? "mean" : "", kMeanWidth, true);
  const std::string position = Position();  // at the heading's right end
  // The fill is an unsigned count: the heading so far takes 64 characters, so kActivityInside - 1
  // must hold those and the position.
  heading += std::string(static_cast<size_t>(kActivityInside - 1) - heading.size() - position.size(), ' ') + position;
  ActivityRow(con, top_ + 1, kHeadingFore, kActivityBack, heading);

  for (int r = 0; r < ListRows(); ++r) {
    const int y = top_ + 2 + r;
    const size_t e = first_ + static_cast<size_t>(r);
    // Rows past the last entry are still drawn, as blanks, so a short list fills its space down to
    // the totals row.
    if (e >= Entries()) {
      ActivityRow(con, y, kActivityTextFore, kActivityBack, "");
    } else if (group_ == NodeGroup::kNode) {
      DrawEntry(con, y, NodeName(c_.nodes[e].first), c_.nodes[e].second.day, c_.nodes[e].second.mean, false);
    } else {
      DrawEntry(con, y, ConnectionName(c_.connections[e].first), c_.connections[e].second.day,
                c_.connections[e].second.mean, false);
    }
  }
  DrawEntry(con, bottom_, "All", c_.dayTotal, c_.meanTotal, true);
}

}  // namespace search
