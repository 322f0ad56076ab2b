// The command line of the real binary: --help and --version answer on
// standard output and end with code 0 with no terminal at all (standard
// input and output not a tty, no TERM), and touch no file, not even the INI
// file a viewer run would write into the BBS tree SBBSNODE names. Any other
// argument still goes to the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the binary with one argument in `cwd`, with only the given
// environment, standard input from /dev/null and both outputs into files
// beside `cwd` (so nothing in `cwd` is the test's doing).
Outcome RunLomvik(const std::string& argument, const fs::path& cwd, std::vector<std::string> env) {
  const fs::path out = cwd.parent_path() / "stdout", err = cwd.parent_path() / "stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::setsid();  // no controlling terminal either
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string binary = LOMVIK_BINARY, arg = argument;
    char* argv[] = {binary.data(), arg.data(), nullptr};
    ::execve(binary.c_str(), argv, envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Outcome r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

// Every entry below a folder, to see that a run added or changed nothing.
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(root))
    all.push_back(e.path().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0));
  std::sort(all.begin(), all.end());
  return all;
}

struct OptionCase {
  const char* argument;
  const char* expected;  // the output starts with this
};

// Test names and failure logs show the argument, not the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.argument; }

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, AnswersWithoutATerminalAndTouchesNoFile) {
  testing_program::BbsTree tree;
  tree.Write("data/logs/122226.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  const fs::path node = tree.Path("node1");
  const std::vector<std::string> before = Listing(tree.Path(""));

  const Outcome r = RunLomvik(GetParam().argument, node, {"PATH=/usr/bin:/bin", "SBBSNODE=" + tree.Node()});

  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind(GetParam().expected, 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "terminal codes in the output";
  EXPECT_EQ(r.err, "");
  // The two output files sit beside node1/, inside the tree: take them out.
  std::vector<std::string> after = Listing(tree.Path(""));
  std::erase_if(after, [&](const std::string& s) {
    return s.rfind(tree.Path("stdout"), 0) == 0 || s.rfind(tree.Path("stderr"), 0) == 0;
  });
  EXPECT_EQ(after, before);
  EXPECT_FALSE(tree.Exists("exec/lomvik.ini"));
}

INSTANTIATE_TEST_SUITE_P(HelpAndVersion, CommandLine,
                         ::testing::Values(OptionCase{"--help", "usage: lomvik [FILE]\n"},
                                           OptionCase{"--version", "Lomvik 1.2\n"}));

TEST(CommandLine, UsageNamesEveryWayToRunIt) {
  testing_program::BbsTree tree;
  const Outcome r = RunLomvik("--help", tree.Path("node1"), {});
  EXPECT_EQ(r.code, 0);
  for (const char* text : {"lomvik [FILE]", "lomvik BUILD.WFC", "--help", "--version", "SBBSNODE", "WFC.ANS"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << " missing from:\n" << r.out;
}

// Only the exact options are answered: anything else is still the program's
// argument, here a BUILD.WFC run in lower case, which writes WFC.ANS, and
// without SBBSNODE fails with code 1.
TEST(CommandLine, OtherArgumentsStillReachTheProgram) {
  testing_program::BbsTree tree;
  const Outcome r = RunLomvik("build.wfc", tree.Path("node1"), {"PATH=/usr/bin:/bin", "SBBSNODE=" + tree.Node()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("usage"), std::string::npos) << r.out;
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS").rfind("\x1b[", 0), 0u);

  const Outcome unset = RunLomvik("build.wfc", tree.Path("node1"), {"PATH=/usr/bin:/bin"});
  EXPECT_EQ(unset.code, 1);
  EXPECT_EQ(unset.out.find("usage"), std::string::npos) << unset.out;
}

}  // namespace
