// The statistics page: log text made safe HTML, the BBS's name from its
// configuration, the callers and downloads counted, the page's sections
// read back, and lomvik --report's arguments, output and failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "report/bbs_name.h"
#include "report/html_report.h"
#include "report/html_text.h"
#include "report/svg_chart.h"
#include "stats/top_lists.h"
#include "tests/hand_document.h"
#include "tests/test_program.h"

namespace {

// Counts overlapping hits, since the search resumes one character after the last one found: "aa"
// in "aaa" gives 2. The page checks below use it to prove both how often a piece of markup occurs
// and that it does not occur at all.
size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// The input is CP437 bytes and the expected text is UTF-8, so byte 94h must come out as ö. A
// Ctrl-A takes the character behind it along, which is why "\x01hRed" leaves "Red"; one that ends
// the text has no such character and must not make the reader run past the end.
TEST(HtmlText, LogTextBecomesEscapedUtf8WithoutCodes) {
  struct Case {
    std::string_view cp437, html;
  };
  // A hex escape swallows every hex digit that follows it. These literals work because r, m, h and
  // n are not hex digits; a new case with a letter from a to f or a digit right after the escape
  // needs the literal split in two.
  const Case cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & Jerry's \"BBS\"", "Tom &amp; Jerry&#39;s &quot;BBS&quot;"},
      {"Bj\x94rn Ekstr\x94m, Malm\x94", "Björn Ekström, Malmö"},
      {"\xC9\xCD\xBB \xDB", "╔═╗ █"},
      {"\x01hRed\x01n text\x07", "Red text"},  // Ctrl-A codes and a bell dropped
      {"tab\there\r", "tabhere"},
      {"ends in a code\x01", "ends in a code"},
  };
  for (const Case& c : cases) EXPECT_EQ(report::HtmlText(c.cp437), c.html) << c.cp437;
  // Unlike HtmlText, this takes text that is UTF-8 already: the ö passes through and only the
  // markup characters change.
  EXPECT_EQ(report::HtmlEscape("ö <b>"), "ö &lt;b&gt;");
}

TEST(BbsName, FromMainIniBeforeAnySection) {
  struct Case {
    std::string_view text;
    std::optional<std::string> name;
  };
  // The key is compared whole and without regard to case, so neither "names" nor "qwk_name"
  // counts, and blanks and a carriage return around the value are cut. The first section header
  // ends the search, and an empty value is the same as no name.
  const Case cases[] = {
      {"name=My BBS\nqwk_id=MYBBS\n[node_dir]\n1=../node1/\n", "My BBS"},
      {"qwk_id=VERT\r\n  Name = Vertrauen  \r\nlocation=Here\r\n", "Vertrauen"},
      {"\xEF\xBB\xBFname=With a BOM\n", "With a BOM"},
      {"qwk_id=X\n[module]\nname=not the system's\n", std::nullopt},
      {"name=\nqwk_id=X\n", std::nullopt},
      {"names=close\nqwk_name=no\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(report::NameInMainIni(c.text), c.name) << c.text;
}

// The name field is 41 bytes, up to 40 characters and a NUL, and the next field begins right
// behind it at offset 41.
TEST(BbsName, FromMainCnfsFirstField) {
  std::string cnf = "Vertrauen";
  cnf.resize(41, '\0');
  cnf += "VERT" + std::string(200, '\0');
  EXPECT_EQ(report::NameInMainCnf(cnf), "Vertrauen");
  std::string full(40, 'A');
  full += '\0';
  // A name that fills all 40 characters has no padding, so nothing of "rest" may be drawn into it.
  EXPECT_EQ(report::NameInMainCnf(full + "rest"), full.substr(0, 40));
  EXPECT_EQ(report::NameInMainCnf(std::string(60, '\0')), std::nullopt);
  EXPECT_EQ(report::NameInMainCnf("short"), std::nullopt);
  // The explicit length 2 builds the string from exactly these two bytes. At 52 bytes in all the
  // data is longer than the field, so it is the control characters that get it refused, not its
  // size as with "short".
  EXPECT_EQ(report::NameInMainCnf(std::string("\x02\x03", 2) + std::string(50, '\0')), std::nullopt);
}

TEST(BbsName, TheIniFirstThenTheCnfThenTheDefault) {
  testing_program::BbsTree tree;
  EXPECT_EQ(report::BbsName(tree.Base() + "ctrl/"), "Synchronet BBS");
  std::string cnf = "Old Board";
  cnf.resize(300, '\0');
  tree.Write("ctrl/MAIN.CNF", cnf);  // found whatever its case
  EXPECT_EQ(report::BbsName(tree.Base() + "CTRL/"), "Old Board");
  tree.Write("ctrl/main.ini", "name=New Board\n");
  EXPECT_EQ(report::BbsName(tree.Base() + "CTRL/"), "New Board");
  std::filesystem::remove(tree.Path("ctrl/main.ini"));
  // not a file: the cnf still answers
  std::filesystem::create_directory(tree.Path("ctrl/main.ini"));
  EXPECT_EQ(report::BbsName(tree.Base() + "ctrl/"), "Old Board");
}

// A FIFO in a configuration file's place is never waited on: the name comes
// from the other file, or is the default. The reading runs in a child that
// the test waits for at most ten seconds (it ends at once when it does not
// block) and kills when it hangs.
TEST(BbsName, AFifoInTheConfigurationsPlaceDoesNotHang) {
  std::string cnf = "Old Board";
  cnf.resize(300, '\0');
  const struct {
    bool iniFifo, cnfFifo;
    const char* name;
  } cases[] = {{true, false, "Old Board"}, {false, true, "New Board"}, {true, true, "Synchronet BBS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("expecting ") + c.name);
    testing_program::BbsTree tree;
    std::filesystem::create_directories(tree.Path("ctrl"));
    if (c.iniFifo) {
      ASSERT_EQ(::mkfifo(tree.Path("ctrl/main.ini").c_str(), 0600), 0);
    } else {
      tree.Write("ctrl/main.ini", "name=New Board\n");
    }
    if (c.cnfFifo) {
      ASSERT_EQ(::mkfifo(tree.Path("ctrl/main.cnf").c_str(), 0600), 0);
    } else {
      tree.Write("ctrl/main.cnf", cnf);
    }
    const pid_t child = ::fork();
    if (child == 0) ::_exit(report::BbsName(tree.Base() + "ctrl/") == c.name ? 0 : 1);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    ASSERT_GE(pidfd, 0);
    pollfd ended{pidfd, POLLIN, 0};
    const int ready = ::poll(&ended, 1, 10'000);
    ::close(pidfd);
    if (ready != 1) ::kill(child, SIGKILL);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(ready, 1) << "the reading hung on the FIFO";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another name";
  }
}

// The same with the FIFO swapped into main.ini's place while the child
// reads it again and again: whichever moment the swap hits, no open waits.
TEST(BbsName, AFifoSwappedInDuringReadsDoesNotHang) {
  testing_program::BbsTree tree;
  tree.Write("ctrl/main.ini", "name=New Board\n");
  ASSERT_EQ(::mkfifo(tree.Path("ctrl/swap").c_str(), 0600), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    for (int i = 0; i < 3000; ++i) report::BbsName(tree.Base() + "ctrl/");
    ::_exit(0);
  }
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop)
      ::renameat2(AT_FDCWD, tree.Path("ctrl/main.ini").c_str(), AT_FDCWD, tree.Path("ctrl/swap").c_str(),
                  RENAME_EXCHANGE);
  });
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  pollfd ended{pidfd, POLLIN, 0};
  const int ready = pidfd >= 0 ? ::poll(&ended, 1, 20'000) : -1;
  stop = true;
  swapper.join();
  if (pidfd >= 0) ::close(pidfd);
  if (ready != 1) ::kill(child, SIGKILL);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(ready, 1) << "a reading hung on the FIFO";
}

TEST(TopLists, NamesFromLogonAndDownloadLines) {
  struct Case {
    std::string_view line, caller, download;
  };
  // An empty string means that the line names nobody or nothing. A download's name ends before "
  // from" or the size in brackets, not at the first blank, so "QWK packet" stays whole; failed
  // passwords, refused downloads and uploads yield no name.
  const Case cases[] = {
      {"++ (0012)  JOHN DOE                   Logon 1234 - 1", "JOHN DOE", ""},
      {"++ (0129)  Habitant                   Logon 52458 - 1", "Habitant", ""},
      {"++ (0007)  Skywalker                  QWK Network Connection", "Skywalker", ""},
      {"++ JOHN DOE", "", ""},
      {"+! (0012)  JOHN DOE                   FAILED Password attempt", "", ""},
      {"D- Downloaded DOOM19S.ZIP from GAMES Shareware", "", "DOOM19S.ZIP"},
      {"D- downloaded doom19s.zip (2345678 bytes) from Archive ANSI-Art", "", "doom19s.zip"},
      {"D- downloaded QWK packet", "", "QWK packet"},
      {"D! attempted to download QWK packet", "", ""},
      {"U+ Uploaded PKZ204G.EXE to UTILS Archivers", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stats::CallerName(c.line), c.caller) << c.line;
    EXPECT_EQ(stats::DownloadName(c.line), c.download) << c.line;
  }
}

TEST(TopLists, MostFirstTiesByNameAtMostN) {
  std::vector<std::string> lines;
  // The name is padded to 25 characters. A longer one would make the unsigned subtraction wrap
  // round to a huge count, so keep test names within that width.
  const auto logon = [&lines](const std::string& name, int times) {
    for (int i = 0; i < times; ++i)
      lines.push_back("++ (0001)  " + name + std::string(25 - name.size(), ' ') + "Logon");
  };
  // ZED is logged before BOB with the same count, so BOB coming out ahead shows that the name
  // decides a tie and not the order of appearance.
  logon("ZED", 3);
  logon("ADA", 5);
  logon("BOB", 3);
  // U10 to U21 bring the callers to 15 names, five more than the list of ten may hold.
  for (int i = 0; i < 12; ++i) logon("U" + std::to_string(10 + i), 1);
  lines.push_back("D- Downloaded A.ZIP from X");
  const testing_document::HandDocument doc(lines, 1);  // the last line is an appended logon list's
  stats::TopCounter top;
  top.AddDocument(doc.doc);
  const std::vector<stats::NameCount> callers = top.TopCallers(10);
  ASSERT_EQ(callers.size(), 10u);
  EXPECT_EQ(callers[0], (stats::NameCount{"ADA", 5}));
  EXPECT_EQ(callers[1], (stats::NameCount{"BOB", 3}));
  EXPECT_EQ(callers[2], (stats::NameCount{"ZED", 3}));
  EXPECT_EQ(callers[3], (stats::NameCount{"U10", 1}));
  EXPECT_TRUE(top.TopDownloads(10).empty()) << "the appended line is not the log's";
}

// A QWK packet is no file: the mail readers' packets are counted apart and
// never enter the downloads, however many, whatever the case; a file whose
// name only holds the words is a file.
TEST(TopLists, QwkPacketsAreCountedApartFromTheFiles) {
  stats::TopCounter day1, day2;
  for (int i = 0; i < 5; ++i) day1.AddLine("D- downloaded QWK packet");
  day1.AddLine("D- Downloaded A.ZIP from X");
  day2.AddLine("D- downloaded qwk packet");
  day2.AddLine("D- downloaded QWK packet.zip (100 bytes) from Archive Mail");
  day2.AddLine("D! attempted to download QWK packet");
  EXPECT_EQ(day1.QwkPackets(), 5u);
  EXPECT_EQ(day1.TopDownloads(10), (std::vector<stats::NameCount>{{"A.ZIP", 1}}));
  day1.Merge(day2);
  EXPECT_EQ(day1.QwkPackets(), 6u);
  EXPECT_EQ(day1.TopDownloads(10), (std::vector<stats::NameCount>{{"A.ZIP", 1}, {"QWK packet.zip", 1}}));
}

stats::DayFigures Day(console::Date date, bool found, uint16_t calls, uint16_t logons) {
  stats::DayFigures d;
  d.date = date;
  d.found = found;
  d.reason = found ? 0 : ENOENT;
  if (!found) return d;
  d.totalLines = 100;
  d.counts[stats::Event::ModemConnectionEstablished] = calls;
  d.counts[stats::Event::UserLogons] = logons;
  d.hours[stats::HourSeries::kCalls][21] = calls;
  d.hours[stats::HourSeries::kLogons][21] = logons;
  return d;
}

TEST(HtmlReport, APageOfItsOwnWithEveryFigureAndEveryTextEscaped) {
  report::ReportData data;
  data.bbsName = "<b>Bj\x94rn's</b> BBS";
  data.days = {Day({2026, 12, 25}, true, 7, 6), Day({2026, 12, 24}, false, 0, 0), Day({2026, 12, 23}, true, 3, 2)};
  data.topCallers = {{"<script>alert(1)</script>", 4}, {"JOHN DOE", 2}};
  data.topDownloads = {{"a&b.zip", 3}};
  const std::string page = report::HtmlReport(data);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<title>&lt;b&gt;Björn&#39;s&lt;/b&gt; BBS statistics</title>"), std::string::npos);
  EXPECT_EQ(Count(page, "<script"), 0u);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("a&amp;b.zip"), std::string::npos);
  EXPECT_EQ(Count(page, "http://"), Count(page, "<svg xmlns=\"http://www.w3.org/2000/svg\"")) << "nothing fetched";
  EXPECT_EQ(Count(page, "<svg "), 2u);
  EXPECT_EQ(Count(page, "https://"), 0u);
  EXPECT_EQ(Count(page, " src="), 0u);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  // The heading: the day's figures, and the day asked that had no log.
  EXPECT_NE(page.find("<p>Statistics of 12/25/26: 7 calls, 6 logons.</p><p id=\"missing-days\" "
                      "class=\"missing\">No log read for 12/24/26 (not found).</p></header>"),
            std::string::npos);
  // The day's hours, the days oldest first (a missing one said so), Quick Stats.
  EXPECT_NE(page.find("<td class=\"n\" data-hour=\"21\">7</td>"), std::string::npos);
  EXPECT_NE(page.find("<tr data-date=\"2026-12-23\"><td>12/23/26</td><td class=\"n\">3</td><td class=\"n\">2</td>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr data-date=\"2026-12-24\"><td>12/24/26</td><td class=\"missing\" colspan=\"2\">log not "
                      "found</td>"),
            std::string::npos);
  EXPECT_LT(page.find("data-date=\"2026-12-23\""), page.find("data-date=\"2026-12-25\""));
  EXPECT_NE(page.find("<tr data-key=\"user_logons\"><th>User Logons</th><td class=\"n\">6</td></tr>"),
            std::string::npos);
  // Total Lines and the 38 figures
  EXPECT_EQ(Count(page, "<tr data-key="), 39u);
  // 24 hours, two days read
  EXPECT_EQ(Count(page, "class=\"bar\" data-series=\"Calls\""), 24u + 2u);
  EXPECT_NE(page.find("data-label=\"12/25\" data-value=\"7\""), std::string::npos);
  EXPECT_EQ(Count(page, "<td class=\"name\">"), 3u);
}

// What the page says of its own making: when (local time, its zone), over
// which days each list counts, how many of the days asked had a log, and
// the QWK packets apart from the files.
TEST(HtmlReport, SaysWhenOverWhichDaysAndHowManyHadALog) {
  report::ReportData data;
  data.bbsName = "X";
  data.days = {Day({2027, 1, 1}, true, 7, 6), Day({2026, 12, 31}, false, 0, 0), Day({2026, 12, 30}, true, 3, 2)};
  data.daysAsked = 30;
  data.topCallers = {{"JOHN DOE", 2}};
  data.topDownloads = {{"A.ZIP", 3}};
  data.qwkPackets = 12;
  data.generated.tm_year = 2027 - 1900;
  data.generated.tm_mon = 0;
  data.generated.tm_mday = 3;
  data.generated.tm_hour = 11;
  data.generated.tm_min = 35;
  data.generated.tm_sec = 7;
  data.generated.tm_gmtoff = 3600;
  const std::string page = report::HtmlReport(data);
  for (const char* text : {
           "<p id=\"days-asked\">2 of the 30 days asked had a log.</p>",
           "<h2>Top callers, 12/30/26 to 01/01/27</h2><p class=\"period\">Counted over the 2 days that had a log.</p>",
           "<h2>Top downloads, 12/30/26 to 01/01/27</h2>",
           "<p id=\"qwk-packets\">QWK packets downloaded: 12 (mail packets, not among the files above).</p>",
           "<time id=\"generated\" datetime=\"2027-01-03T11:35:07+0100\">2027-01-03 11:35 +0100</time>.</footer>",
       })
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_LT(page.find("id=\"top-downloads\""), page.find("id=\"qwk-packets\""));

  struct Case {
    int asked;
    size_t days;
    const char* said;
  };
  const Case cases[] = {
      {0, 3, "2 of the 3 days asked had a log."},  // not given: the days listed
      {1, 1, "The day asked had a log."},
      {3, 2, "1 of the 3 days asked had a log."},  // the listing stopped at the oldest log
  };
  for (const Case& c : cases) {
    data.daysAsked = c.asked;
    data.days.resize(c.days);
    data.qwkPackets = 0;
    const std::string again = report::HtmlReport(data);
    EXPECT_NE(again.find(std::string("<p id=\"days-asked\">") + c.said + "</p>"), std::string::npos) << c.said;
    EXPECT_EQ(Count(again, "qwk-packets"), 0u) << "no packets, no line";
  }
  data.days.resize(1);
  EXPECT_NE(report::HtmlReport(data).find("<h2>Top callers, 01/01/27</h2>"), std::string::npos);
}

// A today not read is no "0 calls, 0 logons": the heading says the day's
// log was not read, and names every day asked that was not, and why.
TEST(HtmlReport, ATodayNotFoundSaysSo) {
  report::ReportData data;
  data.bbsName = "X";
  data.days = {Day({2026, 12, 25}, false, 0, 0), Day({2026, 12, 24}, true, 1, 1), Day({2026, 12, 23}, false, 0, 0)};
  data.days[2].reason = EACCES;
  const std::string page = report::HtmlReport(data);
  EXPECT_NE(page.find("<header><h1 id=\"bbs-name\">X</h1><p>Statistics of 12/25/26: no log of the day was "
                      "read.</p><p id=\"missing-days\" class=\"missing\">No log read for 12/25/26 (not found), "
                      "12/23/26 (unreadable).</p></header>"),
            std::string::npos)
      << page.substr(0, page.find("<section"));
  EXPECT_EQ(Count(page, " calls, "), 0u);
  EXPECT_EQ(Count(page, "The day&#39;s log was not found."), 0u);
  EXPECT_EQ(Count(page, "The day's log was not found."),
            5u);  // the hours, Quick Stats, the counters, by node, by connection
  EXPECT_NE(page.find("None in these days."), std::string::npos);
}

// The day by node and by connection beside the means of the seven days
// before it that had a log: a day 8 back is read for the other sections but
// is not among them; a connection named with markup stays text.
TEST(HtmlReport, ByNodeAndByConnectionBesideTheMeansOfTheSevenDaysBefore) {
  report::ReportData data;
  data.bbsName = "X";
  for (int k = 0; k <= 8; ++k) data.days.push_back(Day({2027, 1, 10 - k}, k != 2, 1, 1));
  data.days[0].byNode.byNode = {{1, {4, 3, 60}}, {2, {1, 0, 0}}};
  data.days[0].byNode.byConnection = {{"Telnet", {4, 3, 60}}, {"<b>\"x\x94</b>", {1, 0, 0}}};
  data.days[1].byNode.byNode = {{1, {2, 2, 21}}};
  data.days[1].byNode.byConnection = {{"Telnet", {2, 2, 21}}};
  data.days[5].byNode.byNode = {{3, {6, 6, 90}}};
  data.days[5].byNode.byConnection = {{"SSH", {6, 6, 90}}};
  data.days[8].byNode.byNode = {{1, {100, 100, 100}}, {9, {1, 1, 1}}};
  data.days[8].byNode.byConnection = {{"Telnet", {100, 100, 100}}};
  const std::string page = report::HtmlReport(data);
  // Six of the seven days before had a log (01/08/27 had none), 01/03 to 01/09.
  for (const char* text : {
           "<section id=\"by-node\"><h2>Calls by node, 01/10/27</h2><p class=\"period\">Beside the mean of the 6 "
           "days before that had a log (01/03/27 to 01/09/27).</p><svg ",
           "<tr data-node=\"1\"><td class=\"group\">1</td><td class=\"n\" data-figure=\"calls\">4</td><td "
           "class=\"n mean\" data-figure=\"calls-mean\">0.3</td><td class=\"n\" data-figure=\"logons\">3</td><td "
           "class=\"n mean\" data-figure=\"logons-mean\">0.3</td><td class=\"n\" data-figure=\"minutes\">60</td><td "
           "class=\"n mean\" data-figure=\"minutes-mean\">3.5</td></tr>",
           "<tr data-node=\"3\"><td class=\"group\">3</td><td class=\"n\" data-figure=\"calls\">0</td><td "
           "class=\"n mean\" data-figure=\"calls-mean\">1</td>",
           "<tr data-node=\"all\"><th>All</th><td class=\"n\" data-figure=\"calls\">5</td><td class=\"n mean\" "
           "data-figure=\"calls-mean\">1.3</td>",
           "<tr data-connection=\"&lt;b&gt;&quot;xö&lt;/b&gt;\"><td "
           "class=\"group\">&lt;b&gt;&quot;xö&lt;/b&gt;</td><td "
           "class=\"n\" data-figure=\"calls\">1</td>",
           "data-label=\"&lt;b&gt;&quot;xö&lt;/b&gt;\" data-value=\"1\"",
           "data-series=\"Mean of the days before\" data-label=\"Node 3\" data-value=\"1\"",
       })
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_EQ(Count(page, "data-node=\"9\""), 0u) << "the eighth day back makes no mean";
  EXPECT_EQ(Count(page, "<b>"), 0u);
  // Connections busiest first.
  EXPECT_LT(page.find("data-connection=\"Telnet\""), page.find("data-connection=\"&lt;b&gt;"));
  EXPECT_LT(page.find("data-connection=\"&lt;b&gt;"), page.find("data-connection=\"SSH\""));
  EXPECT_LT(page.find("id=\"quick-stats\""), page.find("id=\"by-node\""));
  EXPECT_LT(page.find("id=\"by-connection\""), page.find("id=\"top-callers\""));

  data.days.resize(1);  // no days before: the day alone
  const std::string alone = report::HtmlReport(data);
  EXPECT_NE(alone.find("<p class=\"period missing\">No log of the 7 days before was read, so there are no means to "
                       "compare.</p>"),
            std::string::npos);
  EXPECT_NE(alone.find("<tr><th>Node</th><th>Calls</th><th>Logons</th><th>Minutes on</th></tr><tr data-node=\"1\"><td "
                       "class=\"group\">1</td><td class=\"n\" data-figure=\"calls\">4</td><td class=\"n\" "
                       "data-figure=\"logons\">3</td><td class=\"n\" data-figure=\"minutes\">60</td></tr>"),
            std::string::npos);
  EXPECT_EQ(Count(alone, "-mean"), 0u);
}

TEST(SvgChart, FiguresAsThePageWritesThem) {
  EXPECT_EQ(report::FigureText(3), "3");
  // 2.25 is exact in binary and so a true tie at one decimal; the expected text pins it to 2.2,
  // not 2.3.
  EXPECT_EQ(report::FigureText(2.25), "2.2");
  EXPECT_EQ(report::FigureText(0), "0");
}

// The date `back` days before today as the page shows it, MM/DD/YY.
std::string DaysAgo(int back) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  tm.tm_mday -= back;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char s[16];
  std::strftime(s, sizeof s, "%m/%d/%y", &tm);
  return s;
}

// lomvik --report end to end: arguments, standard output, -o through the safe write.
class ReportOption : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file's name makes this today's log, although the line inside is dated 1997. Its 07:15p
    // is the one call expected at hour 19.
    tree_.Write(testing_program::TodaysLog(),
                "@  07:15p  Tue Mar 04 1997            Node   1  28800bps\r\n"
                "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n"
                "@- 07:45p  T: 30\r\n");
    tree_.Write("ctrl/main.ini", "name=Harrow <Vert>\n");
  }
  // env -i empties the environment, so an SBBSNODE set on the developer's machine cannot reach the
  // program. The cd makes relative -o paths land in the tree, and args goes to the shell unquoted.
  testing_program::CommandRun Lomvik(const std::string& args, bool withNode = true) const {
    const std::string env = withNode ? "SBBSNODE=" + tree_.Node() + " " : std::string();
    return testing_program::RunCommand("cd " + tree_.Base() + " && env -i " + env + LOMVIK_BINARY + " --report " +
                                       args + " </dev/null 2>/dev/null");
  }
  testing_program::BbsTree tree_;
};

TEST_F(ReportOption, WritesThePageToStandardOutputOrAFile) {
  const testing_program::CommandRun out = Lomvik("html");
  ASSERT_EQ(out.code, 0);
  EXPECT_NE(out.out.find("<h1 id=\"bbs-name\">Harrow &lt;Vert&gt;</h1>"), std::string::npos);
  EXPECT_NE(out.out.find("<td class=\"n\" data-hour=\"19\">1</td>"), std::string::npos);
  EXPECT_EQ(Count(out.out, "<tr data-date="), 10u) << "ten days by default, the missing ones said so";
  EXPECT_NE(out.out.find("<p id=\"days-asked\">1 of the 10 days asked had a log.</p>"), std::string::npos);
  // Made now, by the local clock.
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::strftime(today, sizeof today, "%Y-%m-%dT", &local);
  EXPECT_NE(out.out.find("<time id=\"generated\" datetime=\"" + std::string(today)), std::string::npos);

  tree_.Write("www/stats.html", "the old page");
  const testing_program::CommandRun file = Lomvik("html --days 3 -o www/stats.html");
  ASSERT_EQ(file.code, 0);
  EXPECT_TRUE(file.out.empty());
  const std::string page = tree_.Read("www/stats.html");
  // The same day, the same page (but the heading's list of the days asked that had no log).
  const std::string hours = "<section id=\"hours\">", days = "<section id=\"days\">";
  const auto hoursOf = [&](const std::string& s) { return s.substr(s.find(hours), s.find(days) - s.find(hours)); };
  EXPECT_EQ(hoursOf(page), hoursOf(out.out));
  EXPECT_NE(page.find("No log read for " + DaysAgo(1) + " (not found), " + DaysAgo(2) + " (not found).</p>"),
            std::string::npos);
  EXPECT_EQ(Count(page, "<tr data-date="), 3u);
  struct stat st {};
  ASSERT_EQ(::stat(tree_.Path("www/stats.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

// -o writes exactly the file named: another case is another file, and the
// same name is replaced without a question (a timed job runs unattended).
TEST_F(ReportOption, WritesExactlyTheFileNamed) {
  tree_.Write("www/index.html", "the old page");
  ASSERT_EQ(Lomvik("html -o www/INDEX.HTML").code, 0);
  EXPECT_EQ(tree_.Read("www/index.html"), "the old page");
  EXPECT_NE(tree_.Read("www/INDEX.HTML").find("Harrow &lt;Vert&gt;"), std::string::npos);
  ASSERT_EQ(Lomvik("html -o www/index.html").code, 0);
  EXPECT_NE(tree_.Read("www/index.html").find("Harrow &lt;Vert&gt;"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.Path("www")), {}), 2);
}

// Code 2 stands for arguments that cannot be understood, 1 for a run that was understood but could
// not be done.
TEST_F(ReportOption, BadArgumentsAndFailuresKeepEverythingAsItWas) {
  EXPECT_EQ(Lomvik("").code, 2);
  EXPECT_EQ(Lomvik("pdf").code, 2);
  EXPECT_EQ(Lomvik("html --days 0").code, 2);
  EXPECT_EQ(Lomvik("html --days").code, 2);
  EXPECT_EQ(Lomvik("html -o").code, 2);
  EXPECT_EQ(Lomvik("html --json").code, 2);
  EXPECT_EQ(Lomvik("html", false).code, 1);  // no SBBSNODE
  // A folder where the file would go, and a missing folder: told, nothing written.
  std::filesystem::create_directories(tree_.Path("www/stats.html"));
  const auto before = tree_.Read("data/logs/" + testing_program::TodaysLog().substr(10));
  EXPECT_EQ(Lomvik("html -o www/stats.html").code, 1);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("www/stats.html")));
  EXPECT_EQ(Lomvik("html -o nowhere/stats.html").code, 1);
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("nowhere")));
  // The one entry counted is the folder stats.html itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree_.Path("www")), {}), 1) << "no temporary file left";
  testing_program::BbsTree empty;
  const std::string command = "cd / && env -i SBBSNODE=" + empty.Node() + " " LOMVIK_BINARY " --report html -o " +
                              empty.Path("p.html") + " >/dev/null 2>&1";
  // std::system returns a wait status rather than the plain exit code, so the test asks only that
  // it is not zero.
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(empty.Exists("p.html")) << "no day read: no page";
}

}  // namespace
