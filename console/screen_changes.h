// What changed on a text screen, for a reader that keeps what it last saw of
// it (the terminal writer): a change counter, the count at which each row was
// last written, and the last few row scrolls of a window. A reader notes the
// count when it looks; later, the rows written since are those whose count
// is higher, and the scrolls since are one hint (a region, a count, a
// direction) when they all moved the same rows the same way. A scroll of the
// whole width moves the rows' counts with the rows, so that a reader that
// scrolls its own copy by the hint need look only at the rows written; one
// that does not takes every row of the hint's region as changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "console/invariants.h"

namespace console {

// Rows scrolled by a window's own scrolling (a line feed on its bottom row)
// or by inserting a row: rows top to bottom (1-based screen rows, the whole
// width of the screen) moved `count` rows up or down, the rows coming in blank.
struct ScrollHint {
  int top = 0, bottom = 0;
  int count = 0;
  bool up = true;
};

class ScreenChanges {
 public:
  // Which screen this is, as a reader may hold it without keeping the screen:
  // a copied or moved-to screen is another one, whose counts mean nothing to
  // a reader of the first.
  class Identity {
   public:
    Identity() = default;
    Identity(const Identity& /*other*/) {}
    Identity& operator=(const Identity& other) {
      if (this != &other) token_ = std::make_shared<const char>();
      return *this;
    }
    using Seen = std::weak_ptr<const char>;
    Seen Watch() const { return token_; }
    bool Is(const Seen& seen) const { return !seen.owner_before(token_) && !token_.owner_before(seen); }

   private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>();
  };

  // A new size: every row changed.
  void Reset(int rows, int columns);
  uint64_t Count() const { return count_; }
  const Identity& Id() const { return identity_; }
  bool RowChangedSince(int row, uint64_t count) const { return rowCount_[Row(row)] > count; }
  // The scrolls since `count` as one hint (count 0 when there were none);
  // nothing when they were not all of one full-width region in one
  // direction, or are no longer all kept.
  std::optional<ScrollHint> ScrollsSince(uint64_t count) const;

  void RowChanged(int row) { rowCount_[Row(row)] = ++count_; }
  void RowsChanged(int top, int bottom);
  // Rows top to bottom, columns left to right, moved one row up or down (the
  // row that comes in is written after).
  void Scrolled(int top, int bottom, int left, int right, bool up);

 private:
  struct Mark {
    uint64_t count = 0;
    int top = 0, bottom = 0, left = 0, right = 0;
    bool up = true;
  };
  static constexpr size_t kMarks = 8;

  // The place of screen row `row` (1 to the rows) in rowCount_.
  size_t Row(int row) const {
    LOMVIK_INVARIANT(row >= 1 && static_cast<size_t>(row) <= rowCount_.size());
    return static_cast<size_t>(row - 1);
  }
  // Asserts that no row and no kept scroll is counted past the counter, and
  // that the kept scrolls are in the order they were marked (a walk over
  // every row: test and sanitizer builds only).
  void CheckWhole() const;

  uint64_t count_ = 0;
  int columns_ = 0;
  std::vector<uint64_t> rowCount_;
  std::array<Mark, kMarks> marks_{};
  uint64_t marked_ = 0;   // scrolls marked in all
  uint64_t dropped_ = 0;  // the count of the newest mark no longer kept
  Identity identity_;
};

}  // namespace console
