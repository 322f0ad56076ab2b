// A day of the current BBS, written by scripts/make-v3-day.py with the counts
// of what happened: Quick Stats, --stats --json, WFC.ANS and the HTML report
// each show those counts, on three seeds and on a day of 1,300 calls on 48
// nodes, longer than the DOS program's 11,999-line index. The figures are
// found by their labels as the panel and WFC.ANS print them, and named by the
// JSON names lomvik(1) gives; the hours hold every call, and WFC.ANS the
// watched user's calls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/batch.h"
#include "tests/figure_names.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

using testing_program::BbsTree;

using Figures = std::map<std::string, int>;

// A label and its count ("-" is none) into the figures, by the label's name.
void Note(Figures& out, const std::string& label, const std::string& count) {
  const std::string_view name = testing_figures::JsonNameOf(label);
  ASSERT_FALSE(name.empty()) << "no figure is labelled \"" << label << "\"";
  const std::string n = testing_figures::PlainLabel(count);
  out[std::string(name)] = n == "-" ? 0 : std::stoi(n);
}

using Ran = testing_program::CommandRun;
Ran Shell(const std::string& command) { return testing_program::RunCommand(command); }

struct DayParams {
  int seed;
  int calls;
  int nodes;
  const char* watched;  // UserWatchName, as the log writes the alias
};
void PrintTo(const DayParams& d, std::ostream* os) {
  *os << "seed " << d.seed << ", " << d.calls << " calls on " << d.nodes << " nodes";
}

class V3Day : public ::testing::TestWithParam<DayParams> {
 protected:
  void SetUp() override {
    today_ = console::BatchBackend().Today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today_.year, today_.month, today_.day);
    const DayParams& day = GetParam();
    const Ran made = Shell("python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " + tree_.Base() + " --seed " +
                           std::to_string(day.seed) + " --calls " + std::to_string(day.calls) + " --nodes " +
                           std::to_string(day.nodes) + " --date " + date + " 2>&1");
    ASSERT_EQ(made.code, 0) << made.out;
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    const std::string defaults(std::istreambuf_iterator<char>(ini), {});
    tree_.Write("exec/lomvik.ini", std::regex_replace(defaults, std::regex("UserWatchName=[^\r\n]*"),
                                                      std::string("UserWatchName=") + day.watched));
    const std::string json = tree_.Read("expected.json");
    log_ = tree_.Read(std::string(Match(json, R"re("log"\s*:\s*"([^"]+)")re")[1]));
    const std::smatch counts = Match(json, R"re("counts"\s*:\s*\{([^}]*)\})re");
    ASSERT_FALSE(counts.empty()) << json;
    const std::string body = counts[1];
    const std::regex pair(R"re("([a-z0-9_]+)"\s*:\s*(\d+))re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      expected_[(*it)[1]] = std::stoi((*it)[2]);
    // The 38 figures and Removed Message, WFC.ANS's one figure that Quick Stats does not show.
    ASSERT_EQ(expected_.size(), 39u) << json;
  }
  static std::smatch Match(const std::string& s, const char* re) {
    std::smatch m;
    std::regex_search(s, m, std::regex(re));
    return m;
  }
  // Today's log of the tree opened in the viewer, as the key 0 opens it.
  void OpenToday(testing_viewer::Viewer& v) const {
    v.backend.SetDate(today_);
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v.P().kind.Set(store::Kind::kDailyLog);
    v.Press('0');
  }
  // The figures Quick Stats shows for the day, opened in the viewer.
  Figures QuickStats() {
    testing_viewer::Viewer v;
    OpenToday(v);
    v.backend.record = true;
    v.backend.AddKeys(" ");
    v.Press('q');
    Figures shown;
    const auto& f = v.backend.frames.back();
    for (int row = 6; row <= 24; ++row) {
      Note(shown, f.Text(row, 3, 33), f.Text(row, 34, 40));
      Note(shown, f.Text(row, 41, 71), f.Text(row, 72, 75));
    }
    return shown;
  }
  Figures StatsJson(std::string* dialect, std::vector<int>* hourCalls) {
    const Ran run = Shell("cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " --stats --json 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    *dialect = Match(run.out, R"re("dialect":"([a-z0-9]+)")re")[1];
    std::istringstream calls(std::string(Match(run.out, R"re("hours":\{"calls":\[([0-9,]*)\])re")[1]));
    for (std::string n; std::getline(calls, n, ',');) hourCalls->push_back(std::stoi(n));
    const std::string body = Match(run.out, R"re("counts":\{([^}]*)\})re")[1];
    Figures out;
    const std::regex pair(R"re("([a-z0-9_]+)":(\d+))re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
  }
  // WFC.ANS's 19 count rows, the colour sequences taken out: a left cell of
  // 34 + 6 columns, then the right cell; and the last row's user watch.
  Figures Wfc(std::string* watch) {
    const Ran run = Shell("cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " BUILD.WFC </dev/null 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string text = std::regex_replace(tree_.Read("text/menu/WFC.ANS"), std::regex("\x1b\\[[0-9;]*m"), "");
    *watch = text.substr(text.find("User : ") + 7);
    Figures out;
    std::istringstream rows(text);
    std::string row;
    for (int r = 0; r < 19 && std::getline(rows, row, '\n'); ++r) {
      if (!row.empty() && row.front() == '\r') row.erase(0, 1);
      if (!row.empty() && row.back() == '\r') row.pop_back();
      // A left label of 34 columns and its count in 6, a right label of 31 and
      // its count; the leader "∙" is CP437's byte 249.
      if (row.size() < 72) {
        ADD_FAILURE() << "row " << r << " is short: " << row;
        continue;
      }
      const auto utf8 = [](const std::string& cp437) {
        std::string u;
        for (char c : cp437) u += c == '\xF9' ? std::string("\xE2\x88\x99") : std::string(1, c);
        return u;
      };
      Note(out, utf8(row.substr(0, 34)), row.substr(34, 6));
      Note(out, utf8(row.substr(40, 31)), row.substr(71));
    }
    return out;
  }

  // The HTML report's Quick Stats table, by the rows' JSON names, and its
  // table of today's calls hour by hour.
  Figures Report(std::vector<int>* hourCalls) {
    const Ran run = Shell("cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " --report html 2>&1");
    EXPECT_EQ(run.code, 0) << run.out.substr(0, 400);
    Figures out;
    const std::regex row(R"re(<tr data-key="([a-z0-9_]+)"><th>[^<]*</th><td class="n">(\d+)</td></tr>)re");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), row); it != std::sregex_iterator(); ++it)
      if ((*it)[1] != "total_lines") out[(*it)[1]] = std::stoi((*it)[2]);
    const std::regex hour(R"re(<td class="n" data-hour="\d+">(\d+)</td>)re");
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), hour); it != std::sregex_iterator(); ++it)
      hourCalls->push_back(std::stoi((*it)[1]));
    return out;
  }
  // The watched user's logon lines, found by reading the log here: "++"
  // lines that name the user in any case within their first 78 characters.
  int WatchedLogons() const {
    std::string name = GetParam().watched;
    const auto capitals = [](std::string& t) {
      for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    };
    capitals(name);
    int n = 0;
    std::istringstream lines(log_);
    for (std::string line; std::getline(lines, line);) {
      std::string view = line.substr(0, 78);
      capitals(view);
      if (view.starts_with("++") && view.find(name) != std::string::npos) ++n;
    }
    return n;
  }

  console::Date today_;
  BbsTree tree_;
  Figures expected_;
  std::string log_;
};

TEST_P(V3Day, QuickStatsStatsWfcAndTheReportShowWhatHappened) {
  const DayParams& day = GetParam();
  Figures quickStats = QuickStats();
  ASSERT_EQ(quickStats.size(), 38u);
  for (const auto& [name, count] : quickStats) EXPECT_EQ(count, expected_.at(name)) << "Quick Stats: " << name;

  std::string dialect;
  std::vector<int> jsonHours;
  const Figures json = StatsJson(&dialect, &jsonHours);
  EXPECT_EQ(dialect, "v3");
  ASSERT_EQ(json.size(), 38u);
  for (const auto& [name, count] : json) EXPECT_EQ(count, expected_.at(name)) << "--stats --json: " << name;
  ASSERT_EQ(jsonHours.size(), 24u);
  EXPECT_EQ(std::accumulate(jsonHours.begin(), jsonHours.end(), 0), day.calls) << "every call in its hour";
  EXPECT_GT(jsonHours[20] + jsonHours[21] + jsonHours[22] + jsonHours[23], 0) << "the evening's calls";

  std::string watch;
  const Figures wfc = Wfc(&watch);
  ASSERT_EQ(wfc.size(), 38u);
  for (const auto& [name, count] : wfc) EXPECT_EQ(count, expected_.at(name)) << "WFC.ANS: " << name;
  std::string watched = day.watched;
  for (char& c : watched) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int logons = WatchedLogons();
  ASSERT_GT(logons, 1);
  EXPECT_EQ(watch, watched + " has called " + std::to_string(logons) + " times.     ");

  std::vector<int> reportHours;
  const Figures report = Report(&reportHours);
  ASSERT_EQ(report.size(), 38u);
  for (const auto& [name, count] : report) EXPECT_EQ(count, expected_.at(name)) << "--report html: " << name;
  EXPECT_EQ(reportHours, jsonHours);
}

// Every line of the day is reached: Home shows the file's first line, End
// its logon list's last, a time of the night is found, and f finds every
// line that holds "logon", however long the day.
TEST_P(V3Day, EveryLineOfTheDayIsReachedAndFound) {
  testing_viewer::Viewer v;
  OpenToday(v);
  std::vector<std::string> lines;
  std::istringstream in(log_);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(v.P().doc.FileLines, static_cast<int32_t>(lines.size()));
  v.Press(79);  // End, then Home
  v.Press(71);
  EXPECT_EQ(v.Row(4, 1, static_cast<int>(lines[0].size())), lines[0]);

  v.backend.AddKeys("00:30\r");
  v.Press('@');
  const int32_t found = v.View().CurLine;
  ASSERT_LT(found, static_cast<int32_t>(lines.size()));
  // A line of the night: before it no call began at 00:30 or later, and
  // the day's last lines are far below it.
  EXPECT_LT(found, static_cast<int32_t>(lines.size()) / 10) << found;
  // The day's first block is a call that began the day before: its "@ "
  // line has that day's date, and its time is before any of the day's.
  char dated[16];
  std::snprintf(dated, sizeof dated, " %02d %04d ", today_.day, today_.year);
  for (int32_t n = 0; n < found; ++n) {
    const std::string& line = lines[static_cast<size_t>(n)];
    if (!line.starts_with("@  ") || line.find(dated) == std::string::npos) continue;
    // "00:29" or "12:29a": the minute of the day.
    int hour = std::stoi(line.substr(3, 2));
    if (line[8] == 'a' && hour == 12) hour = 0;
    if (line[8] == 'p' && hour != 12) hour += 12;
    EXPECT_LT(hour * 60 + std::stoi(line.substr(6, 2)), 30) << n << ": " << line;
  }

  size_t holding = 0, qwkNodes = 0;
  for (std::string line : lines) {
    qwkNodes += line.starts_with("++") && line.find("QWK Network Connection") != std::string::npos ? 1 : 0;
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    holding += line.find("logon") != std::string::npos ? 1 : 0;
  }
  // Every logon line holds "Logon" but a QWK network node's.
  ASSERT_GE(holding + qwkNodes, static_cast<size_t>(expected_.at("user_logons")));
  v.backend.AddKeys("Logon\r");
  v.Press('f');
  EXPECT_EQ(v.P().filter.real.size(), holding);
  viewer::DrawStatusRows(v.P());
  EXPECT_NE(v.Row(3).find(" " + std::to_string(holding) + " lines"), std::string::npos) << v.Row(3);
}

INSTANTIATE_TEST_SUITE_P(Seeds, V3Day,
                         ::testing::Values(DayParams{1, 200, 10, "John Doe"}, DayParams{2, 200, 10, "Jane Roe"},
                                           DayParams{3, 200, 10, "Skywalker"},
                                           // More than 16,000 lines.
                                           DayParams{5, 1300, 48, "Grendel"}));

// LOMVIK_LOG_FORMAT names the dialect instead of the log's codes: the same
// 3.x day read by the DOS rules counts each of its two "N " lines of a
// registration; an unknown value is told and auto is used.
TEST(LogFormatSetting, NamesTheDialectForStats) {
  BbsTree tree;
  const console::Date today = console::BatchBackend().Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
  ASSERT_EQ(
      Shell("python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " + tree.Base() + " --seed 2 --date " + date).code,
      0);
  const auto stats = [&](const std::string& setting) {
    return Shell("cd / && env -i SBBSNODE=" + tree.Node() + " " + setting + " " LOMVIK_BINARY " --stats --json 2>&1");
  };
  const auto field = [](const std::string& out, const char* re) {
    std::smatch m;
    return std::regex_search(out, m, std::regex(re)) ? std::string(m[1]) : std::string();
  };
  const Ran automatic = stats(""), v3 = stats("LOMVIK_LOG_FORMAT=v3"), dos = stats("LOMVIK_LOG_FORMAT=dos"),
            unknown = stats("LOMVIK_LOG_FORMAT=dos3");
  for (const Ran* r : {&automatic, &v3, &dos, &unknown}) EXPECT_EQ(r->code, 0) << r->out;
  EXPECT_EQ(field(automatic.out, R"re("dialect":"([a-z0-9]+)")re"), "v3");
  EXPECT_EQ(field(v3.out, R"re("dialect":"([a-z0-9]+)")re"), "v3");
  EXPECT_EQ(field(dos.out, R"re("dialect":"([a-z0-9]+)")re"), "dos");
  EXPECT_EQ(field(unknown.out, R"re("dialect":"([a-z0-9]+)")re"), "v3");
  EXPECT_NE(unknown.out.find("LOMVIK_LOG_FORMAT=dos3 is not dos, v3 or auto; auto is used."), std::string::npos)
      << unknown.out;
  const std::string begins = R"re("new_user_begins":(\d+))re";
  const std::string automaticBegins = field(automatic.out, begins.c_str());
  ASSERT_FALSE(automaticBegins.empty());
  EXPECT_EQ(field(v3.out, begins.c_str()), automaticBegins);
  EXPECT_NE(field(dos.out, begins.c_str()), automaticBegins);
}

}  // namespace
