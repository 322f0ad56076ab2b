// A costly search given up on a real terminal: today's log is 9,000 lines on
// which a back-reference pattern takes some seconds, and Esc, F10 or Ctrl-C
// typed while it runs ends it at once: Esc with the screen as it was before
// r, F10 and Ctrl-C with the program's end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using testing_tmux::Pane;

// Each line costs the pattern about half a millisecond: the whole log some
// seconds, far more than the bound each way out is given here.
constexpr const char* kPattern = "^(a|a)*\\1b";
constexpr auto kBound = 1500ms;

class GiveUpOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::string log;
    for (int i = 0; i < 9000; ++i) log += std::string(16, 'a') + "cb\r\n";
    tree_.Write(testing_program::TodaysLog(), log);
    std::filesystem::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
  }
  // Starts the viewer and begins the search; returns the screen before r.
  std::string StartSearch(Pane& pane) {
    pane.Run(LOMVIK_BINARY);
    EXPECT_TRUE(pane.WaitFor("aaaaaaaaaaaaaaaacb")) << pane.Screen();
    std::string before = pane.Screen();
    pane.Keys("r");
    EXPECT_TRUE(pane.WaitFor("Search for the pattern")) << pane.Screen();
    pane.Type(kPattern);
    EXPECT_TRUE(pane.WaitFor(kPattern)) << pane.Screen();
    pane.Keys("Enter");
    return before;
  }
  testing_program::BbsTree tree_;
};

TEST_F(GiveUpOnTerminal, EscPutsTheScreenBackF10AndCtrlCEndTheProgram) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  const std::string before = StartSearch(pane);
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor("Search for the pattern", false, kBound)) << pane.Screen();
  EXPECT_EQ(pane.Screen(), before);
  pane.Type("j");  // the viewer takes keys again (a no-op key), and no answer came late
  EXPECT_FALSE(pane.WaitFor("No line matches", true, 500ms)) << pane.Screen();

  pane.Keys("r");
  ASSERT_TRUE(pane.WaitFor("Search for the pattern")) << pane.Screen();
  pane.Type(kPattern);
  ASSERT_TRUE(pane.WaitFor(kPattern)) << pane.Screen();
  pane.Keys("Enter");
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0", true, kBound)) << pane.Screen();

  StartSearch(pane);
  pane.Keys("C-c");
  EXPECT_TRUE(pane.WaitFor("User Abort", true, kBound)) << pane.Screen();
}

}  // namespace
