// The console the whole program draws through: the emulated text screen and
// its back end behind one object. Literals passed to Text() and Print() are
// UTF-8 in the source and become CP437 bytes; Write() takes CP437 bytes as
// they are (document text).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/text_screen.h"

namespace console {

class Console {
 public:
  explicit Console(Backend& backend);

  Backend& GetBackend() { return backend_; }
  TextScreen& Screen() { return screen_; }
  const TextScreen& Screen() const { return screen_; }
  bool Interactive() const { return backend_.Interactive(); }

  // Screen state and the text-screen operations.
  TextInfo Info() const { return screen_.Info(); }
  int Rows() const { return screen_.Rows(); }
  // The screen's width: the display's, 80 to 255 columns.
  int Columns() const { return screen_.Columns(); }
  int Mode() const { return screen_.Mode(); }
  // Mode 3 (25 rows, or 24 on a display of exactly 24) or 64 (the display's
  // whole height, 26 to 200 rows). Returns false, leaving the mode as it is,
  // when the display cannot show it.
  bool SetTextMode(int mode);
  // The text mode that suits the display as it is now (the mode found at start).
  int NaturalMode() const;
  // The display's width as the screen takes it (80 to 255).
  int DisplayColumns() const;
  void Window(int left, int top, int right, int bottom) { screen_.Window(left, top, right, bottom); }
  void Window(const Rect& r) { screen_.Window(r.left, r.top, r.right, r.bottom); }
  // The viewer's document window: the screen's whole width, row 4 to the last row.
  Rect DocumentRect() const { return Rect{1, kDocumentTop, Columns(), Rows()}; }
  // The whole screen, and its first 80 columns (the banner's, the status
  // rows' and the panels' layout).
  Rect WholeRect() const { return Rect{1, 1, Columns(), Rows()}; }
  void DocumentWindow() { Window(DocumentRect()); }
  static constexpr int kDocumentTop = 4;
  void ClearWindow() { screen_.ClearWindow(); }
  void ClearToEndOfRow() { screen_.ClearToEndOfRow(); }
  void InsertRow() { screen_.InsertRow(); }
  void GotoXY(int x, int y) { screen_.GotoXY(x, y); }
  int WhereX() const { return screen_.WhereX(); }
  int WhereY() const { return screen_.WhereY(); }
  void TextColor(uint8_t c) { screen_.TextColor(c); }
  void TextBackground(uint8_t c) { screen_.TextBackground(c); }
  void SetColors(uint8_t fore, uint8_t back) {
    screen_.TextColor(fore);
    screen_.TextBackground(back);
  }
  void Write(std::string_view cp437) { screen_.Write(cp437); }
  void PutChar(uint8_t ch) { screen_.PutChar(ch); }
  // Document text: every byte shown as its glyph, control codes included.
  void WriteGlyphs(std::string_view cp437) { screen_.WriteGlyphs(cp437); }
  void PutGlyph(uint8_t ch) { screen_.PutGlyph(ch); }
  void PutBlock(uint8_t ch, uint8_t eighths) { screen_.PutBlock(ch, eighths); }
  // A UTF-8 literal, written as CP437.
  void Text(std::string_view utf8);
  // printf-style: the format is a UTF-8 literal, the arguments CP437 bytes.
  void Print(const char* utf8Format, ...) __attribute__((format(printf, 2, 3)));
  // A text repeated n times.
  void Repeat(std::string_view utf8, int n);
  // One row of a box: `left`, `fill` n times, then `right` (UTF-8; a row
  // that is not the last ends its `right` with "\n\r").
  void BoxRow(std::string_view left, std::string_view fill, int n, std::string_view right);
  std::vector<Cell> Save(const Rect& r) const { return screen_.Save(r); }
  void Restore(const Rect& r, std::span<const Cell> cells) { screen_.Restore(r, cells); }
  std::string ReadChars(int row, int left, int right) const { return screen_.ReadChars(row, left, right); }
  void SetCursorShape(CursorShape s) { screen_.SetCursorShape(s); }

  // Keyboard. A break request seen while testing or reading the keyboard
  // runs the break handler, when one is installed.
  bool KeyWaiting();
  uint8_t ReadKey();      // without echo
  uint8_t ReadKeyEcho();  // with echo of a printable key
  // Reads one whole key: an extended key is its 0 byte and its scan code, so
  // the scan code cannot come back later as a key of its own. Returns the
  // first byte (0 for an extended key).
  uint8_t ReadWholeKey(bool echo = false);
  // Reads a line with echo at the cursor: Backspace (8) and Left delete the
  // last character, Enter ends, other extended keys are ignored. At most
  // maxChars are kept; with printableOnly, keys below 32 are not added.
  std::string ReadLine(int maxChars, bool printableOnly = true);
  // Shows the screen, then blocks until a key, an outside change, or the
  // clock reaches untilSecond (see Backend::WaitForKey).
  void WaitForKey(std::optional<uint32_t> untilSecond);
  // WaitForKey until the next whole second.
  void WaitForKeyOrSecond() { WaitForKey(NowSeconds() + 1); }
  void SetBreakHandler(std::function<void()> handler) { onBreak_ = std::move(handler); }

  // Clock, calendar, speaker, memory.
  uint32_t NowSeconds() { return backend_.NowSeconds(); }
  Date Today() { return backend_.Today(); }
  void Tone(int hz, uint32_t ms);  // the terminal bell stands for a tone
  void DelayMs(uint32_t ms) { backend_.DelayMs(ms); }
  uint64_t FreeMemory() { return backend_.FreeMemory(); }

  // Sends what changed to the display.
  void Refresh();
  // For long work (a load, a count) that draws as it goes: sends what changed
  // once kPaceMs have passed since the display was last sent to, so a slow
  // task shows its panel and progress at a person's pace, and one that ends
  // within kPaceMs of starting sends nothing more than before.
  void PresentPaced();
  static constexpr uint64_t kPaceMs = 50;
  // Gives the display back, the screen left showing (see Backend).
  void EndSession() { backend_.EndSession(screen_); }

 private:
  void CheckBreak();
  void Present(uint64_t nowMs);

  Backend& backend_;
  TextScreen screen_;
  std::function<void()> onBreak_;
  // When the display was last sent to; none yet: the first paced call only
  // starts the count.
  std::optional<uint64_t> lastPresentMs_;
};

}  // namespace console
