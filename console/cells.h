// The emulated PC text screen's cell buffer: one character byte (CP437) and
// one attribute byte per cell, like the video memory of a colour text mode.
// Attribute: foreground bits 0-3, background bits 4-6, blink bit 7.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace console {

// The layout width: the banner, the status rows and every panel are drawn in
// the first 80 columns. The screen itself is as wide as the display, from 80
// to 255 columns; the document window takes all of them.
constexpr int kScreenWidth = 80;
constexpr int kMaxColumns = 255;
// 24 rows (mode 3 on a 24-row terminal) up to 200 (mode 64 on a tall one).
constexpr int kMinRows = 24;
constexpr int kMaxRows = 200;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  // A block finer than CP437 has: 1 to 8 eighths of the cell filled from the
  // bottom (U+2581 to U+2588), shown where the terminal takes UTF-8; `ch` is
  // what other terminals show. 0 for every other cell.
  uint8_t eighths = 0;
  bool operator==(const Cell&) const = default;
};

constexpr uint8_t kFullEighths = 8;

// A rectangle of screen cells in 1-based screen coordinates, edges included.
struct Rect {
  int left = 1;
  int top = 1;
  int right = kScreenWidth;
  int bottom = 25;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const Rect&) const = default;
};

// The sixteen PC colours (foregrounds 0-15, backgrounds 0-7), and the bit
// that makes a foreground blink.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kBlue = 1;
constexpr uint8_t kGreen = 2;
constexpr uint8_t kCyan = 3;
constexpr uint8_t kRed = 4;
constexpr uint8_t kMagenta = 5;
constexpr uint8_t kBrown = 6;
constexpr uint8_t kLightGray = 7;
constexpr uint8_t kDarkGray = 8;
constexpr uint8_t kLightBlue = 9;
constexpr uint8_t kLightGreen = 10;
constexpr uint8_t kLightCyan = 11;
constexpr uint8_t kLightRed = 12;
constexpr uint8_t kLightMagenta = 13;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kBlink = 128;

constexpr uint8_t MakeAttr(uint8_t fore, uint8_t back) {
  return static_cast<uint8_t>((fore & 0x8F) | ((back & 0x07) << 4));
}
constexpr uint8_t AttrFore(uint8_t attr) { return attr & 0x0F; }
constexpr uint8_t AttrBack(uint8_t attr) { return (attr >> 4) & 0x07; }
constexpr bool AttrBlink(uint8_t attr) { return (attr & 0x80) != 0; }

// The cells of a screen of `columns` x `rows` (80 to 255 by 1 to 200).
class CellBuffer {
 public:
  CellBuffer() { SetSize(kScreenWidth, 25); }
  Cell& At(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // A new size; every cell blank.
  void SetSize(int columns, int rows);

  // Copies the cells of a rectangle out, row after row.
  std::vector<Cell> Copy(const Rect& r) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - 1) * static_cast<size_t>(columns_) + static_cast<size_t>(x - 1);
  }
  std::vector<Cell> cells_;
  int columns_ = kScreenWidth;
  int rows_ = 25;
};

}  // namespace console
