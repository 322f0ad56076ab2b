// The screen heights from 24 to 200 rows: the mode found at start, the rows
// the status rows and the document window use, the zoom both ways with the
// bottom line kept, the panels placed at fixed rows, and the snapshot of
// the whole screen.
#include <gtest/gtest.h>

#include "app/key_loop.h"
#include "config/color_scheme.h"
#include "stats/quick_stats.h"
#include "tests/viewer_fixture.h"
#include "viewer/help_panel.h"
#include "viewer/snapshot.h"
#include "viewer/status_rows.h"
#include "viewer/zoom.h"

namespace {

using testing_viewer::Viewer;

constexpr int kHeights[] = {24, 25, 26, 30, 43, 50, 60, 200};

std::vector<console::Cell> WholeScreen(console::Console& con) {
  return con.Save(console::Rect{1, 1, console::kScreenWidth, con.Rows()});
}

TEST(Heights, EveryHeightIsUsedWholeAndTheZoomKeepsTheBottomLine) {
  for (const int h : kHeights) {
    SCOPED_TRACE("rows " + std::to_string(h));
    Viewer v(h);
    const bool tall = h > 25;
    EXPECT_EQ(v.Con().Mode(), tall ? console::kModeC4350 : console::kModeC80);
    EXPECT_EQ(v.Con().Rows(), h);
    v.LoadNumbered(1000);
    EXPECT_EQ(v.View().DocRows, h - 3);
    v.Press(81);  // PgDn: the old bottom line, DocRows - 1, becomes the top
    const int bottom = 2 * (h - 3) - 2;
    EXPECT_EQ(v.View().CurLine, bottom);
    EXPECT_EQ(v.Window(), v.Expected(bottom - (h - 4), 999));
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2).find("F1: Help F10: Quit") != std::string::npos, true);
    EXPECT_EQ(v.Row(3).rfind("File: /SBBS/DATA/LOGS/031596.LOG Line: " + std::to_string(bottom) + " of: 999", 0), 0u);
    EXPECT_EQ(v.Row(h, 1, 10), testing_viewer::Viewer::Numbered(bottom));

    // The zoom: the tall mode goes to 25 rows and back; at 24 and 25 rows
    // the tall mode cannot be set and the screen is only redrawn.
    v.Press(44);
    const int zoomed = tall ? 25 : h;
    EXPECT_EQ(v.Con().Rows(), zoomed);
    EXPECT_EQ(v.View().DocRows, zoomed - 3);
    EXPECT_EQ(v.View().CurLine, bottom);
    EXPECT_EQ(v.Window(), v.Expected(bottom - (zoomed - 4), 999));
    v.Press(44);
    EXPECT_EQ(v.Con().Rows(), h);
    EXPECT_EQ(v.View().CurLine, bottom);
    EXPECT_EQ(v.Window(), v.Expected(bottom - (h - 4), 999));
    EXPECT_EQ(v.Con().Mode(), tall ? console::kModeC4350 : console::kModeC80);
  }
}

TEST(Heights, PanelsStandAsAt25RowsAndPutEveryCellBack) {
  for (const int h : kHeights) {
    SCOPED_TRACE("rows " + std::to_string(h));
    Viewer v(h);
    v.LoadNumbered(1000);
    // The status row's end and the document's right edge hold text.
    const console::Rect edge{77, 2, 80, h};
    std::vector<console::Cell> marks = v.Con().Save(edge);
    for (console::Cell& c : marks) c = {'#', 0x1F};
    v.Con().Restore(edge, marks);
    const auto before = WholeScreen(v.Con());

    v.backend.record = true;
    v.backend.AddKey('x');
    viewer::ShowHelp(v.P(), app::Commands());
    const auto& help = v.backend.frames.back();
    EXPECT_EQ(help.Text(4, 5, 6), "┌─");
    EXPECT_EQ(help.Text(24, 5, 6), "└─");
    EXPECT_EQ(WholeScreen(v.Con()), before);

    // Quick Stats covers rows 3 to 25, or 2 to 24 where there are only 24.
    v.backend.frames.clear();
    v.backend.AddKey('x');
    stats::ShowQuickStats(v.Con(), v.P().panels, v.P().scheme, v.P().doc);
    const auto& quick = v.backend.frames.back();
    const int top = h == 24 ? 2 : 3;
    EXPECT_EQ(quick.Text(top, 1, 2), "┌─");
    EXPECT_EQ(quick.Text(top + 22, 1, 2), "└─");
    EXPECT_NE(quick.Text(top + 1).find("Qwick"), std::string::npos);
    if (h == 24) {
      // Raised over the status row: nothing of the rows under it shows
      // beside it, in columns 78 to 80.
      for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(quick.Text(row, 78, 80), "   ") << row;
        EXPECT_EQ(quick.Attrs(row, 78, 80), "07 07 07") << row;
      }
    } else {
      EXPECT_EQ(quick.Text(2, 78, 80), "###");  // rows above and beside it stay as they are
    }
    v.Con().ReadKey();  // Quick Stats leaves its key for the viewer
    EXPECT_EQ(WholeScreen(v.Con()), before);

    // The message box stands in the middle of the screen, whatever its height.
    v.backend.frames.clear();
    v.backend.AddKey('x');
    v.P().panels.ShowMessage("Hello");
    const auto& box = v.backend.frames.back();
    EXPECT_EQ(box.Text(h / 2 - 3, 20, 21), "┌─");
    EXPECT_EQ(box.Text(h / 2 + 3, 20, 21), "└─");
    EXPECT_EQ(WholeScreen(v.Con()), before);
  }
}

TEST(Heights, TheSnapshotPutsTheWholeScreenBack) {
  for (const int h : kHeights) {
    SCOPED_TRACE("rows " + std::to_string(h));
    Viewer v(h);
    v.LoadNumbered(1000);
    v.Press(81);
    const auto before = WholeScreen(v.Con());
    const int32_t line = v.View().CurLine;
    viewer::SaveScreen(v.P());
    EXPECT_EQ(v.P().snapshot.cells.size(), static_cast<size_t>(80 * h));
    v.Press(71);  // Home: every row of the window changes
    ASSERT_NE(WholeScreen(v.Con()), before);
    viewer::RestoreScreen(v.P());
    EXPECT_EQ(WholeScreen(v.Con()), before);
    EXPECT_EQ(v.View().CurLine, line);
  }
}

TEST(Heights, AResizeRefitsAndTheTallModeComesBack) {
  // 60 rows, then 24, then 60 again: the tall mode gives way to mode 3 on
  // 24 rows and returns when the display is tall enough again.
  Viewer v(60);
  v.LoadNumbered(1000);
  v.Press(81);
  const int32_t bottom = v.View().CurLine;
  for (const int rows : {24, 60, 25, 30}) {
    SCOPED_TRACE("to " + std::to_string(rows));
    v.backend.SetAvailableRows(rows);
    viewer::RefitScreen(v.P());
    EXPECT_EQ(v.Con().Rows(), rows);
    EXPECT_EQ(v.View().CurLine, bottom);
    EXPECT_EQ(v.Row(rows, 1, 10), testing_viewer::Viewer::Numbered(bottom));
  }
  // After the zoom to mode 3, a resize keeps mode 3.
  v.Press(44);
  v.backend.SetAvailableRows(40);
  viewer::RefitScreen(v.P());
  EXPECT_EQ(v.Con().Rows(), 25);
}

}  // namespace
