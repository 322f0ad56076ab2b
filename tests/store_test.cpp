// The document store and the file loader: the piece index, fetching lines,
// the progress bar, pieces of long lines, every line of a long file, the
// index under a memory limit, a file cut short under the document, the cache,
// empty files, and the consistency messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/document.h"
#include "store/file_loader.h"
#include "store/lol_loader.h"
#include "store/text_file.h"
#include "tests/test_program.h"

namespace {

using store::Document;
using store::MemoryClass;

TEST(TrimLine, CutsAtTabAndDropsTrailingControlsAndBlanks) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"C:\\SBBS\\DATA\\LOGS\\X.LOG\tmore text", "C:\\SBBS\\DATA\\LOGS\\X.LOG"},
      {"name   \r\n", "name"},
      {"a b\x01\x1f ", "a b"},
      {"\tall cut", ""},
      {"  lead kept", "  lead kept"},
      {"", ""},
      {"\xB3\xFA", "\xB3\xFA"},  // CP437 bytes above 127 are not controls
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    store::TrimLine(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(PieceIndex, EachPieceBeginsWhereTheOnesBeforeItEnd) {
  store::PieceIndex index;
  uint64_t at = 0;
  std::vector<uint64_t> begins;
  for (int i = 0; i < 1000; ++i) {  // lengths 1 to 256, across many groups
    const auto bytes = static_cast<uint32_t>(1 + (i * 37) % 256);
    begins.push_back(at);
    index.Add(bytes);
    at += bytes;
  }
  ASSERT_EQ(index.Count(), 1000);
  EXPECT_EQ(index.End(), at);
  for (int32_t n : {0, 1, 63, 64, 65, 127, 128, 999}) {
    EXPECT_EQ(index.Begin(n), begins[static_cast<size_t>(n)]) << n;
    EXPECT_EQ(index.Bytes(n), 1 + (n * 37) % 256) << n;
  }
  EXPECT_EQ(index.Begin(1000), at);
  EXPECT_EQ(index.Groups(), 16);
  EXPECT_EQ(index.GroupEnd(0), begins[64]);
  // Cut back inside a group and at a group's end: the offsets are those of
  // an index that never had the rest.
  for (int32_t count : {999, 640, 641, 64, 1, 0}) {
    store::PieceIndex cut = index;
    cut.TruncateTo(count);
    EXPECT_EQ(cut.Count(), count);
    EXPECT_EQ(cut.End(), begins.size() > static_cast<size_t>(count) ? begins[static_cast<size_t>(count)] : at);
    EXPECT_EQ(cut.Groups(), (count + 63) / 64) << count;
    cut.Add(5);
    EXPECT_EQ(cut.Begin(count), begins[static_cast<size_t>(count)]) << count;
    cut.CheckWhole();
  }
  store::PieceIndex many;
  for (int i = 0; i < 1000000; ++i) many.Add(60);
  EXPECT_LT(many.HeldBytes(), 1000000u * 6 / 5);  // about a byte a piece
  EXPECT_EQ(many.Begin(999999), 999999u * 60);
}

TEST(FetchLine, CutsCopiesAndNeverFollowsLinesPastTheEnd) {
  Document doc;
  store::PutLines(doc, {"", std::string(100, 'x'), "ab", "~"});
  EXPECT_EQ(store::FetchLine(doc, 0), " ");
  EXPECT_EQ(store::FetchLine(doc, 1), std::string(78, 'x'));
  EXPECT_EQ(doc.LineBuffer[78], '\0');
  EXPECT_EQ(store::LineText(doc, 1).size(), 100u);
  EXPECT_EQ(store::FetchLine(doc, 2), "ab");
  EXPECT_EQ(store::FetchLine(doc, 3), "~");
  EXPECT_EQ(store::FetchLine(doc, 4), "");
  EXPECT_EQ(doc.LineBuffer[0], '\0');
  EXPECT_EQ(store::FetchLine(doc, -1), "");
}

TEST(ProgressBar, CellsFollowTheThresholds) {
  struct Case {
    const char* what;
    uint32_t length, lines, pieceLen;
    int cells;
  };
  const Case cases[] = {
      {"20 lines of 48: the bar stays short", 1000, 20, 49, 20},
      {"100 lines of 8: completed to 50", 1000, 100, 9, 50},
      {"30 bytes in three lines: step 0", 30, 3, 10, 3},
      {"empty file: completed", 0, 0, 0, 50},
  };
  for (const Case& c : cases) {
    store::ProgressBar bar(c.length);
    int cells = 0;
    for (uint32_t i = 0; i < c.lines; ++i) cells += bar.Advance(c.pieceLen) ? 1 : 0;
    cells += bar.CellsToFinish();
    EXPECT_EQ(cells, c.cells) << c.what;
  }
  store::ProgressBar bar(1000);
  for (int i = 0; i < 100; ++i) bar.Advance(9);
  EXPECT_EQ(bar.Threshold, 900u);
  EXPECT_EQ(bar.Stored, 900u);
}

// A document loaded from bytes written to a temporary file.
struct Loaded {
  explicit Loaded(std::string_view bytes, uint64_t heapLimit = UINT64_MAX, const std::string& name = "f.txt",
                  int32_t mostLines = store::kMostLines) {
    tree.Write(name, bytes);
    EXPECT_TRUE(reader.Open(tree.Path(name)));
    doc.Mem.FileLength = reader.Length();
    doc.Mem.HeapLimit = heapLimit;
    doc.MostLines = mostLines;
    result = store::LoadLines(
        reader, doc, [this] { ++cells; }, [this](int32_t n, std::string_view text) { told.emplace_back(n, text); });
  }
  testing_program::BbsTree tree;
  store::TextReader reader;
  Document doc;
  int result = 0;
  int cells = 0;
  std::vector<std::pair<int32_t, std::string>> told;  // what the loader told, in order
};

TEST(LoadLines, IndexesLinesEmptyLinesAndPiecesOfLongLines) {
  const std::string longLine(300, 'L');
  Loaded l("first\r\n\r\n" + longLine + "\r\nlast");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.FileLines, 5);
  EXPECT_EQ(l.doc.LastLine, 4);
  EXPECT_EQ(store::LineText(l.doc, 0), "first");
  EXPECT_TRUE(store::IsEmptyLine(store::LineText(l.doc, 1)));
  EXPECT_EQ(store::FetchLine(l.doc, 1), " ");
  // 255 and 45 characters: two lines, neither running into the other.
  EXPECT_EQ(store::LineText(l.doc, 2), std::string(255, 'L'));
  EXPECT_EQ(store::LineText(l.doc, 3), std::string(45, 'L'));
  EXPECT_EQ(store::LineText(l.doc, 4), "last");  // no final line feed
  EXPECT_FALSE(l.doc.Truncated);
  EXPECT_TRUE(store::CheckIndex(l.doc).empty());
  // Each line is told once it is final: the last, which the file has not
  // ended, is not (reading on tells it once it is).
  const std::vector<std::pair<int32_t, std::string>> told = {
      {0, "first"}, {1, " "}, {2, std::string(255, 'L')}, {3, std::string(45, 'L')}};
  EXPECT_EQ(l.told, told);
  EXPECT_TRUE(l.doc.End.open);
}

// Every line of a file of many groups reads as the file holds it: short
// lines, lines of 254, 255, 256 and 300 characters (the longer ones in
// pieces of 255), empty lines (the constant " "), a carriage return alone
// and one before the line feed, the file's last line; then the logon list's
// lines ("~" among them) appended below it.
TEST(LoadLines, EveryLineReadsAsTheFileHoldsIt) {
  std::string text;
  std::vector<std::string> lines;
  auto add = [&](std::string line) {
    text += line + "\r\n";
    lines.push_back(std::move(line));
  };
  for (int i = 0; text.size() < 200000; ++i) {
    switch (i % 40) {
      case 7: add(""); break;
      case 8: add(""); break;
      case 11: add("a\rb"); break;
      case 20: add(std::string(254, 'x')); break;
      case 21:
        text += std::string(255, 'z') + "\r\n";  // the carriage return is the piece's 256th byte
        lines.push_back(std::string(255, 'z'));
        lines.push_back("");
        break;
      case 30:
        text += std::string(300, 'y') + "\r\n";
        lines.push_back(std::string(255, 'y'));
        lines.push_back(std::string(45, 'y'));
        break;
      default: add("L" + std::to_string(i % 9) + std::string(static_cast<size_t>(i % 5), '.'));
    }
  }
  add("last");
  Loaded l(text, UINT64_MAX, "data/logs/010296.log");
  ASSERT_EQ(l.result, 0);
  ASSERT_EQ(l.doc.FileLines, static_cast<int32_t>(lines.size()));
  ASSERT_GT(l.doc.FileLines, 64 * static_cast<int32_t>(store::TextCache::kPages)) << "more groups than the cache holds";
  for (size_t n = 0; n < lines.size(); ++n)
    ASSERT_EQ(store::LineText(l.doc, static_cast<int32_t>(n)), lines[n].empty() ? " " : lines[n]) << "line " << n;
  // Backwards too, every group read again.
  for (size_t n = lines.size(); n-- > 0;)
    ASSERT_EQ(store::LineText(l.doc, static_cast<int32_t>(n)), lines[n].empty() ? " " : lines[n]) << "line " << n;
  ASSERT_EQ(l.told.size(), lines.size());
  for (size_t n = 0; n < lines.size(); ++n) ASSERT_EQ(l.told[n].second, lines[n].empty() ? " " : lines[n]) << n;

  const std::string call = "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n";
  l.tree.Write("data/logs/010296.lol", call + "\r\n" + call + "\r\n" + call);
  store::AppendLogonList(l.doc, l.tree.Path("data/logs/010296.log"));
  ASSERT_EQ(l.doc.LastLine, l.doc.FileLines + 7 + 5);
  EXPECT_EQ(store::LineText(l.doc, l.doc.FileLines - 1), "last");
  EXPECT_EQ(store::LineText(l.doc, l.doc.FileLines + 7), "| " + call.substr(0, call.size() - 2));
  EXPECT_EQ(store::LineText(l.doc, l.doc.FileLines + 8), "~");
  EXPECT_TRUE(store::IsEmptyLine(store::LineText(l.doc, l.doc.FileLines + 8)));
  store::CheckDocument(l.doc);
}

TEST(LoadLines, AnEmptyFileHasOneEmptyLine) {
  Loaded l("");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.LastLine, 0);
  EXPECT_EQ(l.doc.FileLines, 0);
  EXPECT_EQ(store::FetchLine(l.doc, 0), " ");
  EXPECT_EQ(l.cells, 50);
}

// Every line of a long file is indexed, in about a byte a line: a line read
// from the middle, the end and the start again reads as the file holds it.
TEST(LoadLines, EveryLineOfALongFileIsIndexedInAboutAByteALine) {
  std::string text;
  for (int i = 0; i < 300000; ++i) text += "line " + std::to_string(i) + "\r\n";
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  EXPECT_FALSE(l.doc.Truncated);
  EXPECT_EQ(l.doc.FileLines, 300000);
  EXPECT_EQ(l.doc.LastLine, 299999);
  EXPECT_EQ(store::LineText(l.doc, 150001), "line 150001");
  EXPECT_EQ(store::LineText(l.doc, 299999), "line 299999");
  EXPECT_EQ(store::LineText(l.doc, 0), "line 0");
  EXPECT_TRUE(l.doc.End.resumable);
  EXPECT_FALSE(l.doc.End.open);
  // The index and a cache of a few groups: nothing of the file's 3.4 MB.
  EXPECT_LT(store::HeldBytes(l.doc), 300000u * 5 / 4 + 64 * 1024);
}

// Past the lines a document holds, the file is cut there (room left for a
// logon list's frame) and says so; a file of exactly as many is whole.
TEST(LoadLines, PastTheMostLinesTheFileIsCut) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "\r\n";
  Loaded cut(text, UINT64_MAX, "f.txt", 500);
  ASSERT_EQ(cut.result, 0);
  EXPECT_TRUE(cut.doc.Truncated);
  EXPECT_EQ(cut.doc.FileLines, 492);
  EXPECT_EQ(store::LineText(cut.doc, 491), "line 491");
  EXPECT_EQ(store::FetchLine(cut.doc, 492), "");
  EXPECT_FALSE(cut.doc.End.resumable);
  Loaded exact(text, UINT64_MAX, "f.txt", 1008);
  EXPECT_FALSE(exact.doc.Truncated);
  EXPECT_EQ(exact.doc.FileLines, 1000);
}

// The index grows within HeapLimit; past it the load fails and says so.
TEST(LoadLines, AnIndexPastTheHeapLimitIsRefused) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "x\n";
  // 200,000 lines take some 200 KB of index beside the cache.
  const uint64_t cache = store::TextCache::BytesFor(text.size());
  EXPECT_EQ(Loaded(text, cache + 64 * 1024).result, -1);
  EXPECT_EQ(Loaded(text, cache + 400 * 1024).result, 0);
}

// The document reads its lines from the file it indexed: a file cut short
// under it is noticed when a line past the new end is read (the document is
// then to be loaded again), and the missing lines read empty, never as bytes
// of something else.
TEST(LoadLines, AFileCutShortUnderTheDocumentIsNoticed) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(store::LineText(l.doc, 9999), "line 9999");
  EXPECT_FALSE(store::FileChanged(l.doc));
  std::filesystem::resize_file(l.tree.Path("f.txt"), 1000);
  EXPECT_EQ(store::LineText(l.doc, 9999), "line 9999") << "its group is held: no read";
  EXPECT_FALSE(store::FileChanged(l.doc));
  const std::string_view gone = store::LineText(l.doc, 5000);
  EXPECT_TRUE(store::FileChanged(l.doc));
  EXPECT_EQ(gone.find_first_not_of('\0'), std::string_view::npos) << gone;
}

// A line's text stays as it was while other groups are read, up to the
// cache's size less one: a caller may hold two lines at once.
TEST(TextCache, ALineStaysValidWhileFewerGroupsThanTheCacheHoldsAreRead) {
  std::string text;
  for (int i = 0; i < 64 * 100; ++i) text += "line " + std::to_string(i) + "\n";
  Loaded l(text);
  const std::string_view held = store::LineText(l.doc, 0);
  for (int32_t g = 1; g < static_cast<int32_t>(store::TextCache::kPages); ++g) {
    ASSERT_EQ(store::LineText(l.doc, g * 64), "line " + std::to_string(g * 64));
    ASSERT_EQ(held, "line 0") << "after group " << g;
  }
}

TEST(CheckIndex, NamesLinesThatBeginWithAZeroByte) {
  constexpr char kText[] = "ok\n\0bad\nlast\n\0also last";
  Loaded l(std::string(kText, sizeof kText - 1));
  const auto messages = store::CheckIndex(l.doc);
  ASSERT_EQ(messages.size(), 1u) << "the document's last line is not checked";
  EXPECT_EQ(messages[0], "ReadFile Message: NULL found in FileIndex #1");
  EXPECT_EQ(l.doc.ZeroLinesSeen, 2);
}

}  // namespace
