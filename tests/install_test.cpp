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

#include "tests/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

// How long the installed program's terminal run may take to show each screen.
constexpr std::chrono::milliseconds kInstalledWait{10000};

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
    log_ =
        "@  07:15p  Tue Dec 22 2026            Node   1  14400bps (14.4/ARQ)\r\n"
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

// The manual page as man shows it: troff finds nothing to warn of at its
// strictest, and the mark of a line that goes on is the "»" the document
// window draws (CP437 175), not its mirror.
TEST(ManualPage, RendersWithoutATroffWarningAndNamesTheMarkAsShown) {
  const std::string page = Quoted(LOMVIK_SOURCE_DIR "/docs/lomvik.1");
  const Ran warned = Shell("groff -ww -z -man " + page);
  EXPECT_EQ(warned.code, 0);
  EXPECT_EQ(warned.out, "");
  const Ran shown = Shell("groff -man -Tutf8 -P-cbou -rLL=2000n " + page + " | tr -s ' '");
  ASSERT_EQ(shown.code, 0) << shown.out;
  EXPECT_NE(shown.out.find("and a \u00bb (or > in ASCII)"), std::string::npos);
  EXPECT_EQ(shown.out.find("\u00ab"), std::string::npos);
  EXPECT_NE(shown.out.find("\\Q...\\E quotes a text"), std::string::npos);
}

// Run as root over a tree that belongs to the BBS user, the script leaves
// what it creates to that user, so the BBS can replace it; run from the
// source tree it names the program in build/.
TEST_F(Installed, WhatTheScriptCreatesBelongsToTheTreesOwner) {
  constexpr uid_t kBbsUser = 65534;
  constexpr gid_t kBbsGroup = 65534;
  ASSERT_EQ(::chown(bbs_.c_str(), kBbsUser, kBbsGroup), 0);
  const Ran set = SetUpBbs();
  ASSERT_EQ(set.code, 0) << set.out;
  for (const char* rel : {"exec", "exec/lomvik.hlp", "text", "text/menu"}) {
    struct stat st;
    ASSERT_EQ(::lstat((bbs_ / rel).c_str(), &st), 0) << rel;
    EXPECT_EQ(st.st_uid, kBbsUser) << rel;
    EXPECT_EQ(st.st_gid, kBbsGroup) << rel;
  }

  const fs::path built = fs::path(LOMVIK_SOURCE_DIR) / "build/lomvik";
  if (!fs::exists(built)) GTEST_SKIP() << "no build/ in the source tree";
  const Ran fromSource =
      Shell("bash " + Quoted(fs::path(LOMVIK_SOURCE_DIR) / "scripts/install-into-bbs.sh") + " " + Quoted(bbs_));
  ASSERT_EQ(fromSource.code, 0) << fromSource.out;
  EXPECT_NE(fromSource.out.find("the program is " + fs::canonical(built).string()), std::string::npos)
      << fromSource.out;
  EXPECT_EQ(fromSource.out.find("not on PATH"), std::string::npos) << fromSource.out;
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
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_EQ(SetUpBbs().code, 0);
  const testing_tmux::Pane pane(80, 25, {"TERM=xterm-256color", "SBBSNODE=" + (bbs_ / "node1/").string()});
  pane.Run("cd " + Quoted(bbs_ / "node1") + " && " + Quoted(prefix_ / "bin/lomvik"));
  // The first run writes exec/lomvik.ini with the defaults and says so.
  ASSERT_TRUE(pane.WaitFor("Creating INI file with defaults", true, kInstalledWait)) << pane.Screen();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Installed and shown", true, kInstalledWait)) << pane.Screen();
  EXPECT_TRUE(fs::exists(bbs_ / "exec/lomvik.ini"));
  // The status row names the file as it is on disk.
  const std::string status = testing_tmux::RowOf(pane.Screen(), 3);
  EXPECT_NE(status.find("File: "), std::string::npos) << status;
  EXPECT_NE(status.find((bbs_ / "data/logs" / (TodayStem() + ".log")).string()), std::string::npos) << status;
  EXPECT_NE(status.find("of: 3"), std::string::npos) << status;

  pane.Keys("F2");  // the help file the script copied
  ASSERT_TRUE(pane.WaitFor("bbs/exec/lomvik.hlp Line: ", true, kInstalledWait)) << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0", true, kInstalledWait)) << pane.Screen();
}

}  // namespace
