// The BBS's ctrl/attr.ini, read for the user theme as the BBS reads it: the
// defaults "GH" and "G", attribute letters with backgrounds and blink, keys
// in any case, ":" lines taken literally, includes, and what ends a value or
// the search. Expected attributes are the BBS's: light grey to start with,
// a letter the foreground, a digit the background (1 red, 2 green, 4 blue),
// H bright 0x08, I blink 0x80.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/attr_ini.h"
#include "config/color_scheme.h"
#include "store/text_file.h"
#include "tests/test_program.h"

namespace {

using config::UserTheme;
using testing_program::BbsTree;

// 0x0A is green 0x02 with the bright bit 0x08, the "GH" default; 0x02 is plain "G". The second
// check ties a default-built ColorScheme to the same pair, so a scheme whose theme was never read
// from a BBS shows the same colours as one read from a tree without attr.ini.
TEST(AttrIni, TheBbsDefaultsAreLightGreenAndGreen) {
  EXPECT_EQ(config::DefaultUserTheme(), (UserTheme{0x0A, 0x02}));
  EXPECT_EQ(config::ColorScheme{}.Theme, (UserTheme{0x0A, 0x02}));
}

// One row of the table: the files to lay down and the two attributes that must come out. A key no
// file sets keeps its default, so many rows set one key and expect 0x0A or 0x02 for the other.
struct Case {
  const char* what;
  // Files below the tree's root; "{root}" in a text stands for the root.
  std::vector<std::pair<std::string, std::string>> files;
  // The attribute expected for userhigh, built up from the value's letters. "WH4E" gives 0x07 +
  // 0x08 + 0x10 = 0x1F, the E adding nothing.
  uint8_t high;
  // The attribute expected for userlow. "RI2" gives 0x04 + 0x80 + 0x20 = 0xA4.
  uint8_t low;
};

TEST(AttrIni, ReadsTheThemeAsTheBbsDoes) {
  // clang-format off
  const std::vector<Case> cases = {
      {"no attr.ini", {}, 0x0A, 0x02},
      {"the file as the BBS ships it",
       {{"ctrl/attr.ini",
         "userhigh          = GH\t\t\t\t\t; User Theme High\r\n"
         "userlow           = G\t\t\t\t\t; User Theme Low\r\n"
         "mnehigh           = WH\t\t\t\t\t; Mnemonic Prompts High\r\n"
         "mnelow            = u\t\t\t\t\t; Mnemonic Prompts Low\r\n"
         "inputline         = WH4E\t\t\t\t; String Input Inverse Text\r\n"}},
       0x0A, 0x02},
      {"changed, a comment behind each value",
       {{"ctrl/attr.ini", "userhigh = YH\t; yellow\r\nuserlow = C ; cyan\r\n"}}, 0x0E, 0x03},
      {"a background, blink, and E (a bright background the screen has not)",
       {{"ctrl/attr.ini", "userhigh = WH4E\nuserlow = RI2\n"}}, 0x1F, 0xA4},
      {"letters in their order, in any case",
       {{"ctrl/attr.ini", "userhigh = 4w\nuserlow = gh1\n"}}, 0x17, 0x4A},
      {"keys in any case, the first line of a key wins",
       {{"ctrl/attr.ini", "UserHigh = B\nUSERHIGH = R\nuserLOW = M\n"}}, 0x01, 0x05},
      {"a \":\" line taken literally: quotes and C escapes, Ctrl-A passed over",
       {{"ctrl/attr.ini", "userhigh: \"\\1C\\1H\"\nuserlow : \\x01m\n"}}, 0x0B, 0x05},
      {"blank values keep the defaults",
       {{"ctrl/attr.ini", "userhigh =\nuserlow =   \n"}}, 0x0A, 0x02},
      {"the first character that is no letter ends the value",
       {{"ctrl/attr.ini", "userhigh = purple\nuserlow = C H\n"}}, 0x07, 0x03},
      {"u: the low colour, read first",
       {{"ctrl/attr.ini", "userlow = M\nuserhigh = uH\n"}}, 0x0D, 0x05},
      {"U in userlow: the high colour not yet read, zero; V: zero",
       {{"ctrl/attr.ini", "userhigh = VH\nuserlow = U\n"}}, 0x08, 0x00},
      {"comments, lines without a separator, and a section that ends the root",
       {{"ctrl/attr.ini", "; userhigh = B\n  ;userlow = B\nuserhigh B\n[theme]\nuserlow = B\n"}}, 0x0A, 0x02},
      {"!eof ends the file",
       {{"ctrl/attr.ini", "!EOF \nuserhigh = B\n"}}, 0x0A, 0x02},
      {"an include is read where it stands",
       {{"ctrl/attr.ini", "userlow = R\n!include theme.ini\nuserhigh = B\n"},
        {"ctrl/theme.ini", "userhigh = CH\nuserlow = M\n"}},
       0x0B, 0x04},
      {"a pattern: the last match first, folders passed over",
       {{"ctrl/attr.ini", "!include themes/*.ini\n"},
        {"ctrl/themes/a.ini", "userhigh = R\nuserlow = R\n"},
        {"ctrl/themes/b.ini", "userhigh = B\n"},
        {"ctrl/themes/c.ini/x", "userhigh = W\n"}},
       0x01, 0x04},
      {"nested includes; a relative one is taken from the ctrl folder",
       {{"ctrl/attr.ini", "!INCLUDE   {root}/other/one.ini  \r\n"},
        {"other/one.ini", "!include two.ini\n"},
        {"other/two.ini", "userhigh = R\n"},
        {"ctrl/two.ini", "userhigh = YH\n"}},
       0x0E, 0x02},
      {"a file that includes itself",
       {{"ctrl/attr.ini", "!include attr.ini\nuserhigh = M\n"}}, 0x05, 0x02},
      {"a missing include, and \"!include\" without a blank after it",
       {{"ctrl/attr.ini", "!include missing.ini\n!include\ttheme.ini\nuserhigh = W\n"},
        {"ctrl/theme.ini", "userhigh = R\n"}},
       0x07, 0x02},
      {"a folder in the file's place", {{"ctrl/attr.ini/x", "userhigh = B\n"}}, 0x0A, 0x02},
      {"found without regard to case", {{"CTRL/ATTR.INI", "userhigh = M\n"}}, 0x05, 0x02},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new tree for each row, so that a file left by an earlier row can't answer a lookup that
    // must fail in this one.
    BbsTree tree;
    for (const auto& [path, text] : c.files) {
      std::string bytes = text;
      // Only the first "{root}" in a text is replaced. The last character of the root's path, its
      // separator, is cut off because the text brings its own slash: "{root}/other/one.ini".
      if (const size_t at = bytes.find("{root}"); at != std::string::npos)
        bytes.replace(at, 6, tree.Path("").substr(0, tree.Path("").size() - 1));
      tree.Write(path, bytes);
    }
    // The resolver is new for each row as well, so nothing it may hold about another tree carries
    // over.
    store::PathResolver paths;
    const UserTheme theme = config::ReadAttrIni(tree.Base(), paths);
    // EXPECT, not ASSERT: a failing row is named by its text and the rows after it still run.
    EXPECT_EQ(theme.High, c.high) << c.what;
    EXPECT_EQ(theme.Low, c.low) << c.what;
  }
}

}  // namespace
