// The search over the last ten days on the headless screen, over a tree of
// ten days of which two are missing: which lines it finds and in what order,
// the panel's rows cell by cell, scrolling, Enter and Esc.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/pc_keys.h"
#include "program/program.h"
#include "search/ten_day_search.h"
#include "tests/fresh_process.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

namespace {

using testing_viewer::Viewer;

// 5 March 2026 and the nine days before it; 2 March and 26 February are missing.
constexpr console::Date kToday{2026, 3, 5};
const char* const kDayNames[] = {"030526", "030426", "030326", "030226", "030126",
                                 "022826", "022726", "022626", "022526", "022426"};
const std::vector<int> kMissing = {3, 7};

class TenDays : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < 10; ++k) {
      if (k == 3 || k == 7) continue;
      std::string log = "@  06:05a  Thu Mar 05 2026            Node   1  14400bps (14.4/ARQ)\r\n";
      if (k == 0) {
        log += "++ (0041)  RED BARON                  Logon 4117 - 1\r\n";
        for (int i = 2; i < 40; ++i) log += "E  Read mail\r\n";
        log += "E+ E-mailed RED BARON #41\r\n";
        for (int i = 41; i < 60; ++i) log += "   Text\r\n";
      } else if (k == 2 || k == 9) {
        log += "++ (0041)  RED BARON                  Logon 4100 - 1\r\n";
      } else if (k == 8) {
        log = "";
        for (int i = 0; i < 25; ++i) log += "U+ Uploaded BARON" + std::to_string(i) + ".ZIP to MAIN Uploads\r\n";
      } else {
        log += "++ (0012)  JOHN DOE                   Logon 4101 - 1\r\n";
      }
      tree_.Write(std::string("data/logs/") + kDayNames[k] + ".log", log);
    }
    tree_.Write("data/logs/030526.lol", "RED BARON                 1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n");
    v_.backend.SetDate(kToday);
    program::Program& p = v_.P();
    p.paths.BaseDir = tree_.Base();
    p.paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v_.LoadNumbered(100);
    p.paths.CurrentPath = "/SBBS/DATA/LOGS/SHOWN.LOG";
  }
  testing_program::BbsTree tree_;
  Viewer v_;
};

TEST_F(TenDays, FindsEveryDaysLinesNewestFirstAndSkipsTheMissingDays) {
  const search::DaySearch s = search::SearchDays(v_.P().paths.LogsDir, kToday, "baron");
  for (int k = 0; k < 10; ++k) EXPECT_EQ(s.found[static_cast<size_t>(k)], k != 3 && k != 7) << k;
  std::vector<std::pair<int, int32_t>> hits;
  for (const search::DayHit& h : s.hits) hits.emplace_back(h.daysBack, h.line);
  // 67: the logon list's line
  std::vector<std::pair<int, int32_t>> expected = {{0, 67}, {0, 40}, {0, 1}, {2, 1}};
  for (int n = 24; n >= 0; --n) expected.emplace_back(8, n);
  expected.emplace_back(9, 1);
  EXPECT_EQ(hits, expected);
  EXPECT_EQ(s.dates[5].month, 2);
  EXPECT_EQ(s.dates[5].day, 28);
}

TEST_F(TenDays, ComparesTheWholeLineAsTheFileHoldsIt) {
  // A transfer line of 124 characters whose file name stands past column 78.
  std::string transfer = "   Sent (Zmodem) /sbbs/files/main/some/deep/folder/";
  transfer += std::string(100 - transfer.size(), 'x') + "[7348].zip 123456 bytes cps 4096";
  ASSERT_GT(transfer.find("7348]"), 78u);
  tree_.Write("data/logs/030126.log", "@  06:05a  Sun Mar 01 2026\r\n" + transfer + "\r\n");
  const search::DaySearch s = search::SearchDays(v_.P().paths.LogsDir, kToday, "7348]");
  ASSERT_EQ(s.hits.size(), 1u);
  EXPECT_EQ(s.hits[0].daysBack, 4);
  EXPECT_EQ(s.hits[0].line, 1);
}

TEST_F(TenDays, ThePanelListsTheMatchesAndEnterOpensThatDayAtTheLine) {
  v_.backend.record = true;
  v_.backend.AddKeys("baron\r");
  v_.backend.AddExtended(console::kScanDown);
  v_.backend.AddKeys("\r");
  v_.Press('s');

  // The panel as first shown: the first match chosen.
  const testing_viewer::RecordingBackend::Frame* panel = nullptr;
  for (const auto& f : v_.backend.frames)
    if (f.Text(25).find("1/30") != std::string::npos) panel = &f;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Text(4).rfind(" Last ten days: \"baron\"  30 lines in 8 days read", 0), 0u) << panel->Text(4);
  EXPECT_EQ(panel->Text(5).rfind(" Not found, skipped: 03/02 02/26", 0), 0u) << panel->Text(5);
  EXPECT_EQ(panel->Text(6).rfind("03/05/26    67 | RED BARON                 1  14.4/ARQ 19:15", 0), 0u)
      << panel->Text(6);
  EXPECT_EQ(panel->Text(7).rfind("03/05/26    40 E+ E-mailed RED BARON #41", 0), 0u);
  EXPECT_EQ(panel->Text(8).rfind("03/05/26     1 ++ (0041)  RED BARON", 0), 0u);
  EXPECT_EQ(panel->Text(9).rfind("03/03/26     1 ++ (0041)  RED BARON", 0), 0u);
  EXPECT_EQ(panel->Text(10).rfind("02/25/26    24 U+ Uploaded BARON24.ZIP", 0), 0u);
  EXPECT_EQ(panel->Text(25).rfind(" Up Down PgUp PgDn Home End: choose  Enter: open that day  Esc: back", 0), 0u);
  // The chosen match's day and number black on grey, the others cyan on black.
  EXPECT_EQ(panel->Attrs(6, 1, 15), panel->Attrs(25, 1, 15));
  EXPECT_EQ(panel->Attrs(6, 1, 1), "70");
  EXPECT_EQ(panel->Attrs(7, 1, 1), "03");
  EXPECT_EQ(panel->Attrs(7, 1, 15), panel->Attrs(8, 1, 15));
  const std::string mailInPanel = panel->Attrs(7, 16, 40);

  // Enter on the second match: that day's log, the line on the bottom row
  // in the colours the panel showed it in.
  program::Program& p = v_.P();
  EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog));
  EXPECT_NE(p.paths.CurrentPath.find("030526.LOG"), std::string::npos) << p.paths.CurrentPath;
  EXPECT_EQ(p.paths.PreviousPath, "/SBBS/DATA/LOGS/SHOWN.LOG");
  EXPECT_EQ(p.view.CurLine, 40);
  EXPECT_EQ(v_.Row(25, 1, 25), "E+ E-mailed RED BARON #41");
  EXPECT_EQ(testing_screen::RowAttrs(v_.Con(), 25, 1, 25), mailInPanel);
}

// Days that cannot be read for another reason than being missing are
// skipped and named with the reason; the panel shows them after the missing
// ones, and the search goes on.
TEST_F(TenDays, ADayThatCannotBeReadIsSkippedAndNamedWithItsReason) {
  std::filesystem::remove(tree_.Path("data/logs/022826.log"));
  ASSERT_EQ(::mkfifo(tree_.Path("data/logs/022826.log").c_str(), 0644), 0);
  std::filesystem::remove(tree_.Path("data/logs/022726.log"));
  std::filesystem::create_directories(tree_.Path("data/logs/022726.log"));
  const search::DaySearch s = search::SearchDays(v_.P().paths.LogsDir, kToday, "baron");
  const int reasons[] = {0, 0, 0, ENOENT, 0, EINVAL, EISDIR, ENOENT, 0, 0};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(s.reason[static_cast<size_t>(k)], reasons[k]) << k;

  v_.backend.record = true;
  v_.backend.AddKeys("baron\r");
  v_.backend.AddKey(console::kKeyEsc);
  v_.Press('s');
  const testing_viewer::RecordingBackend::Frame* panel = nullptr;
  for (const auto& f : v_.backend.frames)
    if (f.Text(25).find("1/30") != std::string::npos) panel = &f;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Text(4).rfind(" Last ten days: \"baron\"  30 lines in 6 days read", 0), 0u) << panel->Text(4);
  EXPECT_EQ(panel->Text(5).rfind(" Not found, skipped: 03/02 02/26 not a regular file, skipped: 02/28 02/27", 0), 0u)
      << panel->Text(5);
}

// Under an address-space limit the days that do not fit are skipped as
// "out of memory", the ones before them are searched, and the search ends
// normally (before, the viewer ended). Not under the sanitizers, which
// reserve more address space than any such limit.
TEST_F(TenDays, DaysThatDoNotFitInMemoryAreSkippedAsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
#endif
  if (!testing_program::InFreshProcess()) return;
  // Ten days of about 2.5 MB each, every line a match: a day read keeps
  // about 0.9 MB of its matches, so 12 MB leaves room for a few and 512 KB
  // for none.
  const std::string line = "E  Read mail " + std::string(200, 'x') + " BARON\r\n";
  std::string big;
  for (int i = 0; i < 11000; ++i) big += line;
  for (int k = 0; k < 10; ++k) tree_.Write(std::string("data/logs/") + kDayNames[k] + ".log", big);
  const std::string logs = v_.P().paths.LogsDir;
  const struct {
    uint64_t room;  // address space left above what the child uses
    bool someRead;
  } cases[] = {{uint64_t{12} << 20, true}, {uint64_t{512} << 10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    const pid_t child = ::fork();
    if (child == 0) {
      // Large blocks from fresh mappings, so memory this process freed before
      // cannot serve them: the limit counts.
      ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
      ::malloc_trim(0);
      std::ifstream statm("/proc/self/statm");
      uint64_t pages = 0;
      statm >> pages;
      const uint64_t now = pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
      const rlimit limit{now + c.room, now + c.room};
      ::setrlimit(RLIMIT_AS, &limit);
      const search::DaySearch s = search::SearchDays(logs, kToday, "baron");
      int read = 0, outOfMemory = 0;
      for (int k = 0; k < 10; ++k) {
        read += s.found[static_cast<size_t>(k)] ? 1 : 0;
        outOfMemory += s.reason[static_cast<size_t>(k)] == ENOMEM ? 1 : 0;
      }
      ::_exit((read > 0) == c.someRead && outOfMemory > 0 && read + outOfMemory == 10 ? 0 : 10 + read);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the search ended the program: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the days read";
  }
}

// F10 on the panel ends it and the program, as the status row's "F10: Quit"
// says: the key loop ends after the command.
TEST_F(TenDays, F10EndsThePanelAndTheProgram) {
  program::Program& p = v_.P();
  v_.backend.AddKeys("baron\r");
  v_.backend.AddExtended(console::kScanF10);
  p.view.KeyCode = 's';
  const uint32_t start = v_.backend.NowSeconds();
  app::KeyLoop(p);  // returns: nothing more is read
  EXPECT_EQ(p.view.KeyCode, store::kQuitCode);
  EXPECT_LT(v_.backend.NowSeconds() - start, 5u) << "ended by the panel's time-out, not by F10";
  EXPECT_EQ(v_.backend.KeysLeft(), 0u);
  EXPECT_EQ(v_.Row(4, 1, 16).rfind(" Last ten days:", 0), std::string::npos) << "the panel is closed";
}

TEST_F(TenDays, ThePanelScrollsToTheChosenMatch) {
  v_.backend.record = true;
  v_.backend.AddKeys("baron\r");
  v_.backend.AddExtended(console::kScanEnd);
  v_.backend.AddKeys("\x1b");
  v_.Press('s');
  const auto& last = v_.backend.frames.back();
  EXPECT_EQ(last.Text(25).find("30/30"), 71u) << last.Text(25);
  // 19 rows of matches: the last 18 of day 8, then day 9's.
  EXPECT_EQ(last.Text(6).rfind("02/25/26    17 U+ Uploaded BARON17.ZIP", 0), 0u) << last.Text(6);
  EXPECT_EQ(last.Text(24).rfind("02/24/26     1 ++ (0041)  RED BARON", 0), 0u) << last.Text(24);
  EXPECT_EQ(last.Attrs(24, 1, 1), "70");
}

TEST_F(TenDays, EscPutsTheScreenBackAndKeepsTheDocument) {
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(v_.Row(r) + testing_screen::RowAttrs(v_.Con(), r));
  v_.backend.AddKeys("baron\r\x1b");
  v_.Press('s');
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(v_.Row(r) + testing_screen::RowAttrs(v_.Con(), r), before[static_cast<size_t>(r - 1)]) << r;
  EXPECT_EQ(v_.P().paths.CurrentPath, "/SBBS/DATA/LOGS/SHOWN.LOG");
  EXPECT_EQ(v_.P().doc.LastLine, 99);
}

TEST_F(TenDays, NoMatchSaysSoAndEnterDoesNothing) {
  v_.backend.record = true;
  v_.backend.AddKeys("zebra\r\r\x1b");
  v_.Press('s');
  const auto& last = v_.backend.frames.back();
  EXPECT_EQ(last.Text(6).rfind("   No line of these days holds the text.", 0), 0u) << last.Text(6);
  EXPECT_EQ(last.Text(25).find("0/0"), 71u);
  EXPECT_EQ(v_.P().paths.CurrentPath, "/SBBS/DATA/LOGS/SHOWN.LOG");
}

}  // namespace
