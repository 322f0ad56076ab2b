// The filtered view and the ten-day search end to end on a real terminal,
// over the demo BBS tree (written for a fixed day, its logs renamed to today
// and the days before): the quick filters and a text filter on today's log,
// then the ten-day search panel, Esc, and Enter opening a day; the exclude
// filter, context around a filter's lines, and the shown lines written to a
// file in the current folder.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/test_program.h"
#include "tests/tmux_pane.h"

namespace {

using testing_tmux::Pane;
using testing_tmux::RowOf;

// The mmddyy name of the day that lies back days before the demo day, 4 March 1997, or before
// today. mktime carries a day of zero or less into the month before: back 9 from the demo day
// gives day -5 of March, which is 23 February, so "022397".
std::string Stem(int back, bool demoDay) {
  std::tm tm{};
  if (demoDay) {
    tm.tm_year = 1997 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 4;
  } else {
    const std::time_t t = std::time(nullptr);
    ::localtime_r(&t, &tm);
  }
  tm.tm_mday -= back;
  // At noon, an hour gained or lost to daylight saving time cannot move the result to another
  // date.
  tm.tm_hour = 12;
  std::mktime(&tm);
  char stem[16];
  std::strftime(stem, sizeof stem, "%m%d%y", &tm);
  return stem;
}

// Each test gets a fixture of its own, and so a fresh tree: what one test writes or removes does
// not reach the next.
class FilterAndSearchOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    const std::string make = "python3 " LOMVIK_SOURCE_DIR "/scripts/make-demo-tree.py " +
                             testing_tmux::Quote(tree_.Base()) + " --date 1997-03-04 >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    namespace fs = std::filesystem;
    const fs::path logs = tree_.Path("data/logs");
    // Only the names move to the current days. The text inside still belongs to March 1997, so the
    // line numbers and counts expected below hold on whatever day the test runs.
    for (int back = 9; back >= 0; --back)
      for (const char* ext : {".log", ".lol"})
        fs::rename(logs / (Stem(back, true) + ext), logs / (Stem(back, false) + ext));
    // copy_file without options throws if the target exists, so this relies on the script writing
    // no lomvik.ini itself.
    fs::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree_.Path("exec/lomvik.ini"));
    fs::remove(tree_.Path("data/error.log"));
  }
  testing_program::BbsTree tree_;
};

// One session throughout: each step starts from the screen the step before it left, so the order
// of the keys matters.
TEST_F(FilterAndSearchOnTerminal, QuickFiltersATextFilterAndTheTenDaySearch) {
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run(LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("data/logs/" + Stem(0, false) + ".log")) << pane.Screen();

  pane.Keys("p");
  ASSERT_TRUE(pane.WaitFor("Filter problems")) << pane.Screen();
  EXPECT_EQ(RowOf(pane.Screen(), 4), "!! NODE.DAB COLLISION - Count: 3") << pane.Screen();
  pane.Keys("p");
  ASSERT_TRUE(pane.WaitFor("Filter logons")) << pane.Screen();
  // Rows 4 to 25 are the document's rows on this 25-row pane. An underscore is also accepted,
  // since it marks a row past the last filtered line.
  for (int row = 4; row <= 25; ++row) {
    const std::string line = RowOf(pane.Screen(), row);
    EXPECT_TRUE(line.rfind("++", 0) == 0 || line.rfind("@-", 0) == 0 || line.rfind('_', 0) == 0) << line;
  }

  // f over a quick filter asks for a text; f again clears it.
  pane.Keys("f");
  ASSERT_TRUE(pane.WaitFor("Show the lines holding")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Filter \"baron\"")) << pane.Screen();
  EXPECT_NE(RowOf(pane.Screen(), 4).find("RED BARON"), std::string::npos) << pane.Screen();
  pane.Keys("f");
  ASSERT_TRUE(pane.WaitFor("File: ")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("Filter "), std::string::npos);

  pane.Keys("s");
  ASSERT_TRUE(pane.WaitFor("Search the last ten days")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days: \"baron\"")) << pane.Screen();
  const std::string panel = pane.Screen();
  EXPECT_NE(RowOf(panel, 5).find("Every day was read."), std::string::npos) << panel;
  EXPECT_NE(RowOf(panel, 6).find("RED BARON"), std::string::npos) << panel;
  pane.Keys("Escape");
  // With false, WaitFor waits until the text has gone from the screen.
  ASSERT_TRUE(pane.WaitFor("Last ten days", false)) << pane.Screen();

  pane.Keys("s");
  ASSERT_TRUE(pane.WaitFor("Search the last ten days")) << pane.Screen();
  pane.Type("zed shaw");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days: \"zed shaw\"")) << pane.Screen();
  // Kept before Enter, which closes the panel; the row is needed afterwards to tell which line the
  // viewer should have opened.
  const std::string first = RowOf(pane.Screen(), 6);
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Last ten days", false)) << pane.Screen();
  // The day of the first match, its line on the bottom row.
  const std::string line = first.substr(15);
  // Only the first 30 characters are compared, because the panel's row has other fields before the
  // text and may cut the line sooner than the log does.
  EXPECT_NE(RowOf(pane.Screen(), 25).find(line.substr(0, 30)), std::string::npos) << first << "\n" << pane.Screen();
  // Characters 9 to 13 of the panel's row are the line number. stoi skips leading blanks, so a
  // field of "   57" is looked for as "Line: 57".
  EXPECT_NE(RowOf(pane.Screen(), 3).find("Line: " + std::to_string(std::stoi(first.substr(9, 5)))), std::string::npos)
      << pane.Screen();
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

// The lines of a file split at its line feeds, a carriage return before one dropped.
std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<std::string> lines;
  // Empty lines are kept, so an index here is the line's zero-based number in the file. "a\r\nb"
  // gives "a" and "b": a last line without a line feed counts, while a final line feed adds no
  // empty line. A file that cannot be opened gives no lines.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

TEST_F(FilterAndSearchOnTerminal, ExcludeFilterContextAndTheShownLinesWritten) {
  const std::string here = tree_.Path("here");
  std::filesystem::create_directory(here);
  Pane pane(80, 25, {"SBBSNODE=" + tree_.Node()});
  pane.Run("cd " + testing_tmux::Quote(here) + " && " LOMVIK_BINARY);
  ASSERT_TRUE(pane.WaitFor("data/logs/" + Stem(0, false) + ".log")) << pane.Screen();

  pane.Keys("w");  // nothing filtered yet
  ASSERT_TRUE(pane.WaitFor("Nothing is filtered")) << pane.Screen();
  EXPECT_TRUE(std::filesystem::is_empty(here));

  pane.Keys("x");
  ASSERT_TRUE(pane.WaitFor("Show the lines not holding")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Filter not \"baron\" 232 lines")) << pane.Screen();
  EXPECT_EQ(pane.Screen().find("BARON"), std::string::npos) << pane.Screen();
  pane.Keys("x");
  ASSERT_TRUE(pane.WaitFor("Filter not", false)) << pane.Screen();

  pane.Keys("f");
  ASSERT_TRUE(pane.WaitFor("Show the lines holding")) << pane.Screen();
  pane.Type("baron");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Filter \"baron\" 6 lines")) << pane.Screen();
  pane.Keys("c");
  ASSERT_TRUE(pane.WaitFor("Lines of context")) << pane.Screen();
  pane.Type("1");
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("Filter \"baron\" 18 lines")) << pane.Screen();
  // Lines 26-28, 109-111, 150-152 and 206-208 of the log, each marked; then
  // two groups of the logon list appended below it.
  const std::vector<std::string> log = LinesOf(tree_.Path("data/logs/" + Stem(0, false) + ".log"));
  const int shown[] = {26, 27, 28, 109, 110, 111, 150, 151, 152, 206, 207, 208};
  const std::string marks = "- -= -= -= -= -= -";
  const std::string screen = pane.Screen();
  for (size_t i = 0; i < std::size(shown); ++i) {
    std::string expected = (marks.substr(i, 1) + log[static_cast<size_t>(shown[i])]).substr(0, 79);
    // capture-pane drops a row's trailing blanks
    expected.erase(expected.find_last_not_of(' ') + 1);
    EXPECT_EQ(RowOf(screen, 4 + static_cast<int>(i)), expected) << screen;
  }
  for (size_t i = std::size(shown); i < marks.size(); ++i)
    EXPECT_EQ(RowOf(screen, 4 + static_cast<int>(i)).substr(0, 1), marks.substr(i, 1)) << screen;
  EXPECT_EQ(RowOf(screen, 4 + 13).rfind(" | RED BARON ", 0), 0u) << screen;

  pane.Keys("w");
  const std::string name = "lomvik-" + Stem(0, false) + "-filter.txt";
  ASSERT_TRUE(pane.WaitFor("Write the shown lines to")) << pane.Screen();
  ASSERT_TRUE(pane.WaitFor(name)) << pane.Screen();
  pane.Keys("Enter");
  ASSERT_TRUE(pane.WaitFor("18 lines written to")) << pane.Screen();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor("written to", false)) << pane.Screen();
  std::vector<std::string> expected;
  for (int n : shown) expected.push_back(log[static_cast<size_t>(n)]);
  // Each line shown, and "--" before each that the margin marks "=", as
  // grep -C parts its groups.
  const std::vector<std::string> file = LinesOf(here + "/" + name);
  ASSERT_EQ(file.size(), marks.size() + 5);
  std::vector<std::string> written;
  for (size_t i = 0, at = 0; i < marks.size(); ++i) {
    if (marks[i] == '=') {
      EXPECT_EQ(file[at++], "--") << "before shown line " << i;
    }
    written.push_back(file[at++]);
  }
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + std::size(shown)), expected);
  EXPECT_EQ(written[13].rfind("| RED BARON ", 0), 0u) << written[13];
  EXPECT_EQ(written[16].rfind("| RED BARON ", 0), 0u) << written[16];
  pane.Keys("F10");
  EXPECT_TRUE(pane.WaitFor("EXIT=0")) << pane.Screen();
}

// A name typed in UTF-8 is looked for in the log's CP437 (0x94 is the
// o-umlaut), whatever LOMVIK_CHARSET shows the screen in.
TEST(TypedLettersOnTerminal, AUtf8NameFiltersItsCp437Lines) {
  if (!testing_tmux::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  testing_program::BbsTree tree;
  std::filesystem::copy_file(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", tree.Path("exec/lomvik.ini"));
  tree.Write("data/logs/names.log", "++ Bjorn logged on\r\n++ Bj\x94rn logged on\r\nother\r\n@- Bj\x94rn\r\n");
  for (const char* shown : {"utf-8", "cp437", "ascii"}) {
    Pane pane(80, 25, {"SBBSNODE=" + tree.Node(), std::string("LOMVIK_CHARSET=") + shown});
    pane.Run(std::string(LOMVIK_BINARY) + " " + testing_tmux::Quote(tree.Path("data/logs/names.log")));
    ASSERT_TRUE(pane.WaitFor("names.log")) << shown << "\n" << pane.Screen();
    pane.Keys("f");
    ASSERT_TRUE(pane.WaitFor("Show the lines holding")) << shown << "\n" << pane.Screen();
    pane.Type("Bj\xc3\xb6rn");
    pane.Keys("Enter");
    ASSERT_TRUE(pane.WaitFor(" 2 lines ")) << shown << "\n" << pane.Screen();
    EXPECT_NE(RowOf(pane.Screen(), 4).find("logged on"), std::string::npos) << shown << "\n" << pane.Screen();
    EXPECT_EQ(RowOf(pane.Screen(), 5).rfind("@- Bj", 0), 0U) << shown << "\n" << pane.Screen();
    pane.Keys("F10");
    EXPECT_TRUE(pane.WaitFor("EXIT=0")) << shown << "\n" << pane.Screen();
  }
}

}  // namespace
