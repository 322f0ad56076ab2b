// The regular-expression search on the headless screen: r brings the first
// match to the bottom row, ] and [ go on and back and wrap with a notice on
// the first status row, a bad pattern is told in the box and the search
// before it stays, and the matched characters are drawn in the match pair
// over the line's own colours, at the whole width and scrolled sideways,
// for the search and for the text filter, until they are cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.h"
#include "documents/filter_view.h"
#include "documents/regex_search.h"
#include "program/program.h"
#include "tests/screen_text.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"
#include "viewer/text_prompt.h"

namespace {

using testing_viewer::Viewer;

// Black on light grey: the logon list's border pair as the scheme has it by default.
constexpr uint8_t kMatched = 0x70;

// 300 numbered lines; 10, 100, 200 and 290 name a logon.
std::vector<std::string> Logons() {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    std::string l = Viewer::Numbered(i);
    if (i == 10 || i == 100 || i == 200 || i == 290) l += " Logon JOHN";
    lines.push_back(l);
  }
  return lines;
}

void Search(Viewer& v, std::string_view pattern) {
  v.backend.AddKeys(std::string(pattern) + "\r");
  v.Press('r');
}

std::string FirstStatusRow(Viewer& v) {
  viewer::DrawStatusRows(v.P());
  return v.Row(2);
}

TEST(RegexSearch, RBringsTheNextMatchToTheBottomRowAndBracketsGoOnAndBack) {
  Viewer v;
  v.Load(Logons());
  Search(v, "logon j.hn$");  // caseless: no literal capital
  EXPECT_EQ(v.View().CurLine, 100);
  EXPECT_EQ(v.Row(25, 1, 21), "line 00100 Logon JOHN");
  EXPECT_EQ(v.Row(4, 1, 10), "line 00079");
  struct Step {
    uint16_t key;
    int bottomLine;  // the line on the bottom row after the key
    std::string_view notice;
  };
  const Step steps[] = {
      {']', 200, ""},
      {']', 290, ""},
      {']', 21, documents::kWrappedToFirst},  // 10 is on the first page
      {']', 100, ""},                         // after 10, not after the bottom row's 21
      {'[', 21, ""},
      {'[', 290, documents::kWrappedToLast},
      {'[', 200, ""},
      {93, 290, ""},  // Shift-F10's code is ]
      {91, 200, ""},  // Shift-F8's is [
  };
  for (const Step& s : steps) {
    v.Press(s.key);
    EXPECT_EQ(v.View().CurLine, s.bottomLine) << "key " << s.key;
    const std::string row = FirstStatusRow(v);
    if (s.notice.empty()) {
      EXPECT_EQ(row.find("Search wrapped"), std::string::npos) << row;
    } else {
      EXPECT_EQ(row.substr(0, s.notice.size()), s.notice);
    }
    v.P().notice.text.clear();  // as the key loop does at the next key
  }
}

// Line 0 is a match like any other: ] wraps to it, and goes on after it.
TEST(RegexSearch, BracketWrapsToAMatchOnTheFirstLine) {
  std::vector<std::string> lines = Logons();
  lines[0] += " Logon JANE";
  Viewer v;
  v.Load(lines);
  Search(v, "jane|290");
  ASSERT_EQ(v.View().CurLine, 290);
  v.Press(']');
  EXPECT_EQ(v.View().CurLine, 21);  // line 0 on the top row of the first page
  EXPECT_EQ(v.P().search.at, 0);
  EXPECT_EQ(FirstStatusRow(v).substr(0, documents::kWrappedToFirst.size()), documents::kWrappedToFirst);
  v.P().notice.text.clear();
  v.Press(']');
  EXPECT_EQ(v.View().CurLine, 290);  // after 0, not after the bottom row's 21
  EXPECT_EQ(FirstStatusRow(v).find("Search wrapped"), std::string::npos);
}

TEST(RegexSearch, TheMatchFromTheBottomRowOnAndNoMatchSaysSo) {
  Viewer v;
  v.Load(Logons());
  v.Press(console::kScanPgDn);  // lines 21 to 42
  ASSERT_EQ(v.View().CurLine, 42);
  Search(v, "line 0004[0-9]");  // 40 to 42 are in the window: 42 is the bottom row's
  EXPECT_EQ(v.View().CurLine, 42);
  Search(v, "Logon john");  // a capital: case counts, and JOHN is no "john"
  EXPECT_EQ(v.View().CurLine, 42);
  EXPECT_EQ(FirstStatusRow(v).substr(0, documents::kNoMatch.size()), documents::kNoMatch);
  v.P().notice.text.clear();
  v.Press(']');
  EXPECT_EQ(v.View().CurLine, 42);
}

TEST(RegexSearch, ABadPatternIsToldInTheBoxAndTheSearchBeforeItStays) {
  Viewer v;
  v.Load(Logons());
  Search(v, "JOHN");
  ASSERT_EQ(v.View().CurLine, 100);
  v.backend.record = true;
  v.backend.AddKeys("(logon\r ");  // the pattern, then a key for the box
  v.Press('r');
  bool told = false;
  for (const auto& f : v.backend.frames) {
    std::string all;
    for (int r = 9; r <= 17; ++r) all += f.Text(r) + "\n";
    told = told || (all.find("Bad pattern at offset 6:") != std::string::npos &&
                    all.find("missing closing parenthesis") != std::string::npos);
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(v.P().search.text, "JOHN");
  EXPECT_EQ(v.View().CurLine, 100);
  v.Press(']');
  EXPECT_EQ(v.View().CurLine, 200);
  EXPECT_EQ(documents::BadPatternText("missing terminating ] for character class", 5),
            "Bad pattern at offset 5:\n\rmissing terminating ] for character\n\rclass");
}

// Whether a recorded frame showed the two rows one under the other in the
// message box, each from its first column (after the border and two spaces).
bool BoxShowed(Viewer& v, std::string_view first, std::string_view second) {
  for (const auto& f : v.backend.frames)
    for (int r = 9; r < 17; ++r)
      if (f.Text(r).find("│  " + std::string(first) + " ") != std::string::npos &&
          f.Text(r + 1).find("│  " + std::string(second) + " ") != std::string::npos)
        return true;
  return false;
}

// Logons() with line 150 forty 'a's and "cb": a back-reference over a
// repeat of two equal alternatives gives up there.
std::vector<std::string> WithCostlyLine() {
  std::vector<std::string> lines = Logons();
  lines[150] = std::string(40, 'a') + "cb";
  return lines;
}
constexpr std::string_view kCostly = "^(a|a)*\\1b|JOHN";

struct CostlyStep {
  std::string_view name;
  std::string_view keys;  // typed before the command's key
  uint16_t key;
  std::string_view told;  // the box's row under "The pattern is too costly"; empty: no box
  int bottomLine;         // the line on the bottom row after it
  std::string_view search;
};

TEST(RegexSearch, ALineThePatternGivesUpOnIsToldAndTheViewStays) {
  // From a search for the costly pattern gone to line 100 (after 10, 100 lies before 150).
  const CostlyStep steps[] = {
      {"NextPastIt", "", ']', "at line 150.", 100, kCostly},
      {"PreviousBeforeIt", "", '[', "", 21, kCostly},
      {"ContextFilter", "2\r", 'c', "at line 150.", 100, kCostly},
      {"NewSearch", "(a|a)*\\1b\r", 'r', "at line 150.", 100, kCostly},
      {"CheapNewSearch", "(?=.*JOHN)line 0020\r", 'r', "", 200, "(?=.*JOHN)line 0020"},
  };
  for (const CostlyStep& s : steps) {
    Viewer v;
    v.Load(WithCostlyLine());
    Search(v, kCostly);
    ASSERT_EQ(v.View().CurLine, 100);
    v.backend.record = true;
    v.backend.AddKeys(std::string(s.keys) + " ");  // and a key for a box
    v.Press(s.key);
    EXPECT_EQ(BoxShowed(v, "The pattern is too costly", s.told), !s.told.empty()) << s.name;
    EXPECT_EQ(v.View().CurLine, s.bottomLine) << s.name;
    EXPECT_EQ(v.P().search.text, s.search) << s.name;
    EXPECT_FALSE(v.P().filter.On()) << s.name;
    EXPECT_EQ(v.P().filter.context, 0) << s.name;
    EXPECT_EQ(v.P().doc.LastLine, 299) << s.name;
  }
}

TEST(RegexSearch, ThePromptTakesSixtyCharacters) {
  Viewer v;
  v.Load(Logons());
  v.backend.AddKeys(std::string(65, 'a') + "\r");
  v.Press('r');
  EXPECT_EQ(v.P().search.text, std::string(viewer::kLongPromptChars, 'a'));
}

// The attributes of a row's cells from..to, one hex pair each.
std::string Attrs(Viewer& v, int row, int from, int to) { return testing_screen::RowAttrs(v.Con(), row, from, to); }
std::string Repeated(uint8_t attr, int n) {
  char pair[4];
  std::snprintf(pair, sizeof pair, "%02X", attr);
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(i > 0 ? " " : "") + pair;
  return out;
}

TEST(MatchHighlight, MatchedCharactersTakeTheMatchPairOverTheLinesOwnColours) {
  Viewer v;
  v.Load(Logons());
  documents::ShowLineAtBottom(v.P(), 100);
  ASSERT_EQ(v.Row(25, 1, 21), "line 00100 Logon JOHN");
  const std::string before = Attrs(v, 25, 1, 80);
  const std::string above = Attrs(v, 24, 1, 80);
  ASSERT_EQ(before.find("70"), std::string::npos);
  Search(v, "o");  // the bottom row's line matches: the window stays
  ASSERT_EQ(v.View().CurLine, 100);
  EXPECT_EQ(v.Row(25, 1, 21), "line 00100 Logon JOHN");
  // "Logon JOHN": L o g o n _ J O H N from column 12; o at 13 and 15, O at 19.
  for (int x = 1; x <= 80; ++x) {
    const bool marked = x == 13 || x == 15 || x == 19;
    const std::string want = marked ? "70" : before.substr(3 * static_cast<size_t>(x - 1), 2);
    EXPECT_EQ(Attrs(v, 25, x, x), want) << "column " << x;
  }
  EXPECT_EQ(Attrs(v, 24, 1, 80), above);  // a line without a match is as it was

  v.backend.AddKeys("\x1b");  // Esc at the prompt clears the search and its highlight
  v.Press('r');
  EXPECT_FALSE(v.P().search.On());
  EXPECT_EQ(Attrs(v, 25, 1, 80), before);
}

// A match stands out on every line kind: each matched character differs
// from the colours it has unmarked, in the match pair, or in the pair
// swapped where the character has the pair's colours already (a logon
// line's name field is black on light grey, as the match pair is); the
// rest of the line keeps its colours.
TEST(MatchHighlight, EveryLineKindShowsItsMatch) {
  const struct {
    const char* line;
    const char* match;
    uint8_t marked;  // the attribute every matched character takes
  } cases[] = {
      {"++ (0012)  JOHN DOE                   Logon 1234 - 1", "JOHN", 0x07},
      {"++ (0001)  Sysop                      Fast-Logon 1234 - 2", "Sysop", 0x07},
      {"++ (0001)  Sysop                      Fast-Logon 1234 - 2", "Fast", 0x07},
      {"+! (0007)  Bob Smith                  FAILED Password attempt", "Bob", 0x70},
      {"@  07:50p  Tue Dec 22 2026            Node   2  9600bps (9600/ARQ)", "Node", 0x70},
      {"@- 08:00p  T: 10   R:  2   P:  0   E:  1   F:  0   U:  0k 0   D:  0k 0", "08:00p", 0x70},
      {"N  New user: JANE ROE", "JANE", 0x70},
      {"S! JOHN DOE #12 System password attempt: 'guess'", "JOHN", 0x70},
      {"E+ E-mailed JOHN DOE #12", "JOHN", 0x70},
      {"U+ Uploaded TEST.ZIP to MAIN Uploads", "TEST", 0x70},
      {"!! NODE.DAB COLLISION - Count: 3", "COLLISION", 0x70},
      {"   Hung up", "Hung", 0x70},
  };
  for (const auto& c : cases) {
    Viewer v;
    std::vector<std::string> lines;
    lines.reserve(30);
    for (int i = 0; i < 30; ++i) lines.push_back(Viewer::Numbered(i));
    lines.push_back(c.line);
    v.Load(lines);
    documents::ShowLineAtBottom(v.P(), 30);
    ASSERT_EQ(v.Row(25, 1, 10), std::string(c.line).substr(0, 10)) << c.line;
    const std::string before = Attrs(v, 25, 1, 80);
    Search(v, c.match);
    ASSERT_EQ(v.View().CurLine, 30) << c.line;
    const int from = static_cast<int>(std::string_view(c.line).find(c.match)) + 1;
    const int to = from + static_cast<int>(std::strlen(c.match)) - 1;
    for (int x = 1; x <= 80; ++x) {
      const std::string own = before.substr(3 * static_cast<size_t>(x - 1), 2);
      if (x >= from && x <= to) {
        EXPECT_EQ(Attrs(v, 25, x, x), Repeated(c.marked, 1)) << c.line << " column " << x;
        EXPECT_NE(Attrs(v, 25, x, x), own) << c.line << " column " << x << ": the mark does not show";
      } else {
        EXPECT_EQ(Attrs(v, 25, x, x), own) << c.line << " column " << x;
      }
    }
  }
}

TEST(MatchHighlight, TheWholeWidthAndASidewaysScrollShowTheMatchWhereItStands) {
  std::vector<std::string> lines = {std::string(120, '.') + "JOHN DOE" + std::string(20, '.')};
  Viewer wide(25, 160);
  wide.Load(lines);
  Search(wide, "john");
  EXPECT_EQ(wide.Row(4, 121, 124), "JOHN");
  EXPECT_EQ(Attrs(wide, 4, 121, 124), Repeated(kMatched, 4));
  EXPECT_NE(Attrs(wide, 4, 120, 120), "70");
  EXPECT_NE(Attrs(wide, 4, 125, 125), "70");

  Viewer narrow;
  narrow.Load(lines);
  Search(narrow, "john");
  for (int i = 0; i < 4; ++i) narrow.Press(console::kScanRight);
  ASSERT_EQ(narrow.View().Column, 80);       // 148 characters: the last 68 from column 80
  const int x = 121 - narrow.View().Column;  // the column JOHN's J is drawn in
  EXPECT_EQ(narrow.Row(4, x, x + 3), "JOHN");
  EXPECT_EQ(Attrs(narrow, 4, x, x + 3), Repeated(kMatched, 4));
  EXPECT_NE(Attrs(narrow, 4, x + 4, x + 4), "70");
}

TEST(MatchHighlight, TheTextFilterMarksItsLiteralTextUntilItIsCleared) {
  Viewer v;
  v.Load({"!! NODE.DAB COLLISION - Count: 3", "N! Failed magic word", "   plain"});
  v.backend.AddKeys("!!\r");
  v.Press('f');
  ASSERT_EQ(v.Row(4, 1, 12), "!! NODE.DAB ");
  EXPECT_EQ(Attrs(v, 4, 1, 2), Repeated(kMatched, 2));
  EXPECT_NE(Attrs(v, 4, 3, 3), "70");
  v.Press('f');  // the same key clears the filter and its highlight
  EXPECT_EQ(Attrs(v, 4, 1, 2).find("70"), std::string::npos);

  v.backend.AddKeys("n!\r");  // letters in either case, as the filter finds them
  v.Press('f');
  EXPECT_EQ(v.Row(4, 1, 2), "N!");
  EXPECT_EQ(Attrs(v, 4, 1, 2), Repeated(kMatched, 2));
}

TEST(MatchHighlight, WhatTheColouringAddsBehindTheLineIsNeverMarked) {
  Viewer v;
  // the error log adds "  Possible cause: The file ... not found."
  v.Load({" doserr: 2"}, store::Kind::kErrorLog);
  ASSERT_EQ(v.Row(4, 11, 27), "  Possible cause:");
  const std::string cause = Attrs(v, 4, 11, 60);
  Search(v, "doserr|possible|found");
  EXPECT_EQ(Attrs(v, 4, 2, 7), Repeated(kMatched, 6));
  EXPECT_EQ(Attrs(v, 4, 11, 60), cause);

  // With a Ctrl-A code in it the line's own text is the shorter one, the
  // code taken out: what follows it is still never marked.
  Viewer coded;
  coded.Load({" doserr: \x01h2"}, store::Kind::kErrorLog);
  ASSERT_EQ(coded.Row(4, 11, 27), "  Possible cause:");
  const std::string codedCause = Attrs(coded, 4, 11, 60);
  Search(coded, "2 *");  // the blanks behind the 2 are the cause's, not the line's
  EXPECT_EQ(Attrs(coded, 4, 10, 10), Repeated(kMatched, 1));
  EXPECT_EQ(Attrs(coded, 4, 11, 60), codedCause);
}

TEST(MatchHighlight, TheSchemesPairIsTheOneDrawn) {
  Viewer v;
  v.P().scheme.LolBord = {14, 4};  // yellow on red
  v.Load(Logons());
  Search(v, "JOHN");
  EXPECT_EQ(Attrs(v, 25, 18, 21), Repeated(console::MakeAttr(console::kYellow, console::kRed), 4));
}

}  // namespace
