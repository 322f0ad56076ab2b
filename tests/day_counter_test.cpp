// A day counted in one pass as its lines are read (DayCounter, ScanDay):
// the figures the document's own counts give (CountEvents, CountHours,
// CountWatchedCalls over the day loaded whole) on every generated day and on
// logs that choose their dialect late, cut a line in pieces, end without a
// line feed or are longer than the index; what a long generated day holds;
// counts taken part-way; and the days that cannot be read.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "stats/day_counter.h"
#include "stats/day_scan.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "stats/user_watch.h"
#include "store/document.h"
#include "store/quiet_load.h"
#include "tests/counts_text.h"
#include "tests/expected_day.h"
#include "tests/hand_document.h"
#include "tests/test_program.h"

namespace {

using stats::DayCounts;
using stats::Event;
using stats::HourSeries;
using store::LogDialect;
using store::LogFormat;
using testing_program::BbsTree;

std::string Describe(const DayCounts& c) {
  std::string out = std::string(store::DialectName(c.dialect)) + "; " + testing_counts::Describe(c.events) + "hours:";
  for (const stats::HourRow& row : c.hours.n)
    for (uint32_t n : row) out.append(" ").append(std::to_string(n));
  return out + "; watched " + std::to_string(c.watchedCalls);
}

// A day loaded as the viewer loads it: every line of the file, however long.
int LoadWhole(const std::string& path, LogFormat format, store::Document& doc) {
  doc.Format = format;
  return store::LoadQuietly(path, true, doc);
}

// What the document's own counts give: the reference for the one pass.
DayCounts DocumentCounts(const store::Document& doc, const std::string& watched) {
  stats::LogoffSums logoffs;
  store::ForEachFileLine(doc, [&logoffs](std::string_view line) {
    if (line.starts_with("@-")) stats::AddLogoffLine(line, logoffs);
  });
  return {doc.Dialect, stats::CountEvents(doc), stats::CountHours(doc), stats::CountWatchedCalls(watched, doc),
          logoffs};
}

DayCounts FedLineByLine(const store::Document& doc, LogFormat format, const std::string& watched) {
  stats::DayCounter counter(format, watched);
  store::ForEachFileLine(doc, [&counter](std::string_view line) { counter.Add(line); });
  return counter.Counts();
}

std::string Made(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0 ? "" : "failed: " + command;
}

const std::string kScripts = "python3 " LOMVIK_SOURCE_DIR "/scripts/";

// A 3.x day of 1,300 calls on 48 nodes: more than 16,000 lines.
constexpr const char* kLongDayArgs = " --calls 1300 --nodes 48 --seed 5 --date 2026-12-24";
constexpr const char* kLongDayLog = "data/logs/122426.log";

// Logs made for the edges of reading a day line by line, each beside no
// logon list (so the list's "File Not Found" line is appended after it).
void WriteHandLogs(const BbsTree& tree) {
  const std::string call = "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\r\n";
  const std::string logon = "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n";
  // Registrations read by the DOS rules until the last line shows a 3.x code.
  tree.Write("data/logs/010101.log", call + "N  New user: BOB\r\nN! Failed magic word\r\n" + logon + call +
                                         "N  New user: ANN\r\nN  New user: ANN\r\nN+ Successful new user logon\r\n" +
                                         "   Hung up\r\n!% BOB #3 Expired");
  // A long line's second piece begins with ">>" but is no line of its own;
  // 3.x's inactivity message, an error and a count only in a 3.x log.
  tree.Write("data/logs/010201.log", call + "   " + std::string(252, 'x') + ">> Minute Adjustment: -5\r\n" + logon +
                                         "   Maximum user input inactivity exceeded\r\n");
  // A line of exactly 255 characters: its line feed is a piece of its own,
  // and the "@S" line after it does begin a line.
  tree.Write("data/logs/010301.log", call + std::string(255, 'x') +
                                         "\r\n@S sexpots connection detected at 2400 bps\r\n" + "N  New user: ANN\r\n" +
                                         logon + "++ (0040)  john doe's twin");
  tree.Write("data/logs/010401.log", "");
  // A DOS day longer than the index: 4,500 calls of three lines.
  std::string longDos;
  for (int i = 0; i < 4500; ++i)
    longDos += "@  " + std::to_string(10 + i % 12) + ":15p  Tue Mar 04 1997  Node 1  9600bps\r\n" + logon +
               (i % 3 == 0 ? "   Hung up\r\n" : "D- Downloaded DOOM19S.ZIP from GAMES\r\n");
  tree.Write("data/logs/010501.log", longDos);
}

TEST(DayCounter, GivesTheDocumentsCountsOnEveryDayInEveryFormat) {
  BbsTree demo, v3, v3Long, hand;
  ASSERT_EQ(Made(kScripts + "make-demo-tree.py " + demo.Base() + " --date 2026-03-05"), "");
  for (int seed : {1, 2})
    ASSERT_EQ(Made(kScripts + "make-v3-day.py " + v3.Base() + " --seed " + std::to_string(seed) + " --date 2026-03-0" +
                   std::to_string(seed)),
              "");
  ASSERT_EQ(Made(kScripts + "make-v3-day.py " + v3Long.Base() + kLongDayArgs), "");
  WriteHandLogs(hand);
  std::vector<std::string> logs;
  for (const BbsTree* tree : {&demo, &v3, &v3Long, &hand})
    for (const auto& entry : std::filesystem::directory_iterator(tree->Path("data/logs")))
      if (entry.path().extension() == ".log") logs.push_back(entry.path().string());
  ASSERT_EQ(logs.size(), 10u + 2u + 1u + 5u);
  int longDays = 0, v3Days = 0;
  for (const std::string& log : logs) {
    for (LogFormat format : {LogFormat::kAuto, LogFormat::kDos, LogFormat::kV3}) {
      SCOPED_TRACE(log + " as " + std::to_string(static_cast<int>(format)));
      store::Document doc;
      ASSERT_EQ(LoadWhole(log, format, doc), 0);
      if (format == LogFormat::kAuto) {
        longDays += doc.FileLines > 11999 ? 1 : 0;
        v3Days += doc.Dialect == LogDialect::kV3 ? 1 : 0;
      }
      for (const std::string watched : {"John Doe", "grendel", ""}) {
        SCOPED_TRACE(watched);
        const DayCounts want = DocumentCounts(doc, watched);
        EXPECT_EQ(Describe(FedLineByLine(doc, format, watched)), Describe(want));
        const stats::DayScan scan = stats::ScanDay(log, format, watched);
        EXPECT_EQ(scan.reason, 0);
        EXPECT_EQ(Describe(scan.counts), Describe(want));
        EXPECT_EQ(scan.lastLine, doc.LastLine);  // the file's lines and the logon list's
      }
    }
  }
  EXPECT_EQ(longDays, 2) << "the long 3.x day and the long DOS day";
  EXPECT_EQ(v3Days, 2 + 1 + 2) << "the generated 3.x days, the late one and the one after a 255-character line";
}

// The long day against what the generator says happened in it, every line
// counted: 1,300 calls where the first 11,999 lines held fewer than 1,000.
TEST(DayCounter, ALongDayHoldsWhatHappenedInIt) {
  BbsTree tree;
  ASSERT_EQ(Made(kScripts + "make-v3-day.py " + tree.Base() + kLongDayArgs), "");
  const testing_expected::ExpectedDay expected = testing_expected::ReadExpected(tree.Read("expected.json"));
  ASSERT_EQ(expected.calls, 1300u);
  ASSERT_EQ(expected.counts.size(), 39u);
  const stats::DayScan scan = stats::ScanDay(tree.Path(kLongDayLog), LogFormat::kAuto, "Grendel");
  ASSERT_EQ(scan.reason, 0);
  EXPECT_GT(scan.lastLine, 16000);
  EXPECT_EQ(scan.counts.dialect, LogDialect::kV3);
  for (const testing_expected::JsonFigure& f : testing_expected::kJsonFigures)
    EXPECT_EQ(scan.counts.events[f.event], expected.counts.at(std::string(f.json))) << f.json;
  EXPECT_GT(scan.counts.events[Event::RemovedMessage], 0u);  // 3.x's "P-" lines

  const auto total = [&scan](HourSeries s) {
    const stats::HourRow& row = scan.counts.hours[s];
    return std::accumulate(row.begin(), row.end(), 0u);
  };
  EXPECT_EQ(total(HourSeries::kCalls), 1300u);
  EXPECT_EQ(total(HourSeries::kLogons), expected.counts.at("user_logons"));
  EXPECT_EQ(total(HourSeries::kDownloads), expected.counts.at("download"));
  EXPECT_EQ(total(HourSeries::kUploads), expected.counts.at("upload"));
  const stats::HourRow& calls = scan.counts.hours[HourSeries::kCalls];
  EXPECT_GT(calls[20] + calls[21] + calls[22] + calls[23], 0u) << "the evening's calls";

  // Grendel's logon lines, found by reading the file here: "++" lines that
  // name him in any case within their first 78 characters.
  std::ifstream in(tree.Path(kLongDayLog), std::ios::binary);
  int grendel = 0;
  for (std::string line; std::getline(in, line);) {
    std::string view = line.substr(0, 78);
    for (char& c : view) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (view.starts_with("++") && view.find("GRENDEL") != std::string::npos) ++grendel;
  }
  EXPECT_GT(grendel, 0);
  EXPECT_EQ(scan.counts.watchedCalls, grendel);
}

// Counts taken after any line are those of the lines so far, and taking
// them changes nothing: a 3.x call's registration is finished in the copy
// only, and a 3.x code that comes late puts every line under the 3.x rules.
TEST(DayCounter, CountsTakenPartWayAreThoseOfTheLinesSoFar) {
  const std::vector<std::string> lines = {
      "@  10:05p  Mon Jan 01 2024            Node   1",
      "N  New user: BOB",
      "N! Failed magic word",
      "++ (0012)  JOHN DOE                   Logon 1234 - 1",
      "@  10:35p  Mon Jan 01 2024            Node   2",
      "N  New user: ANN",
      "N  New user: ANN",
      "N+ Successful new user logon",
      "@+ Telnet  host [10.0.0.1]",  // the first 3.x code
      "++ (0012)  JOHN DOE                   Logon 1235 - 1",
      "@  10:50p  Mon Jan 01 2024            Node   3",
      "N  New user: CY",
      "N! Failed magic word",  // counts taken here must not end the call
      "N+ Successful new user logon",
      "   Hung up",
  };
  stats::DayCounter counter(LogFormat::kAuto, "john doe");
  for (size_t k = 0; k <= lines.size(); ++k) {
    SCOPED_TRACE(k);
    testing_document::HandDocument sofar(std::vector<std::string>(lines.begin(), lines.begin() + k));
    sofar.doc.Dialect = k > 8 ? LogDialect::kV3 : LogDialect::kDos;
    const DayCounts got = counter.Counts();
    EXPECT_EQ(Describe(got), Describe(DocumentCounts(sofar.doc, "john doe")));
    EXPECT_EQ(counter.Counts(), got);
    if (k < lines.size()) counter.Add(lines[k]);
  }
  const DayCounts end = counter.Counts();
  EXPECT_EQ(end.events[Event::NewUserBegins], 3u);  // one per 3.x call, whatever its "N " lines
  EXPECT_EQ(end.events[Event::NewUserFails], 1u);   // Bob's: Cy's call finished his registration
  EXPECT_EQ(end.watchedCalls, 2);
}

TEST(ScanDay, ADayNotReadSaysWhyAndCountsNothing) {
  BbsTree tree;
  std::filesystem::create_directories(tree.Path("data/logs/030326.log"));
  const struct {
    const char* log;
    int reason;
  } cases[] = {{"data/logs/030226.log", ENOENT}, {"data/logs/030326.log", EISDIR}};
  for (const auto& c : cases) {
    const stats::DayScan scan = stats::ScanDay(tree.Path(c.log), LogFormat::kAuto, "John Doe");
    EXPECT_EQ(scan.reason, c.reason) << c.log;
    EXPECT_EQ(scan.counts, DayCounts{}) << c.log;
  }
}

}  // namespace
