// Bad input: files the BBS (or anyone) may leave where Lomvik reads. Each is
// loaded as every kind of document, scrolled through, counted and shown on
// Quick Stats on the headless back end; nothing crashes, hangs, rings or
// loses the document, and the document's control bytes stay cells on the
// screen. One run of the real program on a pseudo-terminal shows that none of
// a log's escape sequences or control bytes reach the terminal as themselves.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/key_loop.h"
#include "app/startup.h"
#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "program/program.h"
#include "stats/event_counts.h"
#include "stats/quick_stats.h"
#include "tests/kind_print.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/snapshot.h"

namespace {

using testing_program::BbsTree;
using testing_program::TestProgram;

std::string EveryByte() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

std::string ManyShortLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "E  Read mail\r\n";
  return s;
}

// A log that tries to drive the terminal: an OSC title, a screen clear, a
// cursor move, a full reset, a bell and a device-status request.
const std::string kHostileLog =
    "\x1b]0;PWNED\x07@  title\r\n"
    "\x1b[2J\x1b[H++ (0012)  JOHN DOE  Logon 1 - 1\r\n"
    "   \x1b[10;10Hmoved\r\n"
    "\x1b"
    "c reset \x07\x07 bell \x1b[6n\r\n"
    "| JOHN DOE \x1b]2;EVIL\x1b\\ 14400\r\n";

struct BadFile {
  const char* name;
  std::string bytes;
  int32_t lines;  // lines the file supplies as the loader reads it
};

std::vector<BadFile> BadFiles() {
  return {
      {"empty", "", 0},
      {"one byte", "@", 1},
      {"no line end at the end", "++ (0012)  JOHN DOE  Logon 1 - 1\r\nE  Read mail", 2},
      {"CR-only line ends", "@  07:15p\rE  Read mail\r++ (1) BOB\r", 1},
      {"NUL bytes", std::string("E  Re\0ad\r\n\0\0\0\r\n@  x\0y\r\n", 22), 3},
      // 0-10, 11-255, 0-10, 11-255
      {"every byte 0-255", EveryByte() + "\r\n" + EveryByte(), 4},
      {"1 MB single line", std::string(1 << 20, 'x'), (1 << 20) / 255 + 1},  // pieces of 255
      {"100,000 short lines", ManyShortLines(100000), 100000},
      {"ESC sequences", kHostileLog, 5},
      {"Ctrl-A codes everywhere", "\x01\x01\x01h\x01\r\n\x01n\x01\r\n\x01", 3},
      {"CR LF CR", "\r\n\r\r\n\r", 3},
  };
}

// Scrolls through the whole document and quits.
void ScrollThrough(TestProgram& t) {
  using B = console::HeadlessBackend;
  for (uint8_t k : {B::kEnd, B::kHome, B::kPgDn, B::kPgDn, B::kDown, B::kUp, B::kPgUp, B::kEnd, B::kUp, B::kDown})
    t.backend.AddExtended(k);
  t.backend.AddExtended(B::kF10);
  app::KeyLoop(t.P());
}

void LoadAs(TestProgram& t, const BbsTree& tree, const std::string& rel, store::Kind kind) {
  t.UseTree(tree);
  t.P().paths.CurrentPath = tree.Path(rel);
  documents::SetDocKind(t.P(), kind);
  documents::ReadFile(t.P());
}

// The document window's cells, rows 4 to the last, as CP437 bytes.
std::string WindowBytes(const console::Console& con) {
  std::string all;
  for (int row = 4; row <= con.Rows(); ++row) all += testing_screen::RowBytes(con, row) + "\n";
  return all;
}

TEST(BadInput, EveryFileLoadsScrollsAndCountsAsEveryKind) {
  for (const BadFile& f : BadFiles()) {
    BbsTree tree;
    tree.Write("data/logs/010296.log", f.bytes);
    tree.Write("data/logs/010296.lol", f.bytes);  // the logon list is as bad as the log
    for (store::Kind kind : store::kKinds) {
      SCOPED_TRACE(std::string(f.name) + " as " + static_cast<char>(kind));
      TestProgram t;
      t.P().scheme.TimeOut = 180;
      LoadAs(t, tree, "data/logs/010296.log", kind);
      ASSERT_TRUE(t.P().kind.Is(kind));
      EXPECT_EQ(t.P().doc.FileLines, f.lines);
      EXPECT_FALSE(t.P().doc.Truncated);
      EXPECT_GE(t.P().doc.LastLine, f.lines - 1);
      for (int32_t n = 0; n <= t.P().doc.LastLine; ++n)
        ASSERT_LE(store::FetchLine(t.P().doc, n).size(), store::kLineBufferSize);
      stats::CountEvents(t.P().doc);
      t.backend.AddKey(' ');
      stats::ShowQuickStats(t.Con(), t.P().panels, t.P().scheme, t.P().doc);
      t.Con().ReadKey();
      ScrollThrough(t);
      EXPECT_EQ(t.P().view.KeyCode, store::kQuitCode);
      EXPECT_EQ(t.backend.KeysLeft(), 0u);
      EXPECT_EQ(t.backend.Bells(), 0);  // a BEL in the text is a glyph, never a tone
    }
  }
}

// The logs and lists Synchronet writes, each with escape sequences inside:
// every sequence stays on its row as cells (a bell in it dropped), the text
// after a cursor move stays right behind it, and nothing rings.
TEST(BadInput, EscapeSequencesInLogsAndListsAreCellsNotCommands) {
  struct Where {
    store::Kind kind;
    const char* rel;
  };
  const Where places[] = {{store::Kind::kDailyLog, "data/logs/010296.log"},
                          {store::Kind::kErrorLog, "data/error.log"},
                          {store::Kind::kLogonList, "data/logon.lst"},
                          {store::Kind::kHangUpLog, "data/hungup.log"},
                          {store::Kind::kGuruLog, "data/guru.log"}};
  for (const Where& w : places) {
    SCOPED_TRACE(w.kind);
    BbsTree tree;
    tree.Write(w.rel, kHostileLog);
    TestProgram t;
    LoadAs(t, tree, w.rel, w.kind);
    const std::string shown = WindowBytes(t.Con());
    for (std::string_view seq : {"\x1b]0;PWNED@  title", "\x1b[2J\x1b[H", "\x1b[10;10Hmoved", "\x1b\x63 reset  bell",
                                 "\x1b[6n", "\x1b]2;EVIL\x1b\\"})
      EXPECT_NE(shown.find(seq), std::string::npos) << testing::PrintToString(std::string(seq));
    EXPECT_EQ(t.backend.Bells(), 0);
    EXPECT_EQ(testing_screen::Char(t.Con(), 1, 4), 0x1B);  // the first line is where it belongs
  }
}

TEST(BadInput, ALargeFileLoadsEveryLine) {
  BbsTree tree;
  std::string big;
  const std::string line = "D- Downloaded DOOM19S.ZIP from GAMES Shareware " + std::string(150, '.') + "\r\n";
  while (big.size() < 50u * 1024 * 1024) big += line;
  tree.Write("data/logs/010296.log", big);
  TestProgram t;
  LoadAs(t, tree, "data/logs/010296.log", store::Kind::kDailyLog);
  EXPECT_EQ(t.P().doc.Mem.FileLength, big.size());
  const auto lines = static_cast<int32_t>(big.size() / line.size());
  EXPECT_EQ(t.P().doc.FileLines, lines);
  EXPECT_EQ(t.P().doc.LastLine, lines);  // and below them the missing list's line
  EXPECT_FALSE(t.P().doc.Truncated);
  EXPECT_EQ(store::FetchLine(t.P().doc, lines - 1).substr(0, 13), "D- Downloaded");
  EXPECT_EQ(store::FetchLine(t.P().doc, lines).substr(0, 20), "S! File Not Found > ");
  ScrollThrough(t);
  EXPECT_EQ(t.P().view.KeyCode, store::kQuitCode);
}

TEST(BadInput, AFileThatGrowsWhileItLoadsLoadsWhatWasThere) {
  BbsTree tree;
  const std::string start = ManyShortLines(2000);
  tree.Write("data/logs/010296.log", start);
  std::atomic<bool> stop{false};
  std::atomic<size_t> written{0};
  std::thread writer([&] {
    std::ofstream out(tree.Path("data/logs/010296.log"), std::ios::app | std::ios::binary);
    while (!stop) {
      out << "@  growing\r\n" << std::flush;
      ++written;
    }
  });
  while (written < 100) std::this_thread::yield();  // the file is already growing
  TestProgram t;
  LoadAs(t, tree, "data/logs/010296.log", store::Kind::kDailyLog);
  stop = true;
  writer.join();
  // What the file held when it was opened, as whole lines or a cut last one.
  EXPECT_GE(t.P().doc.FileLines, 2100);
  EXPECT_LE(t.P().doc.FileLines, 2000 + static_cast<int32_t>(written.load()));
  EXPECT_EQ(store::LineText(t.P().doc, 0), "E  Read mail");
  EXPECT_EQ(store::LineText(t.P().doc, 2000), "@  growing");
}

TEST(BadInput, NonRegularFilesAreRefusedAndThePreviousDocumentStays) {
  BbsTree tree;
  tree.Write("data/logs/010296.log", "E  Read mail\r\n++ (1) BOB\r\n");
  std::filesystem::create_directories(tree.Path("data/logs/dir.log"));
  ASSERT_EQ(::mkfifo(tree.Path("data/logs/fifo.log").c_str(), 0600), 0);
  for (const std::string& path :
       {tree.Path("data/logs/dir.log"), tree.Path("data/logs/fifo.log"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    TestProgram t;
    LoadAs(t, tree, "data/logs/010296.log", store::Kind::kDailyLog);
    ASSERT_EQ(store::FetchLine(t.P().doc, 0), "E  Read mail");
    const std::string shown = t.P().paths.CurrentPath;
    const std::string window = WindowBytes(t.Con());
    viewer::SaveScreen(t.P());
    t.P().paths.PreviousPath = t.P().paths.CurrentPath;
    t.P().paths.CurrentPath = path;
    documents::SetDocKind(t.P(), store::Kind::kErrorLog);
    t.backend.AddKey(' ');  // closes the message box
    documents::ReadFile(t.P());
    EXPECT_EQ(store::FetchLine(t.P().doc, 0), "E  Read mail");
    EXPECT_EQ(t.P().doc.FileLines, 2);
    EXPECT_EQ(t.P().paths.CurrentPath, shown);
    EXPECT_TRUE(t.P().kind.Is(store::Kind::kDailyLog));
    EXPECT_FALSE(t.P().kind.Is(store::Kind::kErrorLog));
    EXPECT_EQ(t.backend.KeysLeft(), 0u);  // the message box was shown and closed
    EXPECT_EQ(WindowBytes(t.Con()), window);
  }
}

// The same three as the program's argument: the run tells that it cannot
// open the file, shows no document, and ends on its time-out as usual.
TEST(BadInput, ANonRegularArgumentIsToldAndTheRunEnds) {
  BbsTree tree;
  std::filesystem::create_directories(tree.Path("data/logs/dir.log"));
  ASSERT_EQ(::mkfifo(tree.Path("data/logs/fifo.log").c_str(), 0600), 0);
  for (std::string path : {tree.Path("data/logs/dir.log"), tree.Path("data/logs/fifo.log"), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    testing_viewer::RecordingBackend backend;
    backend.SetAvailableRows(25);
    backend.record = true;
    program::Program p(backend);
    EXPECT_EQ(app::RunLomvik(p, path, tree.Node().c_str()), 0);
    bool told = false;
    for (const auto& f : backend.frames)
      for (int row = 1; row <= 25 && !told; ++row) told = f.Text(row).find("Can not open:") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_EQ(p.doc.FileLines, 0);
  }
}

// --- the real program on a pseudo-terminal ---

// One step of a run on the terminal: once the output holds the text, the
// keys are sent.
struct Step {
  std::string_view waitFor;
  std::string_view keys;
};

// Runs the program on an 80 x 25 pty with the file as its argument, takes
// the steps in turn, and returns every byte the program wrote (empty when a
// step's text never came).
std::string RunOnPty(const BbsTree& tree, const std::string& file, const std::vector<Step>& steps) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return {};
  if (pid == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("SBBSNODE", tree.Node().c_str(), 1);
    ::execl(LOMVIK_BINARY, LOMVIK_BINARY, file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string out;
  size_t step = 0;
  size_t searchFrom = 0;  // each step's text is looked for in what came after the last step
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 200) < 0) break;
    if (p.revents & POLLIN) {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;  // EIO once the program has ended
      out.append(buf, static_cast<size_t>(n));
    } else if (p.revents & (POLLHUP | POLLERR)) {
      break;
    }
    if (step < steps.size() && out.find(steps[step].waitFor, searchFrom) != std::string::npos) {
      searchFrom = out.size();
      const std::string_view keys = steps[step++].keys;
      if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) break;
    }
  }
  ::close(master);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return step == steps.size() ? out : std::string();
}

TEST(BadInputOnTerminal, NoneOfALogsSequencesOrControlBytesReachTheTerminal) {
  BbsTree tree;
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  std::string log = kHostileLog;
  for (int c = 1; c < 32; ++c)
    if (c != '\n' && c != '\r')
      log += "E  code " + std::to_string(c) + " [" + std::string(1, static_cast<char>(c)) + "]\r\n";
  log +=
      "E  delete [\x7f] csi [\x9b"
      "31m] last line\r\n";
  tree.Write("data/some.log", log);

  // The OSC title's text shown after the glyph of its ESC ("←"), then End
  // and the log's last line, then F10.
  const std::string out =
      RunOnPty(tree, tree.Path("data/some.log"), {{"\u2190]0;PWNED", "\x1b[F"}, {"last line", "\x1b[21~"}});
  ASSERT_FALSE(out.empty()) << "the whole log was never shown";
  for (std::string_view seq : {"\x1b]0;PWNED", "\x1b]2;EVIL", "\x1b[2J\x1b[H++", "\x1b[10;10Hmoved",
                               "\x1b"
                               "c reset",
                               "\x1b[6n",
                               "\x9b"
                               "31m"})
    EXPECT_EQ(out.find(seq), std::string::npos) << testing::PrintToString(std::string(seq));
  // No BEL at all, and none of the control bytes the program never sends
  // itself: the log's codes went out as their glyphs.
  for (int c = 1; c < 32; ++c) {
    // cursor moves and sequences
    if (c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == 0x1B) continue;
    EXPECT_EQ(out.find(static_cast<char>(c)), std::string::npos) << "control byte " << c;
  }
  EXPECT_EQ(out.find('\x7f'), std::string::npos);
  // What was sent instead: the glyphs.
  for (std::string_view glyphs :
       {"\u2190]2;EVIL", "\u2190[6n", "\u2190[10;10Hmoved", "\u2190c reset  bell", "code 2 [\u263b]"})
    EXPECT_NE(out.find(glyphs), std::string::npos) << glyphs;
  // A Ctrl-A is the BBS's colour code, never text: with the "]" after it,
  // it is gone; a bell is dropped.
  EXPECT_EQ(out.find("[\u263a"), std::string::npos);
  EXPECT_NE(out.find("code 7 []"), std::string::npos);
}

}  // namespace
