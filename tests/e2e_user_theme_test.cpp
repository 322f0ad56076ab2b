// A node message on a real terminal: the real binary in a detached tmux at
// 80 x 25, its colours read back from capture-pane -e. The name takes the
// user theme's high colour and the words after it its low one, the BBS's
// "GH" (light green) and "G" (green) without a ctrl/attr.ini, the file's
// colours with one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using namespace std::chrono_literals;
using testing_tmux::Pane;
using testing_tmux::PaneCell;
using testing_tmux::RowOf;

constexpr auto kLong = 20s;  // generous, for a loaded two-core machine

class UserThemeOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
    tree_.Write("data/node.log",
                "C  sent message to Bob on node 2:\r\n"
                "   \a\x01_\x01w\x01hNode  2: \x01UBob\x01u sent you a message:\r\n"
                "\x01w\x01h\x01"
                "4Hello\x01n\r\n");
  }

  // The cells of the node message's two rows (5 and 6) as the terminal shows
  // them once the viewer has drawn the log; the screen kept as a file where
  // LOMVIK_CAPTURE_DIR names a folder.
  std::vector<testing_tmux::PaneRow> Shown(const std::string& name) const {
    Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
    pane.Run(std::string(LOMVIK_BINARY) + " " + testing_tmux::Quote(tree_.Path("data/node.log")));
    EXPECT_TRUE(pane.WaitFor("sent you a message:", true, kLong)) << pane.Screen();
    const std::string capture = pane.Screen(true);
    if (const char* dir = std::getenv("LOMVIK_CAPTURE_DIR")) std::ofstream(std::string(dir) + "/" + name) << capture;
    EXPECT_EQ(RowOf(pane.Screen(), 5).substr(0, 35), "   Node  2: Bob sent you a message:");
    pane.Keys("F10");
    EXPECT_TRUE(pane.WaitFor("EXIT=0", true, kLong)) << pane.Screen();
    return Pane::ParseCapture(capture);
  }

  testing_program::BbsTree tree_;
};

// The colours of cells `from` to `to` (columns from 1) of a row, each
// compared with the one expected.
void ExpectColours(const testing_tmux::PaneRow& row, int from, int to, const PaneCell& want, const std::string& what) {
  ASSERT_GE(static_cast<int>(row.size()), to) << what;
  for (int x = from; x <= to; ++x) {
    const PaneCell& c = row[static_cast<size_t>(x - 1)];
    EXPECT_EQ(c.fore, want.fore) << what << " column " << x;
    EXPECT_EQ(c.back, want.back) << what << " column " << x;
    EXPECT_EQ(c.blink, want.blink) << what << " column " << x;
  }
}

TEST_F(UserThemeOnTerminal, TheNameAndTheTextTakeTheThemeOfTheTree) {
  struct Case {
    const char* attrIni;  // none: the BBS's defaults
    PaneCell high, low;
    const char* capture;
  };
  const Case cases[] = {
      {nullptr, {"", 10, 0, false}, {"", 2, 0, false}, "node-message-default.txt"},
      // Yellow on blue, and cyan blinking.
      {"userhigh = YH4\r\nuserlow  = CI\r\n", {"", 14, 1, false}, {"", 3, 0, true}, "node-message-attr-ini.txt"},
  };
  for (const Case& c : cases) {
    if (c.attrIni != nullptr) tree_.Write("ctrl/attr.ini", c.attrIni);
    const std::string what = c.attrIni == nullptr ? "default" : c.attrIni;
    const std::vector<testing_tmux::PaneRow> rows = Shown(c.capture);
    ASSERT_GE(rows.size(), 6u) << what;
    ExpectColours(rows[4], 4, 11, {"", 15, 0, false}, what + ": Node  2:");
    ExpectColours(rows[4], 13, 15, c.high, what + ": the name");
    ExpectColours(rows[4], 16, 35, c.low, what + ": sent you a message:");
    ExpectColours(rows[5], 1, 5, {"", 15, 1, false}, what + ": the body");
  }
}

}  // namespace
