// The Quick Stats panel: a framed two-column table of 38 event counts drawn
// over the viewer. The counting shows its progress in the middle of the
// panel, then the two columns are written over it. The panel waits for a key
// without reading it, so that key, once the panel is gone, is an ordinary
// viewer command.
#include "stats/quick_stats.h"

#include <functional>

#include "console/overlay.h"
#include "stats/shown_figure.h"
#include "stats/stat_rows.h"

namespace stats {
namespace {

// The panel covers rows 3 to 25 and columns 1 to 77; on a 24-row screen it
// stands one row higher.
constexpr int kPanelBottom = 25;
constexpr int kPanelRight = 77;
int RowsUp(const console::Console& con) { return con.Rows() < kPanelBottom ? kPanelBottom - con.Rows() : 0; }

// The columns right of the frame are cleared on every row the panel covers,
// so nothing of the rows under it shows beside its edge: not the end of the
// status row beside its top corner (a digit of the byte count, or "it" of
// "Quit" where it stands one row higher), nor a document line's.
constexpr console::Rect kSavedArea{1, 1, console::kScreenWidth, kPanelBottom};

void ClearBesidePanel(console::Console& con, const config::ColorScheme& scheme, int up) {
  con.Window(kPanelRight + 1, 3 - up, console::kScreenWidth, kPanelBottom - up);
  con.SetColors(scheme.ForeGround, scheme.BackGround);
  con.ClearWindow();
}

void SetPair(console::Console& con, const config::ColorPair& pair) { con.SetColors(pair.Fore, pair.Back); }

void DrawTitleRow(console::Console& con, const config::ColorScheme& scheme) {
  struct Piece {
    uint8_t color;
    std::string_view text;
  };
  // The product and panel names with their capitals picked out.
  constexpr uint8_t kCapital = console::kLightCyan, kRest = console::kCyan;
  // clang-format off
  constexpr Piece kTitle[] = {
      {kCapital, "   L"}, {kRest, "o"}, {kCapital, "m"}, {kRest, "vik "}, {kCapital, "Q"}, {kRest, "wick "},
      {kCapital, "S"}, {kRest, "tats "}, {console::kWhite, "    Listing total number of events for current log"},
  };
  // clang-format on
  con.Text("│");
  for (const Piece& p : kTitle) {
    con.TextColor(p.color);
    con.Text(p.text);
  }
  SetPair(con, scheme.QwikBord);
  con.Text("   │\n\r");
}

void DrawFrame(console::Console& con, const config::ColorScheme& scheme) {
  con.BoxRow("┌", "─", 75, "┐\n\r");
  DrawTitleRow(con, scheme);
  con.BoxRow("├", "─", 75, "┤\n\r");
  for (int i = 0; i < 19; ++i) con.BoxRow("│", " ", 75, "│\n\r");
  con.BoxRow("└", "─", 75, "┘");
}

// One column, row by row; the last row has no line end.
void DrawColumn(console::Console& con, const config::ColorScheme& scheme, const EventCounts& counts,
                std::span<const StatRow, kStatRows> rows) {
  for (int r = 0; r < kStatRows; ++r) {
    const StatRow& row = rows[static_cast<size_t>(r)];
    const char* end = r + 1 < kStatRows ? "\n\r" : "";
    SetPair(con, scheme.*row.labelPair);
    con.Text(row.label);
    const uint32_t n = counts[row.event];
    if (n == 0) {
      SetPair(con, scheme.QwikZero);
      con.Print("-%s", end);
    } else {
      SetPair(con, CountPair(row, scheme, counts));
      con.Print("%s%s", ShownFigure(n).c_str(), end);
    }
  }
}

}  // namespace

namespace {

// The panel over the counts; `count` counts them while the panel shows its
// progress, or gives those already counted.
void ShowPanel(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme,
               const store::Document& doc, const std::function<EventCounts()>& count) {
  const int up = RowsUp(con);
  console::Overlay panel(con, kSavedArea);
  ClearBesidePanel(con, scheme, up);
  con.Window(1, 3 - up, 79, kPanelBottom - up);
  SetPair(con, scheme.QwikBord);
  con.GotoXY(1, 1);
  DrawFrame(con, scheme);

  con.Window(15, 8 - up, 40, 9 - up);
  con.Print("Total Lines    %ld\n\r", static_cast<long>(doc.FileLines));
  const EventCounts counts = count();

  con.Window(3, 6 - up, 40, 24 - up);
  DrawColumn(con, scheme, counts, kLeftColumn);
  // The right column's window reaches to the frame's right border: a count
  // that ended in the window's last column would wrap the cursor and push
  // the rows below it down (a label and a count's five characters take 36
  // columns, so the border itself is never written).
  con.Window(41, 6 - up, 77, 24 - up);
  DrawColumn(con, scheme, counts, kRightColumn);

  con.DocumentWindow();
  dialogs.WaitKey(console::WaitMode::kPeek);
  panel.Close(con.DocumentRect());
}

}  // namespace

void ShowQuickStats(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme,
                    const store::Document& doc) {
  ShowPanel(con, dialogs, scheme, doc, [&con, &doc] {
    return CountEvents(doc, [&con](int32_t n) {
      con.Print("\rSearching Line %ld    ", static_cast<long>(n));
      con.PresentPaced();
    });
  });
}

void ShowQuickStats(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme,
                    const store::Document& doc, const EventCounts& counted) {
  ShowPanel(con, dialogs, scheme, doc, [&counted] { return counted; });
}

}  // namespace stats
