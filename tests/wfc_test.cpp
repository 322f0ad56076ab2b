// WFC.ANS: the file compared byte for byte with expected files written from
// the screen's layout, the colour sequences, a file that cannot be written,
// and the BUILD.WFC run, in-process and as the real program without a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/wfc_run.h"
#include "console/headless.h"
#include "program/program.h"
#include "stats/ansi_color.h"
#include "stats/wfc_builder.h"
#include "tests/hand_document.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"

namespace {

using testing_document::HandDocument;

// Has the WFC.ANS screen built inside a BbsTree directory and checks the file that comes out. The
// in-process tests pass a hand-made log to BuildWfcScreen, read the file back and compare it with
// a fixture or scan it byte by byte. One test goes a step higher through WfcRun, which finds the
// day's log itself, and the last three start the real binary through the shell and judge its exit
// code, output streams and file. The tree must be filled, and the program pointed at it with
// UseTree, before a build runs.
std::string Expected(std::string_view name) {
  std::ifstream in(std::string(LOMVIK_SOURCE_DIR) + "/tests/fixtures/wfc/" + std::string(name), std::ios::binary);
  // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. A
  // missing fixture is recorded as a failure and yields an empty string.
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first position where two byte strings differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  // The scan stops at the first mismatch or at the end of the shorter string, so a prefix counts
  // as differing where it ends: "abc" against "abcd" gives byte 3, got "" and expected "d". The
  // index never passes either length, which keeps both substr calls below in range.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "none";
  return "at byte " + std::to_string(i) + ": got \"" + a.substr(i, 24) + "\" expected \"" + b.substr(i, 24) + "\"";
}

// Takes the list by value and appends n copies of the line, leaving the order of the first lines
// alone: five lines and n = 12 give 17.
std::vector<std::string> Repeat(std::vector<std::string> lines, std::string_view line, int n) {
  for (int i = 0; i < n; ++i) lines.emplace_back(line);
  return lines;
}

TEST(WriteAnsiColor, BackgroundFirstBlinkDroppedBrightBackgroundsSkipped) {
  using namespace console;  // the colours by name
  struct Case {
    uint8_t fore, back;
    std::string bytes;
  };
  // clang-format off
  const Case cases[] = {
      {kCyan, kBlack, "\x1b[40m\x1b[0;36m"},                // QwikGroup2's defaults
      {kLightGray, kBlack, "\x1b[40m\x1b[0;37m"},           // QwikZero's
      {kLightRed | kBlink, kBlack, "\x1b[40m\x1b[1;31m"},   // QwikBigErr's: light red, no blink
      {kWhite | kBlink, kBlue, "\x1b[44m\x1b[1;37m"},
      {kBlack, kLightGray, "\x1b[47m\x1b[0;30m"},
      {kBrown, kBrown, "\x1b[43m\x1b[0;33m"},
      {kLightGreen, kLightBlue, "\x1b[1;32m"},               // a background of 8-15 writes none
      // a blinking background counts as its colour
      {kRed, kLightGray | kBlink, "\x1b[47m\x1b[0;31m"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string out;
    stats::WriteAnsiColor(out, c.fore, c.back);
    EXPECT_EQ(out, c.bytes) << int(c.fore) << " on " << int(c.back);
  }
}

struct WfcCase {
  std::string fixture;
  std::vector<std::string> lines;
  bool errorLog;
  std::string name;  // UserWatchName before the build
  std::string nameAfter;
  // Changes the colour scheme before the build, or is null to keep it as it is. A plain function
  // pointer takes only lambdas that capture nothing.
  void (*tweak)(config::ColorScheme&);
};

TEST(BuildWfcScreen, MatchesTheExpectedFilesByteForByte) {
  // clang-format off
  const WfcCase cases[] = {
      {"zero_counts_no_error_log.ans", {}, false, "Harrowgate Softcrafts        ",
       "HARROWGATE SOFTCRAFTS        ", nullptr},
      {"counts_error_log_found_once.ans",
       {"@  07:15p  Tue Mar 04 1997            Node   1  28800bps (V.34)",
        "++ (0012)  JOHN DOE                   Logon 1234 - 1", "P- Removed post from MAIN General Chat",
        "P- Removed post from MAIN Local", "@! Dropping DTR Failed", "U- Removed TEST.ZIP from MAIN Uploads",
        "   Inactive",
        "S+ Changed into JANE ROE #57"},  // the log's last line counts too
       true, "john doe", "JOHN DOE", nullptr},
      {"logons_differ_found_twice_bright_background.ans",
       Repeat({"@  Node 1 9600bps", "++ (0012)  JOHN DOE", "@  Node 2 9600bps", "++ (0012)  JOHN DOE",
               "++ (0040)  JANE ROE"},
              "E  Read mail", 12),
       false, "JOHN DOE", "JOHN DOE",
       [](config::ColorScheme& s) {
         s.QwikGroup1 = {10, 9};
         s.QwikZero = {8, 0};
       }},
      {"empty_name_logons_zero.ans", {"@  Node 1 2400bps"}, false, "", "", nullptr},
  };
  // clang-format on
  for (const WfcCase& c : cases) {
    testing_program::BbsTree tree;
    testing_program::TestProgram tp;
    tp.UseTree(tree);
    program::Program& p = tp.P();
    if (c.errorLog) tree.Write("data/error.log", "Unknown modem result code: 'NO CARRIER'\r\n");
    if (c.tweak) c.tweak(p.scheme);
    p.scheme.UserWatchName = c.name;
    HandDocument log(c.lines);
    const std::string before = testing_screen::RowText(p.con, 12);

    EXPECT_EQ(stats::BuildWfcScreen(p.con, p.panels, p.scheme, log.doc, p.paths.BaseDir), 0) << c.fixture;

    const std::string got = tree.Read("text/menu/WFC.ANS");
    const std::string want = Expected(c.fixture);
    EXPECT_EQ(got, want) << c.fixture << " differs " << FirstDifference(got, want);
    EXPECT_EQ(p.scheme.UserWatchName, c.nameAfter) << c.fixture;
    EXPECT_EQ(testing_screen::RowText(p.con, 12), before) << c.fixture;  // any alert is gone again
    EXPECT_EQ(tp.backend.KeysLeft(), 0u);
  }
}

// Past 99,999 a count is shown in thousands, then in millions, in at most
// five characters: a left count keeps a blank before the right label.
TEST(BuildWfcScreen, LargeCountsKeepABlankBeforeTheRightLabel) {
  testing_program::BbsTree tree;
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  // three a line: 1,000,002
  const testing_document::RepeatedLines log({{"@? 22000bps 24000bps 28800bps", 333'334},
                                             {"@? 14400bps", 100'000},
                                             {"@? 9600bps", 99'999},
                                             {"E  Read mail", 123'456}});
  ASSERT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), 0);
  const std::string file = tree.Read("text/menu/WFC.ANS");
  const std::string dots = "\xf9";
  const auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string label = "\x1b[40m\x1b[0;36m   ", high = "\x1b[40m\x1b[1;36m";
  const std::string right = "\x1b[40m\x1b[0;32m", rightHigh = "\x1b[40m\x1b[1;32m", zero = "\x1b[40m\x1b[0;37m";
  const std::string rows = label + "14.4+ to 28800 Connection " + repeat(dots, 3) + "  " + high + "1M    " + right +
                           "Read E-Mail" + repeat(dots, 18) + "  " + rightHigh + "123k  \r\n\r" + label +
                           "14400 Connection " + repeat(dots, 12) + "  " + high + "100k  " + right + "Deleted E-Mail " +
                           repeat(dots, 14) + "  " + zero + "-\r\n\r" + label + "9600  Connection " + repeat(dots, 12) +
                           "  " + high + "99999 " + right + "Sent E-Mail ";
  EXPECT_EQ(file.substr(0, rows.size()), rows) << FirstDifference(file.substr(0, rows.size()), rows);
}

TEST(BuildWfcScreen, RowsEndInCrLfCrAndTheFileInFiveBlanks) {
  testing_program::BbsTree tree;
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  HandDocument log({});
  ASSERT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), 0);
  const std::string file = tree.Read("text/menu/WFC.ANS");
  EXPECT_TRUE(file.ends_with("\x1b[40m\x1b[0;36m     ")) << file.substr(file.size() - 20);
  size_t rows = 0;
  // The search resumes one byte on, not three, so a pair that begins at the last CR of a row's end
  // would be counted too and upset the total.
  for (size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 1)) {
    ++rows;
    EXPECT_EQ(file.substr(at, 3), "\r\n\r") << "line end at byte " << at;
  }
  EXPECT_EQ(rows, 19u + 1 + 2 + 2);  // counts, first rule, two command rows, second rule's two
  // With no error log the first rule is 79 lines in green and the row's end.
  EXPECT_NE(file.find("\x1b[40m\x1b[0;32m" + std::string(79, '\xc4') + "\r\n\r"), std::string::npos);
}

// The watched name goes into the BBS's waiting screen without its control
// bytes: no title change, no screen clear, no bell inside WFC.ANS; the only
// controls in the file are its own colours and line ends.
TEST(BuildWfcScreen, TheWatchedNameLosesItsControlBytes) {
  testing_program::BbsTree tree;
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  tp.P().scheme.UserWatchName = "EVIL\x1b]0;pwned\a\x1b[2J\bX";
  HandDocument log({});
  ASSERT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), 0);
  const std::string file = tree.Read("text/menu/WFC.ANS");
  // ESC, BEL and backspace are dropped one byte at a time while the printable rest of each
  // sequence stays, in capitals like the rest of the name.
  EXPECT_NE(file.find("EVIL]0;PWNED[2JX"), std::string::npos);
  for (size_t at = 0; at < file.size(); ++at) {
    // Plain char may be signed, and then a line-drawing byte such as 0xC4 would be negative and
    // fail the test for 32 and above.
    const auto b = static_cast<uint8_t>(file[at]);
    if (b == 0x1b) {
      EXPECT_EQ(file[at + 1], '[') << "byte " << at;
      // Skips the digits and semicolons after the bracket to reach the byte that ends the
      // sequence. Only 'm', a colour, passes; a clear ends in 'J' and would fail.
      const size_t end = file.find_first_not_of("0123456789;", at + 2);
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(file[end], 'm') << "byte " << at;
    } else {
      EXPECT_TRUE(b >= 32 || b == '\r' || b == '\n') << "byte " << at << ": " << int{b};
    }
  }
}

TEST(BuildWfcScreen, ReplacesAnExistingFileOfAnyCase) {
  testing_program::BbsTree tree;
  tree.Write("text/menu/wfc.ans", "old screen");
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  HandDocument log({});
  ASSERT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), 0);
  EXPECT_EQ(tree.Read("text/menu/wfc.ans"), Expected("zero_counts_no_error_log.ans"));
  // On a file system that tells case apart, a build that ignored the old file's spelling would
  // leave two screens side by side.
  EXPECT_FALSE(tree.Exists("text/menu/WFC.ANS"));
}

TEST(BuildWfcScreen, UnwritableFileIsToldAndNothingIsWritten) {
  // A folder where the file should be: the file cannot be created.
  testing_program::BbsTree tree;
  std::filesystem::create_directories(tree.Path("text/menu/WFC.ANS"));
  const std::string path = tree.Base() + "text/menu/WFC.ANS";
  HandDocument log({"@  Node 1 9600bps"});
  {
    testing_program::TestProgram tp;
    tp.UseTree(tree);
    tp.Con().Window(1, 1, 80, 25);
    EXPECT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), -1);
    EXPECT_EQ(testing_screen::RowText(tp.Con(), 1, 1, 22), "Error creating WFC.ANS");
    const std::string second = "Tried to open: " + path + " ";
    // The first line is 22 characters long and the second starts at column 23 of the next row, so
    // the text moves down without returning to the left edge. RowText's columns are inclusive,
    // which makes 23 to 22 + n exactly n cells.
    EXPECT_EQ(testing_screen::RowText(tp.Con(), 2, 23, 22 + int(second.size())), second);
  }
  {
    // A new program starts with an empty screen, so the blank row checked below shows that the
    // message went to standard error alone.
    testing_program::TestProgram tp;
    tp.UseTree(tree);
    tp.backend.SetInteractive(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(stats::BuildWfcScreen(tp.Con(), tp.P().panels, tp.P().scheme, log.doc, tree.Base()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error creating WFC.ANS\nTried to open: " + path + " \nReason: Is a directory\n");
    EXPECT_EQ(testing_screen::RowText(tp.Con(), 1, 1, 22), std::string(22, ' '));
  }
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("text/menu/WFC.ANS")));
}

TEST(WfcRun, CountsTodaysLogWithATenSecondTimeOut) {
  testing_program::BbsTree tree;
  // the headless clock's date, 15 March 1996
  tree.Write("data/logs/031596.log", "@  Node 1 2400bps\r\n");
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  program::Program& p = tp.P();
  p.paths.LogsDir = tree.Base() + "DATA/LOGS/";
  p.scheme.UserWatchName = "";
  p.con.SetCursorShape(console::CursorShape::kHidden);
  EXPECT_EQ(app::WfcRun(p), 0);
  EXPECT_EQ(p.scheme.TimeOut, 10);
  EXPECT_EQ(p.con.Screen().Shape(), console::CursorShape::kNormal);
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), Expected("empty_name_logons_zero.ans"));

  std::filesystem::remove(tree.Path("text/menu/WFC.ANS"));
  std::filesystem::create_directories(tree.Path("text/menu/WFC.ANS"));
  tp.backend.SetInteractive(false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::WfcRun(p), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Error creating WFC.ANS"), std::string::npos);
}

// On a terminal a kept screen is told where the viewer's first screen stands.
TEST(WfcRun, OnATerminalAKeptScreenIsToldInTheWindow) {
  testing_program::BbsTree tree;
  std::filesystem::remove(tree.Path("data/logs"));
  tree.Write("text/menu/WFC.ANS", "old");
  testing_program::TestProgram tp;
  tp.UseTree(tree);
  program::Program& p = tp.P();
  p.paths.LogsDir = tree.Base() + "DATA/LOGS/";
  EXPECT_EQ(app::WfcRun(p), 1);
  EXPECT_EQ(testing_screen::RowText(p.con, 4, 1, 39), "WFC.ANS kept as it was: no logs folder ");
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), "old");
}

// The real program, started as the BBS's timed event starts it: no terminal.
struct BinaryRun {
  int exitCode = -1;
  std::string out, err;
};

BinaryRun RunWithoutTerminal(const testing_program::BbsTree& tree) {
  const std::string out = tree.Path("stdout.txt"), err = tree.Path("stderr.txt");
  // The single quotes keep paths with spaces whole, so the paths themselves must hold none. If the
  // cd fails, && keeps the program from starting in the wrong folder, and the shell's own failure
  // code comes back.
  const std::string cmd = "cd '" + tree.Path("node1") + "' && SBBSNODE='" + tree.Node() + "' TERM=dumb '" +
                          LOMVIK_BINARY + "' BUILD.WFC </dev/null >'" + out + "' 2>'" + err + "'";
  BinaryRun r;
  const int status = std::system(cmd.c_str());
  // std::system gives a wait status, not an exit code, so the code has to be extracted. -1 marks a
  // shell that did not end normally.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = tree.Read("stdout.txt");
  r.err = tree.Read("stderr.txt");
  return r;
}

// The real program reads the machine's clock, not the headless one, so the log must carry today's
// local date as month, day and two-digit year: 15 March 1996 gives data/logs/031596.log.
std::string TodaysLogName() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char name[32];
  std::strftime(name, sizeof name, "data/logs/%m%d%y.log", &t);
  return name;
}

TEST(WfcEndToEnd, WritesTheScreenWithoutATerminal) {
  testing_program::BbsTree tree;
  // One connection and one logon by the watched name, so both counts looked for below are 1.
  tree.Write(TodaysLogName(), "@  Node 1 9600bps\r\n++ (0012)  HARROWGATE SOFTCRAFTS        Logon 1 - 1\r\n");
  const BinaryRun r = RunWithoutTerminal(tree);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string file = tree.Read("text/menu/WFC.ANS");
  EXPECT_NE(file.find("   9600  Connection \xf9\xf9\xf9\xf9\xf9\xf9\xf9\xf9\xf9\xf9\xf9\xf9  \x1b[40m\x1b[1;36m1     "),
            std::string::npos);
  EXPECT_NE(file.find("HARROWGATE SOFTCRAFTS        \x1b[40m\x1b[0;35m has called\x1b[40m\x1b[1;33m 1 "),
            std::string::npos);
}

// Just after midnight, before the BBS has written the new day's log: the
// day has had no events, and its screen of "-" is the truth.
TEST(WfcEndToEnd, MissingLogStillWritesZeroCounts) {
  testing_program::BbsTree tree;
  const BinaryRun r = RunWithoutTerminal(tree);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The same fixture as the in-process case with an empty log, so a missing log must give the very
  // same bytes.
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), Expected("zero_counts_no_error_log.ans"));
  EXPECT_NE(r.err, "");  // the loader's message box, as a line of standard error
}

// A screen the run cannot vouch for is not written: with the logs folder
// missing (or a file in its place), or today's log there but unreadable (a
// folder in its place), the old WFC.ANS stays byte for byte, standard error
// says why, and the run ends with 1.
TEST(WfcEndToEnd, NoLogsFolderOrAnUnreadableLogKeepsTheOldScreen) {
  struct Case {
    const char* name;
    void (*make)(const testing_program::BbsTree&);
    std::string told;  // the end of standard error, after the tree's base
  };
  const Case cases[] = {
      {"no logs folder", [](const testing_program::BbsTree& t) { std::filesystem::remove(t.Path("data/logs")); },
       "data/logs/ (No such file or directory)."},
      {"no data folder", [](const testing_program::BbsTree& t) { std::filesystem::remove_all(t.Path("data")); },
       "data/logs/ (No such file or directory)."},
      {"a file for the folder",
       [](const testing_program::BbsTree& t) {
         std::filesystem::remove(t.Path("data/logs"));
         t.Write("data/logs", "not a folder");
       },
       "data/logs/ (Not a directory)."},
      {"a folder for the log",
       [](const testing_program::BbsTree& t) { std::filesystem::create_directories(t.Path(TodaysLogName())); },
       TodaysLogName() + " cannot be read."},
  };
  const std::string old = "\x1b[40m\x1b[0;36m   yesterday's screen\r\n\r\xc4\xc4\xc4";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_program::BbsTree tree;
    tree.Write("text/menu/WFC.ANS", old);
    c.make(tree);
    const BinaryRun r = RunWithoutTerminal(tree);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), old);
    EXPECT_NE(r.err.find("Lomvik: WFC.ANS kept as it was: "), std::string::npos) << r.err;
    EXPECT_TRUE(r.err.ends_with(tree.Base() + c.told + "\n")) << r.err;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Path("text/menu"))) ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left beside it
  }
}

TEST(WfcEndToEnd, UnwritableScreenEndsWithCodeOne) {
  testing_program::BbsTree tree;
  std::filesystem::create_directories(tree.Path("text/menu/WFC.ANS"));
  const BinaryRun r = RunWithoutTerminal(tree);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  // The match stops before the path, so this test does not depend on how the program spells it.
  EXPECT_NE(r.err.find("Error creating WFC.ANS\nTried to open: "), std::string::npos) << r.err;
}

}  // namespace
