// DOS text reading a chunk at a time: the line ends and carriage returns that
// fall on the edge between two chunks, and how far a reader reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/text_reader.h"
#include "tests/test_program.h"

namespace {

using store::TextReader;
using testing_program::BbsTree;

// What DOS text reading makes of the bytes: a carriage return before a line
// feed dropped, every other byte kept.
std::string DosText(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) out += raw[i];
  return out;
}

TEST(TextReader, ChunkEdgesKeepTheDosRules) {
  struct Case {
    const char* what;
    size_t at;         // where `edge` is put
    std::string edge;  // the bytes on the chunk's edge
  };
  constexpr size_t kEdge = TextReader::kChunk;
  const Case cases[] = {
      {"CR ends the chunk, LF begins the next", kEdge - 1, "\r\n"},
      {"CR ends the chunk, a letter follows", kEdge - 1, "\rq\n"},
      {"CR CR LF across the edge", kEdge - 1, "\r\r\n"},
      {"CR ends the chunk and the file", kEdge - 1, "\r"},
      {"CR LF just inside the chunk", kEdge - 2, "\r\n"},
      {"a long line across the edge", kEdge - 100, std::string(400, 'L') + "\r\n"},
  };
  for (const Case& c : cases) {
    BbsTree tree;
    std::string raw;
    while (raw.size() < c.at) raw += "0123456789abcdefghijklmnopqrstuvwxyz\r\n";
    raw.resize(c.at - 1);
    raw += '\n';
    raw += c.edge;
    if (c.edge != "\r") raw += "tail\r\nend";
    tree.Write("f.txt", raw);

    TextReader r;
    ASSERT_TRUE(r.Open(tree.Path("f.txt"))) << c.what;
    std::string joined;
    for (std::string_view piece = r.ReadLine(255); !piece.empty(); piece = r.ReadLine(255)) {
      ASSERT_LE(piece.size(), 255u) << c.what;
      // A piece is a whole line, or 255 characters of a longer one.
      ASSERT_TRUE(piece.ends_with('\n') || piece.size() == 255u || r.AtEnd()) << c.what;
      ASSERT_EQ(piece.find('\n'), piece.ends_with('\n') ? piece.size() - 1 : std::string_view::npos) << c.what;
      joined += piece;
    }
    EXPECT_EQ(joined, DosText(raw)) << c.what;
    EXPECT_TRUE(r.AtEnd()) << c.what;
    EXPECT_EQ(r.BytesRead(), raw.size()) << c.what;
  }
}

// A reader given a smaller chunk hands out the very pieces the default one
// does, whatever the chunk's edges cut: carriage returns, long lines, pieces
// of the longest length.
TEST(TextReader, AnyChunkGivesThePiecesOfTheDefaultOne) {
  BbsTree tree;
  std::string raw;
  for (int i = 0; i < 600; ++i) {
    raw += std::string(static_cast<size_t>(i * 37 % 300), static_cast<char>('a' + i % 26));
    raw += i % 5 == 0 ? "\r" : "";
    raw += i % 3 == 0 ? "\r\n" : "\n";
  }
  raw += std::string(5000, 'Z') + "\r";  // the longest pieces, a carriage return at the end
  tree.Write("f.txt", raw);
  const auto pieces = [&](TextReader& r, size_t longest) {
    std::vector<std::string> out;
    EXPECT_TRUE(r.Open(tree.Path("f.txt")));
    for (std::string_view piece = r.ReadLine(longest); !piece.empty(); piece = r.ReadLine(longest))
      out.emplace_back(piece);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.BytesRead(), raw.size());
    return out;
  };
  for (const size_t longest : {size_t{255}, TextReader::kMaxPiece}) {
    TextReader whole;
    const std::vector<std::string> expected = pieces(whole, longest);
    std::string joined;
    for (const std::string& p : expected) joined += p;
    ASSERT_EQ(joined, DosText(raw));
    for (const size_t chunk : {size_t{1}, size_t{2}, size_t{17}, size_t{4096}, size_t{16 * 1024}}) {
      SCOPED_TRACE(testing::Message() << "chunk " << chunk << ", pieces of " << longest);
      TextReader r(chunk);
      EXPECT_EQ(pieces(r, longest), expected);
    }
  }
}

// A reader that stops early has read no further than a chunk past where it
// stopped, and never past the length measured at opening.
TEST(TextReader, ReadsOnlyAsFarAsItIsAsked) {
  BbsTree tree;
  std::string raw;
  while (raw.size() < 20 * TextReader::kChunk) raw += "E  Read mail from SYSOP\r\n";
  tree.Write("f.txt", raw);
  TextReader r;
  ASSERT_TRUE(r.Open(tree.Path("f.txt")));
  size_t handed = 0;
  for (int i = 0; i < 100; ++i) handed += r.ReadLine(255).size() + 1;  // each CR was a byte read
  EXPECT_GE(r.BytesRead(), handed);
  EXPECT_LE(r.BytesRead(), handed + TextReader::kChunk);
  EXPECT_FALSE(r.AtEnd());
}

// Reading from an offset, the position of the next piece, and the file's
// last bytes as the file holds them (carriage returns kept), whether they
// came in one chunk or two, and from a start past the file's beginning.
TEST(TextReader, StartsAtAnOffsetAndKeepsTheFilesLastBytes) {
  struct Case {
    const char* what;
    size_t size;
    uint64_t start;
  };
  const Case cases[] = {
      {"a file shorter than the tail", 1000, 0},
      {"the tail across two chunks", TextReader::kChunk + 100, 0},
      {"the tail within the last chunk", 3 * TextReader::kChunk + TextReader::kTail + 7, 0},
      {"read from an offset near the end", 3 * TextReader::kChunk, 3 * TextReader::kChunk - 50},
      {"read from an offset before the tail", 2 * TextReader::kChunk, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BbsTree tree;
    std::string raw;
    for (int i = 0; raw.size() < c.size; ++i) raw += "line " + std::to_string(i) + "\r\n";
    raw.resize(c.size);
    tree.Write("f.txt", raw);
    TextReader r;
    ASSERT_TRUE(r.Open(tree.Path("f.txt")));
    ASSERT_TRUE(r.StartAt(c.start));
    EXPECT_EQ(r.Offset(), c.start);
    std::string text;
    for (std::string_view piece = r.ReadLine(255); !piece.empty(); piece = r.ReadLine(255)) text += piece;
    EXPECT_EQ(r.Offset(), raw.size());
    EXPECT_EQ(text, DosText(raw.substr(c.start)));
    const size_t from = std::max<size_t>(c.start, raw.size() - std::min(raw.size(), TextReader::kTail));
    EXPECT_EQ(r.Tail(), raw.substr(from));
    std::string at(5, '\0');
    ASSERT_TRUE(r.ReadAt(raw.size() - 5, at));
    EXPECT_EQ(at, raw.substr(raw.size() - 5));
    EXPECT_FALSE(r.ReadAt(raw.size() - 4, at)) << "past the end";
  }
  TextReader r;
  BbsTree tree;
  tree.Write("g.txt", "short\r\n");
  ASSERT_TRUE(r.Open(tree.Path("g.txt")));
  EXPECT_FALSE(r.StartAt(100)) << "past the file's length";
}

}  // namespace
