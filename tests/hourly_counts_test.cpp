// The day's events hour by hour: the times the BBS writes, the hour a call's
// events count in, lines outside a call, and the counts of a generated 3.x
// day and a DOS-era day against Quick Stats and the problem filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>

#include "documents/line_filter.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "store/document.h"
#include "store/quiet_load.h"
#include "tests/hand_document.h"
#include "tests/test_program.h"

namespace {

using stats::HourSeries;

TEST(ClockHour, ReadsTheBbsTimes) {
  struct Case {
    std::string_view text;
    std::optional<int> hour;
  };
  const Case cases[] = {
      {"10:05p", 22},
      {"12:05a", 0},
      {"12:30p", 12},
      {"07:15p  Tue", 19},
      {"01:00a", 1},
      {"22:05 ", 22},
      {"00:19", 0},
      {"23:59", 23},
      {"24:00", std::nullopt},
      {"13:00p", std::nullopt},
      {"00:10a", std::nullopt},
      {"1:05p", std::nullopt},
      {"10:65", std::nullopt},
      {"ab:cd", std::nullopt},
      {"10:0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(stats::ClockHour(c.text), c.hour) << c.text;
}

TEST(HourCounter, ACallsEventsCountInTheHourOfItsConnection) {
  const testing_document::HandDocument log({
      "!: Node  1  Sun Mar 10 2024 03:00 am",  // outside a call: its own time
      "   Ran system daily event",
      "!! NODE.DAB COLLISION - Count: 3",                                           // hour 3
      "L! 04:12a  Sun Mar 10 2024  End of preexisting log entry (possible crash)",  // hour 4
      "@  10:59p  Sun Mar 10 2024            Node   1",
      "++ (0012)  JOHN DOE                   Logon 1234 - 1",
      "D- downloaded a.zip (10 bytes) from Main Games",
      "D- downloaded b.zip (10 bytes) from Main Games",
      "U+ uploaded c.zip to Main Uploads",
      "E! duplicate e-mail attempt (x)",
      "!: Node  1  Sun Mar 10 2024 11:40 pm",  // inside the call: the call's hour stands
      "   Hung up",
      "@- 11:40p  T: 41   R:  0   P:  0   E:  0   F:  0   U:0.0K 0   D:0.0K 2",
      "",
      "!! an error between calls",             // no time of its own: the last hour
      "!: Node  1  Sun Mar 10 2024 11:50 pm",  // outside a call again: its own time
      "!! another error between calls",
      "@  00:19   Sun Mar 10 2024            Node   7",
      "++ (0129)  Habitant                   Logon 52458 - 1",
      "@- 00:25   T:  5",
  });
  const stats::HourlyCounts h = stats::CountHours(log.doc);
  stats::HourlyCounts want;
  want[HourSeries::kCalls][22] = 1;
  want[HourSeries::kCalls][0] = 1;
  want[HourSeries::kLogons][22] = 1;
  want[HourSeries::kLogons][0] = 1;
  want[HourSeries::kDownloads][22] = 2;
  want[HourSeries::kUploads][22] = 1;
  want[HourSeries::kErrors][3] = 1;
  want[HourSeries::kErrors][4] = 1;
  want[HourSeries::kErrors][22] = 3;  // E!, Hung up, and the first error after the call
  want[HourSeries::kErrors][23] = 1;
  for (size_t s = 0; s < stats::kSeriesCount; ++s)
    for (size_t hour = 0; hour < 24; ++hour)
      EXPECT_EQ(h.n[s][hour], want.n[s][hour]) << stats::kSeriesKeys[s] << " at " << hour;
}

// A connection line too short to hold a time ("@ " alone, as a cut or
// hostile log may hold) starts a call in the hour counted last.
TEST(HourCounter, AConnectionLineWithoutATimeKeepsTheHour) {
  for (const char* shortest : {"@ ", "@  ", "@  1"}) {
    stats::HourCounter c;
    c.Add("@  10:59p  Sun Mar 10 2024            Node   1");
    c.Add("@- 11:10p  T: 11");
    c.Add(shortest);
    c.Add("++ (0012)  JOHN DOE                   Logon 1234 - 1");
    EXPECT_EQ(c.Counts()[stats::HourSeries::kCalls][22], 2u) << shortest;
    EXPECT_EQ(c.Counts()[stats::HourSeries::kLogons][22], 1u) << shortest;
  }
}

TEST(HourCounter, TheAppendedLogonListIsNotCounted) {
  const testing_document::HandDocument log(
      {"@  07:15p  Tue Mar 04 1997            Node   1  28800bps",
       "++ (0012)  JOHN DOE                   Logon 1234 - 1", "++ looks like a logon but is the logon list"},
      1);
  EXPECT_EQ(stats::CountHours(log.doc)[HourSeries::kLogons][19], 1u);
}

uint32_t Sum(const stats::HourRow& row) { return std::accumulate(row.begin(), row.end(), 0u); }

// Over whole generated days, each series' hours add up to the day's figure:
// Quick Stats' count, or the lines the problem filter shows.
void ExpectSumsMatchTheDay(const std::string& log) {
  store::Document doc;
  ASSERT_EQ(store::LoadQuietly(log, false, doc), 0) << log;
  const stats::HourlyCounts h = stats::CountHours(doc);
  const stats::EventCounts c = stats::CountEvents(doc);
  EXPECT_EQ(Sum(h[HourSeries::kCalls]), c[stats::Event::ModemConnectionEstablished]);
  EXPECT_EQ(Sum(h[HourSeries::kLogons]), c[stats::Event::UserLogons]);
  EXPECT_EQ(Sum(h[HourSeries::kDownloads]), c[stats::Event::Download]);
  EXPECT_EQ(Sum(h[HourSeries::kUploads]), c[stats::Event::Upload]);
  EXPECT_EQ(Sum(h[HourSeries::kErrors]), documents::MatchingLines(doc, program::FilterKind::kProblems, "").size());
  EXPECT_GT(Sum(h[HourSeries::kCalls]), 10u);
  EXPECT_GT(Sum(h[HourSeries::kErrors]), 0u);
}

TEST(HourCounter, GeneratedDaysAddUpToTheirFigures) {
  testing_program::BbsTree v3, dos;
  const std::string py = "python3 " LOMVIK_SOURCE_DIR "/scripts/";
  ASSERT_EQ(std::system((py + "make-v3-day.py " + v3.Base() + " --seed 3 --date 2026-03-05 >/dev/null").c_str()), 0);
  ExpectSumsMatchTheDay(v3.Base() + "data/logs/030526.log");
  ASSERT_EQ(std::system((py + "make-demo-tree.py " + dos.Base() + " --date 2026-03-05 >/dev/null").c_str()), 0);
  ExpectSumsMatchTheDay(dos.Base() + "data/logs/030526.log");
}

}  // namespace
