// The nodes panel (u) on a BBS of 64 nodes: node.dab read, every alias
// looked up in name.dat, the panel drawn and the screen put back, on the
// headless screen; and the read alone, as lomvik --nodes does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/key_loop.h"
#include "console/headless.h"
#include "program/program.h"
#include "stats/nodes_now.h"
#include "store/text_file.h"

namespace {

constexpr int kNodes = 64;

// A tree of kNodes nodes, each in use by another of 200 users, reading messages.
class NodesTree {
 public:
  NodesTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lomvik-bench-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    std::filesystem::create_directories(root_ + "/ctrl");
    std::filesystem::create_directories(root_ + "/data/user");
    std::string dab;
    for (int n = 1; n <= kNodes; ++n) {
      const int user = 3 * n;
      const char record[15] = {
          3, 0, 1, static_cast<char>(user & 0xFF), static_cast<char>(user >> 8), '\xFF', '\xFF', 0, 0, 0, 0, 0,
          0, 0, 0};
      dab.append(record, sizeof record);
    }
    std::ofstream(root_ + "/ctrl/node.dab", std::ios::binary) << dab;
    std::string names;
    for (int u = 1; u <= 200; ++u) {
      std::string alias = "Caller number " + std::to_string(u);
      alias.resize(25, '\x03');
      names += alias + "\r\n";
    }
    std::ofstream(root_ + "/data/user/name.dat", std::ios::binary) << names;
  }
  ~NodesTree() { std::filesystem::remove_all(root_); }
  std::string Base() const { return root_ + "/"; }

 private:
  std::string root_;
};

void BM_NodesPanel64(benchmark::State& state) {
  const NodesTree tree;
  console::HeadlessBackend backend;
  backend.SetAvailableRows(25);
  auto program = std::make_unique<program::Program>(backend);
  program->paths.BaseDir = tree.Base();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    backend.AddKey('x');
    app::RunCommand(*program, 'u');
  }
  if (backend.KeysLeft() != 0) state.SkipWithError("the panel did not take its key");
}
BENCHMARK(BM_NodesPanel64)->Unit(benchmark::kMicrosecond);

void BM_ReadNodesNow64(benchmark::State& state) {
  const NodesTree tree;
  store::PathResolver paths;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    const stats::NodesNow now = stats::ReadNodesNow(tree.Base(), paths);
    benchmark::DoNotOptimize(now.nodes.data());
    if (now.nodes.size() != kNodes || !now.nodes.back().user) state.SkipWithError("the nodes were not read");
  }
}
BENCHMARK(BM_ReadNodesNow64)->Unit(benchmark::kMicrosecond);

}  // namespace
