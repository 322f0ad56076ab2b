// The whole width of the display: the document window spans it, a line shows
// its first W - 2 characters, a mark tells that it goes on, Left and Right
// scroll it sideways; the banner, the status rows and the panels keep their
// 80 columns.
#include <gtest/gtest.h>

#include <string>

#include "app/key_loop.h"
#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"
#include "viewer/zoom.h"

namespace {

using testing_viewer::Viewer;

constexpr uint16_t kLeft = 75, kRight = 77;

// A line of `n` characters: the digits 0-9 over and over after a head.
std::string LongLine(std::string head, size_t n) {
  for (size_t i = head.size(); i < n; ++i) head += static_cast<char>('0' + i % 10);
  return head;
}

// An error log (kind E): a line not beginning with a blank is white on black
// (0F) in the classification's view; that colour goes on along the line.
struct WideViewer : Viewer {
  WideViewer(int columns, int rows = 25) : Viewer(rows, columns) {
    Con().SetTextMode(console::kModeC80);
    Load({long124, "short line", long200}, store::Kind::kErrorLog);
  }
  std::string long124 = LongLine("!! 7348] a long detail ", 124);
  std::string long200 = LongLine("!! another ", 200);
};

std::string Cells(console::Console& con, int row, int left, int right) {
  return testing_screen::RowText(con, row, left, right);
}

TEST(WideScreen, ALineShowsWMinusTwoCharactersAndTheMarkWhereItGoesOn) {
  struct Case {
    int columns;
    bool cut124;  // the 124-character line goes on past the window
  };
  for (const Case c : {Case{80, true}, Case{132, false}, Case{200, false}, Case{255, false}}) {
    WideViewer v(c.columns);
    console::Console& con = v.Con();
    ASSERT_EQ(con.Columns(), c.columns);
    const int w = c.columns;
    const size_t shown = static_cast<size_t>(w - 2);
    // Row 4 is line 0 (the window shows lines 0 to 21, the first three lines real).
    EXPECT_EQ(Cells(con, 4, 1, w - 2), v.long124.substr(0, shown).append(shown > 124 ? shown - 124 : 0, ' ')) << w;
    EXPECT_EQ(Cells(con, 4, w - 1, w - 1), c.cut124 ? "»" : " ") << w;
    EXPECT_EQ(Cells(con, 4, w, w), " ") << w;
    // The 200-character line goes on everywhere but at 255 columns.
    EXPECT_EQ(Cells(con, 6, 1, w - 2), v.long200.substr(0, shown).append(shown > 200 ? shown - 200 : 0, ' ')) << w;
    EXPECT_EQ(Cells(con, 6, w - 1, w - 1), w - 2 < 200 ? "»" : " ") << w;
    // Colours: the whole shown text in the line's white on black, the mark
    // in the normal colours reversed (70).
    for (int x = 1; x <= std::min(w - 2, 124); ++x)
      ASSERT_EQ(testing_screen::Attr(con, x, 4), console::MakeAttr(console::kWhite, console::kBlack)) << w << " " << x;
    if (c.cut124) {
      EXPECT_EQ(testing_screen::Attr(con, w - 1, 4), console::MakeAttr(console::kBlack, console::kLightGray)) << w;
    }
    EXPECT_EQ(Cells(con, 5, 1, 12), "short line  ") << w;
    EXPECT_EQ(Cells(con, 7, 1, 2), "_ ") << w;
  }
}

TEST(WideScreen, TheStatusRowsAndBannerKeepTheirEightyColumns) {
  WideViewer v(132);
  console::Console& con = v.Con();
  viewer::RedrawWholeScreen(v.P());
  const std::string blanks(52, ' ');
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Cells(con, row, 81, 132), blanks) << row;
  EXPECT_EQ(Cells(con, 3, 1, 6), "File: ");
  EXPECT_EQ(con.Info().winRight, 132);
  // The document window is the whole width: row 4 shows the line whole.
  EXPECT_EQ(Cells(con, 4, 1, 124), v.long124);
}

TEST(Sideways, RightAndLeftMoveByTwentyColumnsWithinTheLongestLine) {
  WideViewer v(80);
  console::Console& con = v.Con();
  v.Press(kLeft);  // at column 1: nothing
  EXPECT_EQ(v.View().Column, 0);
  EXPECT_EQ(Cells(con, 4, 1, 78), v.long124.substr(0, 78));
  v.Press(kRight);
  EXPECT_EQ(v.View().Column, 20);
  EXPECT_EQ(Cells(con, 4, 1, 78), v.long124.substr(20, 78));
  EXPECT_EQ(Cells(con, 4, 79, 79), "»");
  EXPECT_EQ(Cells(con, 5, 1, 10), std::string(10, ' '));  // "short line" is left of the window
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(Cells(con, 3, 72, 80), " Col: 21 ");
  // The 200-character line keeps Right going to column 121 (200 > 120 + 78).
  for (int i = 0; i < 10; ++i) v.Press(kRight);
  EXPECT_EQ(v.View().Column, 140);
  EXPECT_EQ(Cells(con, 6, 1, 60), v.long200.substr(140, 60));
  EXPECT_EQ(Cells(con, 6, 61, 79), std::string(19, ' '));
  EXPECT_EQ(Cells(con, 4, 1, 10), std::string(10, ' '));
  v.Press(kLeft);
  EXPECT_EQ(v.View().Column, 120);
  EXPECT_EQ(Cells(con, 6, 1, 78), v.long200.substr(120, 78));
  EXPECT_EQ(Cells(con, 6, 79, 79), "»");
  // Scrolled, a new line comes in at the same column.
  for (int i = 0; i < 6; ++i) v.Press(kLeft);
  EXPECT_EQ(v.View().Column, 0);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(Cells(con, 3, 72, 80).find("Col:"), std::string::npos);
}

TEST(Sideways, RightDoesNothingWhenEveryLineFitsTheWindow) {
  Viewer v(25, 132);
  std::vector<std::string> lines(30, LongLine("+ a line of 130 ", 130));
  v.Load(lines);
  v.Press(kRight);
  EXPECT_EQ(v.View().Column, 0);
  lines[29] = LongLine("+ one of 131 ", 131);  // below the window: not looked at
  v.Load(lines);
  v.Press(kRight);
  EXPECT_EQ(v.View().Column, 0);
  v.Press(79);  // End: the 131-character line comes into the window
  v.Press(kRight);
  EXPECT_EQ(v.View().Column, 20);
  EXPECT_EQ(v.Row(25, 1, 111), lines[29].substr(20));
}

TEST(Sideways, RightLooksAtTheWindowsLinesPastLine65535) {
  Viewer v;
  std::vector<std::string> lines(70'000, "short");
  lines[69'990] = LongLine("!! long ", 120);
  v.Load(lines, store::Kind::kErrorLog);
  v.Press(79);  // End: lines 69,978 to 69,999
  v.Press(kRight);
  EXPECT_EQ(v.View().Column, 20);
  EXPECT_EQ(v.View().CurLine, 69'999);
  EXPECT_EQ(Cells(v.Con(), 16, 1, 78), lines[69'990].substr(20, 78));
}

TEST(Sideways, DownAndUpDrawTheirLineAtTheScrolledColumn) {
  Viewer v(25, 100);
  std::vector<std::string> lines;
  lines.reserve(40);
  for (int i = 0; i < 40; ++i) lines.push_back(LongLine("line " + std::to_string(i) + " ", 150));
  v.Load(lines);
  v.Press(kRight);
  v.Press(80);  // Down
  EXPECT_EQ(v.Row(25, 1, 98), lines[22].substr(20, 98));
  EXPECT_EQ(v.Row(25, 99, 99), "»");
  v.Press(72);  // Up
  EXPECT_EQ(v.Row(4, 1, 98), lines[0].substr(20, 98));
}

TEST(Sideways, AnotherDocumentStartsAtColumnOne) {
  testing_program::BbsTree tree;
  tree.Write("data/logs/031596.log", LongLine("+ a caller ", 150) + "\r\n");
  tree.Write("data/error.log", LongLine("!! an error ", 150) + "\r\n");
  testing_program::TestProgram t(25, 100);
  t.UseTree(tree);
  program::Program& p = t.P();
  p.paths.CurrentPath = tree.Path("data/logs/031596.log");
  documents::SetDocKind(p, store::Kind::kDailyLog);
  t.Con().Window(1, 2, 80, 25);  // as start-up leaves it before the first load
  documents::ReadFile(p);
  EXPECT_EQ(testing_screen::RowText(t.Con(), 4, 1, 99), LongLine("+ a caller ", 150).substr(0, 98) + "»");
  app::RunCommand(p, kRight);
  ASSERT_EQ(p.view.Column, 20);
  app::RunCommand(p, 'e');
  EXPECT_EQ(p.view.Column, 0);
  EXPECT_EQ(testing_screen::RowText(t.Con(), 4, 1, 12), "!! an error ");
}

}  // namespace
