// The F1 help panel: a light grey frame over rows 4 to 24 with the commands
// in two columns above a rule and the moves below it. It always covers the
// first 25 rows, whatever the text mode, and saves them whole. PgDn turns to
// a second page in the same frame, the keys Lomvik has added as the command
// table describes them, and PgUp there back to the first; any other key
// closes the panel.
#include "viewer/help_panel.h"

#include <string_view>

#include "console/invariants.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "program/program.h"

namespace viewer {
namespace {

constexpr console::Rect kSavedArea{1, 1, 80, 25};
constexpr int kFrameInside = 69;

// clang-format off
constexpr std::string_view kLeftColumn[] = {
    " 0-9   │ Log # of days back\n\r", " Alt C │ Edit Colors\n\r",        " E     │ View ERROR log\n\r",
    " Alt F │ Find text in log\n\r",   " G     │ View GURU log\n\r",      " H     │ View HANG UP log\n\r",
    " Alt J │ Jump to line number\n\r", " L     │ View LOGON List\n\r",
};
// clang-format on
// clang-format off
constexpr std::string_view kRightColumn[] = {
    " N     │ New Files via QWK\n\r",       " O     │ View QWK HELLO\n\r",
    " Q     │ Qwick Stats \n\r",            " T     │ Todays Log [Or 0]\n\r",
    " V     │ Toggle Telix & NewFiles\n\r", " Alt W │ Edit User Watch \n\r",
    " Y     │ Yesterdays Log [Or 1]\n\r",   " Z     │ Toggle Zoom [In-Out]\n\r",
};
// clang-format on
constexpr std::string_view kMoves[] = {
    " This screen         F1         │ Up one Page         Pg Up\n\r",
    " Lomvik Help file    F2         │ Down one Page       Pg Down \n\r",
    " Quit to Synchronet  F10        │ Top of file         Home\n\r",
    " Scroll down         Down arrow │ End of file         End\n\r",
    " Scroll up           Up arrow   │",
};
// The first page's last row says that there is a second.
constexpr std::string_view kMoreKeys = " PgDn: more keys, those Lomvik has added                page 1 of 2";
constexpr int kMoreKeysRow = 19;

constexpr std::string_view kAddedHeading = " Keys Lomvik has added                                  page 2 of 2\n\r";
constexpr std::string_view kLetterCase[] = {
    " Type the letters in lower case. In upper case E, T, L and Z do\n\r",
    " nothing, and G, H, I, O, P and Q move the view as Home, Up, PgUp,\n\r",
    " End, Down and PgDn do. Upper-case D quits, as F10 does.\n\r",
    " PgUp goes back to the first page; any other key closes help.",
};
constexpr size_t kKeysWidth = 11;

void DrawFrame(console::Console& con) {
  con.Window(5, 4, 76, 24);
  con.SetColors(console::kBlack, console::kLightGray);
  con.BoxRow("┌", "─", kFrameInside, "┐\r\n");
  for (int row = 2; row <= 19; ++row) con.BoxRow("│", " ", kFrameInside, "│\r\n");
  // The blue version row reaches one column past the right border.
  con.Text("│");
  con.TextBackground(console::kBlue);
  con.ClearToEndOfRow();
  con.TextColor(console::kLightCyan);
  con.Print(" Lomvik %s", program::kVersion);
  con.GotoXY(71, con.WhereY());
  con.SetColors(console::kBlack, console::kLightGray);
  con.Text("│\n\r");
  con.BoxRow("└", "─", kFrameInside, "┘");
}

template <size_t N>
void Column(console::Console& con, const console::Rect& window, const std::string_view (&lines)[N]) {
  con.Window(window);
  for (std::string_view line : lines) con.Text(line);
}

void DrawFirstPage(console::Console& con) {
  DrawFrame(con);
  Column(con, {6, 5, 40, 23}, kLeftColumn);
  Column(con, {41, 5, 75, 23}, kRightColumn);
  con.Window(5, 4, 76, 24);
  con.GotoXY(2, 12);
  con.Repeat("─", kFrameInside);
  con.Window(6, 4, 76, 24);
  con.GotoXY(1, 14);
  for (std::string_view line : kMoves) con.Text(line);
  con.GotoXY(1, kMoreKeysRow);
  con.Text(kMoreKeys);
}

// The added keys, one line each as the command table gives them, then how
// the letters are typed.
void DrawSecondPage(console::Console& con, std::span<const Command> commands) {
  DrawFrame(con);
  con.Window(6, 5, 75, 22);
  con.Text(kAddedHeading);
  con.Text("\n\r");
  for (const Command& k : commands) {
    if (k.keys.empty()) continue;
    LOMVIK_INVARIANT(k.keys.size() < kKeysWidth && !k.does.empty());
    con.Text(" ");
    con.Text(k.keys);
    con.Repeat(" ", static_cast<int>(kKeysWidth - k.keys.size()));
    con.Text("│ ");
    con.Text(k.does);
    con.Text("\n\r");
  }
  for (std::string_view line : kLetterCase) con.Text(line);
}

// Waits for a key and reads it in the key loop's code space; 68 when the
// wait timed out.
uint16_t HelpKey(program::Program& p) {
  if (p.panels.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) return store::kQuitCode;
  if (!p.con.KeyWaiting()) return 0;  // no terminal: nothing to read
  const uint8_t first = p.con.ReadKey();
  return first != 0 ? first : p.con.ReadKey();
}

}  // namespace

void ShowHelp(program::Program& p, std::span<const Command> commands) {
  console::Console& con = p.con;
  console::Overlay panel(con, kSavedArea);
  DrawFirstPage(con);
  // PgDn on the first page turns to the second, PgUp there back to the first.
  bool first = true;
  for (;;) {
    const uint16_t key = HelpKey(p);
    if (first && key == console::kScanPgDn) {
      DrawSecondPage(con, commands);
    } else if (!first && key == console::kScanPgUp) {
      DrawFirstPage(con);
    } else {
      break;
    }
    first = !first;
  }

  panel.Close(con.DocumentRect());
  con.TextBackground(console::kBlack);
}

}  // namespace viewer
