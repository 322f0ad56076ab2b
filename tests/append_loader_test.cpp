// Reading on into a loaded document as its file grows. After every append
// the document must be the one a whole load of the same bytes gives: its
// lines and their text (the index's and the lines left out of it), its
// counts, dialect, logon list and where its reading ended. Every other
// change of the file is refused with the document left as it was, so that
// the caller loads the file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/append_loader.h"
#include "store/document.h"
#include "store/quiet_load.h"
#include "store/text_reader.h"
#include "tests/document_shape.h"
#include "tests/test_program.h"

namespace {

using store::Document;
using testing_program::BbsTree;
using testing_shape::Difference;
using testing_shape::Shape;
using testing_shape::ShapeOf;

constexpr const char* kLog = "data/logs/031596.log";
constexpr const char* kLol = "data/logs/031596.lol";

std::string Lines(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += "line " + std::to_string(i) + " of the day\r\n";
  return s;
}

// A log in a BBS tree, loaded as the follow loads it, then grown.
struct Growing {
  explicit Growing(bool dailyLog, int32_t mostLines = store::kMostLines) : daily(dailyLog), most(mostLines) {
    if (daily) tree.Write(kLol, "CALLER ONE                     28800  10:00  10:15   15  2  0  1  0  0  1\r\n");
  }
  std::string Path() const { return tree.Path(kLog); }
  void Load(Document& d) const {
    d.MostLines = most;
    ASSERT_EQ(store::LoadQuietly(Path(), daily, d), 0);
  }
  void Start(const std::string& bytes) {
    tree.Write(kLog, bytes);
    Load(doc);
  }
  void Add(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary | std::ios::app) << bytes; }
  bool ReadOn() {
    store::TextReader reader;
    return reader.Open(Path()) && store::AppendGrowth(reader, doc);
  }
  // How the document differs from a whole load of the file as it is now.
  std::string FromWhole() const {
    Document whole;
    Load(whole);
    return Difference(ShapeOf(doc), ShapeOf(whole));
  }

  BbsTree tree;
  bool daily;
  int32_t most;
  Document doc;
};

struct AppendCase {
  const char* name;
  std::string start;
  std::vector<std::string> appends;
};

std::vector<AppendCase> AppendCases() {
  const std::string a254(254, 'a'), a255(255, 'a');
  return {
      {"whole lines", Lines(0, 3), {Lines(3, 4), Lines(4, 9)}},
      {"line feeds alone", "one\ntwo\n", {"three\n", "four\nfive\n"}},
      {"a line completed across appends", "first\r\nsecond ha", {"lf of it", " and its end\r\nnext\r\n", "x"}},
      {"CR LF split between appends", "one\r\ntwo\r", {"\nthree\r", "\n", "four\r", "\r\n"}},
      {"CR of a 254-character line alone at the end", a254 + "\r", {"\nafter\r\n"}},
      {"CR after a whole 255-character piece", a255 + "\r", {"\n"}},
      {"a 255-character piece at the end, then its line's end", a255, {"\r\n", "b\r\n"}},
      {"a long line over the split length",
       "start\r\n" + std::string(300, 'x'),
       {std::string(400, 'y'), std::string(10, 'z') + "\r\n", std::string(600, 'w') + "\r\nend\r\n"}},
      {"empty lines", "a\r\n", {"\r\n\r\n", "\r\n", "\n"}},
      {"a 3.x code in an appended line", Lines(0, 5), {"@+ Telnet  host [1.2.3.4]\r\n"}},
      {"a 3.x log that gains lines without a code", "@+ Telnet  host [1.2.3.4]\r\n" + Lines(0, 2), {Lines(2, 4)}},
      {"a 3.x code split between appends", Lines(0, 5), {"@", "+ Telnet  host [1.2.3.4]\r\n"}},
      {"a 3.x code that does not begin a line", Lines(0, 2) + std::string(255, 'q'), {"@+ the rest of a line\r\n"}},
      {"calls counted across appends",
       Lines(0, 2) + "@ 2:34  2400bps  Node 1\r\n",
       {"++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n", "@ 2:40  14400bps  Node 1\r\nD  sent a file\r\n"}},
      {"a small file grown past its block", "short\r\n", {Lines(0, 400), Lines(400, 410), Lines(410, 2000)}},
      {"past the index's bound",
       Lines(0, 11990),
       {Lines(11990, 12005), "part of a li", "ne\r\n" + Lines(12005, 12010)}},
      {"more than the index at once", Lines(0, 20), {Lines(20, 25000), Lines(25000, 25003)}},
  };
}

TEST(AppendGrowth, EachAppendGivesTheDocumentOfAWholeLoad) {
  for (const AppendCase& c : AppendCases()) {
    for (const bool daily : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (daily ? ", a daily log with its logon list" : ", another file"));
      Growing g(daily);
      g.Start(c.start);
      ASSERT_EQ(g.FromWhole(), "");
      for (size_t i = 0; i < c.appends.size(); ++i) {
        g.Add(c.appends[i]);
        ASSERT_TRUE(g.ReadOn()) << "append " << i;
        ASSERT_EQ(g.FromWhole(), "") << "after append " << i;
      }
    }
  }
}

// Reading on grows the lines the document has (the filtered view shares
// them), and the cache's group of the unfinished line is read afresh.
TEST(AppendGrowth, TheLinesLoadedStayAndTheUnfinishedOneIsCompleted) {
  Growing g(true);
  g.Start(Lines(0, 50) + "half");
  const store::DocumentText* lines = g.doc.Text.get();
  EXPECT_EQ(store::LineText(g.doc, 50), "half");  // its group is now in the cache
  g.Add(" and the rest\r\n" + Lines(51, 3000));
  ASSERT_TRUE(g.ReadOn());
  EXPECT_EQ(g.doc.Text.get(), lines);
  EXPECT_EQ(store::LineText(g.doc, 0), "line 0 of the day");
  EXPECT_EQ(store::LineText(g.doc, 50), "half and the rest");
  EXPECT_EQ(store::LineText(g.doc, 51), "line 51 of the day");
  EXPECT_EQ(g.FromWhole(), "");
}

// Changes that are not lines added at the end: refused, and the document is
// as it was (the caller then loads the file whole).
TEST(AppendGrowth, AnyOtherChangeIsRefusedAndTheDocumentKept) {
  struct Case {
    const char* name;
    void (*change)(const Growing&);
  };
  const std::string start = Lines(0, 1000) + "open";  // longer than the bytes compared
  const Case cases[] = {
      {"shrunk", [](const Growing& g) { g.tree.Write(kLog, Lines(0, 10)); }},
      {"rewritten at the same size", [](const Growing& g) { g.tree.Write(kLog, Lines(0, 1000) + "OPEN"); }},
      {"truncated, then regrown longer",
       [](const Growing& g) {
         g.tree.Write(kLog, "");
         g.tree.Write(kLog, Lines(500, 2000));
       }},
      {"rewritten within its last bytes, then grown",
       [](const Growing& g) { g.tree.Write(kLog, Lines(0, 999) + "line 999 of the DAY\r\nopen" + Lines(0, 3)); }},
      {"its first line rewritten in place, then grown",
       [](const Growing& g) { g.tree.Write(kLog, "LINE 0" + Lines(0, 1000).substr(6) + "open more\r\n"); }},
      {"replaced by another file that holds the same bytes and more",
       [](const Growing& g) {
         // Another inode; only the first line differs, far before the bytes compared.
         g.tree.Write("data/logs/new.tmp", "LINE 0" + Lines(0, 1000).substr(6) + "open more\r\n");
         std::filesystem::rename(g.tree.Path("data/logs/new.tmp"), g.Path());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Growing g(true);
    g.Start(start);
    const Shape before = ShapeOf(g.doc);
    c.change(g);
    EXPECT_FALSE(g.ReadOn());
    EXPECT_EQ(Difference(ShapeOf(g.doc), before), "");
  }
}

// A file that passes the lines a document holds is cut by a whole load:
// that is the whole load's to do. So is any document whose load stopped
// early.
TEST(AppendGrowth, PastTheMostLinesOfADocumentIsRefused) {
  Growing g(true, /*mostLines=*/12000);
  g.Start(Lines(0, 11990) + "open");
  const Shape before = ShapeOf(g.doc);
  g.Add(" line completed, then more than the document holds\r\n" + Lines(0, 5));
  EXPECT_FALSE(g.ReadOn());
  EXPECT_EQ(Difference(ShapeOf(g.doc), before), "") << "the open line is put back";

  Growing full(false, 12000);
  full.Start(Lines(0, 12100));
  ASSERT_TRUE(full.doc.Truncated);
  full.Add(Lines(0, 1));
  EXPECT_FALSE(full.ReadOn());
}

// The index grows within HeapLimit, as for a load; without room the append
// is refused and the unfinished line it was completing is as it was.
TEST(AppendGrowth, WithoutRoomForTheIndexNothingChanges) {
  Growing g(true);
  g.Start(Lines(0, 100) + "open");
  const Shape before = ShapeOf(g.doc);
  g.doc.Mem.HeapLimit = g.doc.Mem.MemAllocated;
  g.Add(" ends here\r\n" + Lines(0, 2000));
  EXPECT_FALSE(g.ReadOn());
  EXPECT_EQ(Difference(ShapeOf(g.doc), before), "");
  g.doc.Mem.HeapLimit = UINT64_MAX;
  EXPECT_TRUE(g.ReadOn());
  EXPECT_EQ(g.FromWhole(), "");
}

}  // namespace
