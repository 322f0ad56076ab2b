// The ten-day search on threads: the jobs shared out among threads, the
// cores a process may use, and the search over generated days (the current
// BBS's and the DOS program's, a long day, a missing day and a folder in a
// log's place) giving the hits the viewer's own load of each day gives, in
// the same order, on one thread and on many. Every line of a day is searched,
// however long the day is.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "documents/doc_select.h"
#include "search/ten_day_search.h"
#include "store/parallel_jobs.h"
#include "store/quiet_load.h"
#include "tests/test_program.h"
#include "viewer/text_match.h"

namespace {

TEST(DayJobs, EveryJobRunsOnceWhateverTheThreads) {
  const struct {
    int count;
    unsigned threads;
  } cases[] = {{0, 4}, {1, 4}, {10, 0}, {10, 1}, {10, 3}, {10, 10}, {200, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " jobs on " << c.threads);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(c.count));
    store::RunJobs(c.count, c.threads, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << i;
  }
}

TEST(DayJobs, AJobsExceptionReachesTheCallerAfterTheOthersStop) {
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
  bool overlapped = false;
  const auto job = [&](int i) {
    std::unique_lock<std::mutex> held(lock);
    if (++running > 1) overlapped = true;
    changed.notify_all();
    if (i == 5) {
      --running;
      throw std::runtime_error("job 5");
    }
    // A job stays until another has run beside it (threads that never
    // overlap leave it waiting the whole limit, and the check below fails).
    changed.wait_for(held, std::chrono::seconds(10), [&] { return overlapped; });
    --running;
  };
  EXPECT_THROW(store::RunJobs(20, 4, job), std::runtime_error);
  const std::lock_guard<std::mutex> held(lock);
  EXPECT_EQ(running, 0) << "a job still ran after RunJobs returned";
  EXPECT_TRUE(overlapped) << "four threads never ran two jobs at once";
}

// A process pinned to one core is given one thread; the mask, not the
// machine's count, decides.
TEST(DayJobs, OneCoreInTheMaskGivesOneThread) {
  const pid_t child = ::fork();
  if (child == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<int>(::sched_getcpu()), &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0) ::_exit(2);
    ::_exit(store::UsableCores() == 1 && search::SearchThreads() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  cpu_set_t mask;
  ASSERT_EQ(::sched_getaffinity(0, sizeof mask, &mask), 0);
  EXPECT_EQ(store::UsableCores(), static_cast<unsigned>(CPU_COUNT(&mask)));
  EXPECT_EQ(search::SearchThreads(), std::min(3u, store::UsableCores()));
}

constexpr console::Date kToday{2026, 3, 5};

// Ten days below one tree: the DOS program's days of make-demo-tree.py, three
// of them replaced by days of the current BBS (make-v3-day.py); today longer
// than the index (12,500 lines, one of them 600 characters long, blank lines,
// no line feed at its end) and without a logon list, so it is read last of
// all; 2 March missing, 28 February a folder and 24 February empty.
class TenDaysOnThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = std::make_unique<testing_program::BbsTree>();  // one tree for the suite
    const std::string py = "python3 " LOMVIK_SOURCE_DIR "/scripts/";
    ASSERT_EQ(std::system((py + "make-demo-tree.py " + tree_->Base() + " --date 2026-03-05 >/dev/null").c_str()), 0);
    for (const char* date : {"2026-03-04", "2026-03-01", "2026-02-25"})
      ASSERT_EQ(
          std::system((py + "make-v3-day.py " + tree_->Base() + " --seed 4 --date " + date + " >/dev/null").c_str()),
          0);
    std::string today;
    for (int i = 0; i < 12500; ++i) {
      if (i % 97 == 0) {
        today += "\r\n";
      } else if (i == 300) {
        today += "E  " + std::string(250, 'x') + "LOGON split by the piece" + std::string(300, 'y') + " logon\r\n";
      } else {
        today += "++ (0012)  JOHN DOE                   Logon " + std::to_string(i) + " - 1 at 14400bps\r\n";
      }
    }
    today += "   Hung up, no line feed";
    tree_->Write("data/logs/030526.log", today);
    std::filesystem::remove(tree_->Path("data/logs/030526.lol"));
    tree_->Write("data/logs/022426.log", "");  // an empty day, its logon list kept
    std::filesystem::remove(tree_->Path("data/logs/030226.log"));
    std::filesystem::remove(tree_->Path("data/logs/022826.log"));
    std::filesystem::create_directories(tree_->Path("data/logs/022826.log"));
  }
  static void TearDownTestSuite() { tree_.reset(); }
  static std::string Logs() { return tree_->Base() + "DATA/LOGS/"; }
  inline static std::unique_ptr<testing_program::BbsTree> tree_;
};

using Hit = std::tuple<int, int32_t, std::string>;  // day, line, the line's kept start

// A day loaded as the viewer loads it, every line of the file however long,
// its logon list appended.
int LoadWhole(const std::string& path, store::Document& doc) { return store::LoadQuietly(path, true, doc); }

// The day's lines numbered as the file numbers them, the logon list after
// them (an empty file still has its line 0).
// (Copies: a line's text is valid only while few other groups are read.)
std::vector<std::string> LinesOf(const store::Document& doc) {
  std::vector<std::string> lines;
  store::ForEachFileLine(doc, [&lines](std::string_view line) { lines.emplace_back(line); });
  for (int32_t n = std::max(doc.FileLines, 0); n <= doc.LastLine; ++n) lines.emplace_back(store::LineText(doc, n));
  return lines;
}

// What the search should find: each day loaded whole and every line of it
// compared, today's last line first.
std::vector<Hit> LoadedDaysHits(const std::string& logs, const std::string& text) {
  std::vector<Hit> hits;
  const std::string wanted = viewer::UpperCase(text);
  for (int k = 0; k < search::kSearchDays; ++k) {
    store::Document doc;
    if (LoadWhole(documents::DayLogName(logs, kToday, k), doc) != 0) continue;
    const std::vector<std::string> lines = LinesOf(doc);
    for (auto n = static_cast<int32_t>(lines.size()) - 1; n >= 0; --n) {
      const std::string& line = lines[static_cast<size_t>(n)];
      if (viewer::WholeTextHolds(line, wanted)) hits.emplace_back(k, n, std::string(line.substr(0, 64)));
    }
  }
  return hits;
}

std::vector<Hit> Found(const search::DaySearch& s) {
  std::vector<Hit> hits;
  for (const search::DayHit& h : s.hits) hits.emplace_back(h.daysBack, h.line, std::string(search::HitText(s, h)));
  return hits;
}

TEST_F(TenDaysOnThreads, TheHitsAreTheLoadedDaysOnOneThreadAndOnMany) {
  const int reasons[] = {0, 0, 0, ENOENT, 0, EISDIR, 0, 0, 0, 0};
  // A text of every dialect's logons, one only the current BBS writes, the
  // logon lists' message for a missing list, a blank (which blank lines hold
  // as the viewer stores them) and one found nowhere.
  const struct {
    const char* text;
    bool anywhere;
  } cases[] = {{"logon", true},
               {"hung up", true},
               {"File Not Found", true},
               {"14400BPS", true},
               {" ", true},  // blank lines too
               {"no such text anywhere", false}};
  for (const auto& [text, anywhere] : cases) {
    SCOPED_TRACE(text);
    const std::vector<Hit> expected = LoadedDaysHits(Logs(), text);
    EXPECT_EQ(expected.empty(), !anywhere);
    for (const unsigned threads : {1u, 2u, 4u, 10u}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      const search::DaySearch s = search::SearchDays(Logs(), kToday, text, store::LogFormat::kAuto, threads);
      EXPECT_EQ(Found(s), expected);
      for (int k = 0; k < search::kSearchDays; ++k) {
        EXPECT_EQ(s.reason[static_cast<size_t>(k)], reasons[k]) << k;
        EXPECT_EQ(s.found[static_cast<size_t>(k)], reasons[k] == 0) << k;
      }
    }
  }
}

// The day as the panel keeps it: what the line drawer reads of the loaded
// document, so the rows are coloured as the viewer colours the day.
TEST_F(TenDaysOnThreads, EachDayKeepsWhatTheLineDrawerReadsOfItsDocument) {
  const search::DaySearch s = search::SearchDays(Logs(), kToday, "logon", store::LogFormat::kAuto, 4);
  int v3Days = 0;
  for (int k = 0; k < search::kSearchDays; ++k) {
    SCOPED_TRACE(k);
    store::Document doc;
    if (LoadWhole(documents::DayLogName(Logs(), kToday, k), doc) != 0) continue;
    const search::DayRead& read = s.days[static_cast<size_t>(k)];
    EXPECT_EQ(read.lastLine, doc.LastLine);
    EXPECT_EQ(read.lolLoaded, doc.Mem.LolLoaded);
    EXPECT_EQ(read.lolStart, doc.Mem.LolStart);
    EXPECT_EQ(read.dialect, doc.Dialect);
    v3Days += read.dialect == store::LogDialect::kV3 ? 1 : 0;
  }
  EXPECT_EQ(v3Days, 3);
  // Today: every one of its 12,503 lines (12,500, the long one's two more
  // pieces, the last without a line feed) and the missing list's message.
  EXPECT_EQ(s.days[0].lastLine, 12503);
}

}  // namespace
