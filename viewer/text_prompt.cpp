#include "viewer/text_prompt.h"

#include <vector>

#include "console/cells.h"
#include "console/overlay.h"
#include "console/pc_keys.h"

namespace frame {
namespace {

constexpr int kInside = 28;

}  // namespace

void DrawPromptBox(console::Console& con, std::string_view title) {
  con.TextBackground(console::kBlue);
  con.TextColor(console::kYellow);
  con.GotoXY(1, 1);
  con.Text("┌────────────────────────────┐\n\r");
  con.Text("│                            │\n\r");
  con.Text("├────────────────────────────┤\n\r");
  for (int i = 0; i < 3; ++i) con.Text("│                            │\n\r");
  con.Text("└────────────────────────────┘");
  // Centred by its glyphs: the title is UTF-8.
  int glyphs = 0;
  for (unsigned char c : title) glyphs += (c & 0xC0) != 0x80;
  con.GotoXY(2 + (kInside - glyphs) / 2, 2);
  con.Text(title);
}

namespace {

// Returns the text, or nothing on Esc.
std::optional<std::string> ReadInput(console::Console& con, std::string_view initial) {
  std::string text(initial.substr(0, kPromptChars));
  for (char c : text) con.PutGlyph(static_cast<uint8_t>(c));
  for (;;) {
    uint8_t key = con.ReadKey();
    if (key == 0) {
      if (con.ReadKey() != console::kScanLeft) continue;
      key = console::kKeyBackspace;
    }
    if (key == console::kKeyEnter) return text;
    if (key == console::kKeyEsc) return std::nullopt;
    if (key == console::kKeyBackspace) {
      if (!text.empty()) {
        text.pop_back();
        con.Write("\b \b");
      }
      continue;
    }
    if (key < console::kKeySpace || static_cast<int>(text.size()) >= kPromptChars) continue;
    text += static_cast<char>(key);
    con.PutGlyph(key);
  }
}

}  // namespace

std::optional<std::string> AskText(console::Console& con, std::string_view title, std::string_view initial) {
  const console::Overlay prompt(con, console::CentredRect(con, 15, 3));
  DrawPromptBox(con, title);
  con.GotoXY(3, 5);
  con.TextColor(console::kLightCyan);
  con.SetCursorShape(console::CursorShape::kSolid);
  std::optional<std::string> text = ReadInput(con, initial);
  con.SetCursorShape(console::CursorShape::kHidden);
  return text;
}

}  // namespace frame
