// Document selection: the daily log's name for a date and a number of days
// back, the switch between kinds and its way back, the commands that open
// each kind, and paths longer than the DOS program's buffers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "program/program.h"
#include "store/document.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "viewer/shown_path.h"
#include "viewer/status_rows.h"

namespace {

using testing_program::BbsTree;
using testing_program::TestProgram;

// Drives the document commands on a scripted console and a temporary BBS tree, and checks which
// path and kind end up current and which are recorded as previous. A command that opens a document
// records the present state, switches the kind and loads the file; when the load fails, the
// recorded state is what the viewer returns to. The tests therefore check both sides after
// successes, missing files and overlong paths. The date arithmetic behind daily log names and the
// shipped help file are checked separately. Paths are compared letter for letter, although the
// files on disk may differ in case.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The one kind flag set, or '-' for none and '+' for more than one.
char KindOf(const program::Program& p) {
  char found = '-';
  for (store::Kind k : store::kKinds) {
    if (!p.kind.Is(k)) continue;
    if (found != '-') return '+';
    found = static_cast<char>(k);
  }
  return found;
}

TEST(DayLogName, CountsBackOverMonthYearAndLeapDay) {
  struct Case {
    console::Date today;
    int back;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {{1996, 3, 15}, 0, "031596.LOG"},
      {{1997, 3, 1}, 1, "022897.LOG"},
      {{1997, 3, 5}, 9, "022497.LOG"},
      {{1996, 3, 5}, 9, "022596.LOG"},  // a leap year's February has 29 days
      {{1997, 1, 1}, 1, "123196.LOG"},
      {{1997, 3, 9}, 9, "022897.LOG"},  // D = k: the last day of the month before
      {{1996, 3, 1}, 1, "022996.LOG"},
      {{2000, 3, 1}, 1, "022900.LOG"},
      {{2100, 3, 1}, 1, "022800.LOG"},  // a century that is no leap year
      {{1996, 3, 10}, 9, "030196.LOG"},
      {{2000, 1, 5}, 9, "122799.LOG"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(documents::DayLogName("/sbbs/data/logs/", c.today, c.back), std::string("/SBBS/DATA/LOGS/") + c.name)
        << c.today.year << "-" << c.today.month << "-" << c.today.day << " minus " << c.back;
  }
}

TEST(SetDocKind, RecordsTheKindInForceAndPutsItBack) {
  TestProgram t;
  program::Program& p = t.P();
  p.paths.CurrentPath = "/BBS/DATA/LOGS/031596.LOG";
  p.paths.PreviousPath = "/BBS/DATA/ERROR.LOG";
  p.view.UserLine = 7;
  documents::SetDocKind(p, store::Kind::kDailyLog);
  EXPECT_EQ(p.paths.PreviousKind, store::Kind::kNone);  // nothing was set: no kind to record
  documents::SetDocKind(p, store::Kind::kErrorLog);
  EXPECT_EQ(KindOf(p), 'E');
  EXPECT_EQ(p.paths.PreviousKind, store::Kind::kDailyLog);
  EXPECT_EQ(p.view.UserLine, 0);

  documents::SetDocKind(p, store::Kind::kNone);
  EXPECT_EQ(KindOf(p), 'B');
  EXPECT_EQ(p.paths.CurrentPath, "/BBS/DATA/ERROR.LOG");

  // With two flags set, the first in the order E G B L O V F H N is recorded.
  p.kind.Set(store::Kind::kHelpFile);
  p.kind.Set(store::Kind::kTelixLog);
  documents::SetDocKind(p, store::Kind::kNewFiles);
  EXPECT_EQ(p.paths.PreviousKind, store::Kind::kDailyLog);
  p.kind.ClearAll();
  p.kind.Set(store::Kind::kHelpFile);
  p.kind.Set(store::Kind::kTelixLog);
  documents::SetDocKind(p, store::Kind::kNewFiles);
  EXPECT_EQ(p.paths.PreviousKind, store::Kind::kTelixLog);

  p.paths.PreviousKind = store::Kind::kNone;  // the very first load failed: no kind at all
  documents::SetDocKind(p, store::Kind::kNone);
  EXPECT_EQ(KindOf(p), '-');
}

// A program on a BBS tree that holds every file the commands open.
struct Viewer {
  Viewer() {
    t.UseTree(tree);
    P().paths.BaseDir = Upper(tree.Base());
    P().paths.LogsDir = P().paths.BaseDir + "DATA/LOGS/";
    t.backend.SetDate({1996, 3, 15});
    for (const char* f : {"data/logs/031596.log", "data/logs/031496.log", "data/error.log", "data/guru.log",
                          "data/logon.lst", "data/qnet/VERT.in/HELLO", "data/qnet/VERT.in/NEWFILES.DAT",
                          "data/vert.log", "exec/lomvik.hlp", "data/hungup.log"})
      tree.Write(f, std::string("a line of ") + f + "\r\nand another\r\n");
  }
  program::Program& P() { return t.P(); }
  std::string Base() { return P().paths.BaseDir; }
  // Starts on a daily log, as start-up leaves the viewer.
  void StartOn(const std::string& path) {
    P().paths.CurrentPath = path;
    documents::SetDocKind(P(), store::Kind::kDailyLog);
    documents::ReadFile(P());
  }

  // Declared before the program that uses it: members are built in this order and destroyed in
  // reverse, so the tree outlasts the program.
  BbsTree tree;
  TestProgram t;
};

TEST(OpenDocument, EachKindOpensItsFileAndRecordsThePathBefore) {
  struct Case {
    store::Kind kind;
    const char* file;
  };
  // clang-format off
  const Case cases[] = {
      {store::Kind::kErrorLog, "data/error.log"}, {store::Kind::kGuruLog, "data/guru.log"},       {store::Kind::kLogonList, "data/logon.lst"},
      {store::Kind::kQwkHello, "data/qnet/Vert.in/hello"}, {store::Kind::kHelpFile, "exec/lomvik.hlp"}, {store::Kind::kHangUpLog, "data/hungup.log"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Viewer v;
    const std::string log = v.Base() + "DATA/LOGS/031596.LOG";
    v.StartOn(log);
    documents::OpenDocument(v.P(), c.kind);
    EXPECT_EQ(KindOf(v.P()), static_cast<char>(c.kind));
    EXPECT_EQ(v.P().paths.CurrentPath, v.Base() + c.file);
    EXPECT_EQ(v.P().paths.PreviousPath, log) << static_cast<char>(c.kind);
    EXPECT_EQ(v.P().paths.PreviousKind, store::Kind::kDailyLog) << static_cast<char>(c.kind);
  }
}

TEST(OpenTelixOrNewFiles, VAlternatesAndNAlwaysOpensTheNewFiles) {
  Viewer v;
  v.StartOn(v.Base() + "DATA/LOGS/031596.LOG");
  const std::string telix = v.Base() + "data/Vert.log";
  const std::string newFiles = v.Base() + "data/qnet/Vert.in/newfiles.dat";
  const struct {
    bool n;
    char kind;
    std::string path;
  } steps[] = {
      {false, 'V', telix}, {false, 'F', newFiles}, {false, 'V', telix}, {true, 'F', newFiles}, {true, 'F', newFiles}};
  for (const auto& s : steps) {
    documents::OpenTelixOrNewFiles(v.P(), s.n);
    EXPECT_EQ(KindOf(v.P()), s.kind);
    EXPECT_EQ(v.P().paths.CurrentPath, s.path);
  }
}

TEST(OpenTelixOrNewFiles, FailedNewFilesFromTheHelpFileComesBackAsTelixKind) {
  Viewer v;
  v.StartOn(v.Base() + "DATA/LOGS/031596.LOG");
  documents::OpenDocument(v.P(), store::Kind::kHelpFile);
  const std::string help = v.P().paths.CurrentPath;
  std::filesystem::remove(v.tree.Path("data/qnet/VERT.in/NEWFILES.DAT"));
  v.t.backend.AddKeys(" ");  // for the message box
  documents::OpenTelixOrNewFiles(v.P(), true);
  EXPECT_EQ(v.P().paths.CurrentPath, help);
  EXPECT_EQ(KindOf(v.P()), 'V');
}

TEST(OpenDailyLog, RecordsThePathUnlessItIsToday) {
  Viewer v;
  const std::string today = v.Base() + "DATA/LOGS/031596.LOG";
  const std::string yesterday = v.Base() + "DATA/LOGS/031496.LOG";
  v.StartOn(today);
  documents::OpenDocument(v.P(), store::Kind::kErrorLog);
  documents::OpenDailyLog(v.P(), 1, true);
  EXPECT_EQ(KindOf(v.P()), 'B');
  EXPECT_EQ(v.P().paths.CurrentPath, yesterday);
  EXPECT_EQ(v.P().paths.PreviousPath, v.Base() + "data/error.log");
  documents::OpenDailyLog(v.P(), 0, false);
  EXPECT_EQ(v.P().paths.CurrentPath, today);
  EXPECT_EQ(v.P().paths.PreviousPath, v.Base() + "data/error.log");
}

TEST(OpenDailyLog, FailedTodayAfterTRestoresThePathRecordedBefore) {
  Viewer v;
  const std::string yesterday = v.Base() + "DATA/LOGS/031496.LOG";
  std::filesystem::remove(v.tree.Path("data/logs/031596.log"));
  v.StartOn(yesterday);
  documents::OpenDocument(v.P(), store::Kind::kErrorLog);  // records yesterday's log
  v.t.backend.AddKeys(" ");
  documents::OpenDailyLog(v.P(), 0, false);
  EXPECT_EQ(v.P().paths.CurrentPath, yesterday);
  EXPECT_EQ(KindOf(v.P()), 'E');
}

// A file that cannot be opened leaves the document in force on the screen as
// it was before the key, even where the switch cleared the window first (g),
// and row 3 names it with its bottom line.
TEST(OpenDocument, AFileThatCannotBeOpenedLeavesThePreviousDocumentShown) {
  struct Case {
    const char* name;
    const char* missing;  // the file taken away, if any
    std::function<void(program::Program&)> open;
  };
  const Case cases[] = {
      {"g, the guru log", "data/guru.log",
       [](program::Program& p) { documents::OpenDocument(p, store::Kind::kGuruLog); }},
      {"e, the error log", "data/error.log",
       [](program::Program& p) { documents::OpenDocument(p, store::Kind::kErrorLog); }},
      {"F2, the help file", "exec/lomvik.hlp",
       [](program::Program& p) { documents::OpenDocument(p, store::Kind::kHelpFile); }},
      {"3, a day without a log", nullptr, [](program::Program& p) { documents::OpenDailyLog(p, 3, true); }},
  };
  for (const Case& c : cases) {
    Viewer v;
    std::string log;
    for (int i = 0; i < 40; ++i) log += "a line numbered " + std::to_string(i) + "\r\n";
    v.tree.Write("data/logs/031596.log", log);
    v.StartOn(v.Base() + "DATA/LOGS/031596.LOG");
    program::Program& p = v.P();
    for (int i = 0; i < 5; ++i) {  // Down: the bottom line is 26
      p.view.KeyCode = 80;
      app::RunCommand(p, 80);
    }
    viewer::DrawStatusRows(p);
    std::vector<std::string> before;
    for (int row = 3; row <= 25; ++row) before.push_back(testing_screen::RowText(p.con, row));
    ASSERT_EQ(testing_screen::RowText(p.con, 25, 1, 20), "a line numbered 26  ");
    if (c.missing != nullptr) std::filesystem::remove(v.tree.Path(c.missing));
    v.t.backend.AddKeys(" ");  // the message box's key
    c.open(p);
    EXPECT_EQ(KindOf(p), 'B') << c.name;
    EXPECT_EQ(p.paths.CurrentPath, v.Base() + "DATA/LOGS/031596.LOG") << c.name;
    EXPECT_EQ(p.view.CurLine, 26) << c.name;
    viewer::DrawStatusRows(p);
    for (int row = 3; row <= 25; ++row)
      EXPECT_EQ(testing_screen::RowText(p.con, row), before[static_cast<size_t>(row - 3)]) << c.name << " row " << row;
    EXPECT_NE(testing_screen::RowText(p.con, 3).find("031596.log Line: 26 of: 40 "), std::string::npos)
        << c.name << ": " << testing_screen::RowText(p.con, 3);
  }
}

TEST(LoadDayLog, NamesTheLogFromTheConsoleDate) {
  Viewer v;
  v.t.backend.SetDate({1996, 3, 1});
  v.tree.Write("data/logs/022996.log", "@  07:15p  Fri Feb 29 1996            Node   1  14400bps (14.4/ARQ)\r\n");
  v.StartOn(v.Base() + "DATA/LOGS/031596.LOG");
  documents::LoadDayLog(v.P(), 1);
  EXPECT_EQ(v.P().paths.CurrentPath, v.Base() + "DATA/LOGS/022996.LOG");
}

TEST(OpenDailyLog, AppendsTheDaysLogonList) {
  Viewer v;
  std::string calls;
  for (int i = 0; i < 10; ++i) calls += "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n";
  v.tree.Write("data/logs/031496.lol", calls);
  v.StartOn(v.Base() + "DATA/LOGS/031596.LOG");
  documents::OpenDailyLog(v.P(), 1, true);
  EXPECT_EQ(v.P().doc.LastLine, 1 + 18);  // two lines of the log, then the list
  EXPECT_EQ(v.P().doc.Mem.LolStart, 2);
  EXPECT_EQ(v.P().doc.Mem.LolLoaded, 1);
}

// Paths past the DOS program's 79 characters open as any other: the Telix
// log, the QWK hub's files under a long hub name, and a daily log below a
// logs folder that leaves no room in 79 characters for its name.
TEST(LongPaths, OpenAsAnyOtherPath) {
  Viewer v;
  const std::string log = v.Base() + "DATA/LOGS/031596.LOG";
  v.StartOn(log);
  program::Program& p = v.P();
  p.scheme.TelixLog = std::string(80 - (p.paths.BaseDir.size() + std::string("data/.log").size()), 'X');
  const std::string name = p.scheme.TelixLog;
  for (const std::string& f :
       {"data/" + name + ".log", "data/qnet/" + name + ".in/newfiles.dat", "data/qnet/" + name + ".in/hello"})
    v.tree.Write(f, "a line of " + f + "\r\n");
  v.t.backend.SetInteractive(false);  // a message box would go to standard error

  const struct {
    const char* what;
    void (*command)(program::Program&);
    char kind;
    std::string file;
  } commands[] = {
      {"v", [](program::Program& q) { documents::OpenTelixOrNewFiles(q, false); }, 'V', "data/" + name + ".log"},
      {"n", [](program::Program& q) { documents::OpenTelixOrNewFiles(q, true); }, 'F',
       "data/qnet/" + name + ".in/newfiles.dat"},
      {"o", [](program::Program& q) { documents::OpenDocument(q, store::Kind::kQwkHello); }, 'O',
       "data/qnet/" + name + ".in/hello"},
  };
  for (const auto& c : commands) {
    testing::internal::CaptureStderr();
    c.command(p);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
    EXPECT_EQ(KindOf(p), c.kind) << c.what;
    EXPECT_EQ(viewer::ShownPath(p), v.tree.Path(c.file)) << c.what;
    EXPECT_EQ(store::LineText(p.doc, 0), "a line of " + c.file) << c.what;
  }

  // Yesterday's log below a logs folder of 80 characters.
  const std::string logs = testing_program::LongFolder(v.tree.Base(), 80);
  v.tree.Write(logs.substr(v.tree.Base().size()) + "031496.log", "++ (0012)  JOHN DOE                   Logon\r\n");
  p.paths.LogsDir = logs;
  testing::internal::CaptureStderr();
  documents::OpenDailyLog(p, 1, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(KindOf(p), 'B');
  EXPECT_EQ(viewer::ShownPath(p), logs + "031496.log");
}

// The help file as shipped: CP437 with CR LF line ends, every line within
// the line buffer, the headings and boxes its colouring looks for, and every
// command of the viewer named.
TEST(HelpFile, IsDosTextForTheViewerAndNamesEveryCommand) {
  // Binary mode keeps the CR bytes, which a text stream may drop on some platforms.
  std::ifstream in(std::string(LOMVIK_SOURCE_DIR) + "/assets/lomvik.hlp", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  // A file that cannot be opened also gives an empty string, so the test stops here instead of
  // checking nothing.
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(bytes.ends_with("\r\n"));
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    // The text is known to end in CR LF, so a line end is found for the last line too.
    const size_t end = bytes.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  int headings = 0, boxes = 0;
  std::string text;
  for (const std::string& line : lines) {
    // Catches a lone CR or LF, which the search for the pair would leave inside a line.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    EXPECT_LE(line.size(), store::kLineBufferSize) << console::Cp437ToUtf8(line);
    // The length test guards the access to column 8. The cast is needed because a plain char may
    // be signed, and 205 would then compare as a negative number.
    if (line.size() > 8 && static_cast<uint8_t>(line[8]) == 205) ++headings;   // "═"
    if (line.find_first_of("\xC9\xBA\xC7\xC8") != std::string::npos) ++boxes;  // ╔ ║ ╟ ╚
    // Converted to UTF-8 so that the searches below can use the box characters as written in this
    // source.
    text += console::Cp437ToUtf8(line) + "\n";
  }
  EXPECT_GE(headings, 5);
  // Counts lines that contain a border character, not whole boxes, so one box adds several.
  EXPECT_GE(boxes, 20);
  for (const char* named : {"Harrowgate Softcrafts",
                            "Lomvik",
                            "Alt-C",
                            "Alt-F",
                            "Alt-J",
                            "Alt-W",
                            "Alt-Q",
                            "Alt-V",
                            "Alt-Z",
                            "Alt-T",
                            "Alt-Y",
                            "Alt-N",
                            "Alt-M",
                            "Alt-B",
                            "Alt-E",
                            "Alt-G",
                            "Alt-H",
                            "Ctrl-R",
                            "Ctrl-T",
                            "Ctrl-U",
                            "Ctrl-P",
                            "Ctrl-Q",
                            "F1",
                            "F2",
                            "F10",
                            "PgUp",
                            "PgDn",
                            "Home",
                            "End",
                            "StartUpMode",
                            "TimeOut",
                            "DispErrorLog",
                            "UserWatchName",
                            "TelixLog",
                            "ForeGround",
                            "BackGround",
                            "+BLINK",
                            "BUILD.WFC"})
    EXPECT_NE(text.find(named), std::string::npos) << named;
  // The keys added to the DOS program's, each as the first cell of a row of a
  // table, and what the zoom does on a modern terminal.
  for (const char* key : {" ║ f  ", " ║ p  ", " ║ s  ", " ║ ?  F5 "})
    EXPECT_NE(text.find(key), std::string::npos) << key;
  EXPECT_NE(text.find("Type the letters in lower case."), std::string::npos);
  // The one phrase that must be absent from the help text.
  EXPECT_EQ(text.find("43 or 50"), std::string::npos);
  EXPECT_NE(text.find("the terminal's whole"), std::string::npos);
}

}  // namespace
