// Event counting over a full index of daily-log lines, a day counted line by
// line in each way its dialect can be chosen, and building WFC.ANS.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "stats/day_counter.h"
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
  // Counts lines rather than passes, so the reported rate is lines per second and stays comparable
  // if the log's length changes.
  state.SetItemsProcessed(state.iterations() * log.doc.FileLines);
}
BENCHMARK(BM_CountEvents12000Lines);

// The DOS day fed to a DayCounter: with the dialect left to the lines
// (auto: both dialects counted to the end, as no 3.x code comes), named
// dos, or named v3.
void BM_DayCounter12000Lines(benchmark::State& state) {
  BusyLog log;
  const auto format = static_cast<store::LogFormat>(state.range(0));
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    stats::DayCounter counter(format, "John Doe");
    store::ForEachFileLine(log.doc, [&counter](std::string_view line) { counter.Add(line); });
    benchmark::DoNotOptimize(counter.Counts());
  }
  state.SetItemsProcessed(state.iterations() * log.doc.FileLines);
}
BENCHMARK(BM_DayCounter12000Lines)
    ->ArgName("format")
    ->Arg(static_cast<int>(store::LogFormat::kAuto))
    ->Arg(static_cast<int>(store::LogFormat::kDos))
    ->Arg(static_cast<int>(store::LogFormat::kV3));

void BM_BuildWfcText(benchmark::State& state) {
  BusyLog log;
  const config::ColorScheme scheme;
  stats::WfcFacts facts;
  // Counted once before the timed loop, so the benchmark measures building the text and not the
  // counting.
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
