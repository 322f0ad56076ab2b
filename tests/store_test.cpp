// The document store and the file loader: block sizes, allocation under a
// limit, blocks added when the eight fill early, fetching lines, the progress
// bar, pieces of long lines, the index's capacity, empty files, and the
// consistency messages.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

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

TEST(SizeIndex, ChoosesModeAndBlockSizeFromTheFileLength) {
  struct Case {
    uint32_t length;
    uint16_t mode;
    uint32_t blockSize;
    size_t blocks;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0, 10240, 1},         {9999, 0, 10240, 1},       {10000, 1, 1270, 8},
      {80000, 1, 10020, 8},     {524127, 1, 65535, 8},
      {524128, 1, 65536, 8},    // past 16 bits: a bigger file still has room
      {2000000, 1, 250020, 8},
  };
  // clang-format on
  for (const Case& c : cases) {
    MemoryClass mem;
    mem.FileLength = c.length;
    ASSERT_EQ(store::SizeIndex(mem), 0) << c.length;
    EXPECT_EQ(mem.Mode, c.mode) << c.length;
    EXPECT_EQ(mem.BlockSize, c.blockSize) << c.length;
    EXPECT_EQ(mem.BlockNo, 0) << c.length;
    ASSERT_EQ(mem.Blocks.size(), c.blocks) << c.length;
    for (const auto& b : mem.Blocks) EXPECT_EQ(b.size(), c.blockSize) << c.length;
    EXPECT_EQ(mem.MemAllocated, uint64_t{c.blockSize} * c.blocks) << c.length;
  }
}

TEST(SizeIndex, FailsWhenTheBlocksPassTheHeapLimit) {
  MemoryClass one;  // mode 0: its single block
  one.FileLength = 5000;
  one.HeapLimit = 10239;
  EXPECT_EQ(store::SizeIndex(one), -1);

  MemoryClass eight;  // mode 1: the eighth block does not fit
  eight.FileLength = 20000;
  eight.HeapLimit = 7 * 2520 + 2519;
  EXPECT_EQ(store::SizeIndex(eight), -1);
  EXPECT_EQ(eight.MemAllocated, 7u * 2520);
  eight.HeapLimit = 8 * 2520;
  EXPECT_EQ(store::SizeIndex(eight), 0);
}

TEST(Blocks, NextBlockAddsBlocksPastTheEighthAndFreeReleasesAll) {
  MemoryClass mem;
  mem.FileLength = 10000;
  ASSERT_EQ(store::SizeIndex(mem), 0);
  const char* first = mem.Blocks[0].data();
  for (int i = 0; i < 9; ++i) store::NextBlock(mem);
  EXPECT_EQ(mem.BlockNo, 9);
  ASSERT_EQ(mem.Blocks.size(), 10u);
  EXPECT_EQ(mem.Blocks[9].size(), 1270u);
  EXPECT_EQ(mem.Blocks[0].data(), first);  // adding blocks moves none of the text
  EXPECT_EQ(mem.MemAllocated, 10u * 1270);

  store::FreeBlocks(mem);
  EXPECT_TRUE(mem.Blocks.empty());
  EXPECT_EQ(mem.MemAllocated, 0u);
  EXPECT_EQ(mem.BlockNo, 9);  // left as it was
  EXPECT_EQ(mem.Mode, 1);
  store::FreeBlocks(mem);  // nothing held: nothing happens
  EXPECT_EQ(mem.MemAllocated, 0u);
}

TEST(FetchLine, CutsCopiesAndNeverFollowsLinesPastTheEnd) {
  Document doc;
  const std::string longLine = std::string(100, 'x') + "\n";
  const char text[] = "ab\nrest";
  doc.FileIndex[0] = store::kEmptyFileLine;
  doc.FileIndex[1] = longLine.c_str();
  doc.FileIndex[2] = text;
  doc.FileIndex[3] = store::kEmptyLolLine;
  doc.FileIndex[4] = text;  // beyond LastLine: must not be read
  doc.LastLine = 3;
  EXPECT_EQ(store::FetchLine(doc, 0), " ");
  EXPECT_EQ(store::FetchLine(doc, 1), std::string(78, 'x'));
  EXPECT_EQ(doc.LineBuffer[78], '\0');
  EXPECT_EQ(store::LineText(doc, 1).size(), 100u);
  EXPECT_EQ(store::FetchLine(doc, 2), "ab");
  EXPECT_EQ(store::FetchLine(doc, 3), "~");
  EXPECT_EQ(store::FetchLine(doc, 4), "");
  EXPECT_EQ(doc.LineBuffer[0], '\0');
  EXPECT_EQ(store::FetchLine(doc, -1), "");
  doc.FileIndex[2] = nullptr;  // a line without an entry reads as empty
  EXPECT_EQ(store::FetchLine(doc, 2), "");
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
  explicit Loaded(std::string_view bytes, uint64_t heapLimit = UINT64_MAX, const std::string& name = "f.txt") {
    tree.Write(name, bytes);
    EXPECT_TRUE(reader.Open(tree.Path(name)));
    doc.Mem.FileLength = reader.Length();
    doc.Mem.HeapLimit = heapLimit;
    EXPECT_EQ(store::SizeIndex(doc.Mem), 0);
    result = store::LoadLines(reader, doc, [this] { ++cells; });
  }
  testing_program::BbsTree tree;
  store::TextReader reader;
  Document doc;
  int result = 0;
  int cells = 0;
};

TEST(LoadLines, IndexesLinesEmptyLinesAndPiecesOfLongLines) {
  const std::string longLine(300, 'L');
  Loaded l("first\r\n\r\n" + longLine + "\r\nlast");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.FileLines, 5);
  EXPECT_EQ(l.doc.LastLine, 4);
  EXPECT_EQ(store::LineText(l.doc, 0), "first");
  EXPECT_EQ(l.doc.FileIndex[1], store::kEmptyFileLine);
  EXPECT_EQ(store::FetchLine(l.doc, 1), " ");
  // 255 and 45 characters: two lines, neither running into the other.
  EXPECT_EQ(store::LineText(l.doc, 2), std::string(255, 'L'));
  EXPECT_EQ(store::LineText(l.doc, 3), std::string(45, 'L'));
  EXPECT_EQ(store::LineText(l.doc, 4), "last");  // no final line feed
  EXPECT_FALSE(l.doc.Truncated);
  EXPECT_TRUE(store::CheckIndex(l.doc).empty());
}

// A line's end taken from the next entry: short lines that end blocks a few
// bytes before the next block's text begins, lines of 254 and 300
// characters (two pieces of 255 and 45), empty lines (the constant " ") before and after
// text, the file's last line, and the logon list's lines ("~" among them)
// appended below it. Each line's text is compared with the file's own.
TEST(LoadLines, EveryLineEndsAtItsLineFeedAtBlockEndsAndBesideTheConstants) {
  std::string text;
  std::vector<std::string> lines;
  auto add = [&](std::string line) {
    text += line + "\r\n";
    lines.push_back(std::move(line));
  };
  for (int i = 0; text.size() < 12000; ++i) {
    switch (i % 40) {
      case 7: add(""); break;
      case 8: add(""); break;
      case 20: add(std::string(254, 'x')); break;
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
  ASSERT_GE(l.doc.Mem.BlockNo, 7) << "the text fills the blocks";
  int blockEnds = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const auto i = static_cast<int32_t>(n);
    ASSERT_EQ(store::LineText(l.doc, i), lines[n].empty() ? " " : lines[n]) << "line " << n;
    for (const store::TextBlock& b : l.doc.Mem.Blocks)
      if (n > 0 && !b.empty() && l.doc.FileIndex[n] == b.data() && !lines[n - 1].empty()) {
        // The next block's text within a piece's length after the line: the
        // distance alone would give a wrong end.
        const auto distance =
            reinterpret_cast<uintptr_t>(b.data()) - reinterpret_cast<uintptr_t>(l.doc.FileIndex[n - 1]);
        blockEnds += distance <= store::kPieceChars + 1 ? 1 : 0;
      }
  }
  // The plain heap lays the blocks one after the other, so the case the
  // check guards against happens here; the sanitizers put red zones between
  // allocations, where it cannot.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_GE(blockEnds, 1) << "no block's text begins right after the one before: the heap laid them apart";
#endif

  const std::string call = "JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\r\n";
  l.tree.Write("data/logs/010296.lol", call + "\r\n" + call + "\r\n" + call);
  store::AppendLogonList(l.doc, l.tree.Path("data/logs/010296.log"));
  ASSERT_GT(l.doc.LastLine, l.doc.FileLines);
  EXPECT_EQ(store::LineText(l.doc, l.doc.FileLines - 1), "last");
  bool tilde = false;
  for (int32_t n = l.doc.FileLines; n <= l.doc.LastLine; ++n) {
    const std::string_view line = store::LineText(l.doc, n);
    EXPECT_FALSE(line.empty()) << n;
    EXPECT_EQ(line.find('\n'), std::string_view::npos) << n;
    tilde = tilde || line == "~";
  }
  EXPECT_TRUE(tilde) << "the list's empty line";
}

TEST(LoadLines, AnEmptyFileHasOneEmptyLine) {
  Loaded l("");
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.LastLine, 0);
  EXPECT_EQ(l.doc.FileLines, 0);
  EXPECT_EQ(store::FetchLine(l.doc, 0), " ");
  EXPECT_EQ(l.cells, 50);
}

TEST(LoadLines, StopsAtTheIndexCapacity) {
  std::string text;
  for (int i = 0; i < 12500; ++i) text += "line " + std::to_string(i) + "\r\n";
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.LastLine, 11998);
  EXPECT_EQ(l.doc.FileLines, 11999);
  EXPECT_TRUE(l.doc.Truncated);
  EXPECT_EQ(store::LineText(l.doc, 11998), "line 11998");
  EXPECT_EQ(l.doc.FileIndex[11999], nullptr);
  EXPECT_EQ(store::FetchLine(l.doc, 11999), "");

  std::string exact;  // exactly as many lines as the index holds: nothing lost
  for (int i = 0; i < 11999; ++i) exact += "x\n";
  EXPECT_FALSE(Loaded(exact).doc.Truncated);
}

// A log far longer than the index is read only as far as its first 11,999
// lines, and its blocks are sized for what the index can keep, not for the
// whole file.
TEST(LoadLines, AFileFarLongerThanTheCapIsNotReadPastIt) {
  std::string text;
  size_t capped = 0;  // bytes of the lines that are kept
  for (int i = 0; i < 100000; ++i) {
    text += "line " + std::to_string(i) + std::string(50, '.') + "\r\n";
    if (i == store::kIndexedLines - 1) capped = text.size();
  }
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  EXPECT_EQ(l.doc.FileLines, store::kIndexedLines);
  EXPECT_TRUE(l.doc.Truncated);
  EXPECT_GE(l.reader.BytesRead(), capped);
  EXPECT_LE(l.reader.BytesRead(), capped + store::TextReader::kChunk);
  EXPECT_EQ(l.doc.Mem.BlockSize, store::kMostKeptText / 8 + 20);
  EXPECT_LT(l.doc.Mem.MemAllocated, text.size() / 2);
}

// The blocks' pages are made present ahead of the text only as far as the
// text reaches: blocks sized for a long file's cap and filled with short
// lines keep the rest of their pages untouched (the blocks are large enough
// to be mappings of their own, whose pages mincore reports).
TEST(LoadLines, OnlyThePagesTheTextFillsArePresent) {
  std::string text;
  for (int i = 0; i < 500000; ++i) text += "l " + std::to_string(100 + i % 900) + "\r\n";
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  ASSERT_EQ(l.doc.FileLines, store::kIndexedLines);
  const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  size_t present = 0, pages = 0;
  for (int b = 0; b < 8; ++b) {
    const store::TextBlock& block = l.doc.Mem.Blocks[static_cast<size_t>(b)];
    const auto from = reinterpret_cast<uintptr_t>(block.data()) / page * page;
    const size_t count = (reinterpret_cast<uintptr_t>(block.data()) + block.size() - from + page - 1) / page;
    std::vector<unsigned char> resident(count);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): mincore takes a page-aligned address
    ASSERT_EQ(::mincore(reinterpret_cast<void*>(from), count * page, resident.data()), 0);
    for (unsigned char r : resident) present += r & 1;
    pages += count;
  }
  // 11,999 lines of 6 bytes fill 18 pages of the first of eight 384 KB
  // blocks; with the step made present ahead of them, about 35 of some 750
  // pages are present (the whole first block alone would be 94).
  EXPECT_LT(present, 60u) << "of " << pages;
  EXPECT_GT(pages, 700u);
}

TEST(LoadLines, BlocksThatFillEarlyGetAFurtherBlockAndKeepEveryLine) {
  // 10,000 bytes of 200-character lines: each 1,270-byte block takes six
  // lines and wastes the rest, so eight blocks are not enough.
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 49; ++i) {
    lines.push_back(std::string(200, static_cast<char>('a' + i % 26)));
    text += lines.back() + "\r\n";
  }
  lines.push_back(std::string(100, 'y'));
  text += lines.back() + "\r\n";
  ASSERT_EQ(text.size(), 10000u);
  Loaded l(text);
  ASSERT_EQ(l.result, 0);
  EXPECT_GT(l.doc.Mem.Blocks.size(), 8u);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(store::LineText(l.doc, static_cast<int32_t>(i)), lines[i]) << i;
  EXPECT_EQ(l.doc.Mem.MemAllocated, l.doc.Mem.Blocks.size() * 1270u);

  // The same file where a further block cannot be had: the loader says so.
  Loaded refused(text, 8 * 1270);
  EXPECT_EQ(refused.result, -1);
}

TEST(CheckIndex, NamesLinesThatBeginWithAZeroByte) {
  Loaded l(std::string("ok\n\0bad\nlast\n", 13));
  const auto messages = store::CheckIndex(l.doc);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ReadFile Message: NULL found in FileIndex #1");
  Document doc;
  doc.FileIndex[0] = "\nx";
  doc.FileIndex[1] = "y";
  doc.LastLine = 1;
  EXPECT_EQ(store::CheckIndex(doc), std::vector<std::string>{"ReadFile Message: LineFeed found in FileIndex #0"});
}

}  // namespace
