// The logon-list loader on a document filled by hand: the header, the list's
// lines behind "| ", the trailer, the message lines, the lists it leaves
// alone, and lists whose lines are short or many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "store/document.h"
#include "store/lol_loader.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"

namespace {

using testing_program::BbsTree;

constexpr const char* kLogLine = "++ (0012)  JOHN DOE                   Logon 1234 - 1";
constexpr const char* kCall = "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1";

const std::vector<std::string> kHeaderUtf8 = {
    "╔════════╤══════════╤════════════╤════════╤═══════════╤═════════╤═══════════╗",
    "║ TM-Time│RM-Read M │PM-Posted M │EM-Email│FB-Feedback│UL-Upload│DL-Download║",
    "╚════════╧══════════╧════════════╧════════╧═══════════╧═════════╧═══════════╝",
    "╔═══════════════════════════════════════════════════════════════════════════╗",
    "║  NAME                        Baud     On    Off    TM RM PM EM FB UL DL   ║",
    "╚═══════════════════════════════════════════════════════════════════════════╝",
    "──────────────────────────────────────────────────── TM RM PM EM FB UL DL ──",
};

// A daily log of `lines` lines, as the file loader would leave it.
struct Fixture {
  explicit Fixture(int32_t lines = 5) : con(backend) {
    backend.SetAvailableRows(25);
    store::PutLines(doc, std::vector<std::string>(static_cast<size_t>(lines), kLogLine));
    path = tree.Path("data/logs/010296.log");
  }
  void WriteList(const std::string& crlfText) { tree.Write("data/logs/010296.lol", crlfText); }
  std::string Line(int32_t n) const { return console::Cp437ToUtf8(store::LineText(doc, n)); }
  // The loader's progress: the free memory of the test's back end, and the
  // room it said it would take.
  store::LolProgress Progress() {
    return {[this](size_t r) { room = r; }, [this] { return con.FreeMemory(); }};
  }

  BbsTree tree;
  console::HeadlessBackend backend;
  console::Console con;
  store::Document doc;
  std::string path;
  size_t room = 0;
};

std::string Calls(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::string(kCall) + "\r\n";
  return text;
}

TEST(Lol, TenCallsAppendHeaderListAndTrailerBelowTheLog) {
  Fixture f(5);
  f.WriteList(Calls(10));
  store::AppendLogonList(f.doc, f.path, f.Progress());

  EXPECT_EQ(f.doc.LastLine, 4 + 18);
  EXPECT_EQ(f.doc.Mem.LolStart, 5);
  EXPECT_EQ(f.doc.Mem.LolLoaded, 1);
  EXPECT_EQ(f.doc.FileLines, 5);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.Line(5 + i), kHeaderUtf8[static_cast<size_t>(i)]) << "header " << i;
  for (int i = 12; i < 22; ++i) EXPECT_EQ(f.Line(i), std::string("| ") + kCall) << "list line " << i;
  EXPECT_EQ(f.Line(22), kHeaderUtf8[6]);
  EXPECT_EQ(f.Line(4), kLogLine);                          // the log itself is untouched
  EXPECT_EQ(f.path, f.tree.Path("data/logs/010296.log"));  // the caller's path as it was

  // The room it told of: the list's index (a byte a line of 70 bytes, its
  // first chunk of 4,096, two offsets a group of 64 lines) and eight lines of 77.
  const size_t size = Calls(10).size();
  const size_t lines = size / 70 + 1;
  EXPECT_EQ(f.room, lines + 4096 + (lines / 64 + 1) * 16 + 616);
}

TEST(Lol, EmptyListLineShowsAsTildeAndHeaderIsNotCopied) {
  Fixture f(1);
  f.WriteList(Calls(2) + "\r\n" + Calls(1));
  store::AppendLogonList(f.doc, f.path, f.Progress());
  ASSERT_EQ(f.doc.LastLine, 0 + 7 + 4 + 1);
  EXPECT_EQ(f.Line(9), "| " + std::string(kCall));
  EXPECT_EQ(f.Line(10), "~");
  EXPECT_EQ(f.Line(11), "| " + std::string(kCall));
  // The header's lines are constants, not the list's: the list's index holds
  // its own lines only.
  EXPECT_EQ(f.doc.Text->list->Index().Count(), 4);
}

TEST(Lol, PathWithoutLogsAppendsNothing) {
  Fixture f(3);
  f.tree.Write("data/010296.lol", Calls(10));
  std::string path = f.tree.Path("data/010296.log");
  f.doc.Mem.LolLoaded = 1;
  store::AppendLogonList(f.doc, path, f.Progress());
  EXPECT_EQ(f.doc.LastLine, 2);
  EXPECT_EQ(f.doc.Mem.LolLoaded, 0);
  EXPECT_EQ(path, f.tree.Path("data/010296.log"));
}

TEST(Lol, MissingListAppendsTheNotFoundLine) {
  Fixture f(3);
  f.doc.Mem.LolLoaded = 1;
  store::AppendLogonList(f.doc, f.path, f.Progress());
  ASSERT_EQ(f.doc.LastLine, 3);
  EXPECT_EQ(f.doc.Mem.LolLoaded, 0);
  EXPECT_EQ(f.doc.Mem.LolStart, 3);
  // The real folder and the list's name in lower case, as the BBS writes it.
  EXPECT_EQ(f.Line(3), "S! File Not Found > " + f.tree.Path("data/logs/010296.lol"));
  // The same when the log was named in the program's upper-case spelling.
  Fixture upper(3);
  store::AppendLogonList(upper.doc, upper.tree.Base() + "DATA/LOGS/010296.LOG", upper.Progress());
  EXPECT_EQ(upper.Line(3), "S! File Not Found > " + upper.tree.Path("data/logs/010296.lol"));
}

TEST(Lol, ListTooLargeForFreeMemoryAppendsTheMemoryLine) {
  Fixture f(3);
  f.WriteList(Calls(10));
  f.backend.SetFreeMemory(1000);
  store::AppendLogonList(f.doc, f.path, f.Progress());
  ASSERT_EQ(f.doc.LastLine, 3);
  EXPECT_EQ(f.doc.Mem.LolLoaded, 0);
  EXPECT_EQ(f.Line(3), " Not enough memory to load > " + f.tree.Path("data/logs/010296.lol"));
}

TEST(Lol, ListBelowSeventyBytesAppendsNothing) {
  struct Case {
    size_t bytes;
    int32_t appended;
  };
  for (const Case c : {Case{69, 0}, Case{70, 9}}) {
    Fixture f(3);
    // One call line cut to size, with its line end.
    f.WriteList(std::string(kCall).substr(0, c.bytes - 2) + "\r\n");
    store::AppendLogonList(f.doc, f.path, f.Progress());
    EXPECT_EQ(f.doc.LastLine, 2 + c.appended) << c.bytes << " bytes";
    EXPECT_EQ(f.doc.Mem.LolStart, 3) << c.bytes << " bytes";
  }
}

TEST(Lol, ManyShortLinesLoseNoCharacter) {
  // 3-byte lines need more room than an estimate for 70-byte lines gives.
  Fixture f(2);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += std::string(1, static_cast<char>('A' + i % 26)) + "\r\n";
  text += "LAST";  // a last line without a line end
  f.WriteList(text);
  store::AppendLogonList(f.doc, f.path, f.Progress());
  ASSERT_EQ(f.doc.LastLine, 1 + 7 + 2001 + 1);
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(f.Line(9 + i), std::string("| ") + static_cast<char>('A' + i % 26)) << "list line " << i;
  EXPECT_EQ(f.Line(2009), "| LAST");
  EXPECT_EQ(f.Line(2010), kHeaderUtf8[6]);
}

TEST(Lol, ListOverSixtyFourKilobytesIsHeldWhole) {
  Fixture f(2);
  f.WriteList(Calls(1000));  // 74,000 bytes
  store::AppendLogonList(f.doc, f.path, f.Progress());
  ASSERT_EQ(f.doc.LastLine, 1 + 7 + 1000 + 1);
  EXPECT_EQ(f.Line(9), "| " + std::string(kCall));
  EXPECT_EQ(f.Line(1008), "| " + std::string(kCall));
  EXPECT_EQ(f.Line(1009), kHeaderUtf8[6]);
  EXPECT_EQ(f.doc.Mem.LolLoaded, 1);
}

// A list below a long log, and a long list, are whole; only a list that
// would take the document past the lines it holds is cut, and says so.
TEST(Lol, ListsAreWholeUpToTheLinesADocumentHolds) {
  Fixture f(11990);  // last line 11,989
  f.WriteList(Calls(10));
  store::AppendLogonList(f.doc, f.path, f.Progress());
  EXPECT_EQ(f.doc.LastLine, 11990 + 17);
  EXPECT_FALSE(f.doc.Truncated);
  for (int32_t n = 11997; n < 11990 + 17; ++n) ASSERT_EQ(f.Line(n), "| " + std::string(kCall)) << n;
  EXPECT_EQ(f.Line(11990 + 17), kHeaderUtf8[6]);

  Fixture g(3);
  g.WriteList(Calls(12004));
  store::AppendLogonList(g.doc, g.path, g.Progress());
  EXPECT_EQ(g.doc.LastLine, 2 + 7 + 12004 + 1);
  EXPECT_FALSE(g.doc.Truncated);
  EXPECT_EQ(g.Line(g.doc.LastLine - 1), "| " + std::string(kCall));
  EXPECT_EQ(g.Line(g.doc.LastLine), kHeaderUtf8[6]);

  Fixture cut(3);
  cut.doc.MostLines = 100;
  cut.WriteList(Calls(200));
  store::AppendLogonList(cut.doc, cut.path, cut.Progress());
  EXPECT_EQ(cut.doc.LastLine, 99);  // 100 lines: 3 of the log, the frame and 89 of the list
  EXPECT_TRUE(cut.doc.Truncated);
  EXPECT_EQ(cut.Line(98), "| " + std::string(kCall));
  EXPECT_EQ(cut.Line(99), kHeaderUtf8[6]);
}

}  // namespace
