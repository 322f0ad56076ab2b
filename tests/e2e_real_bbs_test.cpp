// Days the real BBS wrote for scripted callers (scripts/real-bbs): its own
// daily log, logon list and logon.lst, kept under tests/fixtures/real-bbs
// with calls.json, the callers' record of what each call did. Quick Stats,
// --stats --json and WFC.ANS must show what the calls did; the figures the
// log cannot tell are named. Every line the BBS wrote is drawn in the colours
// of its kind, and the logon list shows each record whole, in its codes'
// colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/batch.h"
#include "tests/figure_names.h"
#include "tests/line_colour_fixture.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

namespace {

namespace fs = std::filesystem;
using Figures = std::map<std::string, int>;
using testing_program::BbsTree;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path FixtureDir(const std::string& run) { return fs::path(LOMVIK_SOURCE_DIR "/tests/fixtures/real-bbs") / run; }

// One call of calls.json: its tallies of what the caller saw happen.
struct CallRecord {
  int number = 0;
  std::string day;  // the BBS's date the call ended on, as its screens showed it ("2027-01-04")
  std::map<std::string, int> did;
  int Did(const std::string& what) const {
    const auto it = did.find(what);
    return it == did.end() ? 0 : it->second;
  }
};

std::vector<CallRecord> ReadCalls(const std::string& run) {
  std::vector<CallRecord> calls;
  std::istringstream in(Slurp(FixtureDir(run) / "calls.json"));
  const std::regex number(R"re("call": (\d+))re"), did(R"re("did": \{([^}]*)\})re"), pair(R"re("([a-z_]+)": (\d+))re"),
      day(R"re("bbs_day": "([0-9-]+)")re");
  for (std::string line; std::getline(in, line);) {
    std::smatch n, d;
    if (!std::regex_search(line, n, number) || !std::regex_search(line, d, did)) continue;
    CallRecord c;
    c.number = std::stoi(n[1]);
    std::smatch when;
    if (std::regex_search(line, when, day)) c.day = when[1];
    const std::string body = d[1];
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      c.did[(*it)[1]] = std::stoi((*it)[2]);
    calls.push_back(c);
  }
  return calls;
}

// What the calls did, as the figures a log of theirs must show. A call
// leaves lines only once it logged on or began a registration (the BBS cuts
// the node log of any other call): those calls' wrong passwords are in the
// hack log, not the daily log.
Figures Expected(const std::vector<CallRecord>& calls) {
  Figures f;
  for (const testing_figures::FigureName& n : testing_figures::kFigureNames) f[std::string(n.json)] = 0;
  f["removed_message"] = 0;
  for (const CallRecord& c : calls) {
    const bool leavesLines = c.Did("logon") > 0 || c.Did("registration_begun") > 0;
    if (!leavesLines) continue;
    f["modem_connection_established"] += 1;
    f["modem_connection_terminated"] += 1;  // a hang-up ends its block as a log-off does
    f["user_logons"] += c.Did("logon");
    f["logon_errors"] += c.Did("wrong_password");
    f["new_user_begins"] += c.Did("registration_begun") > 0 ? 1 : 0;
    f["new_user_finishes"] += c.Did("registration_completed");
    f["new_user_fails"] += c.Did("registration_given_up") + c.Did("registration_refused") > 0 ? 1 : 0;
    f["posted_message"] += c.Did("post");
    f["chat_function"] += c.Did("page_sysop") + c.Did("node_message");
    f["read_email"] += c.Did("mail_read");
    f["sent_email"] += c.Did("email_sent") + c.Did("feedback");
    // Every logon runs the logon event (its bulletins shown), and doors.
    f["external_program"] += c.Did("logon_event_shown") + c.Did("external_program");
    f["upload"] += c.Did("upload");
    f["attempted_upload"] += c.Did("upload_cancelled");
    f["download"] += c.Did("download");
    // The time bank: a deposit (its tally the minutes banked) writes one
    // "*+", a conversion (its tally the credit blocks) a "$-" and a "*+";
    // a log-off that draws on the bank writes ">>". The sysop's user editor
    // gives credits and minutes without a line: no figure tells them.
    const int deposits = c.Did("minutes_deposited") > 0 ? 1 : 0, conversions = c.Did("credits_converted") > 0 ? 1 : 0;
    f["gained_minutes"] += deposits + conversions;
    f["lost_credits"] += conversions;
    f["lost_minutes"] += c.Did("drew_on_bank");
  }
  return f;
}

// The figures a 3.x log cannot tell, zero on a day of telnet calls: no modem
// speeds or RIP terminal, no modem errors, no deleted mail or text-file reads
// (3.x logs neither), and a hang-up at a menu is no "User Hang up" (that is
// a hang-up in a transfer); a call that never logged on leaves no line.
const std::set<std::string> kUntold = {"connection_14400_to_28800",
                                       "connection_14400",
                                       "connection_9600",
                                       "connection_2400",
                                       "modem_connection_ripscript",
                                       "modem_error",
                                       "deleted_email",
                                       "read_text_file",
                                       "user_hang_up"};

// A run and one of its days, by the name of its log ("010427").
struct RunDay {
  const char* run;
  const char* log;
};
void PrintTo(const RunDay& d, std::ostream* os) { *os << d.run << " " << d.log; }

// A real day copied into a fresh tree as today's log and logon list, and the
// calls that ended on it (those a log-off screen dated; a call without a date
// is of the only day of its run).
class RealDay : public ::testing::TestWithParam<RunDay> {
 protected:
  void SetUp() override {
    today_ = console::BatchBackend().Today();
    const RunDay& param = GetParam();
    const fs::path dir = FixtureDir(param.run);
    const std::string day = DayName(today_);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::string rel = fs::relative(entry.path(), dir).string();
      const fs::path p(rel);
      if (p.parent_path() == "data/logs") {
        if (p.stem() != param.log) continue;
        rel = "data/logs/" + day + p.extension().string();
        if (p.extension() == ".log") log_ = Slurp(entry.path());
      }
      tree_.Write(rel, Slurp(entry.path()));
    }
    ASSERT_FALSE(log_.empty()) << dir << " " << param.log;
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
    const std::string log = param.log;  // MMDDYY
    const std::string date = "20" + log.substr(4, 2) + "-" + log.substr(0, 2) + "-" + log.substr(2, 2);
    for (const CallRecord& c : ReadCalls(param.run))
      if (c.day.empty() || c.day == date) calls_.push_back(c);
    ASSERT_GE(calls_.size(), 2u);
  }
  static std::string DayName(console::Date d) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d%02d%02d", d.month, d.day, d.year % 100);
    return name;
  }
  void OpenToday(testing_viewer::Viewer& v) const {
    v.backend.SetDate(today_);
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v.P().kind.Set(store::Kind::kDailyLog);
    v.Press('0');
  }
  static void Note(Figures& out, const std::string& label, const std::string& count) {
    const std::string_view name = testing_figures::JsonNameOf(label);
    ASSERT_FALSE(name.empty()) << "no figure is labelled \"" << label << "\"";
    const std::string n = testing_figures::PlainLabel(count);
    out[std::string(name)] = n == "-" ? 0 : std::stoi(n);
  }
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
  Figures StatsJson(std::string* dialect) {
    const auto run = testing_program::RunCommand("cd / && env -i SBBSNODE=" + tree_.Node() +
                                                 " " LOMVIK_BINARY " --stats --json 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    std::smatch m;
    if (std::regex_search(run.out, m, std::regex(R"re("dialect":"([a-z0-9]+)")re"))) *dialect = m[1];
    Figures out;
    if (!std::regex_search(run.out, m, std::regex(R"re("counts":\{([^}]*)\})re"))) return out;
    const std::string body = m[1];
    const std::regex pair(R"re("([a-z0-9_]+)":(\d+))re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
  }
  // WFC.ANS's 19 rows of counts, its colour sequences taken out.
  Figures Wfc() {
    const auto run = testing_program::RunCommand("cd / && env -i SBBSNODE=" + tree_.Node() +
                                                 " " LOMVIK_BINARY " BUILD.WFC </dev/null 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string text = std::regex_replace(tree_.Read("text/menu/WFC.ANS"), std::regex("\x1b\\[[0-9;]*m"), "");
    Figures out;
    std::istringstream rows(text);
    std::string row;
    const auto utf8 = [](const std::string& cp437) {
      std::string u;
      for (char c : cp437) u += c == '\xF9' ? std::string("\xE2\x88\x99") : std::string(1, c);
      return u;
    };
    for (int r = 0; r < 19 && std::getline(rows, row, '\n'); ++r) {
      if (!row.empty() && row.front() == '\r') row.erase(0, 1);
      if (!row.empty() && row.back() == '\r') row.pop_back();
      if (row.size() < 72) {
        ADD_FAILURE() << "row " << r << " is short: " << row;
        continue;
      }
      Note(out, utf8(row.substr(0, 34)), row.substr(34, 6));
      Note(out, utf8(row.substr(40, 31)), row.substr(71));
    }
    return out;
  }

  console::Date today_;
  BbsTree tree_;
  std::string log_;
  std::vector<CallRecord> calls_;
};

TEST_P(RealDay, QuickStatsStatsAndWfcShowWhatTheCallsDid) {
  const Figures want = Expected(calls_);
  for (const std::string& untold : kUntold) EXPECT_EQ(want.at(untold), 0) << untold;
  const Figures panel = QuickStats();
  ASSERT_EQ(panel.size(), 38u);
  for (const auto& [name, count] : panel) EXPECT_EQ(count, want.at(name)) << "Quick Stats: " << name;
  std::string dialect;
  const Figures json = StatsJson(&dialect);
  EXPECT_EQ(dialect, "v3");
  ASSERT_EQ(json.size(), 38u);
  for (const auto& [name, count] : json) EXPECT_EQ(count, want.at(name)) << "--stats --json: " << name;
  const Figures wfc = Wfc();
  ASSERT_EQ(wfc.size(), 38u);
  for (const auto& [name, count] : wfc) EXPECT_EQ(count, want.at(name)) << "WFC.ANS: " << name;
}

// --- colours ---

using line_colour::CS;
using line_colour::LineDrawing;

// The pair that colours a line's code, by the code (docs/v3-logs.md), for
// every code the real days hold; a line of three blanks is a key press, a
// node message's text or more about the call, each in a colour of its own.
// clang-format off
const std::map<std::string, colouring::PairRef> kCodePair = {
    {"@ ", &CS::ModemConOdd}, {"@+", &CS::ModemConOdd}, {"@-", &CS::ModemTerOdd},
    {"N ", &CS::NewUserBeg}, {"N+", &CS::NewUserFin}, {"N!", &CS::NewUserFal}, {"N-", &CS::NewUserFal},
    {"++", &CS::LogonOdd}, {"+!", &CS::LogonError}, {"X-", &CS::ExternOdd}, {"E ", &CS::EmailRea},
    {"E+", &CS::EmailSenOdd}, {"P+", &CS::PostAddOdd}, {"C ", &CS::Chat}, {"S!", &CS::SysopSecFuc},
    {"!=", &CS::NodeNote}, {"U+", &CS::UpRecOdd}, {"U!", &CS::UpErr}, {"D-", &CS::DownRecOdd},
    {"$-", &CS::CreditOdd}, {"*+", &CS::MinutesOdd}, {">>", &CS::MinutesOdd},
};
// clang-format on

// Every line of the day drawn as a 3.x log: its code in its kind's colour, and
// no character of it in the normal colour a line of no known kind takes (up
// to a Ctrl-A code, after which the codes' colours hold).
TEST_P(RealDay, EveryLineIsColouredByItsKind) {
  std::istringstream in(log_);
  std::set<std::string> codes;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.empty()) continue;
    LineDrawing d;
    d.doc.Dialect = store::LogDialect::kV3;
    d.Draw(line);
    const std::string code = line.substr(0, 2);
    if (code != "  " && line[0] != '\x01') {
      const auto it = kCodePair.find(code);
      ASSERT_NE(it, kCodePair.end()) << "a code the table does not know: " << line;
      codes.insert(code);
      EXPECT_EQ(d.AttrAt(0), d.A(it->second)) << line;
    }
    // A node message's Ctrl-A codes colour the rest of its line themselves.
    const size_t codesFrom = std::min(line.find('\x01'), line.size());
    for (int i = 0; i < std::min<int>(78, static_cast<int>(codesFrom)); ++i) {
      if (line[static_cast<size_t>(i)] != ' ') {
        EXPECT_NE(d.AttrAt(i), d.Normal()) << "position " << i << " of " << line;
      }
    }
  }
  EXPECT_GE(codes.size(), 8u);
}

// Lines of shapes no generator wrote, as the real days hold them, in every
// character's colour: a registration's short log-off (its "T" switches the
// pair as in the field line), the new day's line, a password echoed, a sysop
// command written straight after the key before it (no comma, no ";": key
// presses still), the time bank's line before its adjustments.
TEST(RealLines, ShapesOnlyTheRealDaysShowed) {
  using line_colour::K;
  const line_colour::Key odd = K('o', &CS::ModemTerOdd), even = K('e', &CS::ModemTerEven);
  // The first 78 characters of a logon error, all a line shows.
  const std::string echoed =
      std::string("+! (0003)  Bo Ek                      FAILED Password attempt: 'NOPE1' expected: 'TALLBARR9'")
          .substr(0, 78);
  const std::vector<line_colour::ColourCase> cases = {
      {"@- 12:03p  T:  5 sec", std::string(11, 'o') + "e*", {odd, even}},
      {"@- 12:00a  T:  1   R:  0   P:  1",
       std::string(11, 'o') + std::string(8, 'e') + std::string(8, 'o') + "e*",
       {odd, even}},
      {"!= New Day - Prev: Sun Jan 03 2027 12:00 am ", "X*", {K('X', &CS::NodeNote)}},
      {echoed, "X*", {K('X', &CS::LogonError)}},
      {"N! Warning: same IP address as user #1 Ada Lind", "X*", {K('X', &CS::NewUserFal)}},
      {"   QUEDIT Bo Ek,O", std::string(15, 'k') + "ck", {K('k', &CS::UserKeyPress), K('c', &CS::UserKeyPressComa)}},
      {"   Credit to Minute Conversion", "X*", {K('X', &CS::SbbsTextDefault)}},
  };
  line_colour::ExpectCases(store::Kind::kDailyLog, cases,
                           [](LineDrawing& d) { d.doc.Dialect = store::LogDialect::kV3; });
}

// The day's logon.lst on l: each record whole (79 characters after its
// codes), each field in the colour its codes give.
TEST_P(RealDay, LogonListIsWholeAndColoured) {
  const std::string lst = tree_.Read("data/logon.lst");
  std::vector<std::string> records;
  std::istringstream in(lst);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (!line.empty()) records.push_back(std::regex_replace(line, std::regex("\x01."), ""));
  }
  ASSERT_FALSE(records.empty());
  testing_viewer::Viewer v;
  OpenToday(v);
  v.Press('l');
  for (size_t r = 0; r < records.size() && r < 20; ++r) {
    const int row = 5 + static_cast<int>(r);  // after the file's first, empty line
    const std::string& rec = records[r];
    ASSERT_EQ(rec.size(), 79u) << rec;
    EXPECT_EQ(v.Row(row, 1, 79), rec) << "record " << r;
    // "\1n\1h\1m%-2d \1n\1m%-6u \1w\1h%-25.25s \1m%-25.25s\1n\1m%02u:%02u \1h%-8.8s \1n\1m%3d"
    // (text.dat's LastFewCallersFmt): node, logon number, alias, location,
    // time, connection, calls today.
    const std::vector<std::pair<int, uint8_t>> columns = {
        {1, console::MakeAttr(13, 0)},  {4, console::MakeAttr(5, 0)},  {12, console::MakeAttr(15, 0)},
        {38, console::MakeAttr(13, 0)}, {64, console::MakeAttr(5, 0)}, {70, console::MakeAttr(13, 0)},
        {79, console::MakeAttr(5, 0)}};
    for (const auto& [column, attr] : columns)
      EXPECT_EQ(testing_screen::Attr(v.Con(), column, row), attr) << "column " << column << " of " << rec;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, RealDay,
                         ::testing::Values(RunDay{"day", "010327"}, RunDay{"midnight", "010327"},
                                           RunDay{"midnight", "010427"}, RunDay{"adjust", "010327"}));

}  // namespace
