/*
 * Keeps a grid of character cells with colour attributes and applies terminal-style output to it.
 * Text runs from Write through PutChar, which obeys four control codes, or from WriteGlyphs, which
 * obeys none, and both end in PutCell. The cursor is relative to the window and 1-based, so
 * window_.left + curX_ - 1 gives the screen column. Changes to cells are also reported to
 * changes_, so a reader can tell which rows to show again.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <string>

namespace console {

TextScreen::TextScreen() { SetMode(kModeC80, 25); }

void TextScreen::SetMode(int mode, int rows, int columns) {
  mode_ = mode;
  // The size comes first because the window below is built from it, and attr_ is set before
  // ClearWindow because the blanks take its colours.
  cells_.SetSize(std::clamp(columns, kScreenWidth, kMaxColumns), std::clamp(rows, 1, kMaxRows));
  window_ = Rect{1, 1, Columns(), cells_.Rows()};
  attr_ = 0x07;
  changes_.Reset(cells_.Rows(), cells_.Columns());
  ClearWindow();
}

TextInfo TextScreen::Info() const {
  return TextInfo{window_.left, window_.top, window_.right, window_.bottom, attr_,
                  mode_,        Rows(),      Columns(),     curX_,          curY_};
}

bool TextScreen::ValidRect(const Rect& r) const {
  return r.left >= 1 && r.top >= 1 && r.right <= Columns() && r.bottom <= Rows() && r.left <= r.right &&
         r.top <= r.bottom;
}

// A refused window leaves the old window and the cursor as they were; an accepted one homes the
// cursor.
void TextScreen::Window(int left, int top, int right, int bottom) {
  Rect r{left, top, right, bottom};
  if (!ValidRect(r)) return;  // like the PC's window(), a bad window is ignored
  window_ = r;
  curX_ = curY_ = 1;
}

void TextScreen::GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height()) return;
  curX_ = x;
  curY_ = y;
}

// Replaces the foreground and blink bits and keeps the background: attribute 0x17 with colour 0x8E
// gives 0x10 | 0x8E = 0x9E.
void TextScreen::TextColor(uint8_t color) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (color & 0x8F)); }

void TextScreen::TextBackground(uint8_t color) { attr_ = static_cast<uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4)); }

void TextScreen::FillRow(int y, int fromX, int toX) {
  for (int x = fromX; x <= toX; ++x) cells_.At(x, y) = Cell{' ', attr_};
  changes_.RowChanged(y);
}

void TextScreen::ScrollUp() {
  // Copies from the top down, so each row is read before it is overwritten.
  for (int y = window_.top; y < window_.bottom; ++y)
    for (int x = window_.left; x <= window_.right; ++x) cells_.At(x, y) = cells_.At(x, y + 1);
  changes_.Scrolled(window_.top, window_.bottom, window_.left, window_.right, true);
  FillRow(window_.bottom, window_.left, window_.right);
}

// The column stays as it is; only "\r" or a wrap returns it to 1.
void TextScreen::LineFeed() {
  if (curY_ < window_.Height()) {
    ++curY_;
  } else {
    ScrollUp();
  }
}

void TextScreen::PutChar(uint8_t ch) {
  switch (ch) {
    case '\n': LineFeed(); return;
    case '\r': curX_ = 1; return;
    case '\b':
      if (curX_ > 1) --curX_;
      return;
    case '\a': ++bells_; return;
    default: break;
  }
  PutGlyph(ch);
}

void TextScreen::PutBlock(uint8_t ch, uint8_t eighths) { PutCell(Cell{ch, attr_, std::min(eighths, kFullEighths)}); }

void TextScreen::PutGlyph(uint8_t ch) { PutCell(Cell{ch, attr_}); }

void TextScreen::PutCell(Cell c) {
  const int y = window_.top + curY_ - 1;
  cells_.At(window_.left + curX_ - 1, y) = c;
  changes_.RowChanged(y);
  // Wraps as soon as the last column is filled: in an 80-column window, a cell at column 80 moves
  // the cursor to column 1 of the next row. Filling the bottom right cell therefore scrolls at
  // once.
  if (++curX_ > window_.Width()) {
    curX_ = 1;
    LineFeed();
  }
}

void TextScreen::Write(std::string_view bytes) {
  for (char c : bytes) PutChar(static_cast<uint8_t>(c));
}

void TextScreen::WriteGlyphs(std::string_view bytes) {
  for (char c : bytes) PutGlyph(static_cast<uint8_t>(c));
}

void TextScreen::ClearWindow() {
  for (int y = window_.top; y <= window_.bottom; ++y) FillRow(y, window_.left, window_.right);
  curX_ = curY_ = 1;
}

void TextScreen::ClearToEndOfRow() { FillRow(window_.top + curY_ - 1, window_.left + curX_ - 1, window_.right); }

void TextScreen::InsertRow() {
  const int row = window_.top + curY_ - 1;
  // Works from the bottom up, the reverse of ScrollUp, or the cursor's row would be copied into
  // every row below it. The window's bottom row is lost.
  for (int y = window_.bottom; y > row; --y)
    for (int x = window_.left; x <= window_.right; ++x) cells_.At(x, y) = cells_.At(x, y - 1);
  changes_.Scrolled(row, window_.bottom, window_.left, window_.right, false);
  FillRow(row, window_.left, window_.right);
}

std::vector<Cell> TextScreen::Save(const Rect& r) const {
  Rect c{std::max(r.left, 1), std::max(r.top, 1), std::min(r.right, Columns()), std::min(r.bottom, Rows())};
  if (!(c == r)) {
    // Part of the rectangle lies off the screen: keep the shape, blank cells.
    std::vector<Cell> out(static_cast<size_t>(std::max(0, r.Width() * r.Height())));
    size_t i = 0;
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x, ++i)
        if (x >= 1 && x <= Columns() && y >= 1 && y <= Rows()) out[i] = cells_.At(x, y);
    return out;
  }
  return cells_.Copy(r);
}

void TextScreen::Restore(const Rect& r, std::span<const Cell> cells) {
  // Too few cells for the whole rectangle changes nothing. Otherwise cells are taken row by row,
  // as Save lays them out, and off-screen positions still use up their cell, which keeps the rest
  // aligned.
  if (cells.size() < static_cast<size_t>(std::max(0, r.Width() * r.Height()))) return;
  changes_.RowsChanged(std::max(r.top, 1), std::min(r.bottom, Rows()));
  size_t i = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x, ++i)
      if (x >= 1 && x <= Columns() && y >= 1 && y <= Rows()) cells_.At(x, y) = cells[i];
}

std::string TextScreen::ReadChars(int row, int left, int right) const {
  std::string out;
  if (row < 1 || row > Rows()) return out;
  // Columns off the screen are skipped, not padded, so the result can be shorter than asked for.
  for (int x = std::max(left, 1); x <= std::min(right, Columns()); ++x) out += static_cast<char>(cells_.At(x, row).ch);
  return out;
}

int TextScreen::TakeBells() {
  int b = bells_;
  bells_ = 0;
  return b;
}

}  // namespace console
