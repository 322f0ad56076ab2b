// Find's comparison: a text given in upper case found in a line's first 78
// characters, letters a to z in either case, every other byte as it is; on a
// table of cases and on random lines against the comparison written out
// cell by cell.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "viewer/text_match.h"

namespace {

struct Case {
  std::string line;
  std::string wanted;  // as the prompt hands it over: upper case
  bool holds;
};

TEST(TextHolds, LettersInEitherCaseOtherBytesAsTheyAreWithinTheFirst78) {
  const std::string dots(70, '.');
  const Case cases[] = {
      {"++ (0012)  John Doe  Logon", "JOHN DOE", true},
      {"++ (0012)  JOHN DOE  Logon", "JOHN DOE", true},
      {"++ (0012)  jOhN dOe", "JOHN DOE", true},
      {"++ (0012)  JOHN DO", "JOHN DOE", false},
      {"E  Read mail", "", true},
      {"", "", true},
      {"", "A", false},
      {"x", "X", true},
      {"[ab]", "[AB]", true},
      {"{ab}", "[AB]", false},     // { and [ differ by 0x20 but are not letters
      {"@@", "`", false},          // nor are @ and `
      {"\x81\xa1", "\x81", true},  // CP437 glyphs as they are
      {"\xa1", "\x81", false},     // 0xA1 is 0x81 | 0x20, not its case
      {"\x84rger",
       "\x8e"
       "RGER",
       false},  // a-umlaut is not A-umlaut
      {"mmmississippi", "MISSISSIPPI", true},
      {"aaab", "AAB", true},
      {dots + "12345678Z", "Z", false},  // the 79th character
      {dots + "1234567Z", "Z", true},    // the 78th
      {dots + "123456Zy", "ZY", true},
      {dots + "1234567Zy", "ZY", false},  // runs past the 78th
  };
  for (const Case& c : cases)
    EXPECT_EQ(viewer::TextHolds(c.line, c.wanted), c.holds) << '"' << c.line << "\" for \"" << c.wanted << '"';
}

// The comparison at every start, every character folded: what find has
// always done.
bool HoldsCellByCell(std::string_view line, std::string_view wanted) {
  line = line.substr(0, 78);
  for (size_t i = 0; i + wanted.size() <= line.size(); ++i) {
    bool all = true;
    for (size_t j = 0; j < wanted.size() && all; ++j) {
      char c = line[i + j];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      all = c == wanted[j];
    }
    if (all) return true;
  }
  return false;
}

TEST(TextHolds, RandomLinesAsCellByCell) {
  std::mt19937 rng(29);
  constexpr std::string_view kBytes = "aAbB[{@`zZ \x81\xa1\x8e\x84";
  auto text = [&](size_t most) {
    std::string s;
    for (size_t n = rng() % (most + 1); n > 0; --n) s += kBytes[rng() % kBytes.size()];
    return s;
  };
  for (int n = 0; n < 50000; ++n) {
    const std::string line = text(90);
    std::string wanted = viewer::UpperCase(text(4));
    ASSERT_EQ(viewer::TextHolds(line, wanted), HoldsCellByCell(line, wanted))
        << '"' << line << "\" \"" << wanted << '"';
  }
}

}  // namespace
