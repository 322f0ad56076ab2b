// Shared scaffolding of the fuzz targets: a program over the headless back
// end and a BBS tree in a temporary folder made once per process.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "console/headless.h"
#include "program/program.h"

namespace fuzzing {

// The tree lives for the whole process and goes when it ends.
class Tree {
 public:
  Tree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lomvik-fuzz-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    for (const char* d : {"node1", "data/logs", "data/qnet/VERT.in", "exec", "text/menu"})
      std::filesystem::create_directories(std::filesystem::path(root_) / d);
    root_ += "/";
  }
  ~Tree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

inline const std::string& TreeRoot() {
  static const Tree tree;
  return tree.Root();
}

inline void WriteFile(const std::string& rel, std::string_view bytes) {
  std::ofstream(TreeRoot() + rel, std::ios::binary | std::ios::trunc) << bytes;
}

inline void RemoveFile(const std::string& rel) {
  std::error_code ec;
  std::filesystem::remove(TreeRoot() + rel, ec);
}

// A fresh program on an 80 x 25 headless screen whose BaseDir is the tree.
struct FuzzProgram {
  FuzzProgram() {
    backend.SetAvailableRows(25);
    program = std::make_unique<program::Program>(backend);
    program->paths.BaseDir = TreeRoot();
    program->paths.LogsDir = TreeRoot() + "data/logs/";
    program->scheme.TimeOut = 1;  // every wait ends after a second of the test clock
  }
  console::HeadlessBackend backend;
  std::unique_ptr<program::Program> program;
};

}  // namespace fuzzing
