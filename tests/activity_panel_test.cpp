// The activity panel on the headless screen: the bars read cell by cell
// (glyph, eighths and colour) for a day beside the mean of the days before it
// whose logs exist, the busiest hour, Tab to the next event, the keys that
// close it, and the screen beneath put back; the log names it reads dates from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "documents/doc_select.h"
#include "program/program.h"
#include "search/activity_panel.h"
#include "tests/test_program.h"

namespace {

struct CellsRecorder : console::HeadlessBackend {
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    frames.push_back(s.Cells());
  }
  // The screens shown, each once however often it was presented.
  std::vector<console::CellBuffer> Shown() const {
    std::vector<console::CellBuffer> out;
    for (const console::CellBuffer& f : frames) {
      bool same = !out.empty();
      for (int y = 1; same && y <= f.Rows(); ++y)
        for (int x = 1; same && x <= 80; ++x) same = f.At(x, y) == out.back().At(x, y);
      if (!same) out.push_back(f);
    }
    return out;
  }
  std::vector<console::CellBuffer> frames;
};

std::string Text(const console::CellBuffer& cells, int y, int left, int right) {
  std::string bytes;
  for (int x = left; x <= right; ++x) bytes += static_cast<char>(cells.At(x, y).ch);
  return console::Cp437ToUtf8(bytes);
}

// Row y inside the panel's frame, without the blanks that end it.
std::string PanelRow(const console::CellBuffer& cells, int y) {
  std::string row = Text(cells, y, 2, 78);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// One call at hh:mm with its logon and `downloads` downloads.
std::string Call(std::string_view time, int downloads = 0) {
  std::string c = "@  " + std::string(time) + "  Sun Mar 10 2024            Node   1  28800bps\r\n";
  c += "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n";
  for (int i = 0; i < downloads; ++i) c += "D- Downloaded DOOM19S.ZIP from GAMES Shareware\r\n";
  return c + "@- 11:00p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1\r\n\r\n";
}

class ActivityPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_.SetDate(kToday);
    backend_.SetAvailableRows(25);
    program_ = std::make_unique<program::Program>(backend_);
    P().paths.BaseDir = tree_.Base();
    P().paths.LogsDir = tree_.Base() + "data/logs/";
  }
  program::Program& P() { return *program_; }
  void WriteDay(int back, const std::string& log) {
    std::string name = documents::DayLogName("data/logs/", kToday, back);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    tree_.Write(name, log);
  }
  // Opens today's log as its day key does.
  void OpenToday() {
    P().kind.Set(store::Kind::kDailyLog);
    P().view.KeyCode = '0';
    app::RunCommand(P(), '0');
  }
  void PressA() {
    P().view.KeyCode = 'a';
    app::RunCommand(P(), 'a');
  }

  static constexpr console::Date kToday{2024, 3, 10};
  testing_program::BbsTree tree_;
  CellsRecorder backend_;
  std::unique_ptr<program::Program> program_;
};

// 25 rows: the panel's frame on rows 4 and 25, the bars on rows 6 to 21,
// the hours on row 22; hour h's day bar in column 7 + 3h, its mean beside it.
constexpr int kBarTop = 6, kBarBottom = 21, kHoursRow = 22;
constexpr int DayColumn(int hour) { return 7 + 3 * hour; }

TEST_F(ActivityPanel, DrawsTheDayBesideTheMeanOfTheDaysBeforeWhoseLogsExist) {
  // The day: three calls at 10 in the morning (one with two downloads), one at
  // 10 at night whose lines the BBS wrote after midnight would count at 22.
  WriteDay(0, Call("10:05a", 2) + Call("10:30a") + Call("10:59a") + Call("10:05p"));
  WriteDay(1, Call("10:10a"));  // the mean: (1 + 3) / 2 = 2 calls at 10
  WriteDay(3, Call("10:10a") + Call("10:20a") + Call("10:40a", 4));
  WriteDay(10, Call("10:10a") + Call("10:10a") + Call("10:10a") + Call("10:10a"));  // too far back
  OpenToday();
  backend_.AddKeys("\t\tx");
  backend_.frames.clear();
  PressA();
  const std::vector<console::CellBuffer> shown = backend_.Shown();
  ASSERT_EQ(shown.size(), 3u);  // calls, logons, downloads

  const console::CellBuffer& calls = shown[0];
  EXPECT_EQ(Text(calls, 4, 1, 28), "┌─ Activity by hour: Calls ─");
  EXPECT_EQ(Text(calls, 5, 2, 70), " 03/10/24: 4 calls   left bar: the day   right bar: mean of 2 days be");
  EXPECT_EQ(Text(calls, 23, 2, 50), " Busiest hour: 10:00-10:59, 3 calls (mean 2.0)   ");
  EXPECT_EQ(Text(calls, kHoursRow, DayColumn(0), DayColumn(23) + 1),
            "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23");
  EXPECT_EQ(Text(calls, kBarTop, 2, 6), "   3│");  // the scale's top: the most of any hour

  // Hour 10: three calls fill all 16 rows; the mean, 2 of 3, 85 eighths of
  // 128: ten full cells in the medium shade and one of five eighths above.
  for (int y = kBarTop; y <= kBarBottom; ++y) {
    EXPECT_EQ(calls.At(DayColumn(10), y).ch, 0xDB) << y;
    EXPECT_EQ(calls.At(DayColumn(10), y).eighths, 8) << y;
    EXPECT_EQ(calls.At(DayColumn(10), y).attr, console::MakeAttr(console::kYellow, console::kBlue)) << y;
  }
  for (int y = kBarBottom; y > kBarBottom - 10; --y) {
    EXPECT_EQ(calls.At(DayColumn(10) + 1, y).ch, 0xB1) << y;
    EXPECT_EQ(calls.At(DayColumn(10) + 1, y).eighths, 8) << y;
    EXPECT_EQ(calls.At(DayColumn(10) + 1, y).attr, console::MakeAttr(console::kLightCyan, console::kBlue)) << y;
  }
  EXPECT_EQ(calls.At(DayColumn(10) + 1, kBarBottom - 10).ch, 0xB0);
  EXPECT_EQ(calls.At(DayColumn(10) + 1, kBarBottom - 10).eighths, 5);
  EXPECT_EQ(calls.At(DayColumn(10) + 1, kBarBottom - 11).ch, ' ');
  // Hour 22: one call, 43 eighths: five full cells and three eighths (a half block).
  EXPECT_EQ(calls.At(DayColumn(22), kBarBottom - 4).ch, 0xDB);
  EXPECT_EQ(calls.At(DayColumn(22), kBarBottom - 5).ch, 0xDC);
  EXPECT_EQ(calls.At(DayColumn(22), kBarBottom - 5).eighths, 3);
  EXPECT_EQ(calls.At(DayColumn(22), kBarBottom - 6).ch, ' ');
  EXPECT_EQ(calls.At(DayColumn(22) + 1, kBarBottom).ch, ' ');  // no call at 22 in the days before
  EXPECT_EQ(calls.At(DayColumn(9), kBarBottom).ch, ' ');

  EXPECT_EQ(Text(shown[1], 4, 1, 29), "┌─ Activity by hour: Logons ─");
  const console::CellBuffer& downloads = shown[2];
  EXPECT_EQ(Text(downloads, 23, 2, 53), " Busiest hour: 10:00-10:59, 2 downloads (mean 2.0)  ");
  EXPECT_EQ(Text(downloads, kBarTop, 2, 6), "   2│");
  EXPECT_EQ(downloads.At(DayColumn(10), kBarTop).ch, 0xDB);
}

// A day before that is longer than the DOS program's index is counted to
// its last line: its one call stands after 12,500 lines.
TEST_F(ActivityPanel, TheDaysBeforeAreCountedToTheirLastLine) {
  WriteDay(0, Call("10:05p"));
  std::string busy;
  for (int i = 0; i < 12500; ++i) busy += "E  Read mail\r\n";
  WriteDay(1, busy + Call("10:05p") + Call("11:15p"));
  OpenToday();
  const search::ActivityFigures f = search::GatherActivity(P());
  ASSERT_EQ(f.meanDays, 1);
  EXPECT_EQ(f.mean[static_cast<size_t>(stats::HourSeries::kCalls)][22], 1.0);
  EXPECT_EQ(f.mean[static_cast<size_t>(stats::HourSeries::kCalls)][23], 1.0);
  EXPECT_EQ(f.day[stats::HourSeries::kCalls][22], 1u);
}

TEST_F(ActivityPanel, WithoutEarlierLogsItSaysSoAndDrawsNoMean) {
  WriteDay(0, Call("03:15p"));
  OpenToday();
  backend_.AddKeys("x");
  backend_.frames.clear();
  PressA();
  ASSERT_EQ(backend_.Shown().size(), 1u);
  const console::CellBuffer f = backend_.Shown()[0];
  EXPECT_EQ(Text(f, 5, 2, 70), " 03/10/24: 1 call   no log of the 9 days before it to compare        ");
  EXPECT_EQ(Text(f, 23, 2, 40), " Busiest hour: 15:00-15:59, 1 call     ");
  EXPECT_EQ(f.At(DayColumn(15), kBarTop).ch, 0xDB);
  for (int y = kBarTop; y <= kBarBottom; ++y) EXPECT_EQ(f.At(DayColumn(15) + 1, y).ch, ' ');
}

TEST_F(ActivityPanel, AnyKeyClosesItUsedUpAndTheScreenComesBack) {
  WriteDay(0, Call("03:15p") + Call("04:15p"));
  for (uint8_t key : {uint8_t{'x'}, uint8_t{'q'}, uint8_t{27}}) {
    OpenToday();
    const console::CellBuffer before = P().con.Screen().Cells();
    const console::Rect window = P().con.Screen().CurrentWindow();
    backend_.AddKeys("\t");
    backend_.AddKey(key);
    PressA();
    EXPECT_EQ(backend_.KeysLeft(), 0u);
    EXPECT_EQ(P().view.KeyCode, 'a') << "the key that closed the panel ran no command";
    for (int y = 1; y <= P().con.Rows(); ++y)
      for (int x = 1; x <= 80; ++x) ASSERT_EQ(P().con.Screen().At(x, y), before.At(x, y)) << x << "," << y;
    EXPECT_EQ(P().con.Screen().CurrentWindow(), window);
  }
}

TEST_F(ActivityPanel, F10QuitsAndATimeOutEndsTheProgram) {
  WriteDay(0, Call("03:15p"));
  OpenToday();
  backend_.AddExtended(console::HeadlessBackend::kF10);
  PressA();
  EXPECT_EQ(P().view.KeyCode, store::kQuitCode);
  OpenToday();
  PressA();  // no key: the idle time-out
  EXPECT_EQ(P().view.KeyCode, store::kQuitCode);
}

TEST_F(ActivityPanel, UsesTheWholeHeightOfATallScreen) {
  backend_.SetAvailableRows(50);
  ASSERT_TRUE(P().con.SetTextMode(64));
  WriteDay(0, Call("03:15p"));
  OpenToday();
  backend_.AddKeys("x");
  backend_.frames.clear();
  PressA();
  ASSERT_EQ(backend_.Shown().size(), 1u);
  const console::CellBuffer f = backend_.Shown()[0];
  EXPECT_EQ(Text(f, 50, 1, 2), "└─");
  EXPECT_EQ(Text(f, 47, DayColumn(0), DayColumn(1) + 1), "00 01");  // 41 rows of bars: 6 to 46
  EXPECT_EQ(f.At(DayColumn(15), 6).ch, 0xDB);
  EXPECT_EQ(f.At(DayColumn(15), 46).ch, 0xDB);
}

TEST_F(ActivityPanel, AnHourWithAnyEventShowsAtLeastAnEighth) {
  std::string log;
  for (int i = 0; i < 300; ++i) log += Call("09:30a");
  WriteDay(0, log + Call("05:00p"));  // 1 of 300: less than half an eighth of 16 rows
  OpenToday();
  backend_.AddKeys("x");
  backend_.frames.clear();
  PressA();
  const console::CellBuffer f = backend_.Shown().at(0);
  EXPECT_EQ(f.At(DayColumn(9), kBarTop).ch, 0xDB);
  EXPECT_EQ(f.At(DayColumn(17), kBarBottom).ch, 0xDC);
  EXPECT_EQ(f.At(DayColumn(17), kBarBottom).eighths, 1);
  EXPECT_EQ(f.At(DayColumn(16), kBarBottom).ch, ' ');
}

// A 3.x call on a node by a connection; `minutes` on, or no logon (its time
// then in seconds).
std::string V3Call(int node, std::string_view connection, int minutes, bool logon = true) {
  char head[160];
  std::snprintf(head, sizeof head, "@  10:05a  Sun Mar 10 2024            Node %3d\r\n@+ %s  <no name> [192.0.2.7]\r\n",
                node, std::string(connection).c_str());
  std::string c = head;
  if (logon) c += "++ (0012)  John Doe                   Logon 48211 - 1\r\n";
  char tail[120];
  if (logon) {
    std::snprintf(tail, sizeof tail, "@- 10:45a  T:%3d   R:  0   P:  0   E:  0   F:  0   U:   0K 0   D:   0K 0\r\n\r\n",
                  minutes);
  } else {
    std::snprintf(tail, sizeof tail, "@- 10:06a  T: 41 sec\r\n\r\n");
  }
  return c + tail;
}

// The pages Tab goes through, by their titles, and back to the first.
TEST_F(ActivityPanel, TabGoesThroughTheHoursThenByNodeAndByConnectionAndBack) {
  WriteDay(0, V3Call(1, "Telnet", 30));
  OpenToday();
  backend_.AddKeys("\t\t\t\t\t\t\tx");
  backend_.frames.clear();
  PressA();
  const std::vector<console::CellBuffer> shown = backend_.Shown();
  const std::vector<std::string> titles = {"Activity by hour: Calls ",     "Activity by hour: Logons ",
                                           "Activity by hour: Downloads ", "Activity by hour: Uploads ",
                                           "Activity by hour: Errors ",    "Activity by node ",
                                           "Activity by connection ",      "Activity by hour: Calls "};
  ASSERT_EQ(shown.size(), titles.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    EXPECT_EQ(Text(shown[i], 4, 1, static_cast<int>(titles[i].size()) + 4), "┌─ " + titles[i] + "─") << i;
  }
  EXPECT_EQ(PanelRow(shown[4], 24), " Tab: By node   F10: quit   any other key: close");
  EXPECT_EQ(PanelRow(shown[5], 24), " Tab: By connection   F10: quit   any other key: close");
  EXPECT_EQ(PanelRow(shown[6], 24), " Tab: Calls   F10: quit   any other key: close");
}

// Today: node 1 by Telnet twice (30 and 10 minutes), node 2 by SSH once
// without a logon. The days before: 1 back, node 1 by Telnet 20 minutes;
// 3 back, node 3 by RLogin 5 minutes and node 1 by SSH 40; 8 back, four calls
// that the hours' mean takes and the seven days' means do not.
TEST_F(ActivityPanel, ByNodeAndByConnectionBesideTheMeansOfTheSevenDaysBefore) {
  WriteDay(0, V3Call(1, "Telnet", 30) + V3Call(2, "SSH", 0, false) + V3Call(1, "Telnet", 10));
  WriteDay(1, V3Call(1, "Telnet", 20));
  WriteDay(3, V3Call(3, "RLogin", 5) + V3Call(1, "SSH", 40));
  WriteDay(8, V3Call(1, "Telnet", 50) + V3Call(1, "Telnet", 50) + V3Call(1, "Telnet", 50) + V3Call(1, "Telnet", 50));
  OpenToday();
  backend_.AddKeys("\t\t\t\t\t\tx");
  backend_.frames.clear();
  PressA();
  const std::vector<console::CellBuffer> shown = backend_.Shown();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(PanelRow(shown[0], 5), " 03/10/24: 3 calls   left bar: the day   right bar: mean of 3 days before");

  const console::CellBuffer& nodes = shown[5];
  EXPECT_EQ(PanelRow(nodes, 5), " 03/10/24: the day beside the mean of 2 days before");
  EXPECT_EQ(PanelRow(nodes, 6), " Node          Calls    mean  Logons    mean  Minutes on    mean");
  EXPECT_EQ(PanelRow(nodes, 7), " Node   1          2     1.0       2     1.0          40    30.0");
  EXPECT_EQ(PanelRow(nodes, 8), " Node   2          1     0.0       0     0.0           0     0.0");
  EXPECT_EQ(PanelRow(nodes, 9), " Node   3          0     0.5       0     0.5           0     2.5");
  EXPECT_EQ(PanelRow(nodes, 10), "");
  EXPECT_EQ(PanelRow(nodes, 23), " All               3     1.5       2     1.5          40    32.5");
  // The day's figures yellow, the means light cyan, the whole day's row white.
  EXPECT_EQ(nodes.At(21, 7).attr, console::MakeAttr(console::kYellow, console::kBlue));
  EXPECT_EQ(nodes.At(29, 7).attr, console::MakeAttr(console::kLightCyan, console::kBlue));
  EXPECT_EQ(nodes.At(3, 7).attr, console::MakeAttr(console::kLightGray, console::kBlue));
  EXPECT_EQ(nodes.At(21, 23).attr, console::MakeAttr(console::kWhite, console::kBlue));
  EXPECT_EQ(nodes.At(29, 23).attr, console::MakeAttr(console::kLightCyan, console::kBlue));

  const console::CellBuffer& connections = shown[6];
  EXPECT_EQ(PanelRow(connections, 6), " Connection    Calls    mean  Logons    mean  Minutes on    mean");
  EXPECT_EQ(PanelRow(connections, 7), " Telnet            2     0.5       2     0.5          40    10.0");
  EXPECT_EQ(PanelRow(connections, 8), " SSH               1     0.5       0     0.5           0    20.0");
  EXPECT_EQ(PanelRow(connections, 9), " RLogin            0     0.5       0     0.5           0     2.5");
  EXPECT_EQ(PanelRow(connections, 23), " All               3     1.5       2     1.5          40    32.5");
}

TEST_F(ActivityPanel, ByNodeWithoutEarlierLogsShowsTheDayAlone) {
  WriteDay(0, V3Call(4, "SSH", 12));
  WriteDay(9, V3Call(4, "SSH", 12));  // in the hours' nine days, not in the seven
  OpenToday();
  backend_.AddKeys("\t\t\t\t\tx");
  backend_.frames.clear();
  PressA();
  const console::CellBuffer nodes = backend_.Shown().at(5);
  EXPECT_EQ(PanelRow(nodes, 5), " 03/10/24: no log of the 7 days before it to compare");
  EXPECT_EQ(PanelRow(nodes, 6), " Node          Calls          Logons          Minutes on");
  EXPECT_EQ(PanelRow(nodes, 7), " Node   4          1               1                  12");
}

// 40 nodes on 16 rows of list: the moves show the rest, the key row says
// where the list stands, and they close nothing.
TEST_F(ActivityPanel, TheListMovesWhereItIsLongerThanThePage) {
  std::string log;
  for (int node = 1; node <= 40; ++node) log += V3Call(node, "Telnet", node);
  WriteDay(0, log);
  OpenToday();
  backend_.AddKeys("\t\t\t\t\t");
  backend_.AddExtended(console::HeadlessBackend::kPgDn);
  backend_.AddExtended(console::HeadlessBackend::kEnd);
  backend_.AddExtended(console::HeadlessBackend::kDown);  // at the end already
  backend_.AddExtended(console::HeadlessBackend::kUp);
  backend_.AddExtended(console::HeadlessBackend::kHome);
  backend_.AddKeys("x");
  backend_.frames.clear();
  PressA();
  EXPECT_EQ(P().view.KeyCode, 'a');
  std::vector<console::CellBuffer> shown = backend_.Shown();
  ASSERT_EQ(shown.size(), 5u + 5u);  // End and Down show the same
  const auto first = [](const console::CellBuffer& f) { return Text(f, 7, 2, 10); };
  EXPECT_EQ(first(shown[5]), " Node   1");
  EXPECT_EQ(Text(shown[5], 22, 2, 10), " Node  16");
  EXPECT_EQ(PanelRow(shown[5], 24), " Tab: By connection   PgUp/PgDn: more   F10: quit   any other key: close");
  EXPECT_EQ(Text(shown[5], 6, 66, 78), "     1-16/40 ");  // the last column stays free
  EXPECT_EQ(first(shown[6]), " Node  17");
  EXPECT_EQ(first(shown[7]), " Node  25");
  EXPECT_EQ(Text(shown[7], 22, 2, 10), " Node  40");
  EXPECT_EQ(Text(shown[7], 6, 66, 78), "    25-40/40 ");
  EXPECT_EQ(first(shown[8]), " Node  24");
  EXPECT_EQ(first(shown[9]), " Node   1");
  EXPECT_EQ(PanelRow(shown[9], 23), " All              40              40                 820");
}

TEST(BarGlyph, HalfAndFullBlocksForTheDayShadesForTheMean) {
  struct Case {
    int eighths;
    bool mean;
    uint8_t glyph;
  };
  const Case cases[] = {{0, false, ' '}, {1, false, 0xDC}, {5, false, 0xDC}, {6, false, 0xDB}, {8, false, 0xDB},
                        {0, true, ' '},  {1, true, 0xB0},  {5, true, 0xB0},  {6, true, 0xB1},  {8, true, 0xB1}};
  for (const Case& c : cases) EXPECT_EQ(search::BarGlyph(c.eighths, c.mean), c.glyph) << c.eighths << c.mean;
}

}  // namespace
