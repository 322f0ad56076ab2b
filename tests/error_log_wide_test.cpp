// The current BBS's error-log detail line in the document window, as wide as
// the display: every field in its colour however far past column 78 it
// begins, at 80 and 132 columns and scrolled sideways; the older layout, a
// log named dos and the lines of other kinds keep their rules past 78.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/log_dialect.h"
#include "tests/screen_text.h"
#include "tests/viewer_fixture.h"

namespace {

using testing_viewer::Viewer;

constexpr uint16_t kRight = 77;

// The colours as letters: the header's white (the server, node and user),
// the light grey of the words between the fields, green (error number,
// line, access), light red (the cause the BBS wrote), cyan (file, function,
// object), yellow (action). The older layout's letters are the same.
uint8_t AttrOf(char letter) {
  switch (letter) {
    case 'w': return 0x0F;
    case '.': return 0x07;
    case 'g': return 0x02;
    case 'r': return 0x0C;
    case 'c': return 0x03;
    case 'y': return 0x0E;
    case 'G': return 0x0A;  // "  Possible cause:"
    default: return 0xFF;
  }
}

// A line built of pieces, each with the colour all its characters take.
struct Piece {
  std::string text;
  char colour;
};
struct Shaped {
  std::string line;
  std::string colours;  // one letter per character
};
Shaped Build(std::initializer_list<Piece> pieces) {
  Shaped s;
  for (const Piece& p : pieces) {
    s.line += p.text;
    s.colours.append(p.text.size(), p.colour);
  }
  return s;
}

// "<server> Node <n> <user> !ERROR<repeat> [<errno> (<cause>)] in <file>
// line <n> (<function>) <action> "<object>" access=<n> [info=<text>]", as
// logfile.cpp's errormsg and main.cpp's lputs write it.
// `who` runs to "!ERROR" and its repeat count.
Shaped Detail(const std::string& who, const std::string& error, const std::string& file, const std::string& line,
              const std::string& function, const std::string& action, const std::string& object,
              const std::string& access, const std::string& info) {
  Shaped head = Build({{who, 'w'}});
  if (!error.empty()) {
    const size_t blank = error.find(' ');
    const Shaped e = Build({{" ", '.'}, {error.substr(0, blank), 'g'}, {" ", '.'}, {error.substr(blank + 1), 'r'}});
    head.line += e.line;
    head.colours += e.colours;
  }
  const Shaped rest = Build({{" in ", '.'},
                             {file, 'c'},
                             {" line ", '.'},
                             {line, 'g'},
                             {" (", '.'},
                             {function, 'c'},
                             {") ", '.'},
                             {action, 'y'},
                             {" ", '.'},
                             {"\"" + object + "\"", 'c'},
                             {" access=", '.'},
                             {access, 'g'},
                             {" " + info, '.'}});
  return {head.line + rest.line, head.colours + rest.colours};
}

// Detail-line shapes by where column 78 falls.
// Every field before column 78.
const Shaped kShort = Detail("term Node 3 !ERROR", "2 (No file)", "x.c", "4", "f", "opening", "/a", "1", "");
// The cause and the line number before it, the function beginning on the
// 79th character, the first one past the 78.
const Shaped kAcross = Detail("term Node 3 <Bob> !ERROR", "2 (No such file or directory)", "logon.cpp", "412", "logon",
                              "opening", "/sbbs/data/logon.lst", "1090", "");
// A long alias and cause: the cause straddles column 78, every field from the
// file on begins past it.
const Shaped kPast =
    Detail("term Node 12 <Ozymandias the Magnific> !ERROR[x3]", "11 (Resource temporarily unavailable)", "getmsg.cpp",
           "73", "loadmsg", "locking", "/sbbs/data/subs/main-general.shd", "1", "");
// An object path of 110 characters, a repeat count, no error number, and the
// extra information after the access value.
const Shaped kLongObject =
    Detail("term Node 1 <Bob> !ERROR[x2]", "", "readmail.cpp", "296", "readmail", "reading",
           "/sbbs/data/" + std::string(90, 'd') + "/mail.shd", "0", "info=smb_getmsghdr returned -101");

// The letters of a row's columns left to right ("?" for a colour no letter
// names).
std::string RowColours(console::Console& con, int row, int left, int right) {
  std::string out;
  for (int x = left; x <= right; ++x) {
    const uint8_t a = testing_screen::Attr(con, x, row);
    char c = '?';
    for (char letter : std::string("w.grcyG"))
      if (AttrOf(letter) == a) c = letter;
    out += c;
  }
  return out;
}

constexpr char kHeader[] = "Mon Jan  1 22:05:09 2024 master/1a2b3c4 vert";

TEST(ErrorLogWide, EveryFieldOfTheDetailLineInItsColourOverItsWholeLength) {
  // "!ERROR" needs its node before it; the fields past 78 are found in the
  // same line as those before.
  ASSERT_EQ(kPast.line.find(" in "), 87u);
  ASSERT_GT(kLongObject.line.size(), 200u);
  for (const Shaped* s : {&kShort, &kAcross, &kPast, &kLongObject}) {
    Viewer v(25, 255);  // 253 characters shown
    v.Load({kHeader, s->line, ""}, store::Kind::kErrorLog);
    console::Console& con = v.Con();
    const int n = static_cast<int>(s->line.size());
    EXPECT_EQ(v.Row(5, 1, n), s->line);
    EXPECT_EQ(RowColours(con, 5, 1, n), s->colours) << s->line;
    EXPECT_EQ(RowColours(con, 4, 1, 44), std::string(44, 'w'));
    // Nothing is added behind the line: its numbers are Linux's, not DOS's.
    EXPECT_EQ(v.Row(5, n + 1, n + 20), std::string(20, ' ')) << s->line;
  }
}

// The detail line whose fields from the file on begin past column 78, at 80
// and 132 columns and at every column Right reaches: each cell in the
// colour of its field, the mark in column W - 1 while the line goes on.
TEST(ErrorLogWide, AtEightyAnd132ColumnsScrolledEachFieldInItsColour) {
  const int length = static_cast<int>(kPast.line.size());
  for (const int w : {80, 132}) {
    Viewer v(25, w);
    v.Load({kHeader, kPast.line, ""}, store::Kind::kErrorLog);
    console::Console& con = v.Con();
    int scrolls = 0;
    for (size_t column = 0;; column += 20) {
      ASSERT_EQ(v.View().Column, column) << w;
      const int shown = std::min(w - 2, length - static_cast<int>(column));
      const auto from = static_cast<size_t>(column);
      EXPECT_EQ(v.Row(5, 1, shown), kPast.line.substr(from, static_cast<size_t>(shown))) << w << " " << column;
      EXPECT_EQ(RowColours(con, 5, 1, shown), kPast.colours.substr(from, static_cast<size_t>(shown)))
          << w << " from column " << column + 1;
      const bool goesOn = length > static_cast<int>(column) + w - 2;
      EXPECT_EQ(v.Row(5, w - 1, w - 1), goesOn ? "»" : " ") << w << " " << column;
      if (!goesOn) break;
      v.Press(kRight);
      ++scrolls;
    }
    // 172 characters: at 80 columns 78 of them from columns 1, 21, ... 81,
    // the last 72 from 101; at 132 columns 130 from 1, 21 and 41, the last
    // 112 from 61. There Right goes no further.
    EXPECT_EQ(scrolls, w == 80 ? 5 : 3) << w;
    const size_t last = v.View().Column;
    v.Press(kRight);
    EXPECT_EQ(v.View().Column, last) << w;
  }
}

TEST(ErrorLogWide, TheOlderLayoutADosLogAndOtherKindsKeepTheirRulesPast78) {
  struct Case {
    const char* what;
    store::LogFormat format;
    store::Kind kind;
    std::string line;
    std::string colours;  // of the line's own characters
  };
  const std::string path(90, 'p');
  const std::vector<Case> cases = {
      {"named dos, the current detail line is a header", store::LogFormat::kDos, store::Kind::kErrorLog, kPast.line,
       std::string(kPast.line.size(), 'w')},
      // The older layout's labels count only before position 11, past 78 too.
      {"an older object line", store::LogFormat::kAuto, store::Kind::kErrorLog,
       "    object: " + path + " action: x line: 5", std::string(11, '.') + std::string(path.size() + 19, 'c')},
      {"an older object line, named dos", store::LogFormat::kDos, store::Kind::kErrorLog,
       "    object: " + path + " access: 5", std::string(11, '.') + std::string(path.size() + 11, 'c')},
      {"a long header", store::LogFormat::kAuto, store::Kind::kErrorLog, kHeader + std::string(" ") + path,
       std::string(45 + path.size(), 'w')},
  };
  for (const Case& c : cases) {
    Viewer v(25, 255);
    v.P().doc.Format = c.format;
    v.Load({c.line}, c.kind);
    const int n = static_cast<int>(c.line.size());
    ASSERT_EQ(c.colours.size(), c.line.size()) << c.what;
    EXPECT_EQ(v.Row(4, 1, n), c.line) << c.what;
    EXPECT_EQ(RowColours(v.Con(), 4, 1, n), c.colours) << c.what;
  }

  // A DOS error number still adds its cause behind the whole line.
  Viewer v(25, 132);
  const std::string doserr = "  doserr: 2" + std::string(80, ' ') + "x";
  v.Load({doserr}, store::Kind::kErrorLog);
  const int n = static_cast<int>(doserr.size());
  EXPECT_EQ(v.Row(4, n + 1, n + 17), "  Possible cause:");
  EXPECT_EQ(RowColours(v.Con(), 4, 1, n + 18), std::string(9, '.') + std::string(n - 9, 'g') + "GGGGGGGGGGGGGGGGGr");

  // A logon.lst record's rate and time rules start at position 59 but read
  // only the first 78 characters: past them the record keeps its last colour.
  Viewer lol(25, 132);
  const std::string record = std::string(78, 'x') + " 9600 19:15 14400 ";
  lol.Load({record}, store::Kind::kLogonList);
  const uint8_t last = testing_screen::Attr(lol.Con(), 78, 4);
  for (int x = 79; x <= static_cast<int>(record.size()); ++x)
    EXPECT_EQ(testing_screen::Attr(lol.Con(), x, 4), last) << x;
}

}  // namespace
