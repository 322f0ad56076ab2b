// The F1 help panel: a light grey frame over rows 4 to 24 with the commands
// in two columns above a rule and the moves below it. It always covers the
// first 25 rows, whatever the text mode, and saves them whole. F1 on it turns
// to the added page, Lomvik's own keys, in the same frame.
#include "viewer/help_panel.h"

#include <string_view>

#include "console/overlay.h"
#include "console/pc_keys.h"
#include "program/program.h"

namespace frame {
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
    " Scroll up           Up arrow   │ Lomvik's own keys   F1\n\r",
};

// The added page: the keys Lomvik has beyond the DOS program's.
constexpr std::string_view kOwnKeys[] = {
    " Lomvik's own keys\n\r",
    "\n\r",
    " f     │ Filter the log by a text (f again: off)\n\r",
    " p     │ Quick filters in turn: problems, logons,\n\r",
    "       │ the watched user's calls, off\n\r",
    " s     │ Search the last ten days for a text\n\r",
    " a     │ Activity by hour: calls, logons, downloads,\n\r",
    "       │ uploads and errors of the day shown, each\n\r",
    "       │ hour beside the mean of the nine days before\n\r",
    "       │ (Tab: next event, F10: quit, any key: close)\n\r",
};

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
  con.Print(" Lomvik %s", kVersion);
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

}  // namespace

void ShowHelp(Program& p) {
  console::Console& con = p.con;
  console::Overlay panel(con, kSavedArea);
  DrawFrame(con);
  Column(con, {6, 5, 40, 23}, kLeftColumn);
  Column(con, {41, 5, 75, 23}, kRightColumn);
  con.Window(5, 4, 76, 24);
  con.GotoXY(2, 12);
  con.Repeat("─", kFrameInside);
  con.Window(6, 4, 76, 24);
  con.GotoXY(1, 14);
  for (std::string_view line : kMoves) con.Text(line);

  if (p.panels.WaitKey(console::WaitMode::kPeek) != store::kQuitCode) {
    const uint8_t key = con.ReadKey();
    const uint8_t scan = key == 0 ? con.ReadKey() : 0;
    if (key == 0 && scan == console::kScanF1) {
      DrawFrame(con);
      Column(con, {6, 5, 75, 23}, kOwnKeys);
      p.panels.WaitKey(console::WaitMode::kDiscard);
    }
  }

  panel.Close(con.DocumentRect());
  con.TextBackground(console::kBlack);
}

}  // namespace frame
