// The text-screen operations of a PC colour text mode over a cell buffer:
// text modes, the output window, the cursor, colours, writing with wrapping
// and scrolling, clearing, inserting a row, saving and restoring rectangles.
// Every operation clamps or ignores bad arguments, changes the cells, and is
// done; showing the cells is the back end's business.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/cells.h"
#include "console/screen_changes.h"

namespace console {

constexpr int kModeC80 = 3;     // 80 x 25 colour (24 rows on a 24-row display)
constexpr int kModeC4350 = 64;  // 80 x the display's whole height, 26 to 200 rows
constexpr int kTallMinRows = 26;

enum class CursorShape { kHidden, kSolid, kNormal };

struct TextInfo {
  int winLeft, winTop, winRight, winBottom;  // screen coordinates, 1-based
  uint8_t attribute;
  int currMode;
  int screenHeight, screenWidth;
  int curX, curY;  // window-relative, 1-based
};

class TextScreen {
 public:
  TextScreen();

  // Sets a text mode with the given number of rows and columns (80 to 255);
  // the window becomes the whole screen, which is cleared.
  void SetMode(int mode, int rows, int columns = kScreenWidth);
  int Mode() const { return mode_; }
  int Rows() const { return cells_.Rows(); }
  int Columns() const { return cells_.Columns(); }
  TextInfo Info() const;

  void Window(int left, int top, int right, int bottom);
  Rect CurrentWindow() const { return window_; }
  void GotoXY(int x, int y);
  int WhereX() const { return curX_; }
  int WhereY() const { return curY_; }

  void TextColor(uint8_t color);       // 0-15, +128 blink
  void TextBackground(uint8_t color);  // low three bits shown
  void SetAttribute(uint8_t attr) { attr_ = attr; }
  uint8_t Attribute() const { return attr_; }

  // Writes bytes into the window: "\n" one row down, "\r" to the window's
  // first column, "\b" one column back, "\a" a bell; every other byte is
  // stored as that character. Wraps at the right edge, scrolls at the bottom.
  void Write(std::string_view bytes);
  void PutChar(uint8_t ch);
  // Stores the byte as its CP437 character whatever it is, control codes
  // included (document text: a log's bell or carriage return is shown, not
  // obeyed), wrapping and scrolling like Write.
  void PutGlyph(uint8_t ch);
  void WriteGlyphs(std::string_view bytes);

  void ClearWindow();
  void ClearToEndOfRow();
  void InsertRow();

  std::vector<Cell> Save(const Rect& r) const;
  void Restore(const Rect& r, std::span<const Cell> cells);
  // Characters of a row of cells, columns left to right inclusive.
  std::string ReadChars(int row, int left, int right) const;

  void SetCursorShape(CursorShape s) { cursorShape_ = s; }
  CursorShape Shape() const { return cursorShape_; }

  const CellBuffer& Cells() const { return cells_; }
  // What changed, for a reader that keeps what it last showed.
  const ScreenChanges& Changes() const { return changes_; }
  const Cell& At(int x, int y) const { return cells_.At(x, y); }
  // A block of `eighths` eighths at the cursor, `ch` its CP437 form (see
  // Cell), in the current colours; the cursor moves on as for PutGlyph.
  void PutBlock(uint8_t ch, uint8_t eighths);

  // Bells rung by "\a" since the last call.
  int TakeBells();

 private:
  void PutCell(Cell c);  // at the cursor, which moves on (wrapping and scrolling)
  bool ValidRect(const Rect& r) const;
  void LineFeed();
  void ScrollUp();
  void FillRow(int y, int fromX, int toX);

  CellBuffer cells_;
  int mode_ = kModeC80;
  Rect window_{};
  int curX_ = 1, curY_ = 1;
  uint8_t attr_ = 0x07;
  CursorShape cursorShape_ = CursorShape::kNormal;
  int bells_ = 0;
  ScreenChanges changes_;
};

}  // namespace console
