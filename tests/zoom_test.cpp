// The zoom between 25 and 43/50 rows, the redraw after the display changed
// size, and the error-log notice.
#include <gtest/gtest.h>

#include "app/key_loop.h"
#include "documents/error_log_notice.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

using console::HeadlessBackend;
using testing_viewer::Viewer;

// A viewer on a display of `available` rows, in the 25-row mode, with the
// line `bottom` on the window's bottom row.
struct Zoomed : Viewer {
  // The zoom starts from the mode set here, so each case goes from 25 rows to whatever the display
  // allows. CurLine is set last, after the load, so that the case's own bottom line is the one in
  // force when the key is pressed.
  Zoomed(int available, int lines, uint16_t bottom) : Viewer(available) {
    Con().SetTextMode(console::kModeC80);
    LoadNumbered(lines);
    View().CurLine = bottom;
  }
};

TEST(ToggleZoom, KeepsTheBottomLineAtTheBottom) {
  struct Case {
    const char* name;
    int available;
    int lines;
    uint16_t bottom;
    int rows;  // screen rows after the zoom
    // Line on the window's first row, which is screen row 4. It is CurLine less (rows - 4), so 100
    // at 50 rows gives 100 - 46 = 54.
    int top;
    int curLine;
  };
  const Case cases[] = {
      {"to 50 rows", 50, 500, 100, 50, 54, 100},
      {"to 45 rows", 45, 500, 100, 45, 59, 100},
      {"near the start", 50, 500, 10, 50, 0, 46},
      {"past line 10,000", 50, 11000, 10100, 50, 10054, 10100},
      {"a short document", 50, 20, 21, 50, 0, 46},
      {"to 30 rows", 30, 500, 100, 30, 74, 100},
      {"display too small: only redrawn", 25, 500, 100, 25, 79, 100},
  };
  for (const Case& c : cases) {
    Zoomed z(c.available, c.lines, c.bottom);
    // An arbitrary mark, checked below to show that the zoom leaves UserLine alone.
    z.View().UserLine = 7;
    z.Press(44);
    EXPECT_EQ(z.Con().Rows(), c.rows) << c.name;
    EXPECT_EQ(z.View().DocRows, c.rows - 3) << c.name;
    EXPECT_EQ(z.View().CurLine, c.curLine) << c.name;
    // Lines are numbered from 0, so the last one is c.lines - 1.
    EXPECT_EQ(z.Window(), z.Expected(c.top, c.lines - 1)) << c.name;
    EXPECT_EQ(z.View().UserLine, 7) << c.name;
    EXPECT_EQ(z.Row(3, 1, 6), "File: ") << c.name;
    const console::TextInfo info = z.Con().Info();
    // The text window must follow the new height: three rows stay above it, which is why DocRows
    // is rows - 3.
    EXPECT_EQ((console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom}),
              (console::Rect{1, 4, 80, c.rows}))
        << c.name;
    EXPECT_EQ(z.Con().Screen().Shape(), console::CursorShape::kHidden) << c.name;
  }
}

TEST(ToggleZoom, KeepsABottomLinePastLine65535AtTheBottom) {
  // Built on Viewer because Zoomed takes its bottom line as uint16_t, which cannot hold 69,000;
  // cut to 16 bits it would be 3,464.
  Viewer v(50);
  v.Con().SetTextMode(console::kModeC80);
  v.LoadNumbered(70'000);
  v.View().CurLine = 69'000;
  v.Press(44);
  EXPECT_EQ(v.View().CurLine, 69'000);
  EXPECT_EQ(v.Window(), v.Expected(68'954, 69'999));
  v.Press(44);
  EXPECT_EQ(v.View().CurLine, 69'000);
  // Back at 25 rows the window starts 21 lines above the bottom one: 69,000 - 21 = 68,979.
  EXPECT_EQ(v.Window(), v.Expected(68'979, 69'999));
}
TEST(ToggleZoom, TwiceReturnsToTheFirstModeAndView) {
  Zoomed z(50, 500, 100);
  // Codes 122 and 44 both run the zoom, so this pair goes to 50 rows and back.
  z.Press(122);  // z
  z.Press(44);
  EXPECT_EQ(z.Con().Mode(), console::kModeC80);
  EXPECT_EQ(z.Con().Rows(), 25);
  EXPECT_EQ(z.View().CurLine, 100);
  EXPECT_EQ(z.Window(), z.Expected(79, 499));
  // Page moves now use the 25-row window.
  z.Press(81);
  // A page is one line less than the 22 window rows: 100 + 21 = 121, which leaves the old bottom
  // line on the top row.
  EXPECT_EQ(z.View().CurLine, 121);
}

TEST(Resize, FallsBackToAModeThatFitsAndRedraws) {
  struct Case {
    const char* name;
    int shrinkTo;
    int rows;
  };
  for (const Case c :
       {Case{"below 26", 25, 25}, Case{"to 24", 24, 24}, Case{"to 45", 45, 45}, Case{"grown to 60", 60, 60}}) {
    Viewer v(50);
    v.LoadNumbered(500);
    v.View().CurLine = 200;  // as after a jump: the redraw shows the real view
    v.backend.SetAvailableRows(c.shrinkTo);
    v.backend.resized = true;
    // F10 ends the key loop. Its time lies 3 ahead on the clock so that the loop meets the resize
    // first.
    v.backend.AddExtended(HeadlessBackend::kF10, v.backend.Clock() + 3);
    app::KeyLoop(v.P());
    EXPECT_EQ(v.Con().Rows(), c.rows) << c.name;
    EXPECT_EQ(v.View().CurLine, 200) << c.name;
    // The bottom line is kept and the top follows the height: at 45 rows it is 200 - 41 = 159.
    EXPECT_EQ(v.Window(), v.Expected(200 - (c.rows - 4), 499)) << c.name;
    EXPECT_NE(v.Row(3).find("Line: 200 of: 499"), std::string::npos) << c.name;
  }
}

TEST(Resize, GrowingPast25RowsTakesTheTallModeAsStartUpWould) {
  struct Case {
    const char* name;
    uint8_t startUpMode;
    bool zoomFirst;  // z pressed on a 50-row display first (to mode 3)
    int rows;        // after the display grew to 40 rows
  };
  for (const Case c : {Case{"StartUpMode 0", 0, false, 40}, Case{"StartUpMode 2", 2, false, 40},
                       Case{"StartUpMode 1 keeps mode 3", 1, false, 25}, Case{"a zoom to mode 3 stays", 0, true, 25}}) {
    Viewer v(c.zoomFirst ? 50 : 25);
    v.P().scheme.StartUpMode = c.startUpMode;
    v.LoadNumbered(500);
    if (c.zoomFirst) v.Press('z');
    // Growth past 25 rows is only exercised from a 25-row start, whether the small display or the
    // zoom brought it about. A failure here ends the whole test, later cases included.
    ASSERT_EQ(v.Con().Rows(), 25) << c.name;
    v.View().KeyCode = 32;  // the key loop starts with no command to run
    v.View().CurLine = 200;
    v.backend.SetAvailableRows(40);
    v.backend.resized = true;
    v.backend.AddExtended(HeadlessBackend::kF10, v.backend.Clock() + 3);
    app::KeyLoop(v.P());
    EXPECT_EQ(v.Con().Rows(), c.rows) << c.name;
    EXPECT_EQ(v.View().CurLine, 200) << c.name;
    EXPECT_EQ(v.Window(), v.Expected(200 - (c.rows - 4), 499)) << c.name;
  }
}

TEST(Resize, DuringTheCountdownTheCountdownCarriesOn) {
  Viewer v(50);
  v.LoadNumbered(500);
  v.P().scheme.TimeOut = 20;
  v.backend.record = true;
  const uint32_t start = v.backend.Clock();
  // The resize falls between the two frames examined, at start + 12 and start + 15, and F10 comes
  // after both.
  v.backend.resizeAt = start + 13;  // "1∙2∙3∙" are up
  v.backend.resizeRows = 25;
  v.backend.AddExtended(HeadlessBackend::kF10, start + 16);
  app::KeyLoop(v.P());
  EXPECT_EQ(v.Con().Rows(), 25);
  const auto* before = v.backend.LastAt(start + 12);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Text(23, 25, 53), "│ Ten seconds to Synchronet │");  // the 50-row middle
  const auto* after = v.backend.LastAt(start + 15);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Text(10, 25, 53), "│ Ten seconds to Synchronet │");  // the 25-row middle
  EXPECT_EQ(after->Text(12, 26, 35), "1∙2∙3∙4∙5∙");
  EXPECT_EQ(after->Text(13, 1, 10), "line 00034");  // the redrawn window under the panel
  // Exactly one bell: the resize must not start the countdown again.
  EXPECT_EQ(v.backend.bellSeconds, std::vector<uint32_t>{start + 9});
  EXPECT_EQ(v.Row(10, 25, 53), std::string(29, ' '));  // gone after the key
  EXPECT_EQ(v.View().CurLine, 46);
}

// --- the error-log notice ---

TEST(CheckErrorLog, TellsOnceAndSetsTheNotice) {
  testing_program::BbsTree tree;
  Viewer v;
  v.P().paths.BaseDir = tree.Base();
  v.backend.record = true;
  // One key serves both calls: the first must leave it unread, as there is nothing to tell, and
  // the second takes it to dismiss the notice.
  v.backend.AddKey(' ');
  documents::CheckErrorLog(v.P());
  EXPECT_EQ(v.P().run.ErrorLogFound, 0);
  EXPECT_TRUE(v.backend.frames.empty());
  EXPECT_EQ(v.backend.KeysLeft(), 1u);

  tree.Write("data/ERROR.LOG", "!error\n");  // found without regard to case
  documents::CheckErrorLog(v.P());
  EXPECT_EQ(v.P().run.ErrorLogFound, 1);
  // Must stop the test when no frame was recorded, since front() on an empty vector is undefined.
  ASSERT_FALSE(v.backend.frames.empty());
  const auto& f = v.backend.frames.front();
  EXPECT_EQ(f.Text(12, 23, 57), "Synchronet:  ..SBBS\\DATA\\ERROR.LOG ");
  EXPECT_EQ(f.Text(13, 23, 57), "found. Press the 'E' key at anytime");
  EXPECT_EQ(f.Text(14, 23, 34), "to view it. ");
  EXPECT_EQ(v.backend.KeysLeft(), 0u);
}

TEST(CheckErrorLog, ADirectoryInItsPlaceIsNoErrorLog) {
  testing_program::BbsTree tree;
  // The name matches but it is a directory, so a check for mere existence would wrongly set the
  // flag.
  std::filesystem::create_directories(tree.Path("data/error.log"));
  Viewer v;
  v.P().paths.BaseDir = tree.Base();
  documents::CheckErrorLog(v.P());
  EXPECT_EQ(v.P().run.ErrorLogFound, 0);
}

TEST(ErrorLogNotice, BlinksUntilALogonLineHasScrolledAboveTheWindow) {
  Viewer v;
  v.LoadNumbered(200, store::Kind::kDailyLog, {3});
  v.P().run.ErrorLogFound = 1;
  for (int i = 0; i < 3; ++i) v.Press(80);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 27), "Synchronet Error.Log found.");
  EXPECT_EQ(testing_screen::Attr(v.Con(), 1, 2), console::MakeAttr(console::kWhite | console::kBlink, console::kCyan));
  v.Press(80);  // line 3 above the top
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 5), "User:");
  v.Press(72);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 27), "Synchronet Error.Log found.");
  // Another kind shows the memory line.
  v.P().kind.ClearAll();
  v.P().kind.Set(store::Kind::kErrorLog);
  viewer::DrawStatusRows(v.P());
  // ErrorLogFound is still 1 here, so the document's kind decides before the notice does.
  EXPECT_EQ(v.Row(2, 1, 12), "Memory Free:");
}

}  // namespace
