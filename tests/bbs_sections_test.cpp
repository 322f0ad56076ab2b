// The page's sections of the BBS's own records: the day's log beside
// dsts.ini's Today, and csts.tab's history by week or month, from small
// files written here; each file's absence told in its section.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "report/bbs_sections.h"
#include "report/html_report.h"

namespace {

using namespace std::chrono;

// Steps on by one character after each hit, so overlapping matches would count too. The tests pass
// it markup fragments to prove that something appears an exact number of times, where a plain find
// would only prove that it appears.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Sunday 3 January 2027: 5 logons in the log, bytes as the log rounds them.
stats::DayFigures Sunday() {
  // The log's side of the comparison. Apart from the logons, which a test chooses, these figures
  // agree with what Counters() writes, so change the two together.
  stats::DayFigures d;
  d.date = {2027, 1, 3};
  // Without this the section reports that the day's log was not found instead of comparing
  // figures.
  d.found = true;
  d.counts[stats::Event::UserLogons] = 5;
  d.counts[stats::Event::NewUserFinishes] = 1;
  stats::LogoffSums& s = d.logoffs;
  s.minutes = 120, s.posts = 3, s.email = 2, s.feedback = 1;
  // 409600 is 400 * 1024, exactly the "400K" in Counters(). The slack is how far the BBS's byte
  // count may lie from the log's sum and still agree.
  s.uploads = 1, s.uploadBytes = 409600, s.uploadSlack = 1024;
  s.downloads = 4, s.downloadBytes = 1843200, s.downloadSlack = 102400;
  return d;
}

// Builds the text of dsts.ini and runs it through the real parser, so the tests cover the parsing
// as well. Only the date and the logons vary. The 900 logons under [Total] are there to be told
// apart from Today's: a section that took them would show 900 in the BBS's column.
store::DailyStatsRead Counters(std::string_view date, std::string_view logons) {
  const std::string text = "Date=" + std::string(date) +
                           "\nLastWrite=Jan  3 2027 23:59 by logonstats\n\n[Today]\n\tLogons=" + std::string(logons) +
                           "\n\tTimeon=120\n\tUploads=1\n\tUploadB=400K\n\tDnloads=4\n\tDnloadB=1.8M\n\tPosts=3\n"
                           "\tEmail=2\n\tFeedback=1\n\tNewUsers=1\n\n[Total]\n\tLogons=900\n";
  // The leading 0 is the errno-style reason, meaning the file was read; the cases below put ENOENT
  // or EISDIR there.
  return {0, store::ParseDailyStats(text)};
}

// 5 logons in the log against 4 in the counters is the one difference; the other figures must pass
// as equal.
TEST(CountersSection, ADifferingFigureIsMarkedAndTheReasonsNamedOnce) {
  const std::string s = report::CountersSection(Sunday(), Counters("Jan  3 2027", "4"));
  EXPECT_TRUE(s.starts_with("<section id=\"bbs-counters\">")) << s;
  EXPECT_NE(s.find("<tr data-key=\"logons\" class=\"differs\"><th>Logons</th><td class=\"n\">5</td>"
                   "<td class=\"n\">4</td><td class=\"mark\">◄ differs</td></tr>"),
            std::string::npos)
      << s;
  // 1.8M is 1,887,436 bytes: within the log's 1843200 and its slack of 100K.
  EXPECT_NE(s.find("<tr data-key=\"download_bytes\"><th>Download bytes</th><td class=\"n\">~1843200</td>"
                   "<td class=\"n\">1887436</td><td class=\"mark\"></td></tr>"),
            std::string::npos)
      << s;
  // The log's new users come from the NewUserFinishes event, not from the sums of the log-off
  // lines.
  EXPECT_NE(s.find("<tr data-key=\"new_users\"><th>New users</th><td class=\"n\">1</td><td class=\"n\">1</td>"),
            std::string::npos);
  // Exactly one marked row also proves that the figures not looked at one by one above were found
  // to agree.
  EXPECT_EQ(Count(s, "class=\"differs\""), 1u);
  EXPECT_EQ(Count(s, "<ul id=\"counter-reasons\">"), 1u);
  EXPECT_EQ(Count(s, "<li>"), 3u);
  EXPECT_NE(s.find("<li>The sysop's own logons are in the log but not in the counters.</li>"), std::string::npos);
  EXPECT_NE(s.find("<li>Calls that never log on are not in the log.</li>"), std::string::npos);
  // The agreement line and the list of reasons exclude each other; the second half of the test
  // checks the opposite case.
  EXPECT_EQ(s.find("counters-agree"), std::string::npos);

  // With 5 logons on both sides nothing differs, although the download bytes are still 44236
  // apart: that is within their slack of 102400.
  const std::string same = report::CountersSection(Sunday(), Counters("Jan  3 2027", "5"));
  EXPECT_EQ(Count(same, "class=\"differs\""), 0u) << same;
  EXPECT_EQ(same.find("counter-reasons"), std::string::npos);
  EXPECT_NE(same.find("<p id=\"counters-agree\">Every figure agrees"), std::string::npos);
}

TEST(CountersSection, CountersNotOfTheLogsDayAreOneLine) {
  struct Case {
    store::DailyStatsRead daily;
    std::string line;
  };
  // The log is of Jan 3, so a date of Jan 2 means the counters are still waiting for their
  // roll-over and Jan 4 that they have moved past it. "Never" parses to no date at all. EISDIR has
  // wording of its own in place of the system's error text.
  const Case cases[] = {
      {{ENOENT, {}}, "No counters: ctrl/dsts.ini could not be read (No such file or directory)."},
      {{EISDIR, {}}, "No counters: ctrl/dsts.ini could not be read (not a regular file)."},
      {Counters("Jan  2 2027", "4"), "The counters are of Jan  2 2027: the BBS has not rolled over yet."},
      {Counters("Never", "4"), "The counters' Date is no day: the BBS has not rolled over yet."},
      {Counters("Jan  4 2027", "4"), "The counters are of Jan  4 2027, a later day than the log's."},
  };
  for (const Case& c : cases) {
    const std::string s = report::CountersSection(Sunday(), c.daily);
    // Compares the whole section, so a table left in beside the line would fail too.
    EXPECT_EQ(s, "<section id=\"bbs-counters\"><h2>The day beside the BBS's counters</h2><p class=\"missing\">" +
                     c.line + "</p></section>");
  }
  // Here found is left unset while the counters are of the right day, so the missing log is the
  // only thing to report.
  stats::DayFigures none;
  none.date = {2027, 1, 3};
  EXPECT_NE(report::CountersSection(none, Counters("Jan  3 2027", "4")).find("The day's log was not found."),
            std::string::npos);
}

// csts.tab as the BBS writes it: a header, then a row at each roll-over,
// tab-padded to 128 bytes.
std::string Row(std::string_view date, int logons, int downloads) {
  // The columns follow the header in History(). Minutes are 20 a logon and bytes 1000 a download,
  // with one post a row, so sums can be worked out by hand: 10 logons and 3 downloads give 200
  // minutes and 3000 bytes.
  std::string r = std::string(date) + "\t" + std::to_string(logons) + "\t" + std::to_string(logons * 20) + "\t0\t0\t" +
                  std::to_string(downloads) + "\t" + std::to_string(downloads * 1000) + "\t1\t0\t0\t0\t";
  // 127 characters and the newline make the 128 bytes. resize() would also cut a longer row, so
  // keep the values short.
  r.resize(127, '\t');
  return r + "\n";
}
// An empty argument gives a file with its header alone, which is how the test of a history without
// rows gets its input.
store::CumulativeStatsRead History(std::string_view rows) {
  std::string header = "Date\tLogons\tTimeon\tUploads\tUploadB\tDnloads\tDnloadB\tPosts\tEmail\tFeedback\tNewUsers\t";
  header.resize(127, '\t');
  return {0, store::ParseCumulativeStats(header + "\n" + std::string(rows))};
}

// Rows of the days 12/06 (a Sunday), 12/07, then one of the fourteen days
// to 12/21 when the BBS did not roll over, and 12/22: a short history, by
// week; the week of 12/13 has no row of its own.
TEST(HistorySection, AShortHistoryByWeekWithTheRowOfSeveralDaysAndTheTotals) {
  // A row's figures go whole to the week of its last day. The week of 12/06 has 10 + 20 = 30
  // logons, and the week of 12/20 has 70 + 5 = 75, though the 70 were gathered from 12/08 on.
  const std::string s = report::HistorySection(
      History(Row("20261207", 10, 3) + Row("20261208", 20, 5) + Row("20261222", 70, 7) + Row("20261223", 5, 0)));
  EXPECT_NE(s.find("<h2>The BBS's history by week, 2026-12-06 to 2026-12-20</h2>"), std::string::npos) << s;
  EXPECT_NE(s.find("<th>Week of</th><th>Days</th><th>Logons</th>"), std::string::npos);
  // 7/7 because the fourteen-day row covers 12/08 to 12/12; its figures are not in this week's 30.
  EXPECT_NE(s.find("<tr data-date=\"2026-12-06\"><td>2026-12-06</td><td class=\"n\">7/7</td><td class=\"n\">30</td>"
                   "<td class=\"n\">600</td><td class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">8</td>"
                   "<td class=\"n\">8000</td><td class=\"n\">2</td>"),
            std::string::npos)
      << s;
  // The 11 columns spanned are the days and the ten figures.
  EXPECT_NE(s.find("<tr data-date=\"2026-12-13\" class=\"gap\"><td>2026-12-13</td><td class=\"missing\" "
                   "colspan=\"11\">no row of its own, in the next row's figures</td></tr>"),
            std::string::npos);
  // Three days are covered, 12/20 to 12/22, as the history ends there.
  EXPECT_NE(s.find("<tr data-date=\"2026-12-20\" data-span=\"14\"><td>2026-12-20</td>"
                   "<td class=\"n\">3/7 (a 14-day row)</td><td class=\"n\">75</td>"),
            std::string::npos);
  // 1 + 1 + 14 + 1 days.
  EXPECT_NE(s.find("<tr data-key=\"total\"><th>Total</th><td class=\"n\">17 days</td><td class=\"n\">105</td>"),
            std::string::npos);
  // 105 logons over the two weeks that have figures; counting the gap as a third week would give
  // 35.
  EXPECT_NE(s.find("<tr data-key=\"mean\"><th>Mean a week</th><td></td><td class=\"n\">52.5</td>"), std::string::npos);
  // The busiest day is a row of one day: 12/07's 20, never the 14 days' 70.
  EXPECT_NE(s.find("<th>Busiest day</th><td></td><td class=\"n\" data-date=\"2026-12-07\">20<br>2026-12-07</td>"),
            std::string::npos);
  // The chart: a bar a series for each week with a row, none for the gap.
  EXPECT_NE(s.find("<g class=\"bar\" data-series=\"Logons\" data-label=\"12/06\" data-value=\"30\">"),
            std::string::npos);
  EXPECT_NE(s.find("<g class=\"bar\" data-series=\"Downloads\" data-label=\"12/20\" data-value=\"7\">"),
            std::string::npos);
  EXPECT_EQ(s.find("data-label=\"12/13\" data-value"), std::string::npos);
  // Two series for each of the two weeks with figures.
  EXPECT_EQ(Count(s, "<g class=\"bar\""), 4u);
}

// Forty months of rows: the table has them all, the chart the last 36.
TEST(HistorySection, TheChartShowsTheLastThreeYearsTheTableAll) {
  std::string rows;
  for (int m = 0; m < 40; ++m) {
    char date[16];
    // Dated the 2nd, each row is of the 1st of its month, so every month from 2024-01 (m = 0) to
    // 2027-04 (m = 39) has a row and none is a gap.
    std::snprintf(date, sizeof date, "%04d%02d02", 2024 + m / 12, m % 12 + 1);
    rows += Row(date, m + 1, 1);
  }
  const std::string s = report::HistorySection(History(rows));
  EXPECT_NE(s.find("<h2>The BBS's history by month, 2024-01 to 2027-04</h2>"), std::string::npos) << s.substr(0, 300);
  // The needle includes "<tr" because the busiest day's cell carries a data-date as well.
  EXPECT_EQ(Count(s, "<tr data-date=\""), 40u);
  EXPECT_EQ(Count(s, "<g class=\"bar\" data-series=\"Logons\""), 36u);
  // the first charted
  EXPECT_NE(s.find("data-label=\"2024-05\" data-value=\"5\""), std::string::npos);
  // 40 - 36 leaves out the first four months. The fifth, m = 4, has 5 logons, which is the value
  // looked for above.
  EXPECT_EQ(s.find("data-label=\"2024-04\""), std::string::npos);
  EXPECT_NE(s.find("<p class=\"note\" id=\"bbs-history-chart-note\">The chart shows the last 36 months; the table "
                   "below has all 40.</p>"),
            std::string::npos);
}

// The choice rests on the days covered, not on the number of rows: 91 days are still shown by
// week, 92 by month.
TEST(HistorySection, WeeksBelowNinetyTwoDaysMonthsFromThem) {
  const sys_days first = sys_days(2026y / 1 / 1);
  for (const int32_t covered : {1, 91, 92, 11000}) {
    // The second row spans covered - 1 days and ends that many days after the first, so the two
    // together cover exactly the number wanted. For 1 it would span no days, so only the first row
    // is passed.
    const std::vector<stats::HistoryDay> days = {{first, 1, 1, {}},
                                                 {first + std::chrono::days(covered - 1), covered - 1, 1, {}}};
    EXPECT_EQ(report::HistoryPeriod(covered == 1 ? std::span(days).first(1) : std::span(days)),
              covered < 92 ? stats::Period::kWeek : stats::Period::kMonth)
        << covered;
  }
  // A first row of several days counts its days too.
  const std::vector<stats::HistoryDay> spanning = {{first + std::chrono::days(90), 2, 1, {}}};
  EXPECT_EQ(report::HistoryPeriod(spanning), stats::Period::kWeek);
  // A single row, so the 92 can come only from its span; the distance between first and last day
  // would be nothing.
  const std::vector<stats::HistoryDay> longer = {{first + std::chrono::days(90), 92, 1, {}}};
  EXPECT_EQ(report::HistoryPeriod(longer), stats::Period::kMonth);
}

TEST(HistorySection, AFileNotReadOrWithoutRowsIsOneLineAndThePageIsMade) {
  EXPECT_EQ(report::HistorySection({ENOENT, {}}),
            "<section id=\"bbs-history\"><h2>The BBS's history</h2><p class=\"missing\">No history: ctrl/csts.tab "
            "could not be read (No such file or directory).</p></section>");
  EXPECT_EQ(report::HistorySection(History("")),
            "<section id=\"bbs-history\"><h2>The BBS's history</h2><p class=\"missing\">ctrl/csts.tab holds no "
            "rows yet.</p></section>");
  // The second row's date has seven digits and its figures stop after two. It is counted in a
  // note, and the good row beside it still makes a history.
  const std::string bad = report::HistorySection(History(Row("20261207", 10, 3) + "2026127\t1\t2\n"));
  EXPECT_NE(bad.find("<p class=\"missing\">1 row without a date or all the figures left out.</p>"), std::string::npos)
      << bad;

  // Both reads keep their defaults, which the page must treat as files that could not be read. It
  // still needs one day with a log to report on.
  report::ReportData data;  // neither file read
  data.days.resize(1);
  data.days[0].date = {2027, 1, 3};
  data.days[0].found = true;
  const std::string page = report::HtmlReport(data);
  // Each section stays in the page, holding its one line, when its file is absent.
  EXPECT_EQ(Count(page, "<section id=\"bbs-counters\">"), 1u);
  EXPECT_EQ(Count(page, "<section id=\"bbs-history\">"), 1u);
  EXPECT_NE(page.find("No counters: ctrl/dsts.ini could not be read"), std::string::npos);
  EXPECT_NE(page.find("No history: ctrl/csts.tab could not be read"), std::string::npos);
  // The page runs to its closing tags, so neither absence cut it short.
  EXPECT_TRUE(page.ends_with("</footer></body></html>\n"));
}

}  // namespace
