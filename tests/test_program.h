// A program over the headless back end and a BBS tree in a temporary folder,
// for tests that drive whole commands. Each test makes its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/key_loop.h"
#include "console/headless.h"
#include "program/program.h"

namespace testing_program {

// A temporary BBS tree: node1/, data/logs/, data/qnet/, exec/, text/menu/.
// Removed when the object goes.
class BbsTree {
 public:
  BbsTree() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lomvik-test-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    for (const char* d : {"node1", "data/logs", "data/qnet", "exec", "text/menu"})
      std::filesystem::create_directories(std::filesystem::path(root_) / d);
  }
  ~BbsTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  BbsTree(const BbsTree&) = delete;
  BbsTree& operator=(const BbsTree&) = delete;

  // The tree's root with a trailing "/", as the program's BaseDir (not upper-cased:
  // paths are resolved without regard to case when files are opened).
  std::string Base() const { return root_ + "/"; }
  std::string Node() const { return root_ + "/node1/"; }
  std::string Path(std::string_view rel) const { return root_ + "/" + std::string(rel); }

  // Writes a file below the root, creating its folders; the bytes go as given.
  void Write(std::string_view rel, std::string_view bytes) const {
    const std::filesystem::path p = std::filesystem::path(root_) / std::string(rel);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string Read(std::string_view rel) const {
    std::ifstream in(std::filesystem::path(root_) / std::string(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(std::string_view rel) const {
    return std::filesystem::exists(std::filesystem::path(root_) / std::string(rel));
  }

 private:
  std::string root_;
};

// A shell command's exit code and standard output.
struct CommandRun {
  int code = -1;
  std::string out;
};
inline CommandRun RunCommand(const std::string& command) {
  CommandRun r;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
    const int status = ::pclose(f);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

// Today's daily log below the tree's root, named as the BBS names it: data/logs/MMDDYY.log.
inline std::string TodaysLog() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char name[32];
  std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &tm);
  return name;
}

// A Program on a headless 80 x 25 screen (rows settable), its BaseDir set to
// a BbsTree's base as start-up would set it.
struct TestProgram {
  explicit TestProgram(int rows = 25, int columns = 80) {
    backend.SetAvailableRows(rows);
    backend.SetAvailableColumns(columns);
    program = std::make_unique<program::Program>(backend);
  }
  program::Program& P() { return *program; }
  console::Console& Con() { return program->con; }
  void UseTree(const BbsTree& tree) {
    program->paths.BaseDir = tree.Base();
    program->paths.LogsDir = tree.Base() + "data/logs/";
  }

  console::HeadlessBackend backend;
  std::unique_ptr<program::Program> program;
};

// A folder of exactly `length` characters, its trailing "/" included, made
// below `root` (which ends in "/") in components of at most 200 characters:
// a long path such as a BBS tree deep in a share.
inline std::string LongFolder(const std::string& root, size_t length) {
  std::string path = root;
  if (length < root.size() + 2) return path;
  while (path.size() < length) {
    const size_t room = length - path.size() - 1;  // less the component's "/"
    // Never leave a component of fewer than two characters for the end.
    const size_t take = room > 200 ? (room - 200 < 2 ? 150 : 200) : room;
    path += std::string(take, 'L') + "/";
  }
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace testing_program
