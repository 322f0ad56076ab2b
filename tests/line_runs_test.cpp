// A file read a buffer at a time as runs of lines, and the loader's pieces
// made of them: the pieces of a line as the loader cuts them, and the same
// pieces as the loader's own reading gives, whatever the buffer's size and
// wherever its edges fall.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "store/line_runs.h"
#include "store/text_reader.h"
#include "tests/test_program.h"

namespace {

using testing_program::BbsTree;

std::vector<std::string> Pieces(std::string_view line, bool ended, uint32_t* count = nullptr) {
  std::vector<std::string> out;
  const uint32_t n = store::ForEachPiece(line, ended, [&](std::string_view p) { out.emplace_back(p); });
  if (count != nullptr) *count = n;
  return out;
}

TEST(LinePieces, AsTheLoaderCutsALine) {
  const std::string a255(255, 'a'), b45(45, 'b');
  struct Case {
    std::string line;
    bool ended;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", true, {" "}},  // an empty line reads as one blank
      {"\r", true, {" "}},
      {"abc\r", true, {"abc"}},     // the carriage return before the line feed goes
      {"abc\r", false, {"abc\r"}},  // the file's last line keeps it
      {"ab\r\r", true, {"ab\r"}},   // only the one before the line feed goes
      {"a\rb", true, {"a\rb"}},     // one inside the line stays
      {std::string(254, 'c'), true, {std::string(254, 'c')}},
      {a255, true, {a255, " "}},  // a full piece, then the line feed alone: a blank line
      {a255 + "\r", true, {a255, " "}},
      {a255 + "b", true, {a255, "b"}},
      {a255 + b45, true, {a255, b45}},               // 300 characters: 255 and 45
      {a255 + a255 + "x", true, {a255, a255, "x"}},  // 511
      {a255 + a255, true, {a255, a255, " "}},        // 510
      // no line feed: no blank piece after a full one
      {a255, false, {a255}},
      {a255 + "b", false, {a255, "b"}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    uint32_t n = 0;
    EXPECT_EQ(Pieces(c.line, c.ended, &n), c.pieces) << c.line.size() << " characters, ended " << c.ended;
    EXPECT_EQ(n, c.pieces.size());
  }
}

// The pieces of a file as the loader reads them (TextReader, as LineText
// gives them: no line feed, an empty one as " ").
std::vector<std::string> LoaderPieces(const std::string& path) {
  store::TextReader r;
  EXPECT_TRUE(r.Open(path));
  std::vector<std::string> out;
  for (std::string_view p = r.ReadLine(store::kPieceChars); !p.empty(); p = r.ReadLine(store::kPieceChars)) {
    out.emplace_back(p.front() == '\n' ? std::string_view(" ") : p.substr(0, p.size() - (p.ends_with('\n') ? 1 : 0)));
  }
  return out;
}

// The pieces of the runs a reader of `read` bytes gives, each run checked
// for its shape on the way.
std::vector<std::string> RunPieces(const std::string& path, size_t read) {
  store::LineRuns runs(read);
  EXPECT_TRUE(runs.Open(path));
  std::vector<std::string> out;
  const auto take = [&out](std::string_view p) { out.emplace_back(p); };
  for (store::LineRun run = runs.Next(); !run.bytes.empty(); run = runs.Next()) {
    EXPECT_LE(run.bytes.size(), read);
    if (run.wholeLines) {
      EXPECT_TRUE(run.bytes.ends_with('\n'));
      std::string_view rest = run.bytes;
      while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        store::ForEachPiece(rest.substr(0, lf), true, take);
        rest.remove_prefix(lf + 1);
      }
    } else {
      EXPECT_EQ(run.bytes.find('\n'), std::string_view::npos);
      store::ForEachPiece(run.bytes, false, take);
    }
  }
  return out;
}

TEST(LineRuns, GiveTheLoadersPiecesWhereverTheBufferEnds) {
  std::string raw = "abc\r\n\r\n\nx y  \r\n \r\nlone\rcr\r\ntwo\r\r\n";
  for (const size_t n : {254u, 255u, 256u, 300u, 510u, 511u}) {
    raw += std::string(n, static_cast<char>('A' + n % 26)) + (n % 2 == 0 ? "\r\n" : "\n");
  }
  // a carriage return and line feed right after a full piece
  raw += std::string(255, 'P') + "\r\n";
  // Full pieces but for one character, then the carriage return: a buffer of
  // 510 or 765 bytes ends right before the line feed.
  raw += std::string(509, 'Q') + "\r\n" + std::string(764, 'R') + "\r\n";
  raw += std::string(2000, 'L') + "\r\nshort\r\n";  // a line longer than most buffers below
  for (const std::string& last : {std::string("no line feed at the end"), std::string("last\r"), std::string(255, 'Z'),
                                  std::string(254, 'Y') + "\r"}) {
    const BbsTree tree;
    tree.Write("f.log", raw + last);
    const std::vector<std::string> want = LoaderPieces(tree.Path("f.log"));
    for (size_t read = store::LineRuns::kLeastRead; read < 800; ++read) {
      ASSERT_EQ(RunPieces(tree.Path("f.log"), read), want) << "read " << read << ", last " << last.size();
    }
    EXPECT_EQ(RunPieces(tree.Path("f.log"), store::LineRuns::kRead), want);
  }
}

TEST(LineRuns, AnEmptyFileGivesNoRunAndWhatCannotBeReadSaysWhy) {
  const BbsTree tree;
  tree.Write("empty.log", "");
  tree.Write("folder.log/x", "");
  store::LineRuns runs;
  ASSERT_TRUE(runs.Open(tree.Path("empty.log")));
  EXPECT_TRUE(runs.Next().bytes.empty());
  EXPECT_FALSE(runs.Open(tree.Path("folder.log")));
  EXPECT_EQ(runs.Error(), EISDIR);
  EXPECT_FALSE(runs.Open(tree.Path("missing.log")));
  EXPECT_EQ(runs.Error(), ENOENT);
  EXPECT_TRUE(runs.Next().bytes.empty());
}

}  // namespace
