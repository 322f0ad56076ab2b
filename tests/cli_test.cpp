// The command line of the real binary: -h, --help and --version answer on
// standard output and end with code 0 with no terminal at all (standard
// input and output not a tty, no TERM); an unknown option gets the usage on
// standard error and code 2; a viewer run without a terminal is refused in
// one line with code 1. None of them touches a file, not even the INI file a
// viewer run would write into the BBS tree SBBSNODE names. BUILD.WFC still
// goes to the program: its writes against every way the target can be set up.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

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
// How the child is started beyond that: as another user (uid and gid), or
// with standard input on a terminal of its own.
struct Start {
  uid_t uid = 0;
  bool terminalInput = false;
};

Outcome RunLomvikArgs(std::vector<std::string> args, const fs::path& cwd, std::vector<std::string> env,
                      Start how = {}) {
  const fs::path out = cwd.parent_path() / "stdout", err = cwd.parent_path() / "stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();  // no controlling terminal, unless the one opened below
    int in = -1;
    if (how.terminalInput) {
      const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) ::_exit(125);
      in = ::open(::ptsname(master), O_RDWR);
    } else {
      in = ::open("/dev/null", O_RDONLY);
    }
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    // Opened before the ids change: another user need not be able to reach
    // the build folder (a checkout in a private folder), only run the file.
    const int program = ::open(LOMVIK_BINARY, O_RDONLY | O_CLOEXEC);
    if (program < 0) ::_exit(127);
    if (how.uid != 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(how.uid, how.uid, how.uid) != 0 ||
                         ::setresuid(how.uid, how.uid, how.uid) != 0))
      ::_exit(124);
    ::alarm(60);  // a run that waits forever ends, and fails its test
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string binary = LOMVIK_BINARY;
    std::vector<char*> argv{binary.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::fexecve(program, argv.data(), envp.data());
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

// One argument, or none when it is empty.
Outcome RunLomvik(const std::string& argument, const fs::path& cwd, std::vector<std::string> env, Start how = {}) {
  return RunLomvikArgs(argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument}, cwd,
                       std::move(env), how);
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
  int code;
  const char* out;  // standard output starts with this
  const char* err;  // standard error starts with this
};

// Test names and failure logs show the argument, not the struct's bytes.
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.argument; }

class CommandLine : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, AnswersWithoutATerminalAndTouchesNoFile) {
  const OptionCase& c = GetParam();
  testing_program::BbsTree tree;
  tree.Write("data/logs/122226.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  tree.Write("data/-x", "a file whose name begins with a dash\r\n");
  const fs::path node = tree.Path("node1");
  const std::vector<std::string> before = Listing(tree.Path(""));

  const Outcome r = RunLomvik(c.argument, node, {"PATH=/usr/bin:/bin", "TERM=xterm", "SBBSNODE=" + tree.Node()});

  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  if (*c.out == '\0') {
    EXPECT_EQ(r.out, "");
  }
  if (*c.err == '\0') {
    EXPECT_EQ(r.err, "");
  }
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n') <= 1, c.code != 2) << "the usage follows an unknown option";
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "terminal codes in the output";
  // The two output files sit beside node1/, inside the tree: take them out.
  std::vector<std::string> after = Listing(tree.Path(""));
  std::erase_if(after, [&](const std::string& s) {
    return s.rfind(tree.Path("stdout"), 0) == 0 || s.rfind(tree.Path("stderr"), 0) == 0;
  });
  EXPECT_EQ(after, before);
  EXPECT_FALSE(tree.Exists("exec/lomvik.ini"));
}

constexpr const char* kNoTerminal = "Lomvik: standard input is not a terminal";

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(OptionCase{"-h", 0, "usage: lomvik [+G] [FILE]\n", ""},
                      OptionCase{"--help", 0, "usage: lomvik [+G] [FILE]\n", ""},
                      OptionCase{"--version", 0, "Lomvik 1.2\n", ""},
                      OptionCase{"--bogus", 2, "", "lomvik: unknown option --bogus\nusage: lomvik [+G] [FILE]\n"},
                      OptionCase{"-x", 2, "", "lomvik: unknown option -x\n"},
                      OptionCase{"-", 1, "", kNoTerminal},  // a file named "-", for the viewer
                      OptionCase{"../data/-x", 1, "", kNoTerminal}, OptionCase{"./-x", 1, "", kNoTerminal},
                      // +G as less has it; any other "+" argument is no option, and a
                      // file named +G is given as ./+G.
                      OptionCase{"+G", 1, "", kNoTerminal}, OptionCase{"+g", 2, "", "lomvik: unknown option +g\n"},
                      OptionCase{"+", 1, "", kNoTerminal}, OptionCase{"./+G", 1, "", kNoTerminal}));

// Standard output redirected while standard input is a terminal: refused
// in one line, nothing written to the file.
TEST(CommandLine, AViewerRunWithStandardOutputInAFileIsRefused) {
  testing_program::BbsTree tree;
  const Outcome r = RunLomvik("", tree.Path("node1"), {"TERM=xterm", "SBBSNODE=" + tree.Node()}, {0, true});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("Lomvik: standard output is not a terminal", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_FALSE(tree.Exists("exec/lomvik.ini"));
  // The message names both runs that need no terminal, and Install.doc's
  // troubleshooting quotes it (its lines wrapped, the first word the one
  // the reader has: standard input there).
  EXPECT_NE(r.err.find("(BUILD.WFC and --stats run without)."), std::string::npos) << r.err;
  std::string doc;
  for (const char c : Slurp(LOMVIK_SOURCE_DIR "/docs/Install.doc"))
    if (c != '\n' || (!doc.empty() && doc.back() != ' ')) doc += c == '\n' ? ' ' : c;
  std::string told = r.err.substr(0, r.err.size() - 1);
  told.replace(told.find("output"), 6, "input");
  std::string flat;
  for (size_t i = 0; i < doc.size(); ++i)
    if (doc[i] != ' ' || flat.empty() || flat.back() != ' ') flat += doc[i];
  EXPECT_NE(flat.find(told), std::string::npos) << told;
}

// README's install lines build the program alone, with every processor.
TEST(CommandLine, TheInstallLinesBuildWithoutTestsOrBenchmarks) {
  const std::string readme = Slurp(LOMVIK_SOURCE_DIR "/README.md");
  const size_t from = readme.find("## Installing into a BBS");
  ASSERT_NE(from, std::string::npos);
  const std::string lines = readme.substr(from, readme.find("cmake --install", from) - from);
  EXPECT_NE(lines.find("-DLOMVIK_TESTS=OFF -DLOMVIK_BENCH=OFF"), std::string::npos) << lines;
  EXPECT_NE(lines.find("-j\"$(nproc)\""), std::string::npos) << lines;
}

TEST(CommandLine, UsageNamesEveryWayToRunIt) {
  testing_program::BbsTree tree;
  const Outcome r = RunLomvik("--help", tree.Path("node1"), {});
  EXPECT_EQ(r.code, 0);
  for (const char* text : {"lomvik [+G] [FILE]", "lomvik BUILD.WFC", "--help", "--version", "SBBSNODE", "WFC.ANS"})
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

// A relative SBBSNODE is taken from the current folder: from node2/,
// "../node1/" names the tree.
TEST(CommandLine, ARelativeNodeFolderFindsTheTree) {
  testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  fs::create_directories(tree.Path("node2"));
  for (const char* value : {"../node1/", "../node1"}) {
    fs::remove(tree.Path("text/menu/WFC.ANS"));
    const Outcome r = RunLomvik("BUILD.WFC", tree.Path("node2"), {std::string("SBBSNODE=") + value});
    EXPECT_EQ(r.code, 0) << value << ": " << r.err;
    EXPECT_EQ(tree.Read("text/menu/WFC.ANS").rfind("\x1b[", 0), 0u) << value;
  }
}

// --- where BUILD.WFC writes: every way text/menu/WFC.ANS can be set up ---

enum class Setup {
  kNoFile,
  kPlainFile,
  kOwnLinkInPrivateFolder,
  kOtherUsersLink,
  kLinkInFolderOthersCanWrite,
  kReadOnlyFile,
  kDirectoryInPlace,
  kFolderMissing,
};

struct TargetCase {
  Setup setup;
  const char* what;
  int code;      // of the BUILD.WFC run
  int reason;    // errno told on standard error, 0 when written
  bool written;  // the new screen is in WFC.ANS (or where its link points)
};

constexpr uid_t kOtherUser = 65534;
const std::string kOldScreen = "last night's screen\r\n";

void SetUpTarget(const testing_program::BbsTree& tree, Setup s) {
  const std::string menu = tree.Path("text/menu"), wfc = tree.Path("text/menu/WFC.ANS");
  switch (s) {
    case Setup::kNoFile: break;
    case Setup::kPlainFile: tree.Write("text/menu/WFC.ANS", kOldScreen); break;
    case Setup::kOwnLinkInPrivateFolder:
    case Setup::kOtherUsersLink:
    case Setup::kLinkInFolderOthersCanWrite:
      tree.Write("private/profile", kOldScreen);
      fs::create_symlink(tree.Path("private/profile"), wfc);
      if (s == Setup::kOtherUsersLink) ::lchown(wfc.c_str(), kOtherUser, kOtherUser);
      if (s == Setup::kLinkInFolderOthersCanWrite) ::chmod(menu.c_str(), 0777);
      break;
    case Setup::kReadOnlyFile:
      // The folder is the other user's to write, the file is not: only the
      // check of the user's own permission keeps the file.
      tree.Write("text/menu/WFC.ANS", kOldScreen);
      ::chmod(wfc.c_str(), 0444);
      ::chown(menu.c_str(), kOtherUser, kOtherUser);
      break;
    case Setup::kDirectoryInPlace: fs::create_directories(wfc); break;
    case Setup::kFolderMissing: fs::remove_all(menu); break;
  }
}

// Any temporary file left anywhere in the tree.
std::vector<std::string> Leftovers(const fs::path& root) {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename().string().rfind(".lomvik-", 0) == 0) left.push_back(e.path().string());
  return left;
}

TEST(WriteTarget, BuildWfcWritesOnlyWhereItIsSafe) {
  const TargetCase cases[] = {
      {Setup::kNoFile, "no file", 0, 0, true},
      {Setup::kPlainFile, "a plain file", 0, 0, true},
      {Setup::kOwnLinkInPrivateFolder, "a link of the user's in a private folder", 0, 0, true},
      {Setup::kOtherUsersLink, "a link of another user's", 1, EPERM, false},
      {Setup::kLinkInFolderOthersCanWrite, "a link in a folder others can write", 1, EPERM, false},
      {Setup::kReadOnlyFile, "a read-only file (run as another user)", 1, EACCES, false},
      {Setup::kDirectoryInPlace, "a directory in its place", 1, EISDIR, false},
      {Setup::kFolderMissing, "a missing folder", 1, ENOENT, false},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing_program::BbsTree tree;
    ::chmod(tree.Path("").c_str(), 0755);  // the other user must reach the tree
    tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
    tree.Write("exec/lomvik.ini", "UserWatchName=JOHN DOE\r\n");
    SetUpTarget(tree, c.setup);
    const fs::path wfc = tree.Path("text/menu/WFC.ANS");
    const bool link = fs::is_symlink(wfc);

    const Start how{c.setup == Setup::kReadOnlyFile ? kOtherUser : 0, false};
    const Outcome r = RunLomvik("BUILD.WFC", tree.Path("node1"), {"SBBSNODE=" + tree.Node()}, how);

    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string told = c.reason == 0 ? ""
                                           : "Error creating WFC.ANS\nTried to open: " + wfc.string() +
                                                 " \nReason: " + std::strerror(c.reason) + "\n";
    EXPECT_EQ(r.err, told);
    // A link stays a link; what it points to, or the file, has the new
    // screen only where the write was safe, else its old bytes.
    EXPECT_EQ(fs::is_symlink(wfc), link);
    const std::string rel = link ? "private/profile" : "text/menu/WFC.ANS";
    const std::string bytes = fs::is_regular_file(tree.Path(rel)) ? tree.Read(rel) : "";
    if (c.written) {
      EXPECT_EQ(bytes.rfind("\x1b[", 0), 0u) << bytes.substr(0, 40);
      EXPECT_NE(bytes.find("JOHN DOE"), std::string::npos);
    } else if (c.setup != Setup::kDirectoryInPlace && c.setup != Setup::kFolderMissing) {
      EXPECT_EQ(bytes, kOldScreen);
    }
    if (c.setup == Setup::kDirectoryInPlace) {
      EXPECT_TRUE(fs::is_empty(wfc));
    }
    if (c.setup == Setup::kFolderMissing) {
      EXPECT_FALSE(fs::exists(tree.Path("text/menu")));
    }
    EXPECT_EQ(Leftovers(tree.Path("")), std::vector<std::string>{});
  }
}

}  // namespace

namespace {

// BUILD.WFC run as root with text/menu, text or exec a link of the BBS
// account's pointing out of the tree: refused with EPERM and the path, exit
// code 1, and nothing made where the link points (neither WFC.ANS nor
// lomvik.ini, nor a temporary file).
TEST(WriteTarget, BuildWfcWritesNothingThroughAnotherUsersFolderLink) {
  const struct {
    const char* folder;
    int code;
  } cases[] = {{"text/menu", 1}, {"text", 1}, {"exec", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    testing_program::BbsTree tree, outside;
    std::filesystem::create_directories(outside.Path("menu"));
    std::filesystem::remove_all(tree.Path(c.folder));
    std::filesystem::create_symlink(outside.Path(std::string(c.folder) == "text" ? "" : "menu"), tree.Path(c.folder));
    ASSERT_EQ(::lchown(tree.Path(c.folder).c_str(), kOtherUser, kOtherUser), 0);
    const Outcome r = RunLomvik("BUILD.WFC", tree.Path("node1"), {"SBBSNODE=" + tree.Node()});
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 1) {
      EXPECT_NE(r.err.find("Tried to open: " + tree.Path("text/menu/WFC.ANS")), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(std::strerror(EPERM)), std::string::npos) << r.err;
    }
    size_t made = 0;
    for (const auto& e : fs::recursive_directory_iterator(outside.Path(""))) made += e.is_regular_file();
    EXPECT_EQ(made, 0u);
  }
}

}  // namespace

namespace {

// A FIFO put in the place of the error log or of today's log by the folder's
// owner: BUILD.WFC and --stats go on at once, and both name the reason; a
// today's log that cannot be read writes no WFC.ANS (exit 1).
TEST(NonRegularFilesEndToEnd, AFifoForALogHoldsUpNeitherBuildWfcNorStats) {
  for (const bool todaysLog : {false, true}) {
    SCOPED_TRACE(todaysLog ? "today's log" : "the error log");
    testing_program::BbsTree tree;
    const std::string rel = todaysLog ? testing_program::TodaysLog() : "data/error.log";
    ASSERT_EQ(::mkfifo(tree.Path(rel).c_str(), 0644), 0);
    const Outcome wfc = RunLomvik("BUILD.WFC", tree.Path("node1"), {"SBBSNODE=" + tree.Node()});
    EXPECT_EQ(wfc.code, todaysLog ? 1 : 0) << wfc.err;
    EXPECT_EQ(tree.Exists("text/menu/WFC.ANS"), !todaysLog);
    if (todaysLog) {
      EXPECT_NE(wfc.err.find("not a regular file"), std::string::npos) << wfc.err;
      const Outcome stats = RunLomvik("--stats", tree.Path("node1"), {"SBBSNODE=" + tree.Node()});
      EXPECT_EQ(stats.code, 1);
      EXPECT_NE(stats.err.find("not a regular file"), std::string::npos) << stats.err;
    }
  }
}

}  // namespace

namespace {

// --stats takes SBBSNODE as the viewer and BUILD.WFC do: a relative value
// from the current folder, the node folder cut, the tree found on disk; the
// missing day is named in the real folder, in lower case.
TEST(StatsOption, ARelativeNodeFolderFindsTheTree) {
  testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  for (const char* value : {"node1/", "./node1/", "node1", "./NODE1/"}) {
    SCOPED_TRACE(value);
    const Outcome r =
        RunLomvikArgs({"--stats", "--days", "2", "--json"}, tree.Path(""), {std::string("SBBSNODE=") + value});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string today = tree.Path(testing_program::TodaysLog());
    EXPECT_NE(r.out.find("\"log\":\"" + today + "\",\"found\":true,\"status\":\"ok\""), std::string::npos) << r.out;
    const size_t second = r.out.find('\n') + 1;
    const std::string yesterday = r.out.substr(second);
    EXPECT_NE(yesterday.find("\"log\":\"" + tree.Path("data/logs/")), std::string::npos) << yesterday;
    EXPECT_NE(yesterday.find(".log\",\"found\":false,\"status\":\"missing\""), std::string::npos) << yesterday;
    EXPECT_NE(r.err.find(" missing."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("NOD/"), std::string::npos) << r.err;
  }
  // "." (or "./") in the node's own folder is that node.
  for (const char* value : {".", "./"}) {
    SCOPED_TRACE(value);
    const Outcome r = RunLomvikArgs({"--stats", "--json"}, tree.Path("node1"), {std::string("SBBSNODE=") + value});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"log\":\"" + tree.Path(testing_program::TodaysLog()) + "\",\"found\":true"),
              std::string::npos)
        << r.out;
  }
}

// A tree that is not there is told in one line, the same in every mode:
// the folder looked for, the value, the system's reason; no file is named
// one by one, and nothing goes to standard output.
TEST(MissingTree, IsToldInOneLineInEveryMode) {
  testing_program::BbsTree tree;
  tree.Write("afile", "not a folder\n");
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case modes[] = {{{"--stats", "--days", "38"}, 1},
                        {{"--stats", "--json"}, 1},
                        {{"--grep", "x"}, 2},
                        {{"--report", "html"}, 1},
                        {{"BUILD.WFC"}, 1}};
  const struct {
    std::string node, base, reason;
  } trees[] = {{"/nonexistent/node1/", "/nonexistent/", "No such file or directory"},
               {tree.Path("afile/node1/"), tree.Path("afile/"), "Not a directory"}};
  for (const auto& t : trees) {
    for (const Case& c : modes) {
      SCOPED_TRACE(t.node + " " + c.args[0]);
      const Outcome r = RunLomvikArgs(c.args, tree.Path("node1"), {"SBBSNODE=" + t.node});
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.err, "No BBS tree at " + t.base + " (SBBSNODE=" + t.node + "): " + t.reason + ".\n");
      EXPECT_EQ(r.out, "");
    }
  }
}

// The logs folder a message names is the one on disk where it is there, in
// its own case, else as the BBS spells it: never an upper-cased DATA/LOGS/
// that does not exist.
TEST(StatsOption, MessagesNameTheLogsFolderAsOnDisk) {
  for (const char* logs : {"", "data/logs", "DATA/LOGS", "Data/Logs"}) {
    SCOPED_TRACE(logs);
    testing_program::BbsTree tree;
    fs::remove_all(tree.Path("data"));
    const std::string folder = *logs != '\0' ? tree.Path(logs) + "/" : tree.Path("data/logs/");
    if (*logs != '\0') fs::create_directories(folder);
    const std::string node = "SBBSNODE=" + tree.Node();
    const Outcome grep = RunLomvikArgs({"--grep", "x"}, tree.Path("node1"), {node});
    EXPECT_EQ(grep.err, "Lomvik: no daily log found in " + folder + ".\n");
    const Outcome page = RunLomvikArgs({"--report", "html"}, tree.Path("node1"), {node});
    EXPECT_EQ(page.err, "Lomvik: no daily log found in " + folder + "; no page made.\n");
    const Outcome table = RunLomvikArgs({"--stats"}, tree.Path("node1"), {node});
    EXPECT_NE(table.err.find("Lomvik: " + folder), std::string::npos) << table.err;
  }
}

// On a terminal --stats fills the terminal's width: ten days (today's log
// and the nine days the day keys reach) are three blocks in 80 columns (five
// days, five, then Total and Mean) and one in 200.
TEST(StatsOption, OnATerminalTheBlocksFitItsWidth) {
  testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  struct Case {
    int width;
    size_t firstBlockDays;
    size_t blocks;
  };
  for (const Case c : {Case{80, 5, 3}, Case{200, 10, 1}}) {
    testing_tmux::Pane pane(c.width, 30);
    pane.Run("SBBSNODE=" + tree.Node() + " " LOMVIK_BINARY " --stats --days 20 2>/dev/null");
    ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
    const std::string all = pane.Tmux("capture-pane -p -J -S - -t t");
    std::vector<std::string> dayRows;
    for (size_t at = all.find("\nDay "); at != std::string::npos; at = all.find("\nDay ", at + 1))
      dayRows.push_back(all.substr(at + 1, all.find('\n', at + 1) - at - 1));
    ASSERT_EQ(dayRows.size(), c.blocks) << all;
    EXPECT_EQ(static_cast<size_t>(std::count(dayRows[0].begin(), dayRows[0].end(), '/')), 2 * c.firstBlockDays)
        << dayRows[0];
    EXPECT_TRUE(dayRows.back().ends_with("Total      Mean")) << dayRows.back();
  }
}

// A logs folder that is a file holds no log: the day is missing, not
// unreadable.
TEST(StatsOption, ALogsFolderThatIsAFileIsMissingNotUnreadable) {
  testing_program::BbsTree tree;
  fs::remove(tree.Path("data/logs"));
  tree.Write("data/logs", "not a folder\r\n");
  const std::string node = "SBBSNODE=" + tree.Node();
  const Outcome r = RunLomvikArgs({"--stats"}, tree.Path("node1"), {node});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Lomvik: " + tree.Path(testing_program::TodaysLog()) + " missing.\nLomvik: no daily log found in " +
                       tree.Path("data/logs/") + "; nothing printed.\n");
}

// Today's log the user may not read (root's, mode 0000, the run another
// user's): each mode tells the system's reason. --stats says "cannot read"
// and "unread" (the JSON "unreadable"), never "missing"; BUILD.WFC names
// the reason on standard error and keeps the old screen. (The viewer's
// box is read_file_test's.)
TEST(StatsOption, AnUnreadableLogIsToldWithItsReasonInEveryMode) {
  testing_program::BbsTree tree;
  ::chmod(tree.Path("").c_str(), 0755);
  const std::string log = testing_program::TodaysLog();
  tree.Write(log, "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  ASSERT_EQ(::chmod(tree.Path(log).c_str(), 0), 0);
  for (const char* d : {"text/menu", "exec"}) ::chown(tree.Path(d).c_str(), kOtherUser, kOtherUser);
  const Start other{kOtherUser, false};
  const std::string node = "SBBSNODE=" + tree.Node();

  // No day read: no figures printed, exit 1.
  const Outcome none = RunLomvikArgs({"--stats"}, tree.Path("node1"), {node}, other);
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Lomvik: cannot read " + tree.Path(log) +
                          ": Permission denied.\nLomvik: no daily log could be read in " + tree.Path("data/logs/") +
                          "; nothing printed.\n");

  // With yesterday's log read, the table marks today "unread", exit 0.
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  ::localtime_r(&now, &day);
  day.tm_mday -= 1;
  day.tm_hour = 12;
  std::mktime(&day);
  char yesterday[32];
  std::strftime(yesterday, sizeof yesterday, "data/logs/%m%d%y.log", &day);
  tree.Write(yesterday, "++ (0012)  JOHN DOE                   Logon 1233 - 1\r\n");
  const Outcome table = RunLomvikArgs({"--stats", "--days", "2"}, tree.Path("node1"), {node}, other);
  EXPECT_EQ(table.code, 0);
  EXPECT_EQ(table.err, "Lomvik: cannot read " + tree.Path(log) + ": Permission denied.\n");
  EXPECT_NE(table.out.find(" unread "), std::string::npos) << table.out;
  EXPECT_EQ(table.out.find("missing"), std::string::npos) << table.out;

  const Outcome json = RunLomvikArgs({"--stats", "--json", "--days", "2"}, tree.Path("node1"), {node}, other);
  EXPECT_NE(json.out.find("\"found\":false,\"status\":\"unreadable\",\"reason\":\"Permission denied\""),
            std::string::npos)
      << json.out;

  const Outcome wfc = RunLomvik("BUILD.WFC", tree.Path("node1"), {node}, other);
  EXPECT_EQ(wfc.code, 1);
  EXPECT_NE(wfc.err.find("Permission denied"), std::string::npos) << wfc.err;
  EXPECT_FALSE(tree.Exists("text/menu/WFC.ANS"));
}

// BUILD.WFC run as root where text/menu is the BBS user's: the new WFC.ANS
// is the BBS user's too, mode 0644, so the BBS's own runs replace it later.
TEST(WriteTarget, ANewScreenWrittenByRootIsTheFoldersOwners) {
  ASSERT_EQ(::geteuid(), 0u);
  testing_program::BbsTree tree;
  ::chmod(tree.Path("").c_str(), 0755);
  tree.Write(testing_program::TodaysLog(), "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  for (const char* d : {"text/menu", "exec"}) ASSERT_EQ(::chown(tree.Path(d).c_str(), kOtherUser, kOtherUser), 0);
  const Outcome root = RunLomvik("BUILD.WFC", tree.Path("node1"), {"SBBSNODE=" + tree.Node()});
  ASSERT_EQ(root.code, 0) << root.err;
  for (const char* f : {"text/menu/WFC.ANS", "exec/lomvik.ini"}) {
    struct stat st {};
    ASSERT_EQ(::stat(tree.Path(f).c_str(), &st), 0) << f;
    EXPECT_EQ(st.st_uid, kOtherUser) << f;
    EXPECT_EQ(st.st_gid, kOtherUser) << f;
    EXPECT_EQ(st.st_mode & 07777, 0644u) << f;
  }
  const Outcome bbs = RunLomvik("BUILD.WFC", tree.Path("node1"), {"SBBSNODE=" + tree.Node()}, {kOtherUser, false});
  EXPECT_EQ(bbs.code, 0) << bbs.err;
  EXPECT_EQ(bbs.err, "");
}

}  // namespace
