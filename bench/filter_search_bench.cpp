// The filtered view, the ten-day search and --stats over full daily logs:
// a filter turned on and off over 12,000 lines, the search of ten such logs
// (read from disk, logon lists appended) and the figures of ten days.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/stats_option.h"
#include "console/batch.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/read_file.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "search/ten_day_search.h"
#include "tests/test_program.h"

namespace {

// A daily log of 12,000 lines in the BBS's own line formats, about 85 bytes each.
std::string FullDay(int seed) {
  static const char* const kFormats[] = {
      "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)   #%05d",
      "++ (0012)  JOHN DOE                   Logon 1234 - 1      call number %05d",
      "   E,ER,F,FD,FL,FN,FS,Q,D,DD,DL,DN,DS,E,ER,M,MA,MR,S,X,Y,Z  key press %05d",
      "D- Downloaded DOOM19S.ZIP from GAMES Shareware                     file %05d",
      "E! Duplicate message                                              error %05d",
      "P+ Posted on MAIN General Chat                                     post %05d",
      "   Hung up                                                         call %05d",
      "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1 %05d",
  };
  std::string text;
  char line[128];
  for (int i = 0; i < 12000; ++i) {
    std::snprintf(line, sizeof line, kFormats[(i + seed) % 8], i);
    text += line;
    text += "\r\n";
  }
  return text;
}

// Ten full days below a tree, today being 5 March 2026.
struct TenFullDays {
  TenFullDays() {
    for (int k = 0; k < search::kSearchDays; ++k) {
      std::string name = documents::DayLogName("data/logs/", kToday, k);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      tree.Write(name, FullDay(k));
    }
  }
  static constexpr console::Date kToday{2026, 3, 5};
  testing_program::BbsTree tree;
};

void LoadToday(testing_program::TestProgram& t, const testing_program::BbsTree& tree) {
  t.UseTree(tree);
  t.backend.SetDate(TenFullDays::kToday);
  program::Program& p = t.P();
  p.paths.CurrentPath = documents::DayLogName(p.paths.LogsDir, TenFullDays::kToday, 0);
  p.kind.Set(store::Kind::kDailyLog);
  documents::ReadFile(p);
}

// A text filter on, the window redrawn, and off again (the window redrawn).
void BM_FilterText12000Lines(benchmark::State& state) {
  TenFullDays days;
  testing_program::TestProgram t;
  LoadToday(t, days.tree);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    documents::ApplyFilter(t.P(), program::FilterKind::kText, "john doe");
    documents::ClearFilter(t.P());
  }
  state.counters["lines"] = t.P().doc.LastLine + 1;
}
BENCHMARK(BM_FilterText12000Lines)->Unit(benchmark::kMillisecond);

void BM_FilterProblems12000Lines(benchmark::State& state) {
  TenFullDays days;
  testing_program::TestProgram t;
  LoadToday(t, days.tree);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    documents::ApplyFilter(t.P(), program::FilterKind::kProblems, "");
    documents::ClearFilter(t.P());
  }
}
BENCHMARK(BM_FilterProblems12000Lines)->Unit(benchmark::kMillisecond);

// Ten logs read from disk and searched: what s costs before its panel shows.
// The argument is the number of threads (0: as many as SearchThreads gives).
void BM_SearchTenDays(benchmark::State& state) {
  TenFullDays days;
  const std::string logs = days.tree.Base() + "DATA/LOGS/";
  const auto threads = static_cast<unsigned>(state.range(0));
  size_t hits = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    hits = search::SearchDays(logs, TenFullDays::kToday, "hung up", store::LogFormat::kAuto, threads).hits.size();
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["threads"] = threads == 0 ? search::SearchThreads() : threads;
}
BENCHMARK(BM_SearchTenDays)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// --stats --days 10 without the process: read, count and print the table.
void BM_StatsTenDays(benchmark::State& state) {
  TenFullDays days;
  const std::string logs = days.tree.Base() + "DATA/LOGS/";
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    const auto figures = app::GatherDayFigures(logs, TenFullDays::kToday, 10);
    benchmark::DoNotOptimize(stats::StatsTable(figures));
  }
}
BENCHMARK(BM_StatsTenDays)->Unit(benchmark::kMillisecond);

}  // namespace
