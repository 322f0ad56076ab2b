// The statistics page in a real browser: lomvik --report html over a
// generated ten-day tree, opened by headless Chromium, which takes a
// screenshot and gives back its DOM. The DOM holds the figures the counting
// gives for those days, and a log line holding markup shows as text. Over a
// tree of the current BBS (scripts/make-v3-day.py), the page's sections of
// the BBS's counters and history hold, figure by figure, what the generator
// says the BBS counted (expected.json, read back by
// fixtures/report_sections_check.py): by week for a month's history, by
// month (in the browser) for a longer one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/stats_option.h"
#include "console/batch.h"
#include "stats/node_counts.h"
#include "stats/stat_rows.h"
#include "stats/stats_report.h"
#include "stats/top_lists.h"
#include "tests/figure_names.h"
#include "tests/test_program.h"

namespace {

// Chromium as Debian installs it; as root it needs --no-sandbox.
constexpr const char* kBrowser = "timeout 120 chromium --headless --no-sandbox --disable-gpu";

// Steps on by one character after each hit, so overlapping hits count too: "aa" in "aaaa" gives 3.
// The search text must not be empty, as an empty one matches at every position.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// A file that cannot be opened reads as an empty string, so a missing screenshot fails the checks
// on its content instead of stopping here.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The form of the page's data-date attribute, zero-padded: 10 March 2024 gives 2024-03-10.
std::string Iso(const console::Date& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.year, d.month, d.day);
  return s;
}
// The form shown in the table cell, with the year cut to two digits: 2024 % 100 gives 24, so 10
// March 2024 reads 03/10/24.
std::string Short(const console::Date& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  return s;
}

// Why headless Chromium cannot start here, or nothing when it can.
std::string BrowserMissing() {
  const testing_program::CommandRun probe =
      testing_program::RunCommand(std::string(kBrowser) + " --dump-dom about:blank 2>&1");
  if (probe.code == 0 && probe.out.find("<html") != std::string::npos) return {};
  return "chromium cannot start (scripts/install-deps.sh installs it): " + probe.out.substr(0, 300);
}

class ReportInBrowserEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = BrowserMissing(); !why.empty()) GTEST_SKIP() << why;
    today_ = console::BatchBackend().Today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today_.year, today_.month, today_.day);
    const std::string make =
        "python3 " LOMVIK_SOURCE_DIR "/scripts/make-demo-tree.py " + tree_.Base() + " --date " + date + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // A caller whose name and file are markup, as a hostile caller can make them.
    const std::string log = testing_program::TodaysLog();
    tree_.Write(log, tree_.Read(log) +
                         "@  11:58p  Sun Mar 10 2024            Node   2  28800bps (28.8/ARQ)\r\n"
                         "++ (0666)  <script>alert(1)</script>  Logon 4099 - 1\r\n"
                         "D- Downloaded <img/src=x>.ZIP from GAMES Shareware\r\n"
                         "@- 11:59p  T:  1   R:  0   P:  0   E:  0   F:  0   U:  0k 0   D:  0k 1\r\n\r\n"
                         // A connection named with markup, on a node of its own.
                         "@  11:59p  Sun Mar 10 2024            Node  77  <i>x</i>\"'\r\n"
                         "++ (0667)  MALLORY                    Logon 4100 - 1\r\n"
                         "@- 11:59p  T:  9   R:  0   P:  0   E:  0   F:  0   U:  0k 0   D:  0k 0\r\n\r\n");
    tree_.Write("ctrl/main.ini", "name=Harrow & Vert BBS\nqwk_id=VERT\n[dir]\ndata=../data/\n");
  }

  console::Date today_;
  testing_program::BbsTree tree_;
};

TEST_F(ReportInBrowserEndToEnd, TheBrowserShowsTheFiguresOfTheTenDaysAndMarkupAsText) {
  const std::string page = tree_.Path("www/index.html");
  std::filesystem::create_directories(tree_.Path("www"));
  const std::string run = "cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " --report html -o " + page;
  ASSERT_EQ(std::system(run.c_str()), 0);

  const std::string shot = (std::filesystem::current_path() / "report-screenshot.png").string();
  std::filesystem::remove(shot);
  const testing_program::CommandRun dom =
      testing_program::RunCommand(std::string(kBrowser) + " --dump-dom file://" + page + " 2>/dev/null");
  ASSERT_EQ(dom.code, 0);
  ASSERT_EQ(std::system((std::string(kBrowser) + " --window-size=1100,2600 --screenshot=" + shot + " file://" + page +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::string png = Slurp(shot);
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n")) << shot;
  EXPECT_GT(png.size(), 20000u) << shot;
  std::printf("screenshot: %s\n", shot.c_str());

  const std::string& d = dom.out;
  EXPECT_NE(d.find("<title>Harrow &amp; Vert BBS statistics</title>"), std::string::npos) << d.substr(0, 600);
  EXPECT_EQ(Count(d, "<script"), 0u) << "markup from a log never becomes an element";
  EXPECT_EQ(Count(d, "<img"), 0u);
  EXPECT_EQ(Count(d, "<i>"), 0u);
  EXPECT_NE(d.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(d.find("&lt;img/src=x&gt;.ZIP"), std::string::npos);

  // The figures the counting gives for the same days.
  stats::TopCounter top;
  const std::vector<stats::DayFigures> days =
      app::GatherDayFigures(tree_.Base() + "DATA/LOGS/", today_, 10, store::LogFormat::kAuto, &top);
  ASSERT_EQ(days.size(), 10u);
  for (const stats::DayFigures& day : days) {
    ASSERT_TRUE(day.found) << Iso(day.date);
    const std::string row = "<tr data-date=\"" + Iso(day.date) + "\"><td>" + Short(day.date) + "</td><td class=\"n\">" +
                            std::to_string(day.counts[stats::Event::ModemConnectionEstablished]) +
                            "</td><td class=\"n\">" + std::to_string(day.counts[stats::Event::UserLogons]) +
                            "</td></tr>";
    EXPECT_NE(d.find(row), std::string::npos) << row;
  }
  const stats::DayFigures& today = days.front();
  // Each figure by its label and name as lomvik(1) gives them, in the panel's order.
  for (size_t i = 0; i < std::size(testing_figures::kFigureNames); ++i) {
    const testing_figures::FigureName& f = testing_figures::kFigureNames[i];
    const std::string row = "<tr data-key=\"" + std::string(f.json) + "\"><th>" + std::string(f.label) +
                            "</th><td class=\"n\">" + std::to_string(today.counts[stats::kShownFigures[i].event]) +
                            "</td></tr>";
    EXPECT_NE(d.find(row), std::string::npos) << row;
  }
  for (size_t h = 0; h < 24; ++h) {
    const std::string cell = "<td class=\"n\" data-hour=\"" + std::to_string(h) + "\">" +
                             std::to_string(today.hours[stats::HourSeries::kCalls][h]) + "</td>";
    EXPECT_NE(d.find(cell), std::string::npos) << cell;
  }
  EXPECT_EQ(today.hours[stats::HourSeries::kCalls][23] > 0, true) << "the added call at 11:58p";
  // The day by node and by connection: each row's figures as the counting
  // gives them; the node and the connection of the markup call as text.
  ASSERT_FALSE(today.byNode.byNode.empty());
  for (const auto& [node, f] : today.byNode.byNode) {
    const std::string row = "<tr data-node=\"" + std::to_string(node) + "\"><td class=\"group\">" +
                            std::to_string(node) + "</td><td class=\"n\" data-figure=\"calls\">" +
                            std::to_string(f.calls) + "</td>";
    EXPECT_NE(d.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(today.byNode.byNode.at(77), (stats::CallFigures{1, 1, 9}));
  EXPECT_NE(d.find("<tr data-connection=\"&lt;i&gt;x&lt;/i&gt;\"><td class=\"group\">&lt;i&gt;x&lt;/i&gt;</td><td "
                   "class=\"n\" data-figure=\"calls\">1</td>"),
            std::string::npos)
      << "the connection in the BBS's eight characters, as text";
  EXPECT_NE(d.find("Beside the mean of the 7 days before that had a log"), std::string::npos);
  const std::vector<stats::NameCount> callers = top.TopCallers(10);
  ASSERT_FALSE(callers.empty());
  EXPECT_NE(d.find("<td class=\"name\">" + callers[0].name + "</td><td class=\"n\">" +
                   std::to_string(callers[0].count) + "</td>"),
            std::string::npos)
      << callers[0].name;
  EXPECT_EQ(Count(d, "<td class=\"name\">"), std::min<size_t>(10, callers.size()) + top.TopDownloads(10).size());
}

// Whether the page in `html` holds expected.json's figures (by week or
// month); what differs otherwise.
std::string CompareSections(const testing_program::BbsTree& tree, const std::string& html, const std::string& by) {
  const testing_program::CommandRun r =
      testing_program::RunCommand("python3 " LOMVIK_SOURCE_DIR "/tests/fixtures/report_sections_check.py " +
                                  tree.Path("expected.json") + " " + html + " " + by + " 2>&1");
  return r.code == 0 ? "" : "failed: " + r.out;
}

// A tree of the current BBS for today, with `history` days of csts.tab, a
// system name and a caller's alias that are markup.
void MakeV3Tree(const testing_program::BbsTree& tree, int history) {
  const console::Date today = console::BatchBackend().Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
  const std::string make = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " + tree.Base() +
                           " --seed 4 --history-days " + std::to_string(history) + " --date " + date + " >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string log = testing_program::TodaysLog();
  std::string text = tree.Read(log);
  ASSERT_NE(text.find("Skywalker"), std::string::npos);
  for (size_t at; (at = text.find("Skywalker")) != std::string::npos;) text.replace(at, 9, "<b onclick=x>Sky</b>");
  tree.Write(log, text);
  tree.Write("ctrl/main.ini", "name=<i>Harrow</i> & Vert\nqwk_id=VERT\n");
}

std::string Report(const testing_program::BbsTree& tree, const std::string& page) {
  return "cd / && env -i SBBSNODE=" + tree.Node() + " " LOMVIK_BINARY " --report html -o " + page;
}

TEST(ReportSectionsEndToEnd, AMonthsHistoryByWeekAndTheCountersAsTheGeneratorCountedThem) {
  testing_program::BbsTree tree;
  MakeV3Tree(tree, 30);
  const std::string page = tree.Path("week.html");
  ASSERT_EQ(std::system(Report(tree, page).c_str()), 0);
  EXPECT_EQ(CompareSections(tree, page, "week"), "");

  // Without dsts.ini and csts.tab each section says so in a line; the page is made.
  std::filesystem::remove(tree.Path("ctrl/dsts.ini"));
  std::filesystem::remove(tree.Path("ctrl/csts.tab"));
  ASSERT_EQ(std::system(Report(tree, page).c_str()), 0);
  const std::string bare = tree.Read("week.html");
  EXPECT_NE(bare.find("<p class=\"missing\">No counters: ctrl/dsts.ini could not be read (No such file or "
                      "directory).</p></section>"),
            std::string::npos);
  EXPECT_NE(bare.find("<p class=\"missing\">No history: ctrl/csts.tab could not be read (No such file or "
                      "directory).</p></section>"),
            std::string::npos);
  EXPECT_NE(bare.find("</footer></body></html>"), std::string::npos);
}

TEST(ReportSectionsEndToEnd, TheBrowserShowsAYearsHistoryByMonthAndTheCounters) {
  if (const std::string why = BrowserMissing(); !why.empty()) GTEST_SKIP() << why;
  testing_program::BbsTree tree;
  MakeV3Tree(tree, 400);
  const std::string page = tree.Path("month.html");
  ASSERT_EQ(std::system(Report(tree, page).c_str()), 0);
  const testing_program::CommandRun dom =
      testing_program::RunCommand(std::string(kBrowser) + " --dump-dom file://" + page + " 2>/dev/null");
  ASSERT_EQ(dom.code, 0);
  tree.Write("dom.html", dom.out);
  EXPECT_EQ(CompareSections(tree, tree.Path("dom.html"), "month"), "");

  const std::string& d = dom.out;
  EXPECT_NE(d.find("<title>&lt;i&gt;Harrow&lt;/i&gt; &amp; Vert statistics</title>"), std::string::npos);
  EXPECT_EQ(Count(d, "<i>"), 0u) << "markup in the name never becomes an element";
  EXPECT_EQ(Count(d, "<b "), 0u);
  EXPECT_NE(d.find("<td class=\"name\">&lt;b onclick=x&gt;Sky&lt;/b&gt;</td>"), std::string::npos);
  // The history's chart: a bar of logons for each month with a row.
  const size_t history = d.find("<section id=\"bbs-history\">");
  ASSERT_NE(history, std::string::npos);
  const std::string section = d.substr(history, d.find("</section>", history) - history);
  EXPECT_EQ(Count(section, "<svg"), 1u);
  EXPECT_EQ(Count(section, "<g class=\"bar\" data-series=\"Logons\""),
            Count(section, "<tr data-date=\"") - Count(section, "class=\"gap\""));

  const std::string shot = (std::filesystem::current_path() / "report-bbs-screenshot.png").string();
  std::filesystem::remove(shot);
  ASSERT_EQ(std::system((std::string(kBrowser) + " --window-size=1100,5200 --screenshot=" + shot + " file://" + page +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::string png = Slurp(shot);
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n")) << shot;
  EXPECT_GT(png.size(), 20000u) << shot;
  std::printf("screenshot: %s\n", shot.c_str());
}

}  // namespace
