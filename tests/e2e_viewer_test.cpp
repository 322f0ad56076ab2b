// The viewer end to end on a real terminal: the program runs in a detached
// tmux over a small BBS tree, keys go in with send-keys and the screen comes
// back with capture-pane. Page down, the help panel and its closing key, a
// resize of the pane, and F10 leaving the wallpaper with the cursor shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/test_program.h"

namespace {

using namespace std::chrono_literals;

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// One tmux server of its own with one shell pane.
class Pane {
 public:
  Pane(int rows, const std::string& node) {
    static int serial = 0;
    socket_ = "lomvik-view-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    conf_ = (std::filesystem::temp_directory_path() / (socket_ + ".conf")).string();
    std::ofstream(conf_) << "set -g default-terminal tmux-256color\nset -g status off\n";
    Tmux("new-session -d -x 80 -y " + std::to_string(rows) + " -s t -e LC_ALL=C.UTF-8 -e PS1='$ ' -e SBBSNODE=" +
         node + " sh");
  }
  ~Pane() {
    Tmux("kill-server");
    std::filesystem::remove(conf_);
  }
  std::string Tmux(const std::string& args) const {
    return Output("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f " + conf_ + " " + args + " 2>&1");
  }
  void Keys(const std::string& keys) const { Tmux("send-keys -t t " + keys); }
  std::string Screen() const { return Tmux("capture-pane -p -t t"); }
  std::string Format(const std::string& f) const {
    std::string s = Tmux("display-message -p -t t '" + f + "'");
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // Waits up to five seconds for the screen to hold (or, with present false, to lose) a text.
  bool WaitFor(const std::string& text, bool present = true) const {
    for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
      if ((Screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

 private:
  std::string socket_;
  std::string conf_;
};

// The screen's rows, from 1.
std::string RowOf(const std::string& screen, int row) {
  size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return screen.substr(at, screen.find('\n', at) - at);
}

class ViewerOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char name[32];
    std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &tm);
    std::string log;
    for (int i = 0; i < 200; ++i) {
      char line[40];
      std::snprintf(line, sizeof line, "   Text line %03d\r\n", i);
      log += line;
    }
    tree_.Write(name, log);
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree_.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  }
  testing_program::BbsTree tree_;
};

TEST_F(ViewerOnTerminal, PagesShowsHelpFollowsAResizeAndQuits) {
  Pane pane(50, tree_.Node());
  pane.Keys(std::string("'") + LOMVIK_BINARY + "; echo EXIT=$?' Enter");
  ASSERT_TRUE(pane.WaitFor("REZO Dod Uvoviv")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Text line 046")) << pane.Screen();  // 47 rows of the 50-row mode
  EXPECT_TRUE(pane.WaitFor("Line: 46 of: "));

  pane.Keys("PageDown");
  ASSERT_TRUE(pane.WaitFor("Line: 92 of: ")) << pane.Screen();
  std::string s = pane.Screen();
  EXPECT_EQ(RowOf(s, 4).rfind("   Text line 046", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 50).rfind("   Text line 092", 0), 0u) << s;

  pane.Keys("F1");
  ASSERT_TRUE(pane.WaitFor("Log # of days back")) << pane.Screen();
  EXPECT_NE(pane.Screen().find("Lomvik 1.2"), std::string::npos);
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("Log # of days back", false)) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 5).rfind("   Text line 047", 0), 0u) << pane.Screen();

  // 30 rows cannot hold the 43/50-row mode: 25 rows, the bottom line kept.
  pane.Tmux("resize-window -t t -x 80 -y 30");
  ASSERT_TRUE(pane.WaitFor("Line: 92 of: ")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor("Text line 070", false)) << pane.Screen();
  s = pane.Screen();
  EXPECT_EQ(RowOf(s, 1).find("REZO Dod Uvoviv") != std::string::npos, true) << s;
  EXPECT_EQ(RowOf(s, 4).rfind("   Text line 071", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 25).rfind("   Text line 092", 0), 0u) << s;
  EXPECT_EQ(RowOf(s, 26).find_first_not_of(' '), std::string::npos) << s;

  pane.Keys("F10");
  ASSERT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "1");
  EXPECT_NE(pane.Screen().find("Harrowgate Softcrafts"), std::string::npos) << pane.Screen();
}

}  // namespace
