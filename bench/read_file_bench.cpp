// ReadFile on generated daily logs: the time a load takes (the loading panel
// and first screen included) and the memory its blocks hold against the
// file's length.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "program/program.h"
#include "tests/test_program.h"

namespace {

// A daily log of the given number of lines, about 85 bytes each, in the
// BBS's own line formats.
std::string DailyLog(int lines) {
  static const char* const kFormats[] = {
      "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)   #%05d",
      "++ (0012)  JOHN DOE                   Logon 1234 - 1      call number %05d",
      "   E,ER,F,FD,FL,FN,FS,Q,D,DD,DL,DN,DS,E,ER,M,MA,MR,S,X,Y,Z  key press %05d",
      "D- Downloaded DOOM19S.ZIP from GAMES Shareware                     file %05d",
      "P+ Posted on MAIN General Chat                                     post %05d",
      "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1 %05d",
  };
  std::string text;
  char line[128];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, kFormats[i % 6], i);
    text += line;
    text += "\r\n";
  }
  return text;
}

void BM_ReadFile(benchmark::State& state) {
  testing_program::BbsTree tree;
  const std::string log = DailyLog(static_cast<int>(state.range(0)));
  tree.Write("data/logs/031596.log", log);
  testing_program::TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  p.con.Window(1, 2, 80, p.con.Rows());
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    p.paths.CurrentPath = tree.Path("data/logs/031596.log");
    documents::SetDocKind(p, store::Kind::kDailyLog);
    documents::ReadFile(p);
    benchmark::DoNotOptimize(p.doc.LastLine);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(log.size()));
  state.counters["file_bytes"] = static_cast<double>(log.size());
  state.counters["MemAllocated"] = static_cast<double>(p.doc.Mem.MemAllocated);
  state.counters["held_per_byte"] = static_cast<double>(p.doc.Mem.MemAllocated) / static_cast<double>(log.size());
}
BENCHMARK(BM_ReadFile)->Arg(2000)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace
