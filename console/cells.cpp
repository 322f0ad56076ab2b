/*
 * Sizes the cell grid, blanking all it held, and copies rectangles out in row order; a rectangle
 * without width or height gives an empty vector.
 */
#include "console/cells.h"

namespace console {

void CellBuffer::SetSize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  cells_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), Cell{});
}

std::vector<Cell> CellBuffer::Copy(const Rect& r) const {
  std::vector<Cell> out;
  if (r.Width() <= 0 || r.Height() <= 0) return out;
  out.reserve(static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()));
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) out.push_back(At(x, y));
  return out;
}

}  // namespace console
