// Lomvik's own terminal writer, the way tmux's tty layer works: it keeps a
// record of what the terminal shows (cells, colours, cursor, the pen, the
// line-drawing set) and turns the emulated screen into the bytes that bring
// the terminal from that record to the screen: only the cells that changed,
// one SGR sequence per change holding only what changed, the shortest cursor
// move, a one-line scroll by delete-line and insert-line (or a scroll
// region, kept set across scrolls of the same rows) where that is shorter
// than rewriting the rows. It compares only the rows the screen says changed
// since the last update, and follows the screen's own scrolls rather than
// searching for them. Nothing here writes
// to a terminal: every call returns the bytes, so the writer is tested by
// feeding them to a reference terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cells.h"
#include "console/charset.h"
#include "console/screen_changes.h"
#include "console/term_caps.h"

namespace console {

class TextScreen;

class TermWriter {
 public:
  TermWriter(TermCaps caps, Charset charset);

  // Entering full-screen mode on a terminal of `rows` rows: the alternate
  // screen, the line-drawing set enabled, the cursor hidden, the screen
  // cleared. The record starts from the cleared screen.
  std::string Begin(int rows, int columns = kScreenWidth);
  // The bytes that make the terminal show the screen (empty when it does
  // already). Rows below the screen and columns right of it stay blank.
  std::string Update(const TextScreen& screen);
  // The terminal's contents are no longer known (resize, continued after a
  // stop): the next Update clears and redraws everything.
  void Invalidate() { fullRedraw_ = true; }
  void SetRows(int rows, int columns = kScreenWidth);
  // Leaving full-screen mode: the scroll region the whole screen, the
  // line-drawing set off, attributes off, the normal cursor, the normal
  // screen back.
  std::string End();
  // What End sends, without changing the record: the bytes a signal handler
  // writes to put the terminal back, and those of a stop.
  std::string RestoreBytes() const;
  // The rows 1 to lastRow of a screen as lines for the terminal's normal
  // screen (in colour, the same encoding), from the first column (and, on a
  // type without an alternate screen, over the full-screen display from its
  // top-left corner), each ended by a reset and "\r\n";
  // on a terminal of `columns` columns that wraps as soon as its last column
  // is written (automatic margins without deferred wrapping) and is exactly
  // as wide as the screen, the wrap is the line's end.
  std::string Lines(const TextScreen& screen, int lastRow, int columns = 0);
  // A short text on a cleared screen (the terminal is too small).
  std::string Notice(std::string_view text);

  Charset GetCharset() const { return charset_; }
  // Rows compared with the record by updates so far (what an update costs
  // beside its bytes).
  uint64_t RowsCompared() const { return rowsCompared_; }
  const TermCaps& Caps() const { return caps_; }

 private:
  struct Glyph {
    std::array<char, 4> bytes{};
    uint8_t length = 0;
    bool lineDrawing = false;  // a character of the line-drawing set
  };
  struct Shown {
    Cell cell;
    bool known = false;
  };

  void BuildGlyphs();
  // The cursor placed where Lines begin.
  void StartLines();
  // The glyph a cell shows: its eighth block in UTF-8, else its CP437 code's.
  const Glyph& GlyphOf(Cell c) const {
    return c.eighths != 0 && charset_ == Charset::kUtf8 ? blocks_[c.eighths - 1u] : glyphs_[c.ch];
  }
  void ClearAll(int rows, int columns);
  // Pen and cursor.
  void SetPen(uint8_t attr);
  void SetLineDrawing(bool on);
  enum class Move : uint8_t;
  struct MoveChoice {
    Move move;
    size_t length;
  };
  MoveChoice ChooseMove(int x, int y) const;
  void MoveTo(int x, int y);
  int MoveCost(int x, int y) const;
  void PutCell(int x, int y, Cell c);
  // Scrolling.
  bool CanScroll() const;
  void TryScroll(const TextScreen& screen);
  // Whether the terminal was scrolled by the hint.
  bool FollowHint(const TextScreen& screen, const ScrollHint& hint);
  int RowGain(const TextScreen& screen, int y) const;
  // The bytes of a scroll by delete-line and insert-line, and by a region
  // from `top` to the terminal's bottom kept set.
  size_t LinesCost(int top, bool up) const;
  size_t KeptRegionCost(int top, bool up) const;
  // The scroll region from `top` to the terminal's last row (-1: the whole
  // screen), sent only when it differs from the one set.
  void SetRegion(int top);
  // One line of the region top..bottom scrolled by ind (up) or ri (down).
  void ScrollInRegion(int top, int bottom, bool up);
  bool RowMatches(const TextScreen& screen, int newRow, int oldRow) const;
  // The bottom-right cell where writing it would scroll the screen (automatic
  // margins without deferred wrapping).
  bool NeverWritten(int x, int y) const;
  void ScrollRegion(int top, int bottom, bool up);
  void ShiftRecord(int top, int bottom, bool up);
  // Rows.
  void UpdateAllRows(const TextScreen& screen);
  void UpdateChangedRows(const TextScreen& screen);
  void UpdateRow(const TextScreen& screen, int y);
  bool Same(const Shown& s, Cell c) const;
  bool IsBlank(Cell c) const;
  void PlaceCursor(const TextScreen& screen);
  // Asserts the record's shape, and after an update that it shows the screen.
  void CheckRecord(const TextScreen& screen) const;
  Shown& At(int x, int y) { return record_[Index(x, y)]; }
  const Shown& At(int x, int y) const { return record_[Index(x, y)]; }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x);
  }
  Shown BlankRecord() const;

  TermCaps caps_;
  Charset charset_;
  std::array<Glyph, 256> glyphs_{};
  std::array<Glyph, kFullEighths> blocks_{};  // U+2581 to U+2588
  std::array<std::string, 16> fore_;          // SGR parameters of each PC colour
  std::array<std::string, 8> back_;
  std::string out_;
  std::vector<Shown> record_;
  int termRows_ = 25;
  int rows_ = 0;  // rows of the record (the screen's, at most the terminal's)
  int termCols_ = kScreenWidth;
  int cols_ = kScreenWidth;  // columns of the record (the screen's, at most the terminal's)
  bool fullRedraw_ = true;
  // The pen: unknown until set after a reset.
  bool penKnown_ = false;
  uint8_t pen_ = 0x07;
  bool lineDrawing_ = false;
  // The cursor: unknown after a write into the last column or a scroll region.
  bool cursorKnown_ = false;
  int cx_ = 0, cy_ = 0;
  int cursorShape_ = -1;
  // The scroll region left set on the terminal: from this row to the last;
  // -1 for the whole screen. lastScrollTop_: the top of the last scroll that
  // reached the terminal's bottom (-1: none), which a region is kept for.
  int regionTop_ = -1;
  int lastScrollTop_ = -1;
  // The screen the last update showed and its change count then.
  ScreenChanges::Identity::Seen seenScreen_;
  uint64_t seenCount_ = 0;
  uint64_t rowsCompared_ = 0;
};

}  // namespace console
