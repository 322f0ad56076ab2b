// lomvik --stats over a tree of ten days with two missing: the table against
// what the Quick Stats panel shows for each day, the JSON read back field by
// field, and the exit codes.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/key_loop.h"
#include "app/log_days.h"
#include "app/parallel_days.h"
#include "app/stats_option.h"
#include "console/batch.h"
#include "console/cp437.h"
#include "documents/doc_select.h"
#include "stats/stat_rows.h"
#include "stats/stats_report.h"
#include "stats/top_lists.h"
#include "tests/figure_names.h"
#include "tests/fresh_process.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

namespace {

// --- a small JSON reader: objects, strings, numbers, true, false and null ---
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
struct Json {
  std::variant<std::string, double, bool, JsonObject, JsonArray, std::nullptr_t> v;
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
    if (s_.substr(at_).starts_with("null")) return at_ += 4, Json{nullptr};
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
          // JSON text is UTF-8: an escape is the character it names.
          const auto code = static_cast<char32_t>(std::stoul(std::string(s_.substr(at_ + 1, 4)), nullptr, 16));
          console::AppendUtf8(out, code);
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
      const std::string name = documents::DayLogName("data/logs/", today_, k);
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

  // What the Quick Stats panel shows for day k, opened by its day key: each
  // count by the JSON name of the label printed before it.
  std::map<std::string, int> QuickStatsOf(int k) {
    testing_viewer::Viewer v;
    v.backend.SetDate(today_);
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v.P().kind.Set(store::Kind::kDailyLog);
    v.Press(static_cast<uint16_t>('0' + k));
    v.backend.record = true;
    v.backend.AddKeys(" ");
    v.Press('q');
    std::map<std::string, int> shown;
    const auto& f = v.backend.frames.back();
    const auto note = [&shown](const std::string& label, const std::string& cell) {
      const std::string count = testing_figures::PlainLabel(cell);
      shown[std::string(testing_figures::JsonNameOf(label))] = count == "-" ? 0 : std::stoi(count);
    };
    for (int row = 6; row <= 24; ++row) {
      note(f.Text(row, 3, 33), f.Text(row, 34, 40));
      note(f.Text(row, 41, 71), f.Text(row, 72, 75));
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

// The table's rows by label, each row's cells over every block, in order;
// the blocks are parted by one empty line each.
std::map<std::string, std::vector<std::string>> RowsOfBlocks(const std::string& table) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    EXPECT_NE(line.back(), ' ') << "a row ends in blanks: \"" << line << "\"";
    EXPECT_LE(line.size(), 80u) << line;
    std::string label = line.substr(0, 30);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    const std::vector<std::string> cells = Cells(line);
    rows[label].insert(rows[label].end(), cells.begin(), cells.end());
  }
  return rows;
}

// How many days the table shows: the dates in its "Day" rows.
size_t DaysShown(const std::string& table) {
  size_t n = 0;
  std::map<std::string, std::vector<std::string>> rows = RowsOfBlocks(table);
  for (const std::string& cell : rows["Day"]) n += cell.find('/') != std::string::npos;
  return n;
}

TEST_F(StatsOverTenDays, TheTableHoldsWhatQuickStatsShowsForEachDay) {
  // To a pipe, five days a block in 80 columns: two blocks of days, then
  // the Total and the Mean of the eight days read.
  const Run run = Lomvik("--days 10");
  ASSERT_EQ(run.code, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3 * 40 + 2);
  std::map<std::string, std::vector<std::string>> rows = RowsOfBlocks(run.out);
  ASSERT_EQ(rows.size(), 2u + 38u);
  ASSERT_EQ(rows["Day"].size(), 12u);
  EXPECT_EQ(rows["Day"][10], "Total");
  EXPECT_EQ(rows["Day"][11], "Mean");
  EXPECT_EQ(rows["Modem Connection Established"][10], "41");  // 1+2+3+4+6+7+8+10
  EXPECT_EQ(rows["Modem Connection Established"][11], "5.1");
  EXPECT_EQ(rows["Modem Error"][11], "0.0");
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
    const std::map<std::string, int> shown = QuickStatsOf(k);
    ASSERT_EQ(shown.size(), 38u);
    for (const testing_figures::FigureName& f : testing_figures::kFigureNames) {
      const std::string label(f.label);
      EXPECT_EQ(rows[label][col], std::to_string(shown.at(std::string(f.json)))) << label << " day " << k;
    }
    EXPECT_EQ(rows["User Logons"][col], std::to_string(k + 1 + k % 2));
  }
}

TEST_F(StatsOverTenDays, TheJsonReadsBackOneObjectADayMissingDaysWithoutCounts) {
  const Run run = Lomvik("--json --days 10");
  ASSERT_EQ(run.code, 0);
  const std::vector<stats::DayFigures> expected = app::GatherDayFigures(tree_.Base() + "DATA/LOGS/", today_, 10);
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
    EXPECT_EQ(std::get<std::string>(day.at("status").v), Missing(k) ? "missing" : "ok");
    EXPECT_EQ(std::get<std::string>(day.at("reason").v), Missing(k) ? "No such file or directory" : "");
    // Today's object alone tells the BBS's counters: none in a tree without ctrl/dsts.ini.
    EXPECT_EQ(day.contains("bbs_counters"), k == 0) << line;
    if (k == 0) {
      EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(day.at("bbs_counters").v)) << line;
    }
    if (Missing(k)) {
      EXPECT_EQ(day.size(), 5u) << line;  // date, log, found, status, reason: no figures at all
      // A missing day is named in the real folder, in lower case.
      std::string name = documents::DayLogName("", today_, k);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(want.log, tree_.Path("data/logs/") + name) << line;
      EXPECT_TRUE(name.ends_with(".log")) << name;
      continue;
    }
    EXPECT_EQ(std::get<double>(day.at("total_lines").v), want.totalLines);
    EXPECT_EQ(std::get<std::string>(day.at("dialect").v), "dos");
    const JsonObject counts = std::get<JsonObject>(day.at("counts").v);
    ASSERT_EQ(counts.size(), 38u);
    // Each name holds the count the panel prints beside its label, and the
    // names come in the panel's order.
    const std::map<std::string, int> shown = QuickStatsOf(k);
    size_t at = 0;
    for (const testing_figures::FigureName& f : testing_figures::kFigureNames) {
      const std::string name(f.json);
      EXPECT_EQ(std::get<double>(counts.at(name).v), shown.at(name)) << name;
      const size_t p = line.find("\"" + name + "\":");
      EXPECT_GT(p, at) << name << " out of order";
      at = p;
    }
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
  const auto columns = [](const Run& run) { return DaysShown(run.out); };
  const Run all = Lomvik("--days 400");
  EXPECT_EQ(all.code, 0);
  EXPECT_EQ(columns(all), 10u);  // day 9 is the oldest log
  EXPECT_EQ(columns(Lomvik("--days 12")), 10u);
  EXPECT_EQ(columns(Lomvik("--days 9")), 9u);
  std::string old = documents::DayLogName("data/logs/", today_, 40);
  for (char& c : old) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  tree_.Write(old, DayLog(0));  // an old log, named in small letters as the BBS names it
  EXPECT_EQ(columns(Lomvik("--days 99999")), 41u);
  EXPECT_EQ(Lomvik("--days 0").code, 2);
  EXPECT_EQ(Lomvik("--days 100000").code, 2);
}

TEST_F(StatsOverTenDays, ExitCodes) {
  const Run today = Lomvik("");
  EXPECT_EQ(today.code, 0);
  EXPECT_EQ(Cells(today.out.substr(0, today.out.find('\n'))).size(), 1u);  // today alone, no Total
  // day 4 is missing: still 0
  const Run five = Lomvik("--days 5");
  EXPECT_EQ(five.code, 0);
  EXPECT_EQ(DaysShown(five.out), 5u);
  EXPECT_EQ(Lomvik("--days").code, 2);
  EXPECT_EQ(Lomvik("--bogus").code, 2);
  EXPECT_EQ(Lomvik("--json", false).code, 1);  // no SBBSNODE
  testing_program::BbsTree empty;
  const std::string command =
      "cd / && env -i SBBSNODE=" + empty.Node() + " " LOMVIK_BINARY " --stats --days 3 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);  // no day could be read
}

// A path's bytes in the JSON: UTF-8 as it stands, a byte that is not UTF-8
// as the character CP437 gives it, quotes, backslashes and control bytes
// escaped; the text read back by a JSON reader is the path (or its CP437
// reading).
TEST(StatsJson, PathsAreUtf8Text) {
  struct Case {
    std::string path;
    std::string json;      // the field as written
    std::string readBack;  // what a JSON reader makes of it, as UTF-8
  };
  // clang-format off
  const Case cases[] = {
      {"/sbbs/d\xC3\xA4t\xC3\xA4/122526.log", "\"/sbbs/d\xC3\xA4t\xC3\xA4/122526.log\"", "/sbbs/d\xC3\xA4t\xC3\xA4/122526.log"},
      {"/sbbs/\x81" "ber/x.log", "\"/sbbs/\\u00fcber/x.log\"", "/sbbs/\xC3\xBC" "ber/x.log"},
      {"/a\"b\\c\x01\x7f", "\"/a\\\"b\\\\c\\u0001\\u007f\"", "/a\"b\\c\x01\x7f"},
      // A lone lead byte, an overlong form and a surrogate are not UTF-8.
      {"\xC3(", "\"\\u251c(\"", "\xE2\x94\x9C("},
      {"\xC0\xAF", "\"\\u2514\\u00bb\"", "\xE2\x94\x94\xC2\xBB"},
      {"\xED\xA0\x80", "\"\\u03c6\\u00e1\\u00c7\"", "\xCF\x86\xC3\xA1\xC3\x87"},
  };
  // clang-format on
  for (const Case& c : cases) {
    stats::DayFigures day;
    day.date = {2026, 12, 25};
    day.log = c.path;
    const std::string line = stats::StatsJson(std::span<const stats::DayFigures>(&day, 1));
    EXPECT_NE(line.find("\"log\":" + c.json + ","), std::string::npos) << line;
    JsonReader reader(line);
    const JsonObject object = std::get<JsonObject>(reader.Value().v);
    EXPECT_EQ(std::get<std::string>(object.at("log").v), c.readBack) << line;
  }
}

// lomvik(1) names the JSON figures as the program writes them, in order.
TEST(StatsJson, TheManualNamesEveryFigureInOrder) {
  std::ifstream in(LOMVIK_SOURCE_DIR "/docs/lomvik.1");
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  const std::string lead = "the 38 figures by these names, in this order:";
  const size_t from = page.find(lead);
  ASSERT_NE(from, std::string::npos);
  const size_t to = page.find('.', from + lead.size());
  std::istringstream names(page.substr(from + lead.size(), to - from - lead.size()));
  std::vector<std::string> listed;
  for (std::string name; std::getline(names, name, ',');) {
    name.erase(0, name.find_first_not_of(" \n"));
    name.erase(name.find_last_not_of(" \n") + 1);
    listed.push_back(name);
  }
  ASSERT_EQ(listed.size(), std::size(testing_figures::kFigureNames));
  for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], testing_figures::kFigureNames[i].json) << i;
}

// Each day --stats could not read keeps its reason: missing, not a regular
// file (a FIFO, a folder); and a day larger than an address-space limit
// leaves is still read whole under it, as a day takes no memory that grows
// with its file (not under the sanitizers, which reserve more than any such
// limit).
TEST(StatsReasons, ADayNotReadKeepsWhy) {
  if (!testing_program::InFreshProcess()) return;
  testing_program::BbsTree tree;
  const console::Date today{2026, 3, 5};
  tree.Write("data/logs/030526.log", "++ (0012)  JOHN DOE                   Logon 1 - 1\r\n");
  ASSERT_EQ(::mkfifo(tree.Path("data/logs/030426.log").c_str(), 0644), 0);
  std::filesystem::create_directories(tree.Path("data/logs/030326.log"));
  std::string big;
  for (int i = 0; i < 11000; ++i) big += "E  Read mail " + std::string(200, 'x') + "\r\n";
  tree.Write("data/logs/030126.log", big);
  // First in a child, before this process has read (and freed) a day: a day
  // of 2.3 MB is counted within 2 MiB more than the process holds, as
  // nothing of its text is kept.
#if !defined(__SANITIZE_ADDRESS__)
  const pid_t child = ::fork();
  if (child == 0) {
    // Large blocks from fresh mappings, so memory this process freed before
    // cannot serve them: the limit counts.
    ::mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    ::malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    const uint64_t room = (pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE))) + (uint64_t{2} << 20);
    const rlimit limit{room, room};
    ::setrlimit(RLIMIT_AS, &limit);
    // The day's 2.3 MB fit in the 2 MiB: what a day takes does not grow with its file.
    const std::vector<stats::DayFigures> tight = app::GatherDayFigures(tree.Base() + "DATA/LOGS/", today, 5);
    ::_exit(tight[4].reason == 0 && tight[4].counts[stats::Event::ReadEmail] == 11000 && tight[0].reason == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
  const std::vector<stats::DayFigures> days = app::GatherDayFigures(tree.Base() + "DATA/LOGS/", today, 5);
  const int reasons[] = {0, EINVAL, EISDIR, ENOENT, 0};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(days[k].reason, reasons[k]) << k;
}

TEST_F(StatsOverTenDays, DaysGatheredInParallelAreTheDaysGatheredOneByOne) {
  for (int back : {12, 23, 40}) tree_.Write(documents::DayLogOnDisk("data/logs/", today_, back), DayLog(back % 5));
  const std::string logs = tree_.Base() + "DATA/LOGS/";
  stats::TopCounter parallelTop, serialTop;
  const std::vector<stats::DayFigures> parallel =
      app::GatherDaysInParallel(logs, today_, 41, store::LogFormat::kAuto, &parallelTop);
  const std::vector<stats::DayFigures> serial =
      app::GatherDayFigures(logs, today_, 41, store::LogFormat::kAuto, &serialTop);
  ASSERT_EQ(parallel.size(), 41u);
  // Each log read counted once in the lists: John Doe calls and downloads
  // k + 1 times on a day written by DayLog(k), Jane Roe once on an odd k
  // (days 0-3, 5-7 and 9, then DayLog(2), DayLog(3) and DayLog(0)).
  const std::vector<stats::NameCount> callers = {{"JOHN DOE", 41 + 8}, {"JANE ROE", 5 + 1}};
  const std::vector<stats::NameCount> files = {{"DOOM19S.ZIP", 41 + 8}};
  EXPECT_EQ(parallelTop.TopCallers(5), callers);
  EXPECT_EQ(parallelTop.TopDownloads(5), files);
  EXPECT_EQ(serialTop.TopCallers(5), callers);
  EXPECT_EQ(serialTop.TopDownloads(5), files);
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

namespace {

// Each day's column is ten wide, right-aligned, with a blank before it
// whatever the cell: a day read, one that could not be (EACCES) and one
// missing, and a ten-digit figure, side by side.
TEST(StatsTable, EveryDaysCellKeepsItsColumn) {
  std::vector<stats::DayFigures> days(4);
  const console::Date dates[] = {{2027, 1, 3}, {2027, 1, 2}, {2027, 1, 1}, {2026, 12, 31}};
  const bool found[] = {true, false, false, true};
  const int reasons[] = {0, EACCES, ENOENT, 0};
  for (size_t i = 0; i < days.size(); ++i) {
    days[i].date = dates[i];
    days[i].found = found[i];
    days[i].reason = reasons[i];
  }
  days[0].totalLines = 2692;
  days[3].totalLines = 1234567890;
  const std::string table = "\n" + stats::StatsTable(days);
  // The figures' rows (User Logons) and the line count's.
  const std::string_view rows[] = {
      "Day                             01/03/27  01/02/27  01/01/27  12/31/26",
      "Total Lines                         2692    unread   missing 1234567890",
      "User Logons                            0    unread   missing         0",
  };
  for (std::string_view r : rows)
    EXPECT_NE(table.find("\n" + std::string(r) + "\n"), std::string::npos) << r << "\n" << table;
}

// The table in blocks that fit the width: the days in each block (and "T"
// and "M" where the Total and the Mean stand), every row within the width, and
// every block with all the labels in order.
TEST(StatsTable, BlocksOfDaysFitTheWidthAndTotalAndMeanCloseTheLast) {
  struct Case {
    int width;
    int days;
    bool anyRead;
    const char* blocks;
  };
  const Case cases[] = {
      {80, 20, true, "5,5,5,5,TM"},
      {200, 20, true, "17,3+TM"},
      {200, 17, true, "17,TM"},  // Total and Mean stay together
      {200, 15, true, "15+TM"},
      {79, 9, true, "4,4,1+TM"},
      // room for one column a block      {80, 1, true, "1"},  // one day: no Total or Mean
      {40, 2, true, "1,1,T,M"},
      {80, 3, false, "3"},  // no day read: nothing to total
  };
  for (const Case& c : cases) {
    std::vector<stats::DayFigures> days(static_cast<size_t>(c.days));
    for (size_t i = 0; i < days.size(); ++i) {
      days[i].date = documents::DaysBefore({2027, 1, 3}, static_cast<int>(i));
      days[i].found = c.anyRead && i % 3 != 1;
      days[i].reason = days[i].found ? 0 : ENOENT;
    }
    const std::string table = stats::StatsTable(days, c.width);
    std::string blocks;
    std::istringstream in(table + "\n");
    int row = 0, dates = 0;
    for (std::string line; std::getline(in, line);) {
      EXPECT_LE(static_cast<int>(line.size()), c.width) << c.width << ": " << line;
      if (line.empty()) {
        EXPECT_EQ(row, 2 + 38) << c.width << " " << c.days << ": a block's rows";
        row = 0;
        continue;
      }
      const std::string_view label = std::string_view(line).substr(0, 30);
      EXPECT_TRUE(label.starts_with(row == 0 ? "Day " : row == 1 ? "Total Lines " : "")) << line;
      if (row == 2 + 37) {
        EXPECT_TRUE(label.starts_with("User Inactive ")) << line;
      }
      if (row++ != 0) continue;
      const std::vector<std::string> cells = Cells(line);
      dates = static_cast<int>(
          std::count_if(cells.begin(), cells.end(), [](const std::string& x) { return x.size() == 8; }));
      if (!blocks.empty()) blocks += ",";
      if (dates > 0) blocks += std::to_string(dates);
      const bool total = std::count(cells.begin(), cells.end(), "Total") == 1;
      const bool mean = std::count(cells.begin(), cells.end(), "Mean") == 1;
      if (dates > 0 && (total || mean)) blocks += "+";
      blocks += std::string(total ? "T" : "") + (mean ? "M" : "");
    }
    EXPECT_EQ(blocks, c.blocks) << c.width << " " << c.days;
  }
}

// Total and Mean count the days that had a log alone: a missing day adds
// nothing and is not a day of the mean.
TEST(StatsTable, TheMeanIsOverTheDaysThatHadALog) {
  std::vector<stats::DayFigures> days(20);
  for (size_t i = 0; i < days.size(); ++i) {
    days[i].date = documents::DaysBefore({2027, 1, 3}, static_cast<int>(i));
    days[i].found = i % 3 != 1;  // 13 of the 20
    days[i].reason = days[i].found ? 0 : ENOENT;
    days[i].counts[stats::Event::UserLogons] = days[i].found ? static_cast<uint32_t>(i + 1) : 0;
    days[i].totalLines = days[i].found ? 100 : 0;
  }
  const std::string table = "\n" + stats::StatsTable(days, 200);
  for (const char* row : {"Day                             01/03/27  01/02/27  01/01/27  12/31/26  12/30/26",
                          "Day                             12/17/26  12/16/26  12/15/26     Total      Mean\n",
                          "Total Lines                          100       100   missing      1300     100.0\n",
                          "User Logons                           18        19   missing       133      10.2\n"})
    EXPECT_NE(table.find(std::string(1, '\n').append(row)), std::string::npos) << row << table;
}

}  // namespace

namespace {

// A log's two-digit year is read as the latest date at most a week after
// today, so a name up to a week ahead is not a century back; the days listed
// stop at the oldest log (the ten days the day keys reach always listed) and
// at the days asked.
TEST(LogDays, ReachTheOldestLogByTheLatestDateAWeekAfterToday) {
  struct Case {
    std::vector<std::string> names;
    int asked;
    int listed;  // days from today back to the oldest log, today's included
  };
  const Case cases[] = {
      {{"010327.log", "112426.log"}, 99999, 41},     // 11/24/2026, 40 days back
      {{"010327.log", "010527.log"}, 99999, 10},     // two days ahead: 01/05/2027, not 1927
      {{"010327.log", "011027.log"}, 99999, 10},     // seven days ahead: 01/10/2027
      {{"010327.log", "011127.log"}, 99999, 36518},  // eight days ahead: 01/11/1927
      {{"022924.log"}, 99999, 1040},                 // the leap day of 2024
      {{"022927.log"}, 99999, 10},                   // no 29 February in 1927 or 2027
      {{"123199.log"}, 99999, 9866},                 // 12/31/1999
      // the log is past the days asked: the ten alone
      {{"010327.log", "112426.log"}, 20, 10},
      {{"010327.log"}, 3, 3},
  };
  const console::Date today{2027, 1, 3};
  for (const Case& c : cases) {
    const testing_program::BbsTree tree;
    for (const std::string& n : c.names) tree.Write("data/logs/" + n, "E  Read mail\r\n");
    EXPECT_EQ(app::DaysWithLogs(tree.Base() + "DATA/LOGS/", today, c.asked), c.listed) << c.names.back();
  }
}

}  // namespace
