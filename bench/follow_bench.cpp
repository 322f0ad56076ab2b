// Following a growing daily log: the quiet reload that a change of the file
// other than growth causes (the whole log read and indexed again, the logon
// list appended, the window and status rows redrawn), for a log of 2,000 and
// 12,000 lines; and reading on after one line was appended (the line read
// and indexed, the logon list moved down, the window and status rows
// redrawn), at 6,000 and 12,000 lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "documents/doc_select.h"
#include "documents/follow.h"
#include "documents/read_file.h"
#include "program/program.h"
#include "tests/test_program.h"

namespace {

std::string Log(int lines) {
  std::string text;
  char line[96];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "++ (0012)  JOHN DOE                   Logon 1234 - 1      call number %05d\r\n",
                  i);
    text += i % 3 == 0 ? line : "   E,ER,F,FD,FL,FN,FS,Q,D,DD,DL,DN,DS,E,ER,M,MA,MR,S,X,Y,Z  key press\r\n";
  }
  return text;
}

void BM_QuietReload(benchmark::State& state) {
  testing_program::BbsTree tree;
  const std::string log = Log(static_cast<int>(state.range(0)));
  tree.Write("data/logs/031596.log", log);
  std::string lol;  // the day's logon list beside it, as on a BBS: 40 callers
  for (int i = 0; i < 40; ++i) lol += "JOHN DOE                      28800  10:00  10:15   15  2  0  1  0  0  1\r\n";
  tree.Write("data/logs/031596.lol", lol);
  testing_program::TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  p.paths.CurrentPath = tree.Path("data/logs/031596.log");
  documents::SetDocKind(p, store::Kind::kDailyLog);
  documents::ReadFile(p);
  p.view.CurLine = p.doc.LastLine;  // following the end
  for (auto _ : state) {            // NOLINT(clang-analyzer-deadcode.DeadStores)
    documents::QuietReload(p);
    benchmark::DoNotOptimize(p.doc.LastLine);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
  state.counters["file_bytes"] = static_cast<double>(log.size());
}
BENCHMARK(BM_QuietReload)->Arg(2000)->Arg(12000)->Unit(benchmark::kMillisecond);

void BM_QuietAppend(benchmark::State& state) {
  testing_program::BbsTree tree;
  tree.Write("data/logs/031596.log", Log(static_cast<int>(state.range(0))));
  std::string lol;
  for (int i = 0; i < 40; ++i) lol += "JOHN DOE                      28800  10:00  10:15   15  2  0  1  0  0  1\r\n";
  tree.Write("data/logs/031596.lol", lol);
  testing_program::TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  documents::SetDocKind(p, store::Kind::kDailyLog);
  documents::LoadDayLog(p, 0);  // today's log on the test clock: it keeps its newest lines
  documents::FollowShownDocument(p);
  p.view.CurLine = p.doc.FileLines - 1;  // following the end
  const std::string path = tree.Path("data/logs/031596.log");
  std::ofstream log(path, std::ios::binary | std::ios::app);
  const std::string line = "   Appended line of the caller's activity, as the BBS writes it\r\n";
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    log << line << std::flush;
    if (!documents::QuietAppend(p, documents::StampOf(p.follow.logOnDisk, path), p.follow.lol)) {
      state.SkipWithError("not read on");
      break;
    }
    p.view.CurLine = p.doc.FileLines - 1;
  }
  state.counters["lines_at_end"] = static_cast<double>(p.doc.FileLines);
}
// A thousand lines each: the log stays near the length named.
BENCHMARK(BM_QuietAppend)->Arg(6000)->Arg(12000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
