// lomvik --stats over a tree of ten days with two missing: the table against
// what the Quick Stats panel shows for each day, the JSON read back field by
// field, and the exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "console/batch.h"
#include "frame/frame.h"
#include "frame/log_days.h"
#include "frame/parallel_days.h"
#include "frame/stats_option.h"
#include "stats/stat_rows.h"
#include "stats/stats_report.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

namespace {

// --- a small JSON reader: objects, strings, numbers, true and false ---
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
struct Json {
  std::variant<std::string, double, bool, JsonObject, JsonArray> v;
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view s) : s_(s) {}
  Json Value() {
    Blanks();
    const char c = Peek();
    if (c == '{') return {Object()};
    if (c == '[') return {Array()};
    if (c == '"') return {String()};
    if (s_.substr(at_).starts_with("true")) return at_ += 4, Json{true};
    if (s_.substr(at_).starts_with("false")) return at_ += 5, Json{false};
    size_t end = at_;
    while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '-')) ++end;
    if (end == at_) throw std::runtime_error("bad JSON at " + std::to_string(at_));
    const double n = std::stod(std::string(s_.substr(at_, end - at_)));
    at_ = end;
    return {n};
  }
  bool AtEnd() {
    Blanks();
    return at_ == s_.size();
  }

 private:
  char Peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  void Blanks() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  void Expect(char c) {
    Blanks();
    if (Peek() != c) throw std::runtime_error(std::string("expected ") + c + " at " + std::to_string(at_));
    ++at_;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (Peek() != '"') {
      if (at_ >= s_.size()) throw std::runtime_error("unended string");
      if (Peek() == '\\') {
        ++at_;
        if (Peek() == 'u') {
          out += static_cast<char>(std::stoi(std::string(s_.substr(at_ + 1, 4)), nullptr, 16));
          at_ += 5;
          continue;
        }
      }
      out += s_[at_++];
    }
    ++at_;
    return out;
  }
  JsonArray Array() {
    Expect('[');
    JsonArray a;
    Blanks();
    if (Peek() == ']') return ++at_, a;
    for (;;) {
      a.push_back(Value());
      Blanks();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect(']');
      return a;
    }
  }
  JsonObject Object() {
    Expect('{');
    JsonObject o;
    Blanks();
    if (Peek() == '}') return ++at_, o;
    for (;;) {
      Blanks();
      std::string key = String();
      Expect(':');
      o[key] = Value();
      Blanks();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      Expect('}');
      return o;
    }
  }
  std::string_view s_;
  size_t at_ = 0;
};

// --- the tree ---

// Day k: k + 1 connections, k + 2 logons on odd days, a few errors.
std::string DayLog(int k) {
  std::string log;
  for (int i = 0; i <= k; ++i) {
    log += "@  07:15p  Tue Mar 04 1997            Node   1  " + std::string(i % 2 ? "14400bps" : "28800bps") + "\r\n";
    log += "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n";
    log += "D- Downloaded DOOM19S.ZIP from GAMES Shareware\r\n";
    log += "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1\r\n\r\n";
  }
  if (k % 2) log += "++ (0057)  JANE ROE                   Logon 1235 - 1\r\n";
  for (int i = 0; i < k % 3; ++i) log += "E! Duplicate message\r\n   Hung up\r\n";
  log += "S! JOHN DOE #12 System password attempt: 'guess'\r\n";
  return log;
}

class StatsOverTenDays : public ::testing::Test {
 protected:
  void SetUp() override {
    today_ = console::BatchBackend().Today();
    for (int k = 0; k < 10; ++k) {
      if (Missing(k)) continue;
      const std::string name = frame::DayLogName("data/logs/", today_, k);
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      tree_.Write(lower, DayLog(k));
      if (k % 2 == 0) {
        tree_.Write(lower.substr(0, lower.size() - 3) + "lol",
                    "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n");
      }
    }
  }
  static bool Missing(int k) { return k == 4 || k == 8; }

  // What the Quick Stats panel shows for day k, opened by its day key.
  std::map<stats::Event, int> QuickStatsOf(int k) {
    testing_viewer::Viewer v;
    v.backend.SetDate(today_);
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v.P().kind.Set('B');
    v.Press(static_cast<uint16_t>('0' + k));
    v.backend.record = true;
    v.backend.AddKeys(" ");
    v.Press('q');
    std::map<stats::Event, int> shown;
    const auto& f = v.backend.frames.back();
    for (int r = 0; r < stats::kStatRows; ++r) {
      const auto count = [](std::string cell) {
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        return cell == "-" ? 0 : std::stoi(cell);
      };
      shown[stats::kLeftColumn[static_cast<size_t>(r)].event] = count(f.Text(6 + r, 34, 40));
      shown[stats::kRightColumn[static_cast<size_t>(r)].event] = count(f.Text(6 + r, 72, 75));
    }
    return shown;
  }

  using Run = testing_program::CommandRun;
  Run Lomvik(const std::string& args, bool withNode = true) const {
    const std::string env = withNode ? "SBBSNODE=" + tree_.Node() + " " : std::string();
    return testing_program::RunCommand("cd / && env -i " + env + LOMVIK_BINARY + " --stats " + args +
                                       " </dev/null 2>/dev/null");
  }

  console::Date today_;
  testing_program::BbsTree tree_;
};

std::vector<std::string> Cells(const std::string& row) {
  std::istringstream in(row.substr(30));
  std::vector<std::string> cells;
  for (std::string c; in >> c;) cells.push_back(c);
  return cells;
}

TEST_F(StatsOverTenDays, TheTableHoldsWhatQuickStatsShowsForEachDay) {
  const Run run = Lomvik("--days 10");
  ASSERT_EQ(run.code, 0);
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    std::string label = line.substr(0, 30);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    rows[label] = Cells(line);
  }
  ASSERT_EQ(rows.size(), 2u + 38u);
  ASSERT_EQ(rows["Day"].size(), 10u);
  char date[16];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", today_.month, today_.day, today_.year % 100);
  EXPECT_EQ(rows["Day"][0], date);

  for (int k = 0; k < 10; ++k) {
    const auto col = static_cast<size_t>(k);
    if (Missing(k)) {
      for (const auto& [label, cells] : rows) {
        if (label != "Day") {
          EXPECT_EQ(cells[col], "missing") << label << " day " << k;
        }
      }
      continue;
    }
    const std::map<stats::Event, int> shown = QuickStatsOf(k);
    ASSERT_EQ(shown.size(), 38u);
    for (const stats::ReportFigure& f : stats::kReportFigures) {
      const std::string label(stats::kEventLabels[static_cast<size_t>(f.event)]);
      EXPECT_EQ(rows[label][col], std::to_string(shown.at(f.event))) << label << " day " << k;
    }
    EXPECT_EQ(rows["User Logons"][col], std::to_string(k + 1 + k % 2));
  }
}

TEST_F(StatsOverTenDays, TheJsonReadsBackOneObjectADayMissingDaysWithoutCounts) {
  const Run run = Lomvik("--json --days 10");
  ASSERT_EQ(run.code, 0);
  const std::vector<stats::DayFigures> expected = frame::GatherDayFigures(tree_.Base() + "DATA/LOGS/", today_, 10);
  std::istringstream in(run.out);
  int k = 0;
  for (std::string line; std::getline(in, line); ++k) {
    JsonReader reader(line);
    const JsonObject day = std::get<JsonObject>(reader.Value().v);
    EXPECT_TRUE(reader.AtEnd());
    const stats::DayFigures& want = expected.at(static_cast<size_t>(k));
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", want.date.year, want.date.month, want.date.day);
    EXPECT_EQ(std::get<std::string>(day.at("date").v), date);
    EXPECT_EQ(std::get<std::string>(day.at("log").v), want.log);
    EXPECT_EQ(std::get<bool>(day.at("found").v), !Missing(k));
    if (Missing(k)) {
      EXPECT_EQ(day.size(), 3u) << line;  // date, log, found: no figures at all
      continue;
    }
    EXPECT_EQ(std::get<double>(day.at("total_lines").v), want.totalLines);
    const JsonObject counts = std::get<JsonObject>(day.at("counts").v);
    ASSERT_EQ(counts.size(), 38u);
    for (const stats::ReportFigure& f : stats::kReportFigures)
      EXPECT_EQ(std::get<double>(counts.at(std::string(f.key)).v), want.counts[f.event]) << f.key;
    EXPECT_EQ(std::get<double>(counts.at("user_logons").v), k + 1 + k % 2);

    // Every call is at 07:15p; the lines after the last call carry no time of
    // their own, so they count in that hour too.
    const JsonObject hours = std::get<JsonObject>(day.at("hours").v);
    ASSERT_EQ(hours.size(), 5u) << line;
    const std::map<std::string, int> at19 = {
        {"calls", k + 1}, {"logons", k + 1 + k % 2}, {"downloads", k + 1}, {"uploads", 0}, {"errors", 2 * (k % 3) + 1}};
    for (const auto& [name, want19] : at19) {
      const JsonArray row = std::get<JsonArray>(hours.at(name).v);
      ASSERT_EQ(row.size(), 24u) << name;
      for (size_t h = 0; h < 24; ++h)
        EXPECT_EQ(std::get<double>(row[h].v), h == 19 ? want19 : 0) << name << " hour " << h << " day " << k;
    }
  }
  EXPECT_EQ(k, 10);
}

TEST_F(StatsOverTenDays, DaysReachBackToTheOldestLogAndNoFurther) {
  const auto columns = [](const Run& run) { return Cells(run.out.substr(0, run.out.find('\n'))).size(); };
  const Run all = Lomvik("--days 400");
  EXPECT_EQ(all.code, 0);
  EXPECT_EQ(columns(all), 10u);  // day 9 is the oldest log
  EXPECT_EQ(columns(Lomvik("--days 12")), 10u);
  EXPECT_EQ(columns(Lomvik("--days 9")), 9u);
  std::string old = frame::DayLogName("data/logs/", today_, 40);
  for (char& c : old) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  tree_.Write(old, DayLog(0));  // an old log, named in small letters as the BBS names it
  EXPECT_EQ(columns(Lomvik("--days 99999")), 41u);
  EXPECT_EQ(Lomvik("--days 0").code, 2);
  EXPECT_EQ(Lomvik("--days 100000").code, 2);
}

TEST_F(StatsOverTenDays, ExitCodes) {
  const Run today = Lomvik("");
  EXPECT_EQ(today.code, 0);
  EXPECT_EQ(Cells(today.out.substr(0, today.out.find('\n'))).size(), 1u);  // today alone
  const Run five = Lomvik("--days 5");                                     // day 4 is missing: still 0
  EXPECT_EQ(five.code, 0);
  EXPECT_EQ(Cells(five.out.substr(0, five.out.find('\n'))).size(), 5u);
  EXPECT_EQ(Lomvik("--days").code, 2);
  EXPECT_EQ(Lomvik("--bogus").code, 2);
  EXPECT_EQ(Lomvik("--json", false).code, 1);  // no SBBSNODE
  testing_program::BbsTree empty;
  const std::string command =
      "cd / && env -i SBBSNODE=" + empty.Node() + " " LOMVIK_BINARY " --stats --days 3 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);  // no day could be read
}

TEST_F(StatsOverTenDays, DaysGatheredInParallelAreTheDaysGatheredOneByOne) {
  for (int back : {12, 23, 40}) tree_.Write(frame::DayLogOnDisk("data/logs/", today_, back), DayLog(back % 5));
  const std::string logs = tree_.Base() + "DATA/LOGS/";
  int shown = 0;
  const std::vector<stats::DayFigures> parallel = frame::GatherDaysInParallel(
      logs, today_, 41, store::LogFormat::kAuto, [&shown](const store::Document&) { ++shown; });
  const std::vector<stats::DayFigures> serial = frame::GatherDayFigures(logs, today_, 41);
  ASSERT_EQ(parallel.size(), 41u);
  EXPECT_EQ(shown, 8 + 3) << "each log read shown once";
  for (size_t k = 0; k < serial.size(); ++k) {
    EXPECT_EQ(parallel[k].date.day, serial[k].date.day) << k;
    EXPECT_EQ(parallel[k].date.month, serial[k].date.month) << k;
    EXPECT_EQ(parallel[k].found, serial[k].found) << k;
    EXPECT_EQ(parallel[k].log, serial[k].log) << k;
    EXPECT_EQ(parallel[k].counts, serial[k].counts) << k;
    EXPECT_EQ(parallel[k].hours, serial[k].hours) << k;
  }
  EXPECT_TRUE(parallel[40].found);
  EXPECT_FALSE(parallel[39].found);
}

}  // namespace
