// A panel drawn over the screen: the cells under its rectangle, the output
// window, the cursor and the colours are saved when it opens and put back
// when it closes, or when the scope that holds it ends (also when a
// time-out or a break leaves that scope early).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/cells.h"
#include "console/console.h"

namespace console {

class Overlay {
 public:
  // Opens over `area`, which becomes the output window.
  Overlay(Console& con, const Rect& area);
  ~Overlay() { Close(); }
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // Puts the cells, the colours, the window and the cursor back; with
  // `window`, that window is set instead of the saved one and the cursor
  // goes to its saved place in it. Closing a closed overlay does nothing.
  void Close(std::optional<Rect> window = std::nullopt);
  // Opens again over `area` (after a Close), saving what is there now.
  void Open(const Rect& area);
  bool IsOpen() const { return open_; }
  const Rect& Area() const { return area_; }

 private:
  Console& con_;
  Rect area_;
  std::vector<Cell> under_;
  Rect window_;
  int curX_ = 1;
  int curY_ = 1;
  uint8_t attr_ = 0x07;
  bool open_ = false;
};

// The rectangle of a panel centred as the PC panels are: from the screen's
// middle column and row, halfWidth columns and halfHeight rows either way.
Rect CentredRect(const Console& con, int halfWidth, int halfHeight);

}  // namespace console
