// The documents end to end on a real terminal, over the demo BBS tree of
// scripts/make-demo-tree.py: today's log loads at start-up with its logon
// list below it, each document command shows its file's name on the status
// row, and the first page of the log shows the default colours as the
// terminal draws them. The tree is written for a fixed day, then its daily
// logs are renamed to today and the days before, so its text never changes.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::PaneRow;
using testing_tmux::RowOf;

constexpr int kDemoYear = 1997, kDemoMonth = 3, kDemoDay = 4;

// The MMDDYY stem of a day counted back from a date (mktime walks over
// month and year ends).
std::string Stem(int year, int month, int day, int back) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day - back;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char stem[16];
  std::strftime(stem, sizeof stem, "%m%d%y", &tm);
  return stem;
}

std::string TodayStem(int back) {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return Stem(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, back);
}

class DocumentsOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string make = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-demo-tree.py " +
                             testing_tmux::Quote(tree_.Base()) + " --date 1997-03-04 >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    namespace fs = std::filesystem;
    const fs::path logs = tree_.Path("data/logs");
    for (int back = 9; back >= 0; --back) {
      for (const char* ext : {".log", ".lol"}) {
        fs::rename(logs / (Stem(kDemoYear, kDemoMonth, kDemoDay, back) + ext), logs / (TodayStem(back) + ext));
      }
    }
    fs::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
    fs::remove(tree_.Path("data/error.log"));  // no error-log notice before the first screen
  }

  // Starts the viewer in a pane of 25 rows and waits for today's log.
  void Start(Pane& pane) const {
    pane.Run(LOMVIK_BINARY);
    ASSERT_TRUE(pane.WaitFor("data/logs/" + TodayStem(0) + ".log")) << pane.Screen();
  }

  testing_program::BbsTree tree_;
};

TEST_F(DocumentsOnTerminal, TodaysLogCarriesItsLogonListAndEachCommandNamesItsFile) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  Start(pane);
  EXPECT_EQ(RowOf(pane.Screen(), 4), "!: Node  1  Tue Mar 04 1997 03:00 am");

  // The end of the document is the logon list: its header, then "| " lines.
  pane.Keys("End");
  ASSERT_TRUE(pane.WaitFor("| ")) << pane.Screen();
  const std::string end = pane.Screen();
  EXPECT_NE(end.find("NAME                        Baud     On    Off"), std::string::npos) << end;
  EXPECT_NE(end.find("TM RM PM EM FB UL DL ──"), std::string::npos) << end;

  const struct {
    const char* key;
    std::string file;
  } commands[] = {
      {"y", "data/logs/" + TodayStem(1) + ".log"},
      {"2", "data/logs/" + TodayStem(2) + ".log"},
      {"e", "data/error.log"},
      {"g", "data/guru.log"},
      {"h", "data/hungup.log"},
      {"l", "data/logon.lst"},
      // Each named as it is on disk, whatever the case the program asks in.
      {"o", "data/qnet/VERT.in/HELLO"},
      {"v", "data/vert.log"},
      {"n", "data/qnet/VERT.in/NEWFILES.DAT"},
      {"F2", "exec/lomvik.hlp"},
  };
  // The error log is there again, now that the start-up notice is passed.
  std::ofstream(tree_.Path("data/error.log"), std::ios::binary) << "Unknown modem result code: 'NO CARRIER'\r\n";
  for (const auto& c : commands) {
    pane.Keys(c.key);
    EXPECT_TRUE(pane.WaitFor(c.file + " Line: ")) << c.key << "\n" << pane.Screen();
    EXPECT_EQ(RowOf(pane.Screen(), 3).rfind("File: ", 0), 0u) << c.key << "\n" << pane.Screen();
  }
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

// The colours of a row's cells from a column (1-based) for a count of cells.
struct Span {
  int row, column, count;
  int fore, back;
  bool blink;
  const char* what;
};

TEST_F(DocumentsOnTerminal, FirstPageShowsTheDefaultColoursOfEachKindOfLine) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  Start(pane);
  const std::string screen = pane.Screen();
  ASSERT_EQ(RowOf(screen, 6).rfind("!= Node", 0), 0u) << screen;
  ASSERT_EQ(RowOf(screen, 7).rfind("!! NODE.DAB", 0), 0u) << screen;
  ASSERT_EQ(RowOf(screen, 15).rfind("   Auto-Deleted", 0), 0u) << screen;
  ASSERT_EQ(RowOf(screen, 17).rfind("L! ", 0), 0u) << screen;
  ASSERT_EQ(RowOf(screen, 19).rfind("@  ", 0), 0u) << screen;
  ASSERT_EQ(RowOf(screen, 20).rfind("++ (", 0), 0u) << screen;

  const Span spans[] = {
      {6, 1, 60, 15, 3, false, "!= in NodeNote"},
      {7, 1, 30, 12, 0, false, "!! in NodeErr"},
      {8, 7, 10, 12, 0, false, "file: in NodeErr"},
      {15, 4, 20, 15, 0, false, "Auto-Deleted in SbbsMessAuto"},
      {17, 1, 60, 12, 0, true, "L! in NodeErr, blinking"},
      {19, 1, 1, 15, 1, false, "@ in ModemConOdd"},
      {19, 2, 1, 0, 7, false, "the first of two blanks in ModemConEven"},
      {19, 4, 6, 15, 1, false, "the time in ModemConOdd"},
      {20, 1, 2, 10, 0, false, "++ in LogonOdd"},
      {20, 3, 7, 15, 7, false, "the user number in LogonUnum"},
      {20, 10, 10, 0, 7, false, "the name in LogonEven"},
  };
  const std::vector<PaneRow> cells = pane.Cells();
  for (const Span& s : spans) {
    ASSERT_GE(cells.size(), static_cast<size_t>(s.row)) << s.what;
    const PaneRow& row = cells[s.row - 1];
    ASSERT_GE(row.size(), static_cast<size_t>(s.column + s.count - 1)) << s.what;
    for (int x = s.column; x < s.column + s.count; ++x) {
      const auto& cell = row[x - 1];
      EXPECT_EQ(cell.fore, s.fore) << s.what << " at column " << x;
      EXPECT_EQ(cell.back, s.back) << s.what << " at column " << x;
      EXPECT_EQ(cell.blink, s.blink) << s.what << " at column " << x;
    }
  }
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

}  // namespace
