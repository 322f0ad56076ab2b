// The viewer's moves at the ends and in the middle of documents of R + 1,
// 2R and many lines, and UserLine, the logon line the moves keep in view in
// a daily log.
#include <gtest/gtest.h>

#include "tests/kind_print.h"
#include "tests/viewer_fixture.h"
#include "viewer/moves.h"
#include "viewer/status_rows.h"

namespace {

using testing_viewer::Viewer;

constexpr uint16_t kHome = 71, kUp = 72, kPgUp = 73, kEnd = 79, kDown = 80, kPgDn = 81;
constexpr int R = 22;  // document rows on the 25-row screen

struct MoveCase {
  const char* name;
  int lines;
  std::vector<uint16_t> before;
  uint16_t key;
  int curLine;  // CurLine after the key
  int top;      // line on the window's top row
};

// Test names and failure logs show the case in words: the keys by scan code.
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.lines << " lines, ";
  if (!c.before.empty()) {
    *os << "after";
    for (uint16_t k : c.before) *os << ' ' << k;
    *os << ", ";
  }
  *os << "key " << c.key << ": CurLine " << c.curLine << ", top " << c.top;
}

const MoveCase kMoveCases[] = {
    // R + 1 lines (LastLine = R): Home and End never move, the others reach both ends.
    {"R1_HomeDoesNothing", R + 1, {kDown}, kHome, 22, 1},
    {"R1_EndDoesNothing", R + 1, {}, kEnd, 21, 0},
    {"R1_DownReachesTheEnd", R + 1, {}, kDown, 22, 1},
    {"R1_DownOnTheLastLineStays", R + 1, {kDown}, kDown, 22, 1},
    {"R1_UpReachesTheStart", R + 1, {kDown}, kUp, 21, 0},
    {"R1_UpAtTheStartStays", R + 1, {}, kUp, 21, 0},
    {"R1_PgDnShowsTheLastPage", R + 1, {}, kPgDn, 22, 1},
    {"R1_PgDnAtTheEndStays", R + 1, {kPgDn}, kPgDn, 22, 1},
    {"R1_PgUpShowsTheFirstPage", R + 1, {kPgDn}, kPgUp, 21, 0},
    // 2R lines.
    {"R2_End", 2 * R, {}, kEnd, 43, 22},
    {"R2_HomeAfterEnd", 2 * R, {kEnd}, kHome, 21, 0},
    {"R2_PgDnExactlyOnePage", 2 * R, {}, kPgDn, 42, 21},
    {"R2_PgDnPastTheEndShowsTheLastPage", 2 * R, {kPgDn}, kPgDn, 43, 22},
    {"R2_PgUpFromTheEndShowsTheFirstPage", 2 * R, {kEnd}, kPgUp, 21, 0},
    {"R2_UpFromTheEnd", 2 * R, {kEnd}, kUp, 42, 21},
    // Many lines.
    {"Many_PgDnTwice", 500, {kPgDn}, kPgDn, 63, 42},
    {"Many_PgUpInTheMiddle", 500, {kPgDn, kPgDn}, kPgUp, 42, 21},
    {"Many_PgUpAt2R1", 500, {kPgDn, kDown, kDown, kDown}, kPgUp, 24, 3},
    {"Many_PgUpAt2RShowsTheFirstPage", 500, {kPgDn, kDown, kDown}, kPgUp, 21, 0},
    {"Many_PgUpAtTheFirstPageStays", 500, {}, kPgUp, 21, 0},
    {"Many_End", 500, {}, kEnd, 499, 478},
    {"Many_DownAtTheEndStays", 500, {kEnd}, kDown, 499, 478},
    {"Many_PgDnAtTheEndStays", 500, {kEnd}, kPgDn, 499, 478},
    {"Many_UpAtTheEnd", 500, {kEnd}, kUp, 498, 477},
    {"Many_DownInTheMiddle", 500, {kPgDn, kPgDn}, kDown, 64, 43},
    {"Many_DownAfterUpKeepsTheRows", 500, {kPgDn, kPgDn, kUp}, kDown, 63, 42},
    {"Many_UpAfterDownKeepsTheRows", 500, {kPgDn, kDown, kDown}, kUp, 43, 22},
    {"Many_HomeInTheMiddle", 500, {kPgDn, kPgDn}, kHome, 21, 0},
    {"Many_HomeAtTheFirstPageStays", 500, {}, kHome, 21, 0},
    {"Many_EndAfterHome", 500, {kEnd, kHome}, kEnd, 499, 478},
};

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, MoveTheWindowAndCurLine) {
  const MoveCase& c = GetParam();
  for (store::Kind kind : {store::Kind::kDailyLog, store::Kind::kErrorLog}) {
    Viewer v;
    v.LoadNumbered(c.lines, kind);
    for (uint16_t k : c.before) v.Press(k);
    v.Press(c.key);
    EXPECT_EQ(v.View().CurLine, c.curLine) << kind;
    EXPECT_EQ(v.Window(), v.Expected(c.top, c.lines - 1)) << kind;
    // Status rows, banner and anything above the window are never written by a move.
    EXPECT_EQ(v.Row(3), std::string(80, ' ')) << kind;
  }
}

INSTANTIATE_TEST_SUITE_P(Viewer, Moves, ::testing::ValuesIn(kMoveCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Documents no longer than the window, their first page shown: a load
// leaves C just past the last line (L + 1), a page move on the bottom row
// (R - 1); a document of exactly R lines has both on its last line. No move
// but PgUp changes C, and the window stays as it is.
TEST(Moves, ADocumentNoLongerThanTheWindowStays) {
  const struct {
    int lines;
    int32_t start;  // C as the first page was left
    uint16_t key;
    int32_t curLine;
  } cases[] = {
      {10, 10, kDown, 10}, {10, 10, kUp, 10},   {10, 10, kHome, 10}, {10, 10, kEnd, 10},
      {10, 10, kPgDn, 10}, {10, 10, kPgUp, 21}, {10, 21, kDown, 21}, {10, 21, kPgDn, 21},
      {10, 21, kUp, 21},   {1, 1, kPgDn, 1},    {1, 1, kEnd, 1},     {R, 21, kHome, 21},
      {R, 21, kEnd, 21},   {R, 21, kPgDn, 21},  {R, 21, kPgUp, 21},  {R, 21, kDown, 21},
  };
  for (const auto& c : cases) {
    for (store::Kind kind : {store::Kind::kDailyLog, store::Kind::kErrorLog}) {
      Viewer v;
      v.LoadNumbered(c.lines, kind);
      v.View().CurLine = c.start;
      v.Press(c.key);
      EXPECT_EQ(v.View().CurLine, c.curLine) << c.lines << " lines from " << c.start << ", key " << c.key;
      EXPECT_EQ(v.Window(), v.Expected(0, c.lines - 1)) << c.lines << " lines, key " << c.key;
    }
  }
}

// A document switch that fails after clearing the window (the guru log's)
// leaves C at 0 on the previous document. On a document shorter than the
// window, PgDn then draws the last page from a line before line 0: the rows
// above line 0 are drawn as rows past the end, and the top line that
// becomes the user line is one past the document, so a daily log's first
// status row shows "User:" with no line.
TEST(Moves, PgDnFromLineZeroOfAShortDocumentPutsItsLinesAtTheBottom) {
  for (store::Kind kind : {store::Kind::kDailyLog, store::Kind::kErrorLog}) {
    Viewer v;
    v.LoadNumbered(10, kind, {3});
    v.Con().ClearWindow();
    v.View().CurLine = 0;
    v.Press(kPgDn);
    EXPECT_EQ(v.View().CurLine, 9) << kind;
    std::vector<std::string> expected(R - 10, "_" + std::string(9, ' '));
    for (int n = 0; n < 10; ++n) expected.push_back(n == 3 ? "++ user 3 " : Viewer::Numbered(n));
    EXPECT_EQ(v.Window(), expected) << kind;
    viewer::DrawStatusRows(v.P());
    EXPECT_EQ(v.Row(2, 1, 40), kind == store::Kind::kDailyLog ? "User:" + std::string(35, ' ')
                                                              : "Memory Free: Bytes at run time 0, now 0 ")
        << kind;
    EXPECT_EQ(v.Row(3, 33, 54), " Line: 9 of: 9 Bytes: ") << kind;
    // Up cannot move in so short a window; PgUp shows the first page again
    // and the user line is none.
    v.Press(kUp);
    EXPECT_EQ(v.View().CurLine, 9) << kind;
    v.Press(kPgUp);
    EXPECT_EQ(v.View().CurLine, R - 1) << kind;
    expected.erase(expected.begin(), expected.begin() + (R - 10));
    expected.resize(R, "_" + std::string(9, ' '));
    EXPECT_EQ(v.Window(), expected) << kind;
    EXPECT_EQ(v.View().UserLine, 0) << kind;
  }
}

// The user line such a PgDn leaves is past every line: once a shorter window
// (the zoom's 25 rows) lets Up move, it is looked for back from the end.
TEST(Moves, AfterPgDnFromLineZeroUpLooksForTheUserFromTheEnd) {
  Viewer v(50);
  v.LoadNumbered(30, store::Kind::kDailyLog, {3});
  v.Con().ClearWindow();
  v.View().CurLine = 0;
  v.Press(kPgDn);  // 47 rows: lines -16 to 29
  EXPECT_EQ(v.View().CurLine, 29);
  v.Press(44);  // the zoom to 25 rows: lines 8 to 29
  EXPECT_EQ(v.Window(), v.Expected(8, 29));
  v.Press(kUp);
  EXPECT_EQ(v.Window(), v.Expected(7, 29));
  EXPECT_EQ(v.View().UserLine, 3);
  viewer::DrawStatusRows(v.P());
  EXPECT_EQ(v.Row(2, 1, 40), "User:" + std::string(26, ' ') + "++ user 3");
}

TEST(Moves, OneLineMovesDrawOneLineAndPageMovesReset) {
  // Down scrolls: the rows above keep their cells and only the bottom row is new.
  Viewer v;
  v.LoadNumbered(100);
  v.Press(kDown);
  EXPECT_EQ(v.Window(), v.Expected(1, 99));
  EXPECT_EQ(v.Con().WhereY(), R);  // the cursor stays on the bottom row
  v.Press(kUp);
  EXPECT_EQ(v.Con().WhereY(), R);
  EXPECT_EQ(v.Window(), v.Expected(0, 99));
}

// A one-line move writes exactly one line break whatever key runs it: a
// key bound to it later, or none, scrolls the window by one row as Down does.
TEST(Moves, OneLineMovesScrollOneRowWhateverTheKey) {
  for (const uint16_t key : {kDown, uint16_t{'j'}, uint16_t{0}, uint16_t{32}}) {
    Viewer v;
    v.LoadNumbered(100);
    v.View().KeyCode = key;
    viewer::LineDown(v.P());
    viewer::LineDown(v.P());
    EXPECT_EQ(v.Window(), v.Expected(2, 99)) << key;
    EXPECT_EQ(v.Con().WhereY(), R) << key;
    viewer::LineUp(v.P());
    EXPECT_EQ(v.Window(), v.Expected(1, 99)) << key;
    EXPECT_EQ(v.Con().WhereY(), R) << key;
  }
}

TEST(Moves, PageMovesUseTheScreensRows) {
  // A window left with DocRows from another mode is re-measured by page moves.
  Viewer v(50);
  v.LoadNumbered(500);
  v.View().DocRows = 10;
  v.Press(kPgDn);
  EXPECT_EQ(v.View().DocRows, 47);
  EXPECT_EQ(v.View().CurLine, 92);
  EXPECT_EQ(v.Window(), v.Expected(46, 499));
}

// --- UserLine ---

struct Tracked {
  Viewer v;
  explicit Tracked(store::Kind kind) { v.LoadNumbered(500, kind, {5, 30, 100}); }
  int32_t U() { return v.View().UserLine; }
};

TEST(UserLine, FollowsTheLogonLineAboveTheWindowInADailyLog) {
  Tracked t(store::Kind::kDailyLog);
  for (int i = 0; i < 5; ++i) t.v.Press(kDown);  // C = 26: line 4 above the top
  EXPECT_EQ(t.U(), 0);
  t.v.Press(kDown);  // C = 27: line 5 has scrolled above the top
  EXPECT_EQ(t.U(), 5);
  for (int i = 0; i < 10; ++i) t.v.Press(kDown);
  EXPECT_EQ(t.U(), 5);
  for (int i = 0; i < 10; ++i) t.v.Press(kUp);
  EXPECT_EQ(t.U(), 5);
  t.v.Press(kUp);  // line 5 is back in the window: none above it
  EXPECT_EQ(t.U(), 0);
}

TEST(UserLine, ScrollingBackOverOneBringsBackThePreviousOne) {
  Tracked t(store::Kind::kDailyLog);
  for (int i = 0; i < 32; ++i) t.v.Press(kDown);  // to C = 53: line 31 just above the top
  EXPECT_EQ(t.v.View().CurLine, 53);
  EXPECT_EQ(t.U(), 30);
  t.v.Press(kUp);  // C = 52: line 30 just above the top
  EXPECT_EQ(t.U(), 30);
  t.v.Press(kUp);  // C = 51: line 30 is the top line
  EXPECT_EQ(t.U(), 5);
}

TEST(UserLine, PageMovesLookBackFromTheTopLine) {
  Tracked t(store::Kind::kDailyLog);
  t.v.Press(kPgDn);  // top 21
  EXPECT_EQ(t.U(), 5);
  t.v.Press(kPgDn);  // top 42
  EXPECT_EQ(t.U(), 30);
  t.v.Press(kEnd);
  EXPECT_EQ(t.U(), 100);
  t.v.Press(kPgUp);  // top 457
  EXPECT_EQ(t.U(), 100);
  t.v.Press(kHome);
  EXPECT_EQ(t.U(), 0);
  t.v.Press(kPgDn);
  t.v.Press(kPgUp);  // first page
  EXPECT_EQ(t.U(), 0);
}

TEST(UserLine, SearchBackStepsOverTheFloorAndStopsOnAPlusOrLineZero) {
  Tracked t(store::Kind::kDailyLog);
  struct Step {
    int32_t from, floor, to;
  };
  const Step steps[] = {{31, 0, 30}, {30, 0, 5}, {30, 2, 5}, {6, 2, 5}, {5, 2, 0}, {2, 2, 0}, {101, 2, 100}, {4, 0, 0}};
  for (const Step& s : steps) {
    t.v.View().UserLine = s.from;
    viewer::UserSearchBack(t.v.P(), s.floor);
    EXPECT_EQ(t.U(), s.to) << s.from << " floor " << s.floor;
  }
}

TEST(UserLine, OtherKindsDoNotFollowTheLogonLines) {
  Tracked t(store::Kind::kErrorLog);
  for (int i = 0; i < 40; ++i) t.v.Press(kDown);
  EXPECT_EQ(t.U(), 0);
  for (int i = 0; i < 20; ++i) t.v.Press(kUp);
  EXPECT_EQ(t.U(), 0);
}

}  // namespace

// --- documents longer than 16 bits count ---

// 200,000 numbered lines in a daily log, logon lines at 32,760, 65,530 and
// 70,000. A row of the window is read 12 columns wide, as long as the
// longest number's line.
struct LongDocument : ::testing::Test {
  Viewer v;
  void SetUp() override { v.LoadNumbered(200'000, store::Kind::kDailyLog, {32'760, 65'530, 70'000}); }

  // Whether the window shows the lines from `top` on, CurLine on its bottom row.
  ::testing::AssertionResult ShowsFrom(int32_t top) {
    if (v.View().CurLine != top + R - 1) return ::testing::AssertionFailure() << "CurLine " << v.View().CurLine;
    for (int row = 4; row <= 25; ++row) {
      std::string want = Line(top + row - 4);
      want.resize(12, ' ');
      if (v.Row(row, 1, 12) != want) return ::testing::AssertionFailure() << "row " << row << ": " << v.Row(row, 1, 12);
    }
    return ::testing::AssertionSuccess();
  }
  static std::string Line(int32_t n) {
    return n == 32'760 || n == 65'530 || n == 70'000 ? "++ user " + std::to_string(n) : Viewer::Numbered(n);
  }
  // $ with the line number typed.
  void JumpTo(int32_t n) {
    v.backend.AddKeys(std::to_string(n) + "\r");
    v.Press('$');
  }
  int32_t U() { return v.View().UserLine; }
};

TEST_F(LongDocument, EndHomeAndDownAtTheEnd) {
  v.Press(kEnd);
  EXPECT_TRUE(ShowsFrom(199'978));
  EXPECT_EQ(U(), 70'000);  // searched back from the line before the last
  v.Press(kDown);
  EXPECT_TRUE(ShowsFrom(199'978));
  v.Press(kPgDn);
  EXPECT_TRUE(ShowsFrom(199'978));
  v.Press(kUp);
  EXPECT_TRUE(ShowsFrom(199'977));
  v.Press(kHome);
  EXPECT_TRUE(ShowsFrom(0));
  EXPECT_EQ(U(), 0);
  v.Press(kEnd);
  EXPECT_TRUE(ShowsFrom(199'978));
}

TEST_F(LongDocument, PageMovesCrossLines32768And65536) {
  const struct {
    int32_t jumpTo;
    uint16_t key;
    int32_t top;   // the window's top line afterwards
    int32_t user;  // UserLine afterwards
  } cases[] = {
      // PgDn: the old bottom line becomes the top line.
      {32'763, kPgDn, 32'763, 32'760},
      {65'531, kPgDn, 65'531, 65'530},
      {65'520, kPgDn, 65'520, 32'760},
      // PgUp: the old top line becomes the bottom line.
      {32'790, kPgUp, 32'748, 0},  // no logon line above 32,748 but line 0
      {65'560, kPgUp, 65'518, 32'760},
      {65'580, kPgUp, 65'538, 65'530},
      {70'030, kPgUp, 69'988, 65'530},  // 70,000 is in the window, below its top
  };
  for (const auto& c : cases) {
    SetUp();
    JumpTo(c.jumpTo);
    v.Press(c.key);
    EXPECT_TRUE(ShowsFrom(c.top)) << c.jumpTo << " key " << c.key;
    EXPECT_EQ(U(), c.user) << c.jumpTo << " key " << c.key;
  }
  // Twice on over 65,536 and back again.
  JumpTo(65'531);
  v.Press(kPgDn);
  v.Press(kPgDn);
  EXPECT_TRUE(ShowsFrom(65'552));
  v.Press(kPgUp);
  EXPECT_TRUE(ShowsFrom(65'531));
  v.Press(kPgUp);
  EXPECT_TRUE(ShowsFrom(65'510));
}

TEST_F(LongDocument, OneLineMovesCrossThe16BitBound) {
  JumpTo(65'535);
  v.Press(kDown);
  EXPECT_TRUE(ShowsFrom(65'515));
  v.Press(kDown);
  EXPECT_TRUE(ShowsFrom(65'516));
  for (int i = 0; i < 3; ++i) v.Press(kUp);
  EXPECT_TRUE(ShowsFrom(65'513));
  // 65,530 scrolls above the top with Down and comes back into the window with Up.
  JumpTo(65'551);
  EXPECT_EQ(U(), 0);  // a jump leaves the user line as it is
  v.Press(kDown);
  EXPECT_EQ(U(), 65'530);
  v.Press(kUp);  // 65,530 is the top line again
  EXPECT_EQ(U(), 32'760);
}
