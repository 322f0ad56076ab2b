// Start-up and shutdown: BaseDir from SBBSNODE, the wallpaper and banner,
// the SBBSNODE failures, a whole viewer run, the BUILD.WFC run, and the
// break request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/startup.h"
#include "program/program.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "viewer/banner.h"
#include "viewer/shown_path.h"

namespace {

using testing_program::BbsTree;
using testing_program::TestProgram;
using testing_screen::Attr;
using testing_screen::RowAttrs;
using testing_screen::RowText;

TEST(DeriveBaseDir, CutsTheNodeDirectoryAndEndsInASeparator) {
  struct Case {
    const char* sbbsnode;
    const char* cwd;   // the current folder a relative value is taken from
    const char* base;  // "" when the value is refused
  };
  const Case cases[] = {
      // The cut is made where the upper-case text says; the text keeps its case.
      {"c:\\sbbs\\node1\\", "", "c:/sbbs/"},
      {"c:\\sbbs\\node1", "", "c:/sbbs/"},
      {"C:\\BBS\\NODES\\NODE3", "", "C:/BBS/NODES/"},
      {"C:\\NODE1", "", "C:/NO/"},  // at least five characters are kept
      {"/sbbs/node1/", "/home/sysop", "/sbbs/"},
      {"/sbbs/node1", "/home/sysop", "/sbbs/"},
      {"/SBBS/NODE1/", "/home/sysop", "/SBBS/"},
      {"/home/bbs/sbbs/node12/", "/", "/home/bbs/sbbs/"},
      {"c:/sbbs\\node2\\", "", "c:/sbbs/"},  // both separators at once
      // Relative values are taken from the current folder first.
      {"../node1/", "/sbbs/node2", "/sbbs/"},
      {"../node1", "/sbbs/node2", "/sbbs/"},
      {"node1/", "/sbbs", "/sbbs/"},
      {"node1", "/sbbs", "/sbbs/"},
      {"./nodes/node3/", "/srv/bbs", "/srv/bbs/nodes/"},
      {"NODE", "", "NODE/"},
      {"C:\\SBBS\\N1\\", "", ""},
      {"../n1/", "/sbbs/node2", ""},   // the folder named must be a node's
      {".", "/sbbs/node1", "/sbbs/"},  // the node's own folder
      {"./", "/home/bbs/sbbs/node12", "/home/bbs/sbbs/"},
      {".", "/sbbs", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> base = app::DeriveBaseDir(c.sbbsnode, c.cwd);
    EXPECT_EQ(base.value_or(""), c.base) << c.sbbsnode << " in " << c.cwd;
  }
}

std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(LOMVIK_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The maker's and the product's names, repeated as the wallpaper writes them.
std::string WallpaperStream() {
  std::string all;
  for (int i = 0; i < 60; ++i) all += "Harrowgate Softcrafts    Lomvik 1.2    ";
  return all;
}

TEST(DrawWallpaper, FillsTheScreenBetweenTwoDoubleRules) {
  TestProgram t;
  console::Console& con = t.Con();
  viewer::DrawWallpaper(con);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "═";
  EXPECT_EQ(RowText(con, 1), rule);
  EXPECT_EQ(RowText(con, 25, 1, 79), rule.substr(0, 79 * 3));
  EXPECT_EQ(Attr(con, 1, 25), console::MakeAttr(console::kYellow, console::kBlack));
  // The names run on from row to row, 39 characters a round.
  const std::string stream = WallpaperStream();
  EXPECT_EQ(RowText(con, 2), stream.substr(80, 80));
  EXPECT_EQ(RowText(con, 24), stream.substr(23 * 80, 80));
  for (int x = 1; x <= 80; ++x)
    EXPECT_EQ(Attr(con, x, 2), (80 + x - 1) % 39 < 23 ? console::MakeAttr(console::kCyan, console::kBlack)
                                                      : console::MakeAttr(console::kLightCyan, console::kBlack))
        << x;
  EXPECT_EQ(RowText(con, 25, 80, 80), " ");  // 79 rule characters: no scroll
}

TEST(DrawBanner, ColoursEachPartOfTheTitle) {
  TestProgram t;
  console::Console& con = t.Con();
  con.SetColors(console::kLightGray, console::kBlack);
  viewer::DrawBanner(con);
  EXPECT_EQ(RowText(con, 1, 1, 59), "Lomvik    REZO Dod Uvoviv V 1.2       Harrowgate Softcrafts");
  EXPECT_EQ(RowAttrs(con, 1, 1, 7), "0B 03 03 03 03 03 03");
  EXPECT_EQ(Attr(con, 8, 1), console::MakeAttr(console::kWhite, console::kBlack));
  EXPECT_EQ(Attr(con, 27, 1), console::MakeAttr(console::kLightMagenta, console::kBlack));
  EXPECT_EQ(RowAttrs(con, 1, 33, 50), "0B 0B 0B 0B 0B 0B 0B 03 03 03 03 03 03 03 03 03 03 0B");
  EXPECT_EQ(Attr(con, 59, 1), console::MakeAttr(console::kCyan, console::kBlack));
  EXPECT_EQ(con.WhereY(), 2);
  EXPECT_EQ(con.WhereX(), 1);
}

TEST(RunLomvik, SbbsnodeFailuresWaitForAKeyLeaveItUnreadAndEndWithOne) {
  struct Case {
    const char* what;
    const char* sbbsnode;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"unset", nullptr, {"SBBSNODE environment variable not found."}},
      {"without NODE",
       "c:\\sbbs\\n1\\",
       {"", "SBBSNODE environment variable Error.", "Could not find NODE in variable.",
        "This is what was found: SBBSNODE=c:\\sbbs\\n1\\", "", "              Touch a key"}},
  };
  for (const Case& c : cases) {
    for (bool keyPressed : {true, false}) {
      TestProgram t;
      const uint32_t start = t.backend.Clock();
      if (keyPressed) t.backend.AddKey('k', start + 5);
      EXPECT_EQ(app::RunLomvik(t.P(), std::nullopt, c.sbbsnode), 1) << c.what;
      for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(RowText(t.Con(), static_cast<int>(i) + 1).substr(0, c.rows[i].size() + 1), c.rows[i] + " ")
            << c.what << " row " << i + 1;
      if (keyPressed) {
        EXPECT_EQ(t.backend.KeysLeft(), 1u) << c.what;  // still in the keyboard buffer
        EXPECT_EQ(t.backend.Clock(), start + 5) << c.what;
      } else {
        EXPECT_EQ(t.backend.Clock(), start + 180) << c.what;  // the built-in time-out
      }
    }
  }
}

TEST(RunLomvik, SbbsnodeFailuresWithoutATerminalGoToStandardError) {
  for (const char* sbbsnode : {static_cast<const char*>(nullptr), "/sbbs/n1/"}) {
    TestProgram t;
    t.backend.SetInteractive(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunLomvik(t.P(), std::string_view("BUILD.WFC"), sbbsnode), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        err.find(sbbsnode ? "This is what was found: SBBSNODE=/sbbs/n1/" : "SBBSNODE environment variable not found."),
        std::string::npos)
        << err;
    EXPECT_EQ(err.find('\r'), std::string::npos);
  }
}

// A tree of any depth the system allows is taken whole, nothing cut or
// refused (the DOS program's paths held 79 characters): the viewer shows
// today's log from it and BUILD.WFC writes its screen there.
TEST(RunLomvik, ABaseDirOfAnyLengthTheSystemAllowsIsTaken) {
  for (const size_t length : {size_t{59}, size_t{60}, size_t{86}, size_t{4000}}) {
    SCOPED_TRACE(length);
    BbsTree tree;
    const std::string base = testing_program::LongFolder(tree.Base(), length);
    ASSERT_EQ(base.size(), length);
    const std::string rel = base.substr(tree.Base().size());
    for (const char* folder : {"node1", "exec", "text/menu"}) std::filesystem::create_directories(base + folder);
    tree.Write(rel + "data/logs/122226.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
    TestProgram t;
    t.backend.SetDate({2026, 12, 22});
    t.backend.AddExtended(console::HeadlessBackend::kF10);
    program::Program& p = t.P();
    EXPECT_EQ(app::RunLomvik(p, std::nullopt, (base + "node1/").c_str()), 0);
    EXPECT_EQ(p.paths.BaseDir, base);
    EXPECT_EQ(viewer::ShownPath(p), base + "data/logs/122226.log");
    EXPECT_EQ(p.doc.FileLines, 1);
    EXPECT_TRUE(tree.Exists(rel + "exec/lomvik.ini"));

    TestProgram wfc;
    wfc.backend.SetInteractive(false);
    EXPECT_EQ(app::RunLomvik(wfc.P(), std::string_view("BUILD.WFC"), (base + "node1/").c_str()), 0);
    EXPECT_TRUE(tree.Exists(rel + "text/menu/WFC.ANS"));
  }
}

TEST(RunLomvik, AViewerRunLoadsTheArgumentAndLeavesTheWallpaper) {
  BbsTree tree;
  TestProgram t;
  tree.Write("data/some.log", "@  07:15p  Tue Mar 04 1997            Node   1  14400bps\r\n");
  // The argument in DOS spelling, followed by a tab and a comment.
  std::string arg = tree.Path("data/some.log");
  for (char& c : arg)
    if (c == '/') c = '\\';
  arg += "\tcomment  ";
  program::Program& p = t.P();
  EXPECT_EQ(app::RunLomvik(p, arg, tree.Node().c_str()), 0);

  // BaseDir keeps its case; the logon-list loader leaves CurrentPath in
  // upper case, and the file is named as it is on disk.
  EXPECT_EQ(p.paths.BaseDir, tree.Base());
  std::string upper = tree.Path("data/some.log");
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(p.paths.CurrentPath, upper);
  EXPECT_EQ(viewer::ShownPath(p), tree.Path("data/some.log"));
  EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog));  // any file given is shown as a daily log
  EXPECT_EQ(p.doc.FileLines, 1);
  EXPECT_TRUE(tree.Exists("exec/lomvik.ini"));
  // OnExit released the lines; the screen holds the wallpaper, cursor shown.
  EXPECT_FALSE(p.doc.Text->file.has_value());  // the lines released, the file closed
  EXPECT_EQ(p.doc.Mem.MemAllocated, 0u);
  EXPECT_EQ(p.con.Screen().Shape(), console::CursorShape::kNormal);
  EXPECT_EQ(p.con.Mode(), p.run.StartTextMode);
  EXPECT_EQ(RowText(p.con, 2), WallpaperStream().substr(80, 80));
  EXPECT_EQ(p.doc.Mem.MemAtStart, 512ull << 20);
}

// A node message in the log given as the argument, drawn by the whole
// program: the user theme is the tree's ctrl/attr.ini, read at start-up,
// or the BBS's "GH" and "G" without one. "Node  2:" stays bright white and
// the body keeps its own codes (bright white on blue).
TEST(RunLomvik, ANodeMessageTakesTheUserThemeOfTheTree) {
  struct Case {
    const char* attrIni;
    uint8_t high, low;
  };
  for (const Case c : {Case{nullptr, 0x0A, 0x02}, Case{"userhigh = YH4\r\nuserlow = CI\r\n", 0x1E, 0x83}}) {
    BbsTree tree;
    std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
    tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
    if (c.attrIni != nullptr) tree.Write("ctrl/attr.ini", c.attrIni);
    tree.Write("data/node.log",
               "C  sent message to Bob on node 2:\r\n"
               "   \a\x01_\x01w\x01hNode  2: \x01UBob\x01u sent you a message:\r\n"
               "\x01w\x01h\x01"
               "4Hello\x01n\r\n");
    TestProgram t;
    t.backend.AddExtended(console::HeadlessBackend::kF10);
    ASSERT_EQ(app::RunLomvik(t.P(), tree.Path("data/node.log"), tree.Node().c_str()), 0);
    const console::CellBuffer& shown = t.backend.LastShown();
    const std::string what = c.attrIni == nullptr ? "default" : c.attrIni;
    ASSERT_EQ(RowText(shown, 5, 1, 36), "   Node  2: Bob sent you a message: ") << what;
    for (int x = 4; x <= 12; ++x)
      EXPECT_EQ(shown.At(x, 5).attr, console::MakeAttr(console::kWhite, console::kBlack)) << what << " column " << x;
    for (int x = 13; x <= 15; ++x) EXPECT_EQ(shown.At(x, 5).attr, c.high) << what << " column " << x;
    for (int x = 16; x <= 35; ++x) EXPECT_EQ(shown.At(x, 5).attr, c.low) << what << " column " << x;
    ASSERT_EQ(RowText(shown, 6, 1, 6), "Hello ") << what;
    for (int x = 1; x <= 5; ++x)
      EXPECT_EQ(shown.At(x, 6).attr, console::MakeAttr(console::kWhite, console::kBlue)) << what << " column " << x;
  }
}

// Numbered lines "   Text line NNN" from `from` up to (not including) `to`, CR LF.
std::string TextLines(int from, int to) {
  std::string out;
  for (int i = from; i < to; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "   Text line %03d\r\n", i);
    out += line;
  }
  return out;
}

// +G: today's log opens as End shows it, the appended logon list's ruler on
// the bottom row.
TEST(RunLomvik, PlusGOpensTodaysLogAtItsEndTheLogonListIncluded) {
  BbsTree tree;
  tree.Write("data/logs/031596.log", TextLines(0, 60));  // the headless clock's day
  tree.Write("data/logs/031596.lol",
             "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n"
             "JANE ROE                  2  28.8/V34 20:01 20:30  29  4  0  1  0  2  0\r\n");
  TestProgram t;
  t.P().run.StartAtEnd = true;
  t.backend.AddExtended(console::HeadlessBackend::kF10);
  ASSERT_EQ(app::RunLomvik(t.P(), std::nullopt, tree.Node().c_str()), 0);
  const console::CellBuffer& shown = t.backend.LastShown();
  // The list's last line, then the ruler that ends it.
  const std::string ruler =
      "────────────────────────────────────────────────────"
      " TM RM PM EM FB UL DL ──";
  EXPECT_EQ(RowText(shown, 25, 1, 76), ruler);
  EXPECT_EQ(RowText(shown, 24, 1, 32), "| JANE ROE                  2  2");
  EXPECT_EQ(RowText(shown, 23, 1, 32), "| JOHN DOE                  1  1");
  EXPECT_NE(RowText(shown, 3).find("Line: " + std::to_string(t.P().doc.LastLine) +
                                   " of: " + std::to_string(t.P().doc.LastLine)),
            std::string::npos)
      << RowText(shown, 3);
  EXPECT_GT(t.P().doc.LastLine, 61);  // the list and its frame below the log's 60 lines
}

// +G FILE: the file at its end, followed there: a line the BBS adds scrolls
// in on the bottom row.
TEST(RunLomvik, PlusGOpensAFileAtItsEndAndFollowsIt) {
  BbsTree tree;
  tree.Write("data/some.log", TextLines(0, 200));
  TestProgram t;
  t.P().run.StartAtEnd = true;
  const uint32_t start = t.backend.Clock();
  t.backend.ScheduleFileChange(start + 5, [&tree] {
    std::ofstream(tree.Path("data/some.log"), std::ios::binary | std::ios::app) << TextLines(200, 201);
  });
  t.backend.AddExtended(console::HeadlessBackend::kF10, start + 10);
  ASSERT_EQ(app::RunLomvik(t.P(), tree.Path("data/some.log"), tree.Node().c_str()), 0);
  const console::CellBuffer& shown = t.backend.LastShown();
  EXPECT_EQ(RowText(shown, 25, 1, 16), "   Text line 200");
  EXPECT_EQ(RowText(shown, 4, 1, 16), "   Text line 179");
  EXPECT_NE(RowText(shown, 3).find("Line: 200 of: 200"), std::string::npos) << RowText(shown, 3);
}

TEST(RunLomvik, BuildWfcWritesTheScreenWithoutTheBanner) {
  BbsTree tree;
  TestProgram t;
  tree.Write("data/logs/031596.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  program::Program& p = t.P();
  EXPECT_EQ(app::RunLomvik(p, "c:\\sbbs\\build.wfc", tree.Node().c_str()), 0);
  EXPECT_TRUE(tree.Exists("text/menu/WFC.ANS"));
  EXPECT_EQ(p.scheme.TimeOut, 10);
  EXPECT_TRUE(p.run.WfcRun);
  EXPECT_NE(RowText(p.con, 1, 1, 6), "Lomvik");  // the banner is never drawn
  EXPECT_FALSE(p.doc.Text->file.has_value());    // the lines released, the file closed
  EXPECT_EQ(p.con.Screen().Shape(), console::CursorShape::kNormal);
}

TEST(RunLomvik, ABreakReleasesTheMemoryAndEndsWithItsText) {
  BbsTree tree;
  TestProgram t;
  program::Program& p = t.P();
  struct Aborted {};
  std::string told;
  tree.Write("exec/lomvik.ini", ReadFixture("default_lomvik.ini"));
  t.backend.RequestBreak();  // seen at the first key test: the "Can not open:" box
  EXPECT_THROW(app::RunLomvik(p, tree.Path("data/missing.log"), tree.Node().c_str(),
                              [&](std::string_view m) {
                                told = m;
                                throw Aborted{};
                              }),
               Aborted);
  EXPECT_EQ(told, "\nUser Abort: Shuting Down... - Done.");
  EXPECT_FALSE(p.doc.Text->file.has_value());  // the lines released, the file closed
  EXPECT_EQ(p.con.Screen().Shape(), console::CursorShape::kNormal);
}

// A back end that tells, on standard output, when the display is given back.
class EndingBackend : public console::HeadlessBackend {
 public:
  void EndSession(const console::TextScreen&) override { std::fputs("<display given back>", stdout); }
};

TEST(RunLomvikDeathTest, ABreakGivesTheDisplayBackThenLeavesItsTextAndExitsWithZero) {
  BbsTree tree;
  tree.Write("exec/lomvik.ini", ReadFixture("default_lomvik.ini"));
  const std::string out = tree.Path("stdout.txt");
  EXPECT_EXIT(
      {
        if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::_Exit(3);
        EndingBackend backend;
        backend.SetAvailableRows(25);
        program::Program p(backend);
        backend.RequestBreak();
        app::RunLomvik(p, tree.Path("data/missing.log"), tree.Node().c_str());
        std::_Exit(2);  // not reached: the break ends the process
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(tree.Read("stdout.txt"), "<display given back>\nUser Abort: Shuting Down... - Done.\n");
}

}  // namespace
