/*
 * Asks for a line of text, or a yes or no, in a box laid over the screen. Ask puts up the overlay,
 * draws the box and lets ReadInput edit the text with the cursor showing; AskYesNo uses the same
 * box but takes a single key. Drawing positions count from the output window's top left corner, so
 * the overlay comes before DrawBox.
 */
#include "viewer/text_prompt.h"

#include <vector>

#include "console/cells.h"
#include "console/overlay.h"
#include "console/pc_keys.h"

namespace viewer {
namespace {

constexpr int kInside = 28;
// The long prompt's box: 64 x 7, 62 columns inside, the 60 characters of
// input from its third column.
constexpr int kLongInside = kLongPromptChars + 2;
constexpr int kLongHalfWidth = kLongInside / 2 + 1;

void DrawBox(console::Console& con, std::string_view title, int inside) {
  con.TextBackground(console::kBlue);
  con.TextColor(console::kYellow);
  con.GotoXY(1, 1);
  con.BoxRow("┌", "─", inside, "┐\n\r");
  con.BoxRow("│", " ", inside, "│\n\r");
  con.BoxRow("├", "─", inside, "┤\n\r");
  // Rows 4 to 6; the input goes on row 5, the middle one.
  for (int i = 0; i < 3; ++i) con.BoxRow("│", " ", inside, "│\n\r");
  con.BoxRow("└", "─", inside, "┘");
  // Centred by its glyphs: the title is UTF-8.
  int glyphs = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter counts once.
  for (unsigned char c : title) glyphs += (c & 0xC0) != 0x80;
  // A title of 10 glyphs in 28 columns starts at column 2 + 9 = 11; an odd column left over falls
  // to its right.
  con.GotoXY(2 + (inside - glyphs) / 2, 2);
  con.Text(title);
}

}  // namespace

void DrawPromptBox(console::Console& con, std::string_view title) { DrawBox(con, title, kInside); }

namespace {

// Returns the text, or nothing on Esc.
// The box begins with initial, which the sysop may keep, edit or rub out.
std::optional<std::string> ReadInput(console::Console& con, std::string_view initial, int most) {
  std::string text(initial.substr(0, static_cast<size_t>(most)));
  for (char c : text) con.PutGlyph(static_cast<uint8_t>(c));
  for (;;) {
    uint8_t key = con.ReadKey();
    // A zero announces an extended key: its scan code must be read too, or it would pass for a
    // typed character.
    if (key == 0) {
      if (con.ReadKey() != console::kScanLeft) continue;
      key = console::kKeyBackspace;
    }
    if (key == console::kKeyEnter) return text;
    if (key == console::kKeyEsc) return std::nullopt;
    if (key == console::kKeyBackspace) {
      // With nothing left to rub out the cursor stays put, so it cannot move back over the frame.
      if (!text.empty()) {
        text.pop_back();
        con.Write("\b \b");
      }
      continue;
    }
    // Control codes, and whatever is typed once the text is full, are dropped; bytes from 128 up
    // are accepted.
    if (key < console::kKeySpace || static_cast<int>(text.size()) >= most) continue;
    text += static_cast<char>(key);
    con.PutGlyph(key);
  }
}

}  // namespace

namespace {

std::optional<std::string> Ask(console::Console& con, std::string_view title, std::string_view initial, int inside,
                               int halfWidth, int most) {
  // Held until the function returns, when the cells underneath come back.
  const console::Overlay prompt(con, console::CentredRect(con, halfWidth, 3));
  DrawBox(con, title, inside);
  con.GotoXY(3, 5);
  con.TextColor(console::kLightCyan);
  con.SetCursorShape(console::CursorShape::kSolid);
  std::optional<std::string> text = ReadInput(con, initial, most);
  con.SetCursorShape(console::CursorShape::kHidden);
  return text;
}

}  // namespace

std::optional<std::string> AskText(console::Console& con, std::string_view title, std::string_view initial) {
  return Ask(con, title, initial, kInside, 15, kPromptChars);
}

std::optional<std::string> AskLongText(console::Console& con, std::string_view title, std::string_view initial) {
  return Ask(con, title, initial, kLongInside, kLongHalfWidth, kLongPromptChars);
}

bool AskYesNo(console::Console& con, std::string_view title, std::string_view cp437Line) {
  const console::Overlay box(con, console::CentredRect(con, kLongHalfWidth, 3));
  DrawBox(con, title, kLongInside);
  con.GotoXY(3, 5);
  con.TextColor(console::kLightCyan);
  for (char c : cp437Line.substr(0, kLongPromptChars)) con.PutGlyph(static_cast<uint8_t>(c));
  const uint8_t key = con.ReadKey();
  if (key == 0) con.ReadKey();  // an extended key's scan code
  return key == 'Y' || key == 'y';
}

}  // namespace viewer
