// Who is on each node, from the real binary over a tree written by
// scripts/make-v3-day.py: `--nodes --json` gives, node by node, what the
// generator put in node.dab and name.dat (its expected.json, written from
// its own simulation in the BBS's words); a missing node.dab is one line on
// standard error and exit code 1; and on a terminal the u panel shows a node
// that takes a call while it is open, the watched user marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_program::BbsTree;
using testing_program::RunCommand;

const std::string kBinary = LOMVIK_BINARY;
const std::string kGenerator = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-v3-day.py ";

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
  return date;
}

class NodesOption : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCommand(kGenerator + tree_.Base() + " --seed 2 --calls 120 --nodes 10 --date " + Today()).code, 0);
  }
  std::string Env() const { return "SBBSNODE=" + tree_.Node() + " "; }
  BbsTree tree_;
};

TEST_F(NodesOption, JsonIsWhatTheGeneratorPutInNodeDabNodeByNode) {
  // expected.json's nodes, one compact object a line, keys in its order.
  const testing_program::CommandRun expected = RunCommand(
      "python3 -c 'import json,sys; [print(json.dumps(n, separators=(\",\", \":\"), ensure_ascii=False)) for n in "
      "json.load(open(sys.argv[1]))[\"nodes\"]]' " +
      tree_.Path("expected.json"));
  ASSERT_EQ(expected.code, 0);
  const testing_program::CommandRun got = RunCommand(Env() + kBinary + " --nodes --json 2>&1");
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.out, expected.out);
  // The generator's day has a caller in a door, named from xtrn.ini.
  EXPECT_NE(got.out.find("\"action\":\"running Barren Realms Elite\""), std::string::npos) << got.out;
  EXPECT_EQ(std::count(got.out.begin(), got.out.end(), '\n'), 10);
}

TEST_F(NodesOption, AMissingNodeDabIsOneLineAndExitOne) {
  std::filesystem::remove(tree_.Path("ctrl/node.dab"));
  const testing_program::CommandRun r = RunCommand(Env() + kBinary + " --nodes 2>&1 >/dev/null");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "Lomvik: cannot read " + tree_.Path("ctrl/node.dab") + ": No such file or directory.\n");
  EXPECT_EQ(RunCommand(Env() + kBinary + " --nodes --xml 2>/dev/null").code, 2);
}

TEST_F(NodesOption, ThePanelShowsANodeTakingACallAsItHappens) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(ini), {});
  text.replace(text.find("DispErrorLog=1"), 14, "DispErrorLog=0");
  const size_t watch = text.find("UserWatchName=");
  text.replace(watch, text.find('\n', watch) - watch, "UserWatchName=Skywalker");
  tree_.Write("exec/lomvik.ini", text);
  testing_tmux::Pane pane(80, 25, {"SBBSNODE=" + tree_.Node(), "LOMVIK_CHARSET=utf-8"});
  pane.Run(kBinary);
  ASSERT_TRUE(pane.WaitFor("User Watch Alert")) << pane.Screen();  // Skywalker called today
  pane.Keys("n");
  ASSERT_TRUE(pane.WaitFor("Line: ")) << pane.Screen();
  pane.Keys("u");
  ASSERT_TRUE(pane.WaitFor("Who is on now")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Node  3: Waiting for connection")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("3 in use")) << pane.Screen();
  // Node 3 takes the call: its record rewritten in place, as the BBS's
  // putnodedat writes it (status 3, reading mail, user 7, ssh).
  ASSERT_EQ(RunCommand("python3 -c 'import struct,sys; f=open(sys.argv[1],\"r+b\"); f.seek(30); "
                       "f.write(struct.pack(\"<BBBHHHHI\",3,0,2,7,0xFFFD,0,0,0))' " +
                       tree_.Path("ctrl/node.dab"))
                .code,
            0);
  ASSERT_TRUE(pane.WaitFor("■Node  3: Skywalker reading mail via ssh")) << pane.Screen();
  const std::string shown = pane.Screen(true);
  EXPECT_NE(shown.find("4 in use"), std::string::npos) << pane.Screen();
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitFor("Who is on now", false)) << pane.Screen();
  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

}  // namespace
