/*
 * Stamps rows and scrolls from one rising counter, so that a reader's saved count divides old from
 * new. Scrolled writes its marks into a ring, which ScrollsSince walks from the newest back; Reset
 * must set the rows and the width before a scroll is marked.
 */
#include "console/screen_changes.h"

#include <algorithm>

namespace console {

void ScreenChanges::Reset(int rows, int columns) {
  ++count_;
  columns_ = columns;
  rowCount_.assign(static_cast<size_t>(std::max(rows, 0)), count_);
}

void ScreenChanges::RowsChanged(int top, int bottom) {
  ++count_;
  for (int y = top; y <= bottom; ++y) rowCount_[Row(y)] = count_;
}

void ScreenChanges::Scrolled(int top, int bottom, int left, int right, bool up) {
  LOMVIK_INVARIANT(top >= 1 && top <= bottom && static_cast<size_t>(bottom) <= rowCount_.size());
  LOMVIK_INVARIANT(left >= 1 && left <= right && right <= columns_);
  if (left == 1 && right == columns_) {
    const auto first = rowCount_.begin() + (top - 1), last = rowCount_.begin() + bottom;
    if (up) {
      // Rows counted 5, 6, 7 become 6, 7, 5 going up; the incoming row keeps the old count until
      // it is written.
      std::rotate(first, first + 1, last);
    } else {
      std::rotate(first, last - 1, last);
    }
    // No row is stamped here, but the mark needs a count above any a reader has noted.
    ++count_;
  } else {
    RowsChanged(top, bottom);
  }
  Mark& slot = marks_[marked_ % kMarks];
  // The ninth mark overwrites the oldest of the 8.
  if (marked_ >= kMarks) dropped_ = slot.count;
  slot = Mark{count_, top, bottom, left, right, up};
  ++marked_;
  CheckWhole();
}

void ScreenChanges::CheckWhole() const {
  if constexpr (kCheckWholeStructures) {
    for (const uint64_t c : rowCount_) LOMVIK_INVARIANT(c <= count_);
    const uint64_t kept = std::min<uint64_t>(marked_, kMarks);
    uint64_t newer = count_;
    for (uint64_t i = 1; i <= kept; ++i) {
      const Mark& m = marks_[(marked_ - i) % kMarks];
      LOMVIK_INVARIANT(m.count <= newer && m.count > dropped_);
      newer = m.count;
    }
  }
}

std::optional<ScrollHint> ScreenChanges::ScrollsSince(uint64_t count) const {
  // With dropped_ at 6, a reader at 5 has missed a scroll; one at 6 has not.
  if (dropped_ > count) return std::nullopt;
  ScrollHint hint;
  const uint64_t kept = std::min<uint64_t>(marked_, kMarks);
  for (uint64_t i = 1; i <= kept; ++i) {
    const Mark& m = marks_[(marked_ - i) % kMarks];
    if (m.count <= count) break;
    if (m.left != 1 || m.right != columns_) return std::nullopt;
    if (hint.count == 0) {
      hint = ScrollHint{m.top, m.bottom, 0, m.up};
    } else if (m.top != hint.top || m.bottom != hint.bottom || m.up != hint.up) {
      return std::nullopt;
    }
    ++hint.count;
  }
  return hint;
}

}  // namespace console
