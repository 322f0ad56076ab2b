// WFC.ANS and the BUILD.WFC run on a real terminal, in a detached tmux: the
// file written by the program, converted from CP437 and printed in an
// 80-column pane as the BBS shows it, and a run that cannot write the file,
// whose two messages must still be on the terminal when the program is done.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::Quote;
using testing_tmux::RowOf;

// The path is relative to the tree's root and takes the local date as two digits each of month,
// day and year: 4 March 1997 gives data/logs/030497.log. That is 20 characters and a terminating
// null, so it fits the buffer.
std::string TodaysLogName() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  char name[32];
  std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &t);
  return name;
}

// Each log line feeds counts the first test looks for: the "@" line the 14400 and modem
// connections, "++" the logon, "D-" the download and "Hung up" the hang-up.
void WriteTree(const testing_program::BbsTree& tree) {
  tree.Write(TodaysLogName(),
             "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\r\n"
             "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n"
             "D- Downloaded DOOM19S.ZIP from GAMES Shareware\r\n"
             "   Hung up\r\n");
  // copy_file makes no directories and throws when the target exists, so exec must already be
  // there and a tree can be filled only once.
  std::filesystem::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree.Path("exec/lomvik.ini"));
}

// Repeats a whole string, since "∙" and "─" take three bytes each in UTF-8: 79 rules are 237 bytes
// but 79 columns. Zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(WfcOnTerminal, TheScreenShowsItsCountsRulesAndSignature) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  WriteTree(tree);
  const std::string build =
      "SBBSNODE=" + Quote(tree.Node()) + " " LOMVIK_BINARY " BUILD.WFC </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0);
  ASSERT_TRUE(tree.Exists("text/menu/WFC.ANS"));

  // The screen fills 25 rows and SHOWN takes row 26, so a 25-row pane would scroll and shift every
  // row number checked below.
  Pane pane(80, 30);
  pane.TypeLine("clear; iconv -f CP437 -t UTF-8 " + Quote(tree.Path("text/menu/WFC.ANS")) + "; echo; echo SHOWN");
  ASSERT_TRUE(pane.WaitFor("SHOWN")) << pane.Screen();
  const std::string s = pane.Screen();
  const std::string dots = "∙";
  // A left cell is 40 columns: "   14400 Connection " is 20, twelve dots make 32, and the count
  // with its blanks adds 8. A count of none prints as "-".
  const struct {
    int row;
    std::string left, right;
  } counts[] = {
      {1, "   14.4+ to 28800 Connection " + Repeat(dots, 3) + "  -     ", "Read E-Mail" + Repeat(dots, 18) + "  -"},
      {2, "   14400 Connection " + Repeat(dots, 12) + "  1     ", "Deleted E-Mail " + Repeat(dots, 14) + "  -"},
      {5, "   Modem Connection Established   1     ", "Upload " + Repeat(dots, 22) + "  -"},
      {8, "   Modem Error " + Repeat(dots, 17) + "  -     ", "Download " + Repeat(dots, 20) + "  1"},
      {9, "   User Logons " + Repeat(dots, 17) + "  1     ", "Attempted Download " + Repeat(dots, 10) + "  -"},
      {18, "   Removed Message " + Repeat(dots, 13) + "  -     ", "User Hang up " + Repeat(dots, 16) + "  1"},
      {19, "   Chat Function " + Repeat(dots, 15) + "  -     ", "User Inactive " + Repeat(dots, 15) + "  -"},
  };
  for (const auto& c : counts) EXPECT_EQ(RowOf(s, c.row), c.left + c.right) << "row " << c.row << "\n" << s;
  // Rows missing from the table are checked for their indent alone, which still catches a row that
  // is shifted or wrapped.
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(RowOf(s, row).rfind("   ", 0), 0u) << "row " << row << "\n" << s;
  EXPECT_EQ(RowOf(s, 20), Repeat("─", 79));
  EXPECT_EQ(RowOf(s, 21).rfind("today's Log ■ Yesterday's log ■ System stats ■ ", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 23).rfind("sEnd mail   ■ eXit (caller hears phone ring) ■ Quit", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 24), Repeat("─", 79));
  EXPECT_EQ(RowOf(s, 25), "Lomvik  Version 1.2    User : HARROWGATE SOFTCRAFTS         has NOT called.")
      << s;  // the pane drops the five trailing blanks
  EXPECT_EQ(RowOf(s, 26), "SHOWN");
}

TEST(WfcOnTerminal, AScreenThatCannotBeWrittenLeavesBothMessagesOnTheTerminal) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  WriteTree(tree);
  // A directory in the file's place makes opening it for writing fail whatever the user's rights,
  // root included.
  std::filesystem::create_directories(tree.Path("text/menu/WFC.ANS"));
  Pane pane(80, 25, {"SBBSNODE=" + tree.Node()});
  pane.Run(LOMVIK_BINARY " BUILD.WFC");
  ASSERT_TRUE(pane.WaitFor("EXIT=1")) << pane.Screen();
  const std::string s = pane.Screen();
  EXPECT_NE(s.find("Error creating WFC.ANS"), std::string::npos) << s;
  EXPECT_NE(s.find("Tried to open: "), std::string::npos) << s;
  EXPECT_NE(s.find("text/menu/WFC.ANS"), std::string::npos) << s;
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
}

}  // namespace
