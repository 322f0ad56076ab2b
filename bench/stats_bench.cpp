// Event counting over a full index of daily-log lines, and building WFC.ANS.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "stats/event_counts.h"
#include "stats/wfc_builder.h"

namespace {

// A day of calls, repeated to 12,000 lines.
struct BusyLog {
  BusyLog() {
    const char* call[] = {
        "@  07:15p  Tue Mar 04 1997            Node   1  28800bps (V.34/ARQ)",
        "++ (0012)  JOHN DOE                   Logon 1234 - 1",
        "   E,ER,F,FD,/X,Q",
        "E  Read mail",
        "P+ Posted on MAIN General Chat",
        "D- Downloaded DOOM19S.ZIP from GAMES Shareware",
        "   Estimated Time: 00:01:12  Transfer Time: 00:01:30",
        "X- Ran external: Trade Wars 2002",
        "   Hung up",
        "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1",
        "",
    };
    for (int i = 0; static_cast<int>(text.size()) < 12000; ++i) text.emplace_back(call[i % 11]);
    store::PutLines(doc, text);
  }
  std::vector<std::string> text;
  store::Document doc;
};

void BM_CountEvents12000Lines(benchmark::State& state) {
  BusyLog log;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(stats::CountEvents(log.doc));
  }
  state.SetItemsProcessed(state.iterations() * log.doc.FileLines);
}
BENCHMARK(BM_CountEvents12000Lines);

void BM_BuildWfcText(benchmark::State& state) {
  BusyLog log;
  const config::ColorScheme scheme;
  stats::WfcFacts facts;
  facts.counts = stats::CountEvents(log.doc);
  facts.errorLogFound = true;
  facts.userName = "JOHN DOE";
  facts.userLogons = 1090;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(stats::BuildWfcText(scheme, facts));
  }
}
BENCHMARK(BM_BuildWfcText);

}  // namespace
