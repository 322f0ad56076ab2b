// The idle time-out on the headless back end: a wait of 180 seconds of the
// test clock, countdown panel and all, must cost next to no real time, so
// that the tests of every time-out run at once. And the terminal writer's
// share of a Down: the window scrolled, a new line and the status row's line
// number written, then the five updates of a key (the one after the key and
// four with nothing changed: the key wait and the key reads' refreshes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/dialogs.h"
#include "console/headless.h"
#include "console/term_caps.h"
#include "console/term_writer.h"
#include "console/text_screen.h"
#include "program/program.h"

namespace {

void BM_HeadlessTimeOut180s(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    console::HeadlessBackend backend;
    backend.SetAvailableRows(25);
    auto program = std::make_unique<program::Program>(backend);
    program->scheme.TimeOut = 180;
    const uint32_t start = backend.Clock();
    const uint16_t code = program->panels.WaitKey(console::WaitMode::kRead);
    benchmark::DoNotOptimize(code);
    if (code != 68 || backend.Clock() - start != 180) state.SkipWithError("the wait did not time out after 180 s");
  }
}
BENCHMARK(BM_HeadlessTimeOut180s)->Unit(benchmark::kMicrosecond);

void BM_WriterDown(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto caps = console::LoadTermCaps(state.range(1) != 0 ? "pc3" : "xterm-256color");
  if (!caps) {
    state.SkipWithError("no terminfo entry");
    return;
  }
  console::TermWriter writer(*caps, console::Charset::kCp437);
  console::TextScreen s;
  s.SetMode(rows == 25 ? console::kModeC80 : console::kModeC4350, rows);
  s.SetCursorShape(console::CursorShape::kHidden);
  writer.Begin(rows);
  int line = 0;
  const auto down = [&s, &line] {
    s.Window(1, 4, 80, s.Rows());
    s.GotoXY(1, s.Rows() - 3);
    s.SetAttribute(static_cast<uint8_t>(9 + line % 3));
    s.Write("\n\r");
    s.WriteGlyphs("10:0" + std::to_string(line % 10) + " Node 1 line " + std::to_string(line) + " of the day, " +
                  std::string(static_cast<size_t>(line % 40), '.'));
    s.Window(1, 1, 80, s.Rows());
    s.GotoXY(70, 2);
    s.SetAttribute(0x1E);
    s.WriteGlyphs(std::to_string(line));
    ++line;
  };
  for (int i = 0; i < rows; ++i) down();
  size_t bytes = writer.Update(s).size();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    down();
    bytes += writer.Update(s).size();
    for (int refresh = 0; refresh < 4; ++refresh) bytes += writer.Update(s).size();
  }
  benchmark::DoNotOptimize(bytes);
}
// Rows, and pc3 (1) or xterm-256color (0).
BENCHMARK(BM_WriterDown)->Args({25, 0})->Args({50, 0})->Args({25, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
