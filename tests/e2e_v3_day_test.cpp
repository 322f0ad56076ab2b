// A day of the current BBS, written by scripts/make-v3-day.py with the counts
// of what happened: Quick Stats, --stats --json and WFC.ANS each show those
// counts, on three seeds. The figures are found by their labels as the panel
// and WFC.ANS print them, and named by the JSON names lomvik(1) gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/batch.h"
#include "tests/figure_names.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"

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

class V3Day : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    today_ = console::BatchBackend().Today();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today_.year, today_.month, today_.day);
    const Ran made = Shell("python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py " + tree_.Base() + " --seed " +
                           std::to_string(GetParam()) + " --date " + date + " 2>&1");
    ASSERT_EQ(made.code, 0) << made.out;
    const std::string json = tree_.Read("expected.json");
    const std::smatch counts = Match(json, R"re("counts"\s*:\s*\{([^}]*)\})re");
    ASSERT_FALSE(counts.empty()) << json;
    const std::string body = counts[1];
    const std::regex pair(R"re("([a-z0-9_]+)"\s*:\s*(\d+))re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      expected_[(*it)[1]] = std::stoi((*it)[2]);
    ASSERT_EQ(expected_.size(), 38u) << json;
    // A 3.x log writes no "P-": WFC.ANS's one figure that Quick Stats does not show.
    expected_["removed_message"] = 0;
  }
  static std::smatch Match(const std::string& s, const char* re) {
    std::smatch m;
    std::regex_search(s, m, std::regex(re));
    return m;
  }
  // The figures Quick Stats shows for the day, opened in the viewer.
  Figures QuickStats() {
    testing_viewer::Viewer v;
    v.backend.SetDate(today_);
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.LogsDir = tree_.Base() + "DATA/LOGS/";
    v.P().kind.Set('B');
    v.Press('0');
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
    const Ran run = Shell("cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " --stats --json 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    *dialect = Match(run.out, R"re("dialect":"([a-z0-9]+)")re")[1];
    const std::string body = Match(run.out, R"re("counts":\{([^}]*)\})re")[1];
    Figures out;
    const std::regex pair(R"re("([a-z0-9_]+)":(\d+))re");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
      out[(*it)[1]] = std::stoi((*it)[2]);
    return out;
  }
  // WFC.ANS's 19 count rows, the colour sequences taken out: a left cell of
  // 34 + 6 columns, then the right cell.
  Figures Wfc() {
    const Ran run = Shell("cd / && env -i SBBSNODE=" + tree_.Node() + " " LOMVIK_BINARY " BUILD.WFC </dev/null 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string text = std::regex_replace(tree_.Read("text/menu/WFC.ANS"), std::regex("\x1b\\[[0-9;]*m"), "");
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

  console::Date today_;
  BbsTree tree_;
  Figures expected_;
};

TEST_P(V3Day, QuickStatsStatsAndWfcShowWhatHappened) {
  Figures quickStats = QuickStats();
  ASSERT_EQ(quickStats.size(), 38u);
  for (const auto& [name, count] : quickStats) EXPECT_EQ(count, expected_.at(name)) << "Quick Stats: " << name;

  std::string dialect;
  const Figures json = StatsJson(&dialect);
  EXPECT_EQ(dialect, "v3");
  ASSERT_EQ(json.size(), 38u);
  for (const auto& [name, count] : json) EXPECT_EQ(count, expected_.at(name)) << "--stats --json: " << name;

  const Figures wfc = Wfc();
  ASSERT_EQ(wfc.size(), 38u);
  for (const auto& [name, count] : wfc) EXPECT_EQ(count, expected_.at(name)) << "WFC.ANS: " << name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, V3Day, ::testing::Values(1, 2, 3));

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
