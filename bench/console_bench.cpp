// The idle time-out on the headless back end: a wait of 180 seconds of the
// test clock, countdown panel and all, must cost next to no real time, so
// that the tests of every time-out run at once.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/dialogs.h"
#include "console/headless.h"
#include "program/program.h"

namespace {

void BM_HeadlessTimeOut180s(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    console::HeadlessBackend backend;
    backend.SetAvailableRows(25);
    auto program = std::make_unique<frame::Program>(backend);
    program->scheme.TimeOut = 180;
    const uint32_t start = backend.Clock();
    const uint16_t code = program->panels.WaitKey(console::WaitMode::kRead);
    benchmark::DoNotOptimize(code);
    if (code != 68 || backend.Clock() - start != 180) state.SkipWithError("the wait did not time out after 180 s");
  }
}
BENCHMARK(BM_HeadlessTimeOut180s)->Unit(benchmark::kMicrosecond);

}  // namespace
