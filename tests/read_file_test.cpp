// ReadFile on the headless screen: the loading panel and the first screen
// cell by cell, a file longer than the index, and the failed loads that
// leave the previous document, path, kind and screen in place.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <string>

#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "program/program.h"
#include "store/file_loader.h"
#include "tests/presented_frames.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "viewer/shown_path.h"
#include "viewer/snapshot.h"
#include "viewer/status_rows.h"

namespace {

using testing_program::BbsTree;
using testing_program::TestProgram;
using testing_screen::Attr;
using testing_screen::RowAttrs;
using testing_screen::RowText;

// Switches to a document of the given kind the way the viewer's commands do.
void Open(program::Program& p, const std::string& path, store::Kind kind, const std::function<void()>& panelDone = {}) {
  viewer::SaveScreen(p);
  p.paths.PreviousPath = p.paths.CurrentPath;
  p.paths.CurrentPath = path;
  documents::SetDocKind(p, kind);
  documents::ReadFile(p, panelDone);
}

std::string Lines(int count, const char* format) {
  std::string text;
  char line[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, format, i);
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// A daily log's panel says, in green under "End of file", the room the
// logon list beside it takes (the list, two bytes a line of 70, eight of 77).
TEST(ReadFile, TheLoadingPanelTellsTheLogonListsRoom) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  tree.Write("data/logs/010296.log", Lines(10, "++ (%04d)  JOHN DOE"));
  std::string list;
  for (int i = 0; i < 10; ++i) list += "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n";
  tree.Write("data/logs/010296.lol", list);
  std::string row;
  uint8_t attr = 0;
  Open(p, tree.Path("data/logs/010296.log"), store::Kind::kDailyLog, [&] {
    for (int y = 4; y <= 20; ++y) {
      const std::string text = RowText(p.con, y, 1, 80);
      if (text.find("Allocating memory for Lol") != std::string::npos) {
        row = text;
        attr = Attr(p.con, static_cast<int>(text.find("Allocating")) + 1, y);
      }
    }
  });
  // The list's index (a byte a line of 70 bytes, its first chunk of 4,096,
  // two offsets a group of 64 lines) and eight lines of 77.
  const size_t lines = list.size() / 70 + 1;
  const size_t room = lines + 4096 + (lines / 64 + 1) * 16 + 616;
  EXPECT_NE(row.find("Allocating memory for Lol: " + std::to_string(room) + " bytes"), std::string::npos) << row;
  EXPECT_EQ(attr, console::MakeAttr(console::kGreen, console::kBlack));
}

TEST(ReadFile, DrawsTheLoadingPanelThenTheFirstScreen) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  tree.Write("data/guru.log", Lines(100, "Line %03d"));  // 1,000 bytes
  const std::string path = tree.Path("data/guru.log");
  p.con.Window(1, 2, 80, 25);

  std::vector<std::string> panel;
  Open(p, path, store::Kind::kGuruLog, [&] {
    for (int row = 4; row <= 17; ++row) panel.push_back(RowText(p.con, row, 3, 61));
    // The frame: light grey around a black inside.
    EXPECT_EQ(Attr(p.con, 3, 4), console::MakeAttr(console::kLightGray, console::kLightGray));
    EXPECT_EQ(Attr(p.con, 61, 10), console::MakeAttr(console::kLightGray, console::kLightGray));
    EXPECT_EQ(Attr(p.con, 30, 17), console::MakeAttr(console::kLightGray, console::kLightGray));
    EXPECT_EQ(Attr(p.con, 4, 5), console::MakeAttr(console::kLightGray, console::kBlack));
    // file length
    EXPECT_EQ(Attr(p.con, 5, 6), console::MakeAttr(console::kCyan, console::kBlack));
    // allocating
    EXPECT_EQ(Attr(p.con, 5, 8), console::MakeAttr(console::kLightCyan, console::kBlack));
    EXPECT_EQ(Attr(p.con, 5, 11),
              // "Loading", blinking green
              console::MakeAttr(console::kGreen | console::kBlink, console::kBlack));
    // the path
    EXPECT_EQ(Attr(p.con, 15, 11), console::MakeAttr(console::kWhite, console::kBlack));
    EXPECT_EQ(Attr(p.con, 5, 12), console::MakeAttr(console::kLightGreen, console::kBlack));  // "["
    // a cell of the bar
    EXPECT_EQ(Attr(p.con, 6, 12), console::MakeAttr(console::kMagenta, console::kBlack));
    // end of file
    EXPECT_EQ(Attr(p.con, 5, 14), console::MakeAttr(console::kGreen, console::kBlack));
  });
  ASSERT_EQ(panel.size(), 14u);
  const std::string blank(59, ' ');
  const std::string inside = " " + std::string(57, ' ') + " ";
  EXPECT_EQ(panel[0], blank);
  EXPECT_EQ(panel[1], inside);
  EXPECT_EQ(panel[2], "  " + Padded("File length                : 1000 bytes", 56) + " ");
  EXPECT_EQ(panel[3], "  " + Padded("Memory availible           : 536870912 bytes", 56) + " ");
  // What the document will hold: its index and its cache, not the file.
  EXPECT_EQ(
      panel[4],
      "  " + Padded("Allocating memory...       : " + std::to_string(store::ModelBytesFor(1000)) + " bytes", 56) + " ");
  EXPECT_EQ(panel[5], "  " + Padded("Memory allocated. MEM left : 536870912 bytes", 56) + " ");
  EXPECT_EQ(panel[6], inside);
  EXPECT_EQ(panel[7], "  " + Padded("Loading   " + path, 56) + " ");
  std::string bar = "[";
  for (int i = 0; i < 50; ++i) bar += "█";
  bar += "]";
  EXPECT_EQ(panel[8], "  " + bar + "    " + " ");
  EXPECT_EQ(panel[9], inside);
  EXPECT_EQ(panel[10], "  " + Padded("End of file is 100 Lines", 56) + " ");

  // The first screen: lines 0 to 21 in rows 4 to 25, the panel gone.
  for (int row = 4; row <= 25; ++row) {
    char want[24];
    std::snprintf(want, sizeof want, "Line %03d", row - 4);
    EXPECT_EQ(RowText(p.con, row), Padded(want, 80)) << row;
  }
  // Each line in the guru log's plain pair, the rest of the row in the
  // normal colours.
  const config::ColorPair plain = p.scheme.GuruPlain;
  const std::string lineAttr = {"0123456789ABCDEF"[plain.Back & 7], "0123456789ABCDEF"[plain.Fore & 15]};
  std::string rowAttrs;
  for (int x = 1; x <= 80; ++x) rowAttrs += (x <= 8 ? lineAttr : std::string("07")) + (x < 80 ? " " : "");
  for (int row : {4, 15, 25}) EXPECT_EQ(RowAttrs(p.con, row), rowAttrs) << row;
  EXPECT_EQ(p.view.CurLine, 21);
  EXPECT_EQ(p.view.DocRows, 22);
  EXPECT_EQ(p.doc.LastLine, 99);
  EXPECT_EQ(p.doc.FileLines, 100);
  EXPECT_EQ(p.doc.Mem.FileLength, 1000u);
  EXPECT_EQ(p.con.Info().winTop, 4);
}

TEST(ReadFile, AShortDocumentEndsWithUnderscoresAndAnEmptyFileShowsOneBlankLine) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  tree.Write("data/guru.log", "one\r\n\r\nthree\r\n");
  Open(p, tree.Path("data/guru.log"), store::Kind::kGuruLog);
  EXPECT_EQ(RowText(p.con, 4, 1, 5), "one  ");
  EXPECT_EQ(RowText(p.con, 5, 1, 5), "     ");
  EXPECT_EQ(RowText(p.con, 6, 1, 5), "three");
  EXPECT_EQ(RowText(p.con, 7, 1, 2), "_ ");
  EXPECT_EQ(RowText(p.con, 25, 1, 2), "_ ");
  EXPECT_EQ(p.view.CurLine, 3);  // LastLine + 1

  tree.Write("data/hungup.log", "");
  Open(p, tree.Path("data/hungup.log"), store::Kind::kHangUpLog);
  EXPECT_EQ(p.doc.LastLine, 0);
  EXPECT_EQ(p.doc.FileLines, 0);
  EXPECT_EQ(store::FetchLine(p.doc, 0), " ");
  EXPECT_EQ(RowText(p.con, 4, 1, 5), "     ");  // line 0, empty
  EXPECT_EQ(RowText(p.con, 5, 1, 2), "_ ");
}

// Past the lines a document holds (2,147,483,647; 12,000 here) a file is cut,
// its room for a logon list's frame kept, and the panel says so.
TEST(ReadFile, AFileLongerThanADocumentHoldsIsCutAndSaysSo) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  p.doc.MostLines = 12000;
  tree.Write("data/guru.log", Lines(12500, "entry %05d"));
  std::string endRow, noteRow;
  Open(p, tree.Path("data/guru.log"), store::Kind::kGuruLog, [&] {
    endRow = RowText(p.con, 14, 5, 60);
    noteRow = RowText(p.con, 15, 5, 60);
  });
  EXPECT_EQ(endRow, Padded("End of file is 11992 Lines", 56));
  EXPECT_EQ(noteRow, Padded("Only the first 11,992 lines are shown.", 56));
  EXPECT_TRUE(p.doc.Truncated);
  EXPECT_EQ(p.doc.LastLine, 11991);
  EXPECT_EQ(store::LineText(p.doc, 11991), "entry 11991");
  EXPECT_EQ(store::FetchLine(p.doc, 11992), "");
}

// A line that begins with a zero byte draws the loader's consistency
// message, which goes to standard error and never onto the panel or the
// document window.
TEST(ReadFile, TheConsistencyMessagesNeverReachTheScreen) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  tree.Write("data/guru.log", std::string("first\r\n\0zero\r\nthird\r\n", 21));
  auto screenHolds = [&p](std::string_view text) {
    for (int row = 1; row <= 25; ++row)
      if (RowText(p.con, row).find(text) != std::string::npos) return true;
    return false;
  };
  bool onPanel = true;
  Open(p, tree.Path("data/guru.log"), store::Kind::kGuruLog, [&] { onPanel = screenHolds("ReadFile Message"); });
  ASSERT_EQ(store::CheckIndex(p.doc).size(), 1u);  // the message exists
  EXPECT_FALSE(onPanel);
  EXPECT_FALSE(screenHolds("ReadFile Message"));
  EXPECT_EQ(RowText(p.con, 6, 1, 6), "third ");
}

TEST(ReadFile, AFailedLoadLeavesThePreviousDocumentPathKindAndScreen) {
  struct Case {
    const char* what;
    const char* target;   // below the tree; a folder when it ends in "/"
    size_t bytes;         // size of the target file
    uint64_t freeMemory;  // as the back end reports it
    store::Kind kind;
    const char* message;  // first row of the message box
  };
  const Case cases[] = {
      {"missing", "data/nothing.log", 0, 512u << 20, store::Kind::kErrorLog, "Can not open:"},
      {"a directory", "data/adir/", 0, 512u << 20, store::Kind::kErrorLog, "Can not open:"},
      {"missing help file", "exec/lomvik.hlp", 0, 512u << 20, store::Kind::kHelpFile, "ERROR: Failed to open:"},
      {"larger than free memory", "data/big.log", 30000, 1000, store::Kind::kErrorLog,
       "File size larger than free memory."},
      // 10,000 lines of one character: the index of far more lines than the
      // check weighs (one a 16 bytes) does not fit beside the cache.
      {"index not had", "data/mid.log", 30000, 95000, store::Kind::kErrorLog, "Memory Class>SizeIndex:"},
  };
  for (const Case& c : cases) {
    BbsTree tree;
    TestProgram t;
    t.UseTree(tree);
    program::Program& p = t.P();
    tree.Write("data/logs/031596.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
    Open(p, tree.Path("data/logs/031596.log"), store::Kind::kDailyLog);
    const std::string firstPath = p.paths.CurrentPath;
    ASSERT_EQ(store::LineText(p.doc, 0).substr(0, 2), "++") << c.what;
    const int32_t lastLine = p.doc.LastLine;
    const int32_t curLine = p.view.CurLine;
    const auto before = p.con.Save(console::Rect{1, 1, 80, 25});

    std::string target = tree.Path(c.target);
    if (target.ends_with('/')) {
      std::filesystem::create_directories(target);
      target.pop_back();
    } else if (c.bytes > 0) {
      const bool tiny = std::string_view(c.what) == "index not had";
      std::string ones;
      for (size_t i = 0; tiny && i < c.bytes / 3; ++i) ones += "x\r\n";
      tree.Write(c.target, tiny ? ones : Lines(static_cast<int>(c.bytes / 10), "%08d"));
    }
    t.backend.SetFreeMemory(c.freeMemory);
    std::string boxRow;
    t.backend.RequestBreak();  // lets the test look at the message box
    p.con.SetBreakHandler([&] { boxRow = RowText(p.con, 12, 23, 57); });
    t.backend.AddKey('x');
    Open(p, target, c.kind);

    EXPECT_EQ(boxRow.substr(0, std::string_view(c.message).size()), c.message) << c.what;
    EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.what;
    EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog)) << c.what;
    EXPECT_FALSE(p.kind.Is(c.kind)) << c.what;
    EXPECT_EQ(p.paths.CurrentPath, firstPath) << c.what;
    EXPECT_EQ(p.doc.LastLine, lastLine) << c.what;
    EXPECT_EQ(store::LineText(p.doc, 0).substr(0, 2), "++") << c.what;
    EXPECT_EQ(p.view.CurLine, curLine) << c.what;
    EXPECT_EQ(p.doc.Mem.FileLength, store::LineText(p.doc, 0).size() + 2) << c.what;
    EXPECT_TRUE(p.con.Save(console::Rect{1, 1, 80, 25}) == before) << c.what;
  }
}

// A file is opened by its whole path, however long the system allows (the
// DOS program's 79 characters are no limit); past the system's own limit
// the open fails with the system's reason, and the document before stays.
TEST(ReadFile, APathOfAnyLengthTheSystemAllowsIsOpened) {
  BbsTree tree;
  for (const size_t length : {size_t{79}, size_t{80}, size_t{86}, size_t{4000}}) {
    SCOPED_TRACE(length);
    TestProgram t;
    program::Program& p = t.P();
    const std::string folder = testing_program::LongFolder(tree.Base(), length - 5);
    const std::string path = folder + "a.log";
    std::ofstream(path, std::ios::binary) << "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n   x\r\n";
    ASSERT_EQ(path.size(), length);
    Open(p, path, store::Kind::kDailyLog);
    EXPECT_EQ(p.doc.FileLines, 2);
    EXPECT_TRUE(viewer::ShownPath(p) == path) << "shown as " << viewer::ShownPath(p).size() << " characters";
  }
  TestProgram t;
  program::Program& p = t.P();
  const std::string log = tree.Path("first.log");
  tree.Write("first.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  Open(p, log, store::Kind::kDailyLog);
  std::string boxRows;
  t.backend.RequestBreak();
  p.con.SetBreakHandler([&] {
    for (int row = 9; row <= 17; ++row) boxRows += RowText(p.con, row, 1, 80) + "\n";
  });
  t.backend.AddKey('x');
  Open(p, tree.Base() + std::string(5000, 'a') + ".log", store::Kind::kErrorLog);
  EXPECT_NE(boxRows.find("Can not open:"), std::string::npos) << boxRows;
  EXPECT_NE(boxRows.find("File name too long"), std::string::npos) << boxRows;
  EXPECT_EQ(viewer::ShownPath(p), log);
  EXPECT_EQ(p.doc.FileLines, 1);
}

// While a file loads, its panel and the growing bar reach the display at a
// person's pace when the load is slow (each reading of the test clock is
// 10 ms of work: the bar's 50 cells take about half a second); a load that
// takes no time shows nothing before its first screen.
TEST(ReadFile, ASlowLoadShowsThePanelAndTheGrowingBarAtAPersonsPace) {
  BbsTree tree;
  tree.Write("data/guru.log", Lines(2000, "Line %04d"));  // 22,000 bytes: 50 cells of the bar
  for (const uint64_t msPerRead : {0u, 10u}) {
    SCOPED_TRACE(msPerRead);
    testing_frames::FrameRecorder backend;
    backend.SetAvailableRows(25);
    program::Program p(backend);
    p.paths.BaseDir = tree.Base();
    p.con.Window(1, 2, 80, 25);
    backend.SetClockStepPerRead(msPerRead);
    const size_t before = backend.frames.size();
    Open(p, tree.Path("data/guru.log"), store::Kind::kGuruLog);
    EXPECT_EQ(p.doc.LastLine, 1999);
    if (msPerRead == 0) {
      EXPECT_EQ(backend.frames.size(), before);
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(testing_frames::ExpectPaced(backend, before, 5));
    int cells = -1;
    for (size_t i = before; i < backend.frames.size(); ++i) {
      EXPECT_EQ(backend.Text(i, 11, 5, 12), "Loading ") << "frame " << i;
      const int now = backend.Count(i, 219, 4, 17);  // "█"
      EXPECT_GE(now, cells) << "frame " << i;
      cells = now;
    }
    EXPECT_LT(backend.Count(before, 219, 4, 17), 20);
    EXPECT_GT(cells, 40);
  }
}

// The status row, the loading panel and the messages name a file as it is on
// disk: the exact name before a case-blind match, the real folders of a
// missing one, and without a terminal the system's reason after the message.
TEST(ReadFile, NamesTheFileAsItIsOnDisk) {
  BbsTree tree;
  tree.Write("data/twin.log", "+ the lower-case twin\r\n");
  tree.Write("data/TWIN.LOG", "+ the upper-case twin\r\n");
  tree.Write("data/logs/122226.log", "+ today\r\n");
  const struct {
    const char* asked;
    const char* shown;
    const char* first;  // the first line shown, "" when the load fails
  } cases[] = {
      {"data/twin.log", "data/twin.log", "+ the lower-case twin"},
      {"data/TWIN.LOG", "data/TWIN.LOG", "+ the upper-case twin"},
      {"DATA/LOGS/122226.LOG", "data/logs/122226.log", "+ today"},
      {"DATA/LOGS/010101.LOG", "data/logs/010101.LOG", ""},
      {"DATA/NOPE/X.LOG", "data/NOPE/X.LOG", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    TestProgram t;
    program::Program& p = t.P();
    t.backend.SetInteractive(false);  // messages to standard error
    testing::internal::CaptureStderr();
    Open(p, tree.Path(c.asked), store::Kind::kErrorLog);
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.first != '\0') {
      EXPECT_EQ(said, "");
      EXPECT_EQ(viewer::ShownPath(p), tree.Path(c.shown));
      viewer::DrawStatusRows(p);
      const std::string row = "File: " + tree.Path(c.shown) + " Line: ";
      EXPECT_EQ(RowText(p.con, 3, 1, static_cast<int>(row.size())), row);
      EXPECT_EQ(RowText(p.con, 4, 1, static_cast<int>(std::string_view(c.first).size())), c.first);
    } else {
      EXPECT_EQ(said, "Can not open: " + tree.Path(c.shown) + "\nReason: No such file or directory\n");
    }
  }
}

}  // namespace

namespace {

// A back end whose free-memory reading runs out of memory from its nth call
// on, as reading /proc/meminfo can when the machine has none left: the
// failure comes in the middle of a load, after the new blocks were had.
class MemoryFailingBackend : public console::HeadlessBackend {
 public:
  uint64_t FreeMemory() override {
    if (failFrom > 0 && ++calls >= failFrom) throw std::bad_alloc();
    return HeadlessBackend::FreeMemory();
  }
  int failFrom = 0;
  int calls = 0;
};

TEST(ReadFile, MemoryRunningOutDuringALoadKeepsThePreviousDocumentPathAndKind) {
  struct Case {
    const char* what;
    int failFrom;  // 1: the memory check, 2: after the blocks, 3: the logon list
    store::Kind kind;
  };
  for (const Case c :
       {Case{"after the blocks", 2, store::Kind::kGuruLog}, Case{"in the logon list", 3, store::Kind::kDailyLog}}) {
    BbsTree tree;
    MemoryFailingBackend backend;
    backend.SetAvailableRows(25);
    program::Program p(backend);
    p.paths.BaseDir = tree.Base();
    tree.Write("data/logs/031596.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
    Open(p, tree.Path("data/logs/031596.log"), store::Kind::kDailyLog);
    const std::string firstPath = p.paths.CurrentPath;
    const int32_t lastLine = p.doc.LastLine;
    const auto before = p.con.Save(console::Rect{1, 1, 80, 25});

    tree.Write("data/logs/031696.log", Lines(500, "@  line %05d"));
    tree.Write("data/logs/031696.lol", Lines(10, "JOHN DOE           1  14.4/ARQ 19:15 19:45  30 12  1  0  %d"));
    std::string boxRow;
    backend.RequestBreak();  // lets the test look at the message box
    p.con.SetBreakHandler([&] { boxRow = RowText(p.con, 12, 23, 57); });
    backend.AddKey('x');
    backend.calls = 0;
    backend.failFrom = c.failFrom;
    Open(p, tree.Path("data/logs/031696.log"), c.kind);
    backend.failFrom = 0;

    EXPECT_EQ(backend.calls, c.failFrom) << c.what;  // the failure came where it was meant to
    EXPECT_EQ(boxRow.substr(0, 34), "File size larger than free memory.") << c.what;
    EXPECT_TRUE(p.kind.Is(store::Kind::kDailyLog)) << c.what;
    EXPECT_EQ(p.kind.Is(store::Kind::kGuruLog), false) << c.what;
    EXPECT_EQ(p.paths.CurrentPath, firstPath) << c.what;
    EXPECT_EQ(p.doc.LastLine, lastLine) << c.what;
    EXPECT_EQ(store::LineText(p.doc, 0).substr(0, 2), "++") << c.what;
    EXPECT_TRUE(p.con.Save(console::Rect{1, 1, 80, 25}) == before) << c.what;
  }
}

TEST(ReadFile, TheLogonListBelowALongLogIsWhole) {
  BbsTree tree;
  TestProgram t;
  t.UseTree(tree);
  program::Program& p = t.P();
  tree.Write("data/logs/031596.log", Lines(30000, "@  line %05d"));
  tree.Write("data/logs/031596.lol", Lines(10, "JOHN DOE           1  14.4/ARQ 19:15 19:45  30 12  1  0  %d"));
  Open(p, tree.Path("data/logs/031596.log"), store::Kind::kDailyLog);
  ASSERT_FALSE(p.doc.Truncated);
  EXPECT_EQ(p.doc.FileLines, 30000);
  EXPECT_EQ(store::LineText(p.doc, 0), "@  line 00000");
  EXPECT_EQ(store::LineText(p.doc, 29999), "@  line 29999");
  EXPECT_EQ(p.doc.Mem.LolLoaded, 1);
  EXPECT_EQ(p.doc.Mem.LolStart, 30000);
  ASSERT_EQ(p.doc.LastLine, 29999 + 7 + 10 + 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(store::LineText(p.doc, 30000 + 7 + i).substr(0, 10), "| JOHN DOE") << i;
  EXPECT_EQ(store::LineText(p.doc, 30000 + 16).back(), '9');  // the list's last call
}

}  // namespace

namespace {

// A log the user may not read (another user's, mode 0000): the message box
// names the file and the system's reason, and the document shown stays. As
// root nothing is unreadable, so the viewer runs in a child with another
// user's ids.
TEST(ReadFile, AFileThatCannotBeReadTellsTheReasonInTheBox) {
  BbsTree tree;
  ::chmod(tree.Path("").c_str(), 0755);
  tree.Write("data/logs/031596.log", "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n");
  tree.Write("data/guru.log", "a guru's secret\r\n");
  ASSERT_EQ(::chmod(tree.Path("data/guru.log").c_str(), 0), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    constexpr uid_t kOther = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOther, kOther, kOther) != 0 ||
        ::setresuid(kOther, kOther, kOther) != 0)
      ::_exit(3);
    TestProgram t;
    t.UseTree(tree);
    program::Program& p = t.P();
    Open(p, tree.Path("data/logs/031596.log"), store::Kind::kDailyLog);
    std::string box;
    t.backend.RequestBreak();  // lets the test look at the message box
    p.con.SetBreakHandler([&] {
      for (int row = 12; row <= 14; ++row) box += RowText(p.con, row, 23, 57) + "|";
    });
    t.backend.AddKey('x');
    Open(p, tree.Path("data/guru.log"), store::Kind::kGuruLog);
    const std::string want = "Can not open:";
    const bool named = box.starts_with(want) && box.find("/data/guru.log") != std::string::npos;
    const bool reason = box.find("Permission denied") != std::string::npos;
    ::_exit(named && reason && p.kind.Is(store::Kind::kDailyLog) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
