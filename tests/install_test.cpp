// Installing Lomvik as a sysop does: `cmake --install` of this build into a
// temporary prefix, then the installed set-up script over a fresh BBS tree
// (a node1/ and today's daily log). The installed program then shows today's
// log on a real terminal (tmux) and, run as `lomvik BUILD.WFC` without one,
// writes text/menu/WFC.ANS.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

struct Ran {
  int code;
  std::string out;  // standard output and standard error
};

Ran Shell(const std::string& command) {
  Ran r{-1, {}};
  if (FILE* f = ::popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(f);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Today's daily log name, MMDDYY, as the BBS writes it.
std::string TodayStem() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char name[16];
  std::strftime(name, sizeof name, "%m%d%y", &tm);
  return name;
}

// One tmux server of its own, 80 x 25, with one shell pane.
class Pane {
 public:
  explicit Pane(const std::string& environment) {
    static int serial = 0;
    socket_ = "lomvik-install-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    Tmux("new-session -d -x 80 -y 25 -s t -e LC_ALL=C.UTF-8 -e TERM=xterm-256color " + environment + " sh");
  }
  ~Pane() { Tmux("kill-server"); }
  std::string Tmux(const std::string& args) const {
    return Shell("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args).out;
  }
  void Keys(const std::string& keys) const { Tmux("send-keys -t t " + keys); }
  std::string Screen() const { return Tmux("capture-pane -p -t t"); }
  std::string Row(int row) const {
    const std::string s = Screen();
    size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r)
      if ((at = s.find('\n', at)) != std::string::npos) ++at;
    return at == std::string::npos ? std::string() : s.substr(at, s.find('\n', at) - at);
  }
  bool WaitFor(const std::string& text) const {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string socket_;
};

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "lomvik-inst-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    prefix_ = root_ / "prefix";
    bbs_ = root_ / "bbs";
    const fs::path build = fs::path(LOMVIK_BINARY).parent_path();
    const Ran install = Shell("cmake --install " + Quoted(build) + " --prefix " + Quoted(prefix_));
    ASSERT_EQ(install.code, 0) << install.out;

    fs::create_directories(bbs_ / "node1");
    log_ = "@  07:15p  Tue Dec 22 2026            Node   1  14400bps (14.4/ARQ)\r\n"
           "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n"
           "   Installed and shown\r\n";
    Spill(bbs_ / "data/logs" / (TodayStem() + ".log"), log_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Ran SetUpBbs() const {
    return Shell("bash " + Quoted(prefix_ / "share/lomvik/install-into-bbs.sh") + " " + Quoted(bbs_));
  }

  fs::path root_, prefix_, bbs_;
  std::string log_;
};

TEST_F(Installed, PutsTheProgramTheManualPageAndTheHelpFileInThePrefix) {
  const fs::path program = prefix_ / "bin/lomvik";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(::access(program.c_str(), X_OK), 0);
  EXPECT_EQ(Shell(Quoted(program) + " --version").out, "Lomvik 1.2\n");

  EXPECT_EQ(Slurp(prefix_ / "share/man/man1/lomvik.1"), Slurp(LOMVIK_SOURCE_DIR "/docs/lomvik.1"));
  EXPECT_EQ(Slurp(prefix_ / "share/lomvik/lomvik.hlp"), Slurp(LOMVIK_SOURCE_DIR "/assets/lomvik.hlp"));
  EXPECT_EQ(Slurp(prefix_ / "share/lomvik/Install.doc"), Slurp(LOMVIK_SOURCE_DIR "/docs/Install.doc"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/lomvik/README.md"));
  EXPECT_EQ(::access((prefix_ / "share/lomvik/install-into-bbs.sh").c_str(), X_OK), 0);
}

TEST_F(Installed, SetUpScriptCopiesTheHelpFileAndKeepsAnExistingIni) {
  const Ran first = SetUpBbs();
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(Slurp(bbs_ / "exec/lomvik.hlp"), Slurp(LOMVIK_SOURCE_DIR "/assets/lomvik.hlp"));
  EXPECT_TRUE(fs::is_directory(bbs_ / "text/menu"));
  EXPECT_NE(first.out.find("copied the help file to " + (bbs_ / "exec/lomvik.hlp").string()), std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("no " + (bbs_ / "exec/lomvik.ini").string() + " yet"), std::string::npos) << first.out;
  EXPECT_FALSE(fs::exists(bbs_ / "exec/lomvik.ini"));

  const std::string ini = "TimeOut=90\r\nUserWatchName=JOHN DOE\r\n";
  Spill(bbs_ / "exec/lomvik.ini", ini);
  const Ran again = SetUpBbs();
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(Slurp(bbs_ / "exec/lomvik.ini"), ini);
  EXPECT_NE(again.out.find("kept " + (bbs_ / "exec/lomvik.ini").string()), std::string::npos) << again.out;

  EXPECT_EQ(Shell("bash " + Quoted(prefix_ / "share/lomvik/install-into-bbs.sh")).code, 2);
  EXPECT_EQ(Shell("bash " + Quoted(prefix_ / "share/lomvik/install-into-bbs.sh") + " " + Quoted(root_ / "none")).code,
            1);
}

TEST_F(Installed, BuildWfcWritesTheStatisticsScreenWithoutATerminal) {
  ASSERT_EQ(SetUpBbs().code, 0);
  Spill(bbs_ / "exec/lomvik.ini", "UserWatchName=JOHN DOE\r\n");
  const Ran wfc = Shell("cd " + Quoted(bbs_ / "node1") + " && SBBSNODE=" + Quoted(bbs_ / "node1/") + " " +
                        Quoted(prefix_ / "bin/lomvik") + " BUILD.WFC </dev/null");
  EXPECT_EQ(wfc.code, 0) << wfc.out;
  EXPECT_EQ(wfc.out, "") << "nothing drawn, nothing to tell";
  const std::string ans = Slurp(bbs_ / "text/menu/WFC.ANS");
  EXPECT_EQ(ans.rfind("\x1b[", 0), 0u) << ans.substr(0, 40);
  EXPECT_NE(ans.find("User Logons"), std::string::npos);
  EXPECT_NE(ans.find("JOHN DOE"), std::string::npos) << "the watched user from the INI file";
  EXPECT_NE(ans.find("has called"), std::string::npos) << "today's log was read";
}

TEST_F(Installed, ShowsTodaysLogOnATerminal) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  ASSERT_EQ(SetUpBbs().code, 0);
  Pane pane("-e SBBSNODE=" + (bbs_ / "node1/").string());
  pane.Keys("'cd " + Quoted(bbs_ / "node1") + " && " + Quoted(prefix_ / "bin/lomvik") + "; echo EXIT=$?' Enter");
  // The first run writes exec/lomvik.ini with the defaults and says so.
  ASSERT_TRUE(pane.WaitFor("Creating INI file with defaults")) << pane.Screen();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Installed and shown")) << pane.Screen();
  EXPECT_TRUE(fs::exists(bbs_ / "exec/lomvik.ini"));
  // The status row names the file in the program's upper case.
  const std::string status = pane.Row(3);
  EXPECT_NE(status.find("File: "), std::string::npos) << status;
  EXPECT_NE(status.find("/DATA/LOGS/" + TodayStem() + ".LOG"), std::string::npos) << status;
  EXPECT_NE(status.find("of: 3"), std::string::npos) << status;

  pane.Keys("F2");  // the help file the script copied
  ASSERT_TRUE(pane.WaitFor("BBS/exec/lomvik.hlp Line: ")) << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

}  // namespace
