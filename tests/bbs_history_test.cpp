// The history of csts.tab's rows: a row dated D is of the day before D and
// covers the days since the row before; the days summed into weeks from
// Sunday and months; the gaps never a period of zeros; --history's JSON. And
// the day's log beside the counters: the log-off lines' sums (the estimates
// logout.cpp writes) and where a figure differs.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "stats/bbs_counters.h"
#include "stats/bbs_history.h"
#include "stats/history_report.h"
#include "stats/logoff_sums.h"

namespace {

using namespace std::chrono;
using store::BbsFigure;

store::HistoryRow Row(year_month_day date, uint64_t logons, uint64_t posts = 0) {
  store::HistoryRow r{date, {}};
  r.figures[BbsFigure::kLogons] = logons;
  r.figures[BbsFigure::kPosts] = posts;
  return r;
}

// 2027-01-03 is a Sunday (the real BBS's first day, "Sun Jan 03 2027").
constexpr year_month_day kSunday = year(2027) / January / 3;

TEST(HistoryDays, ARowIsOfTheDayBeforeItAndCoversTheDaysSinceTheRowBefore) {
  const std::vector<store::HistoryRow> rows = {
      Row(year(2027) / January / 2, 3),  // of Jan 1
      Row(year(2027) / January / 6, 7),  // the BBS did not roll over for three days: Jan 2 to 5
      Row(year(2027) / January / 4, 1),  // out of order: taken in date order (of Jan 3)
      Row(year(2027) / January / 4, 2),  // a second row of one date adds to the first
  };
  const std::vector<stats::HistoryDay> d = stats::HistoryDays(rows);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].day, sys_days(year(2027) / January / 1));
  EXPECT_EQ(d[0].spanDays, 1);
  EXPECT_EQ(d[1].day, sys_days(year(2027) / January / 3));
  EXPECT_EQ(d[1].spanDays, 2);  // Jan 2 and 3
  EXPECT_EQ(d[1].rows, 2);
  EXPECT_EQ(d[1].figures[BbsFigure::kLogons], 3u);
  EXPECT_EQ(d[2].day, sys_days(year(2027) / January / 5));
  EXPECT_EQ(d[2].spanDays, 2);  // Jan 4 and 5
}

TEST(PeriodStart, WeeksBeginOnSundayMonthsOnTheFirst) {
  const sys_days sunday(kSunday);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(stats::PeriodStart(sunday + days(k), stats::Period::kWeek), sunday) << k;
  EXPECT_EQ(stats::PeriodStart(sunday - days(1), stats::Period::kWeek), sunday - days(7));
  EXPECT_EQ(stats::PeriodStart(sys_days(year(2028) / February / 29), stats::Period::kMonth),
            sys_days(year(2028) / February / 1));
  EXPECT_EQ(stats::NextPeriod(sys_days(year(2027) / December / 1), stats::Period::kMonth),
            sys_days(year(2028) / January / 1));
}

// Rows of Dec 30, Jan 1 (covering Dec 31 too) to 3, then rows of Jan 9
// (covering Jan 4 to 9), Jan 13 (Jan 10 to 13) and Jan 20 (Jan 14 to 20).
std::vector<store::HistoryRow> Sample() {
  return {Row(year(2026) / December / 31, 2, 1), Row(year(2027) / January / 2, 4),
          Row(year(2027) / January / 3, 5),      Row(year(2027) / January / 4, 6, 2),
          Row(year(2027) / January / 10, 1),     Row(year(2027) / January / 14, 40, 8),
          Row(year(2027) / January / 21, 9)};
}

TEST(PeriodsOf, SumsTheDaysIntoWeeksAndMonthsGapsIncluded) {
  const std::vector<stats::HistoryDay> d = stats::HistoryDays(Sample());
  const std::vector<stats::PeriodFigures> weeks = stats::PeriodsOf(d, stats::Period::kWeek);
  ASSERT_EQ(weeks.size(), 4u);  // the weeks of Dec 27, Jan 3, 10 and 17
  EXPECT_EQ(weeks[0].first, sys_days(year(2026) / December / 27));
  EXPECT_EQ(weeks[0].totals[BbsFigure::kLogons], 2u + 4u + 5u);  // Dec 30, Jan 1, Jan 2
  EXPECT_EQ(weeks[1].first, sys_days(kSunday));
  // Jan 3 (6) and the row of Jan 9 that covers Jan 4 to 9 (1).
  EXPECT_EQ(weeks[1].totals[BbsFigure::kLogons], 7u);
  EXPECT_EQ(weeks[1].rows, 2);
  EXPECT_EQ(weeks[1].spanDays, 7);
  EXPECT_EQ(weeks[1].longestSpan, 6);
  EXPECT_EQ(weeks[1].coveredDays, 7);
  EXPECT_EQ(weeks[1].MeanADay(BbsFigure::kLogons), 1.0);
  // The busiest day is a day's own row, never one of several days.
  EXPECT_EQ(d[static_cast<size_t>(weeks[1].busiest[0])].day, sys_days(kSunday));
  EXPECT_EQ(weeks[2].totals[BbsFigure::kLogons], 40u);  // the row of Jan 13, covering Jan 10 to 13
  EXPECT_EQ(weeks[2].coveredDays, 7);                   // Jan 14 to 16: in the row of Jan 20
  EXPECT_EQ(weeks[0].coveredDays, 4);                   // Dec 27 to 29 before the first row
  EXPECT_EQ(weeks[3].totals[BbsFigure::kLogons], 9u);

  const std::vector<stats::PeriodFigures> months = stats::PeriodsOf(d, stats::Period::kMonth);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].totals[BbsFigure::kLogons], 2u);
  EXPECT_EQ(months[0].totals[BbsFigure::kPosts], 1u);
  EXPECT_EQ(months[0].days, 31);
  EXPECT_EQ(months[1].totals[BbsFigure::kLogons], 4u + 5u + 6u + 1u + 40u + 9u);
  EXPECT_EQ(months[1].totals[BbsFigure::kPosts], 10u);

  const std::vector<stats::PeriodFigures> byDay = stats::PeriodsOf(d, stats::Period::kDay);
  ASSERT_EQ(byDay.size(), 22u);         // Dec 30 to Jan 20
  EXPECT_FALSE(byDay[1].HasFigures());  // Dec 31: in the row of Jan 1
  EXPECT_EQ(byDay[1].coveredDays, 1);
  EXPECT_FALSE(byDay[5].HasFigures());  // Jan 4: in the row of Jan 9's figures
  EXPECT_EQ(byDay[5].coveredDays, 1);
}

TEST(HistoryJson, OneObjectAPeriodWithFiguresDatedItsFirstDay) {
  const std::vector<stats::HistoryDay> d = stats::HistoryDays(Sample());
  const std::string json = stats::HistoryJson(stats::PeriodsOf(d, stats::Period::kMonth));
  EXPECT_EQ(json,
            "{\"date\":\"2026-12-01\",\"logons\":2,\"timeon\":0,\"uploads\":0,\"upload_bytes\":0,\"downloads\":0,"
            "\"download_bytes\":0,\"posts\":1,\"email\":0,\"feedback\":0,\"new_users\":0}\n"
            "{\"date\":\"2027-01-01\",\"logons\":65,\"timeon\":0,\"uploads\":0,\"upload_bytes\":0,\"downloads\":0,"
            "\"download_bytes\":0,\"posts\":10,\"email\":0,\"feedback\":0,\"new_users\":0}\n");
  const std::string byDay = stats::HistoryJson(stats::PeriodsOf(d, stats::Period::kDay));
  EXPECT_EQ(byDay.find("2026-12-31"), std::string::npos) << "a gap is no day of zeros";
  EXPECT_EQ(std::count(byDay.begin(), byDay.end(), '\n'), 7);
}

TEST(HistoryTable, TellsTheDaysOfARowOfSeveralAndTheMeans) {
  const std::vector<stats::HistoryDay> d = stats::HistoryDays(Sample());
  const std::string t = stats::HistoryTable(d, stats::PeriodsOf(d, stats::Period::kDay), stats::Period::kDay);
  EXPECT_NE(t.find("2027-01-04 to 2027-01-08  no row of their own: in the next row's figures (5 days)\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("2027-01-09          1"), std::string::npos) << t;
  EXPECT_NE(t.find("(one row for 6 days: no roll-over between)"), std::string::npos) << t;
  const std::string weeks = stats::HistoryTable(d, stats::PeriodsOf(d, stats::Period::kWeek), stats::Period::kWeek);
  EXPECT_NE(weeks.find("2026-12-27         11"), std::string::npos) << weeks;
  EXPECT_NE(weeks.find("  4 of 7  (one row for 2 days"), std::string::npos) << weeks;
  // 67 logons in 4 weeks
  EXPECT_NE(weeks.find("Mean a week      16.8"), std::string::npos) << weeks;
}

TEST(LogoffSums, SumsTheFieldsOfCallsThatLoggedOn) {
  stats::LogoffSums s;
  // 3.x (logout.cpp:142-149), a call without a logon (logout.cpp:151), the DOS dialect.
  stats::AddLogoffLine("@- 08:05a  T: 12   R:  3   P:  2   E:  1   F:  1   U:403K 2   D:1.8M 3", s);
  stats::AddLogoffLine("@- 08:01a  T:  9 sec", s);
  stats::AddLogoffLine("@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1", s);
  EXPECT_EQ(s.lines, 2);
  EXPECT_EQ(s.minutes, 42u);
  EXPECT_EQ(s.posts, 3u);
  EXPECT_EQ(s.email, 1u);
  EXPECT_EQ(s.feedback, 1u);
  EXPECT_EQ(s.uploads, 2u);
  EXPECT_EQ(s.downloads, 4u);
  EXPECT_EQ(s.uploadBytes, 403u * 1024);
  EXPECT_EQ(s.downloadBytes, 1887437u + 120u * 1024);  // 1.8 MiB rounded, and 120k
  // "%1.0fK" is within half a KiB, "%1.1fM" half a tenth of a MiB; the DOS "k" dropped its rest.
  EXPECT_EQ(s.uploadSlack, 512u + 1024u);
  EXPECT_EQ(s.downloadSlack, 52429u + 1024u);
}

stats::DayCounts Day(uint32_t logons, std::string_view logoff) {
  stats::DayCounts d;
  d.events[stats::Event::UserLogons] = logons;
  stats::AddLogoffLine(logoff, d.logoffs);
  return d;
}

TEST(CompareCounters, MarksAFigureThatDiffersBytesWithinTheLogsRounding) {
  const stats::DayCounts day = Day(5, "@- 08:05a  T: 12   R:  0   P:  2   E:  0   F:  0   U:403K 1   D:  0K 0");
  store::BbsFigures bbs;
  bbs[BbsFigure::kLogons] = 4;  // the sysop's logon is not counted
  bbs[BbsFigure::kTimeon] = 12;
  bbs[BbsFigure::kPosts] = 2;
  bbs[BbsFigure::kUploads] = 1;
  bbs[BbsFigure::kUploadBytes] = 412672 + 500;  // 403.49K: written as "403K"
  const stats::CountersComparison c = stats::CompareCounters(day, bbs);
  EXPECT_EQ(c.differing, 1);
  EXPECT_TRUE(c.rows[static_cast<size_t>(BbsFigure::kLogons)].differs);
  EXPECT_FALSE(c.rows[static_cast<size_t>(BbsFigure::kUploadBytes)].differs);
  bbs[BbsFigure::kUploadBytes] = 412672 + 513;  // 403.5K and more: the log would say "404K"
  EXPECT_TRUE(stats::CompareCounters(day, bbs).rows[static_cast<size_t>(BbsFigure::kUploadBytes)].differs);
}

TEST(CountersState, TheCountersStandBesideTheLogOfTheirDateOnly) {
  store::DailyStatsRead r;
  r.stats.date = year(2027) / January / 3;
  EXPECT_EQ(stats::StateOf(r, kSunday), stats::CountersState::kSameDay);
  EXPECT_EQ(stats::StateOf(r, year(2027) / January / 4), stats::CountersState::kNotRolledOver);
  EXPECT_EQ(stats::StateOf(r, year(2027) / January / 2), stats::CountersState::kLaterDay);
  r.stats.date.reset();
  EXPECT_EQ(stats::StateOf(r, kSunday), stats::CountersState::kNoDate);
  r.reason = ENOENT;
  EXPECT_EQ(stats::StateOf(r, kSunday), stats::CountersState::kMissing);
}

}  // namespace
