// The exclude filter (x), context around a filter's matches (c) and the
// shown lines written to a file (w) on the headless screen: which lines are
// kept and how they are marked, the margin cell by cell, the status row,
// the bytes written, the default name, and failed or refused writes that
// leave the old file as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/headless.h"
#include "console/pc_keys.h"
#include "documents/context_lines.h"
#include "documents/filter_view.h"
#include "documents/filter_write.h"
#include "documents/line_filter.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/status_rows.h"

namespace {

namespace fs = std::filesystem;
using program::FilterKind;
using testing_viewer::Viewer;

// clang-format off
const std::vector<std::string> kLog = {
    "@  06:05a  Tue Dec 22 2026            Node   1  14400bps (14.4/ARQ)",  // 0
    "++ (0012)  JOHN DOE                   Logon 1234 - 1",                  // 1
    "N! Failed magic word",                                                  // 2
    "E  Read mail",                                                          // 3
    "!! NODE.DAB COLLISION - Count: 3",                                      // 4
    "",                                                                      // 5
    "E  Read mail",                                                          // 6
    "@- 07:45p  T: 30   R: 12",                                              // 7
};
// clang-format on

// Whether a message box said `text` in any frame shown.
bool Told(const testing_viewer::RecordingBackend& b, const std::string& text) {
  for (const auto& f : b.frames)
    for (size_t r = 1; r <= f.rows.size(); ++r)
      if (f.Text(static_cast<int>(r)).find(text) != std::string::npos) return true;
  return false;
}

// The lines of 0 to last given as a set, with their margin marks.
struct ContextCase {
  const char* what;
  int32_t last;
  std::set<int32_t> matches;
  int32_t around;
  std::vector<int32_t> lines;
  std::string marks;
};

TEST(ContextRules, LinesAroundEachMatchShownOnceAndMarked) {
  // clang-format off
  const ContextCase cases[] = {
      {"no context: the matches alone", 9, {2, 7}, 0, {2, 7}, "  "},
      {"one match in the middle", 9, {4}, 2, {2, 3, 4, 5, 6}, "-- --"},
      {"adjacent matches share their context", 9, {3, 4}, 1, {2, 3, 4, 5}, "-  -"},
      {"overlapping reaches: each line once", 9, {2, 5}, 2, {0, 1, 2, 3, 4, 5, 6, 7}, "-- -- --"},
      {"reaches that just touch make one group", 9, {1, 4}, 1, {0, 1, 2, 3, 4, 5}, "- -- -"},
      {"a gap opens the next group", 12, {2, 8}, 1, {1, 2, 3, 7, 8, 9}, "- -= -"},
      {"the file's first line", 9, {0}, 2, {0, 1, 2}, " --"},
      {"the file's last line", 9, {9}, 2, {7, 8, 9}, "-- "},
      {"more context than lines", 2, {1}, 5, {0, 1, 2}, "- -"},
      {"every line matches", 3, {0, 1, 2, 3}, 3, {0, 1, 2, 3}, "    "},
      {"nothing matches", 9, {}, 3, {}, ""},
  };
  // clang-format on
  for (const ContextCase& c : cases) {
    int asked = 0;
    const documents::ContextView view = documents::WithContext(
        c.last,
        [&](int32_t n) {
          ++asked;
          return c.matches.count(n) > 0;
        },
        c.around);
    EXPECT_EQ(view.lines, c.lines) << c.what;
    EXPECT_EQ(std::string(view.marks.begin(), view.marks.end()), c.marks) << c.what;
    EXPECT_EQ(asked, c.last + 1) << c.what << ": the predicate is asked once a line";
  }
}

TEST(ExcludeFilter, KeepsTheLinesWithoutTheTextComparedAsFCompares) {
  Viewer v;
  v.Load(kLog);
  struct Case {
    FilterKind kind;
    std::string text;
    std::vector<int32_t> lines;
  };
  const Case cases[] = {
      {FilterKind::kExcluded, "read MAIL", {0, 1, 2, 4, 5, 7}},
      // Signs are literal text, "!" and "N!" as much as letters.
      {FilterKind::kExcluded, "!!", {0, 1, 2, 3, 5, 6, 7}},
      {FilterKind::kExcluded, "N!", {0, 1, 3, 4, 5, 6, 7}},
      {FilterKind::kText, "!!", {4}},
      {FilterKind::kText, "n!", {2}},
      {FilterKind::kExcluded, "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(documents::MatchingLines(v.P().doc, c.kind, c.text), c.lines) << program::FilterName(c.kind, c.text);
}

// Row 3 of a filtered view, without the file's name behind it.
std::string FilterRow(Viewer& v) {
  viewer::DrawStatusRows(v.P());
  const std::string row = v.Row(3);
  return row.substr(0, row.find("  File: "));
}

TEST(ExcludeFilter, TheKeyAsksShowsSaysNotOnTheStatusRowAndClearsAsFDoes) {
  Viewer v;
  v.Load(kLog);
  v.backend.AddKeys("!!\r");
  v.Press('x');
  EXPECT_EQ(FilterRow(v), "Filter not \"!!\" 7 lines  Line: 7 of: 7");
  EXPECT_EQ(v.Row(4 + 3, 1, 12), "E  Read mail");  // line 3, then line 5 (empty): line 4 left out
  EXPECT_EQ(v.Row(4 + 4, 1, 12), std::string(12, ' '));
  EXPECT_EQ(v.Row(4 + 7, 1, 1), "_");
  // The name in white, as f's.
  EXPECT_EQ(testing_screen::Attr(v.Con(), 8, 3), console::MakeAttr(console::kWhite, console::kCyan));
  EXPECT_EQ(testing_screen::Attr(v.Con(), 15, 3), console::MakeAttr(console::kWhite, console::kCyan));

  v.Press('x');  // the same key again: the whole log
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.P().doc.LastLine, 7);

  // f puts its filter in place of x's, and x in place of f's; Esc at x's
  // prompt clears whatever is on.
  v.backend.AddKeys("mail\r");
  v.Press('x');
  v.backend.AddKeys("john\r");
  v.Press('f');
  EXPECT_EQ(FilterRow(v), "Filter \"john\" 1 line  Line: 1 of: 7");
  v.backend.AddKeys("N!\r");
  v.Press('x');
  EXPECT_EQ(FilterRow(v), "Filter not \"N!\" 7 lines  Line: 7 of: 7");
  v.backend.AddKeys("ab\x1b");
  v.Press('x');
  EXPECT_FALSE(v.P().filter.On());
}

// The margin column and the text beside it on row `row`.
std::string Margin(Viewer& v, int row) { return v.Row(row, 1, 1); }

TEST(FilterContext, ShowsMarkedContextAroundTheMatchesAndZeroTurnsItOff) {
  Viewer v;
  std::vector<std::string> lines;
  lines.reserve(30);
  for (int i = 0; i < 30; ++i)
    lines.push_back(Viewer::Numbered(i) + (i == 0 || i == 10 || i == 12 || i == 29 ? " HIT" : ""));
  v.Load(lines);
  v.backend.AddKeys("hit\r");
  v.Press('f');
  v.backend.AddKeys("2\r");
  v.Press('c');
  // 0-2, 8-14, 27-29: the first and the last line's groups cut at the file's ends.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {" ", "line 00000 HIT"}, {"-", "line 00001"}, {"-", "line 00002"},     {"=", "line 00008"}, {"-", "line 00009"},
      {" ", "line 00010 HIT"}, {"-", "line 00011"}, {" ", "line 00012 HIT"}, {"-", "line 00013"}, {"-", "line 00014"},
      {"=", "line 00027"},     {"-", "line 00028"}, {" ", "line 00029 HIT"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(Margin(v, row), rows[i].first) << "row " << row;
    EXPECT_EQ(v.Row(row, 2, 1 + static_cast<int>(rows[i].second.size())), rows[i].second) << "row " << row;
    // The mark in the normal colours reversed, the text in its own.
    EXPECT_EQ(testing_screen::Attr(v.Con(), 1, row), console::MakeAttr(console::kBlack, console::kLightGray))
        << "row " << row;
    EXPECT_EQ(testing_screen::Attr(v.Con(), 2, row), console::MakeAttr(console::kLightGray, console::kBlack))
        << "row " << row;
  }
  EXPECT_EQ(v.Row(4 + 13, 1, 1), "_");  // past the end: no margin
  EXPECT_EQ(FilterRow(v), "Filter \"hit\" 13 lines  Line: 29 of: 29");

  v.backend.AddKeys("0\r");
  v.Press('c');
  EXPECT_TRUE(v.P().filter.marks.empty());
  EXPECT_EQ(v.Row(4, 1, 14), "line 00000 HIT");
  EXPECT_EQ(v.Row(7, 1, 14), "line 00029 HIT");
  EXPECT_EQ(v.Row(8, 1, 1), "_");
}

TEST(FilterContext, TheNumberStaysForTheNextFilterAndABadOneChangesNothing) {
  Viewer v;
  v.LoadNumbered(40);
  v.backend.AddKeys("1\r");
  v.Press('c');  // no filter yet: kept for the next
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.Row(4, 1, 10), "line 00000");

  v.backend.AddKeys("00020\r");
  v.Press('f');
  EXPECT_EQ(v.P().filter.real, (std::vector<int32_t>{19, 20, 21}));
  EXPECT_EQ(v.Row(5, 1, 11), " line 00020");

  for (const char* typed : {"x1\r", "100\r", "-1\r", "1000\r"}) {
    v.backend.AddKeys(typed);
    v.backend.AddKeys(" ");  // the message box
    v.backend.record = true;
    v.Press('c');
    EXPECT_TRUE(Told(v.backend, "a number from 0 to 99.")) << typed;
    v.backend.frames.clear();
    EXPECT_EQ(v.P().filter.context, 1) << typed;
    EXPECT_EQ(v.P().filter.real, (std::vector<int32_t>{19, 20, 21})) << typed;
  }
  v.backend.AddKeys("\x1b");
  v.Press('c');  // Esc: nothing changes
  EXPECT_EQ(v.P().filter.context, 1);
  v.backend.AddKeys("099\r");
  v.Press('c');  // the most
  EXPECT_EQ(v.P().filter.context, 99);
  EXPECT_EQ(v.P().filter.real.size(), 40u);
  v.backend.AddKeys("1\r");
  v.Press('c');

  // Clearing the filter keeps the setting; the whole log has no margin.
  v.Press('f');
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_TRUE(v.P().filter.marks.empty());
  EXPECT_EQ(v.P().filter.context, 1);
  v.Press('p');
  EXPECT_EQ(v.P().filter.kind, FilterKind::kProblems);
}

// The moves draw each line they bring in behind its mark.
TEST(FilterContext, MovesDrawTheMarginToo) {
  Viewer v;
  v.LoadNumbered(100);
  v.backend.AddKeys("line\r");
  v.Press('f');
  v.backend.AddKeys("1\r");
  v.Press('c');
  v.Press(console::kScanHome);
  v.Press(console::kScanDown);
  EXPECT_EQ(v.Row(25, 1, 11), " line 00022");
  EXPECT_EQ(v.Row(4, 1, 11), " line 00001");
  v.Press(console::kScanPgDn);
  EXPECT_EQ(v.Row(25, 1, 11), " line 00043");
  EXPECT_EQ(testing_screen::Attr(v.Con(), 1, 25), console::MakeAttr(console::kBlack, console::kLightGray));
}

// Runs the test's body with the current folder in a folder of its own.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

class WriteShown : public ::testing::Test {
 protected:
  void SetUp() override {
    v_.backend.record = true;
    fs::create_directory(tree_.Path("here"));
  }
  // The current folder of the test, empty at first.
  struct Here {
    const testing_program::BbsTree& tree;
    std::string Path(std::string_view rel) const { return tree.Path("here/" + std::string(rel)); }
    std::string Read(std::string_view rel) const { return tree.Read("here/" + std::string(rel)); }
    void Write(std::string_view rel, std::string_view bytes) const { tree.Write("here/" + std::string(rel), bytes); }
  };
  testing_program::BbsTree tree_;
  Here dir_{tree_};
  Viewer v_;
};

TEST_F(WriteShown, WritesTheShownLinesBytesAsStoredToTheDefaultName) {
  InFolder here(dir_.Path(""));
  // A colour code and a CP437 byte stay as they are; the empty line of the
  // context is written empty.
  v_.Load({"@  06:05a  Node 1", "\x01hred\x01n line \xFE", "", "E  Read mail", "E  Send mail", "@- 07:45p"});
  v_.backend.AddKeys("red\r");
  v_.Press('f');
  v_.backend.AddKeys("1\r");
  v_.Press('c');
  v_.backend.AddKeys("\r ");  // the default name, then the message box
  v_.Press('w');
  EXPECT_EQ(dir_.Read("lomvik-031596-filter.txt"), "@  06:05a  Node 1\n\x01hred\x01n line \xFE\n\n");
  EXPECT_TRUE(Told(v_.backend, "3 lines written to")) << "no message";
  EXPECT_TRUE(Told(v_.backend, "lomvik-031596-filter.txt"));

  // x's lines to a name typed over the default, in a folder below.
  fs::create_directory(dir_.Path("out"));
  v_.backend.AddKeys("0\r");
  v_.Press('c');
  v_.backend.AddKeys("mail\r");
  v_.Press('x');
  v_.backend.AddKeys(std::string(24, '\b') + "out/x.txt\r ");
  v_.Press('w');
  EXPECT_EQ(dir_.Read("out/x.txt"), "@  06:05a  Node 1\n\x01hred\x01n line \xFE\n\n@- 07:45p\n");
  EXPECT_TRUE(Told(v_.backend, "4 lines written to"));
  EXPECT_TRUE(Told(v_.backend, "out/x.txt"));

  // A name from "/" is taken as it stands, not below the current folder.
  const std::string absolute = "/tmp/lomvik-w-" + std::to_string(::getpid());
  v_.backend.AddKeys(std::string(24, '\b') + absolute + "\r ");
  v_.Press('w');
  std::ifstream in(absolute, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "@  06:05a  Node 1\n\x01hred\x01n line \xFE\n\n@- 07:45p\n");
  fs::remove(absolute);
  EXPECT_FALSE(fs::exists(dir_.Path("tmp")));
}

// With context, "--" stands between two groups as grep -C writes it: not
// before the first, not after the last, not where two groups touch; the
// count in the box is of the lines.
TEST_F(WriteShown, ContextGroupsArePartedByTwoDashesAsGrepParts) {
  InFolder here(dir_.Path(""));
  std::vector<std::string> lines(20);
  for (int i = 0; i < 20; ++i)
    lines[static_cast<size_t>(i)] = Viewer::Numbered(i) + (i == 0 || i == 5 || i == 7 || i == 19 ? " HIT" : "");
  v_.Load(lines);
  v_.backend.AddKeys("hit\r");
  v_.Press('f');
  v_.backend.AddKeys("1\r");
  v_.Press('c');
  v_.backend.AddKeys("\r ");
  v_.Press('w');
  EXPECT_EQ(dir_.Read("lomvik-031596-filter.txt"),
            "line 00000 HIT\nline 00001\n--\n"
            "line 00004\nline 00005 HIT\nline 00006\nline 00007 HIT\nline 00008\n--\n"
            "line 00018\nline 00019 HIT\n");
  EXPECT_TRUE(Told(v_.backend, "9 lines written to"));

  // Without context the matches alone, nothing between them.
  v_.backend.AddKeys("0\r");
  v_.Press('c');
  v_.backend.AddKeys("\ry ");
  v_.Press('w');
  EXPECT_EQ(dir_.Read("lomvik-031596-filter.txt"), "line 00000 HIT\nline 00005 HIT\nline 00007 HIT\nline 00019 HIT\n");
}

TEST(WriteName, TheShownDaysLogGivesTheDateElseToday) {
  const console::Date today{2026, 12, 5};
  struct Case {
    const char* path;
    const char* name;
  };
  const Case cases[] = {
      {"/sbbs/data/logs/122026.log", "lomvik-122026-filter.txt"},
      {"/SBBS/DATA/LOGS/031596.LOG", "lomvik-031596-filter.txt"},
      {"/sbbs/data/error.log", "lomvik-120526-filter.txt"},
      {"/sbbs/data/logs/12202a.log", "lomvik-120526-filter.txt"},
      {"/sbbs/data/logs/122026.lol", "lomvik-120526-filter.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(documents::DefaultWriteName(c.path, today), c.name) << c.path;
}

TEST_F(WriteShown, OutsideAFilterANoticeSaysThereIsNothingToWrite) {
  InFolder here(dir_.Path(""));
  v_.LoadNumbered(10);
  const int32_t before = v_.View().CurLine;
  v_.Press('w');
  viewer::DrawStatusRows(v_.P());
  EXPECT_EQ(v_.Row(2, 1, 52), "Nothing is filtered: w writes the lines of a filter.");
  EXPECT_TRUE(fs::is_empty(dir_.Path("")));
  EXPECT_EQ(v_.View().CurLine, before);  // and the window as it was
  EXPECT_EQ(v_.Row(4, 1, 10), "line 00000");
}

// A document longer than the usual index (a full log with its logon list
// below) is shown and written whole under a filter that keeps nearly all.
TEST_F(WriteShown, AViewLongerThanTheIndexIsShownAndWrittenWhole) {
  InFolder here(dir_.Path(""));
  v_.backend.record = false;
  v_.LoadNumbered(12000 + 10);
  v_.backend.AddKeys("00005\r");
  v_.Press('x');
  ASSERT_EQ(v_.P().doc.LastLine, 12000 + 8);
  v_.Press(console::kScanEnd);
  EXPECT_EQ(v_.Row(25, 1, 10), "line 12009");
  v_.backend.AddKeys("\r ");
  v_.Press('w');
  const std::string written = dir_.Read("lomvik-031596-filter.txt");
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 12000 + 9);
  EXPECT_TRUE(written.ends_with("line 12008\nline 12009\n"));
  EXPECT_EQ(written.find("line 00005\n"), std::string::npos);
}

// In the key loop the notice stays until the next key, whose command's
// rows no longer show it.
TEST_F(WriteShown, TheNoticeGoesAtTheNextKey) {
  InFolder here(dir_.Path(""));
  v_.LoadNumbered(100);
  v_.backend.AddKey('w');
  v_.backend.AddExtended(console::HeadlessBackend::kDown);
  v_.backend.AddExtended(console::HeadlessBackend::kF10);
  app::KeyLoop(v_.P());
  // The notice's presence frame by frame, repeats taken as one.
  std::vector<bool> shown;
  for (const auto& f : v_.backend.frames) {
    const bool notice = f.Text(2).starts_with("Nothing is filtered");
    if (shown.empty() || shown.back() != notice) shown.push_back(notice);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

// A link in the file's place that someone else could have planted is not
// followed: the file it points at keeps its bytes, and the box says why.
TEST_F(WriteShown, ALinkInTheFilesPlaceIsRefused) {
  InFolder here(dir_.Path(""));
  dir_.Write("elsewhere/theirs.txt", "theirs\n");
  fs::create_symlink(dir_.Path("elsewhere/theirs.txt"), dir_.Path("lomvik-031596-filter.txt"));
  ASSERT_EQ(::lchown(dir_.Path("lomvik-031596-filter.txt").c_str(), 65534, 65534), 0);
  v_.LoadNumbered(10);
  v_.backend.AddKeys("00003\r");
  v_.Press('f');
  v_.backend.AddKeys("\r ");
  v_.Press('w');
  EXPECT_EQ(dir_.Read("elsewhere/theirs.txt"), "theirs\n");
  EXPECT_TRUE(fs::is_symlink(dir_.Path("lomvik-031596-filter.txt")));
  EXPECT_TRUE(Told(v_.backend, "Could not write")) << "no message";
  EXPECT_TRUE(Told(v_.backend, "Operation not permitted"));
}

// The lines "line 00003\n" of a filter written under the typed name, then
// the keys that answer what is asked.
void WriteAs(Viewer& v, const std::string& typed, const std::string& answer) {
  v.backend.record = true;
  v.LoadNumbered(10);
  v.backend.AddKeys("00003\r");
  v.Press('f');
  v.backend.AddKeys(std::string(24, '\b') + typed + "\r" + answer);
  v.Press('w');
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A name is taken as typed: another case is a new file. An existing file is
// replaced only on Y at the box, and kept byte for byte on any other key.
TEST_F(WriteShown, AnExistingFileIsReplacedOnlyWhenTheBoxIsAnsweredYes) {
  const std::string old = "old notes\r\n\x01hkept\n";
  const struct {
    const char* typed;
    std::string answer;  // the keys after the name ("Y " answers and closes the message)
    bool asked;
    const char* replaced;  // the file that gets the line, "" when none
  } cases[] = {
      {"NOTES.TXT", " ", false, "NOTES.TXT"},
      {"notes.txt", "Y ", true, "notes.txt"},
      {"notes.txt", "y ", true, "notes.txt"},
      {"notes.txt", "N", true, ""},
      {"notes.txt", "n", true, ""},
      {"notes.txt", "\x1b", true, ""},
      {"notes.txt", "\r", true, ""},
      {"notes.txt", "j", true, ""},
      {"notes.txt", std::string("\0D", 2), true, ""},  // an extended key (F10)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " answered " + c.answer);
    fs::remove_all(dir_.Path(""));
    dir_.Write("notes.txt", old);
    InFolder here(dir_.Path(""));
    Viewer v;
    WriteAs(v, c.typed, c.answer);
    EXPECT_EQ(Told(v.backend, "Overwrite? (Y/N)"), c.asked);
    const std::string replaced = c.replaced;
    EXPECT_EQ(dir_.Read("notes.txt"), replaced == "notes.txt" ? "line 00003\n" : old);
    const std::vector<std::string> both = {"NOTES.TXT", "notes.txt"}, one = {"notes.txt"};
    if (replaced == "NOTES.TXT") {
      EXPECT_EQ(dir_.Read("NOTES.TXT"), "line 00003\n");
    }
    EXPECT_EQ(Entries(dir_.Path("")), replaced == "NOTES.TXT" ? both : one);
    EXPECT_EQ(Told(v.backend, "1 line written to"), !replaced.empty());
  }
}

// The BBS's own files are refused before anything is asked: anything in the
// logs folder (today's log under another case too), the ini, WFC.ANS, the
// error log, the document shown; a file beside them is written.
TEST_F(WriteShown, TheBbsOwnFilesAreRefusedOutright) {
  const struct {
    const char* folder;  // the current folder, in the tree
    std::string typed;
    bool refused;
  } cases[] = {
      {"data/logs", "031596.LOG", true},
      {"data/logs", "031596.log", true},
      {"data/logs", "notes.txt", true},
      {"here", tree_.Path("data/logs/031596.log"), true},
      {"here", "../data/logs/new.txt", true},
      {"here", tree_.Path("exec/lomvik.ini"), true},
      {"exec", "LOMVIK.INI", true},
      {"here", tree_.Path("text/menu/WFC.ANS"), true},
      {"text/menu", "wfc.ans", true},
      {"data", "error.log", true},
      {"here", "shown.txt", true},
      {"here", "notes.txt", false},
      {"exec", "notes.txt", false},
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"data/logs/031596.log", "today's log\r\n"},
      {"exec/lomvik.ini", "[Colors]\r\n"},
      {"text/menu/WFC.ANS", "\x1b[0m"},
      {"data/error.log", "an error\r\n"},
      {"here/shown.txt", "shown\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.typed);
    for (const auto& [rel, bytes] : files) tree_.Write(rel, bytes);
    InFolder here(tree_.Path(c.folder));
    Viewer v;
    v.P().paths.BaseDir = tree_.Base();
    v.P().paths.Shown = tree_.Path("here/shown.txt");
    WriteAs(v, c.typed, " ");
    EXPECT_EQ(Told(v.backend, "Not written: a file of the BBS"), c.refused);
    EXPECT_FALSE(Told(v.backend, "Overwrite?"));
    for (const auto& [rel, bytes] : files) EXPECT_EQ(tree_.Read(rel), bytes) << rel;
    EXPECT_EQ(Entries(tree_.Path("data/logs")), std::vector<std::string>{"031596.log"});
    if (!c.refused) {
      EXPECT_EQ(tree_.Read(std::string(c.folder) + "/" + c.typed), "line 00003\n");
      fs::remove(tree_.Path(std::string(c.folder) + "/" + c.typed));
    }
  }
}

// A write stopped part-way (the file size limit, as a full disk) keeps the
// old file byte for byte and leaves no temporary file. In a child, so the
// limit binds only it; it exits 0 when its box told of the failure.
TEST_F(WriteShown, AWriteThatFailsKeepsTheOldFile) {
  const std::string old = "yesterday's report\n";
  dir_.Write("lomvik-031596-filter.txt", old);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    InFolder here(dir_.Path(""));
    Viewer v;
    v.backend.record = true;
    v.LoadNumbered(200);
    v.backend.AddKeys("line\r");  // every line: some 2,200 bytes
    v.Press('f');
    v.backend.AddKeys("\rY ");  // the default name, over the old file
    v.Press('w');
    ::_exit(Told(v.backend, "Could not write") ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not told";
  EXPECT_EQ(dir_.Read("lomvik-031596-filter.txt"), old);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_.Path(""))) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"lomvik-031596-filter.txt"});
}

}  // namespace

namespace {

// A line longer than the window keeps its goes-on mark in the column before
// the last: behind the margin it shows one character less. Right scrolls it.
TEST(FilterContext, ALongLineShowsOneCharacterLessBehindTheMargin) {
  Viewer v;
  std::string longLine;
  for (int i = 0; i < 120; ++i) longLine += static_cast<char>('a' + i % 26);
  v.Load({"short HIT", longLine});
  v.backend.AddKeys("hit\r");
  v.Press('f');
  v.backend.AddKeys("1\r");
  v.Press('c');
  EXPECT_EQ(v.Row(5, 1, 2), "-a");
  EXPECT_EQ(v.Row(5, 2, 78), longLine.substr(0, 77));
  EXPECT_EQ(testing_screen::Char(v.Con(), 79, 5), colouring::kGoesOnMark);
  EXPECT_EQ(testing_screen::Char(v.Con(), 80, 5), ' ');
  v.Press(console::kScanRight);
  EXPECT_EQ(v.Row(5, 1, 1), "-");
  EXPECT_NE(v.View().Column, 0);
  EXPECT_EQ(v.Row(5, 2, 2), longLine.substr(v.View().Column, 1));
}

// 78 characters fill the window's width without a margin; behind one they
// go on past it, so the mark shows and Right scrolls.
TEST(FilterContext, ALineAsWideAsTheWindowGoesOnBehindTheMargin) {
  Viewer v;
  const std::string wide(78, 'w');
  v.Load({wide});
  EXPECT_EQ(testing_screen::Char(v.Con(), 79, 4), ' ');  // without a margin it fits
  v.Load({"HIT", wide});
  v.backend.AddKeys("hit\r");
  v.Press('f');
  v.backend.AddKeys("1\r");
  v.Press('c');
  EXPECT_EQ(testing_screen::Char(v.Con(), 79, 5), colouring::kGoesOnMark);
  v.Press(console::kScanRight);
  EXPECT_EQ(v.View().Column, 20);
}

}  // namespace

namespace {

// With a search on and no filter, c shows the context around the search's
// matches (a regular expression, not f's literal text), the status row names
// the pattern, 0 or clearing the search brings the whole document back, and
// a new pattern moves the context with it.
TEST(FilterContext, AroundTheSearchsMatchesWhenNoFilterIsOn) {
  Viewer v;
  std::vector<std::string> lines;
  lines.reserve(30);
  for (int i = 0; i < 30; ++i) lines.push_back(Viewer::Numbered(i) + (i == 5 || i == 20 ? " Logon JOHN" : ""));
  v.Load(lines);
  v.backend.AddKeys("logon j.hn\r");
  v.Press('r');
  v.backend.AddKeys("1\r");
  v.Press('c');
  ASSERT_EQ(v.P().filter.kind, FilterKind::kPattern);
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"-", "line 00004"}, {" ", "line 00005 Logon JOHN"}, {"-", "line 00006"},
      {"=", "line 00019"}, {" ", "line 00020 Logon JOHN"}, {"-", "line 00021"},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(Margin(v, row), rows[i].first) << "row " << row;
    EXPECT_EQ(v.Row(row, 2, 1 + static_cast<int>(rows[i].second.size())), rows[i].second) << "row " << row;
  }
  EXPECT_EQ(FilterRow(v), "Filter /logon j.hn/ 6 lines  Line: 21 of: 29");

  v.backend.AddKeys("line 0001[0-1]\r");  // a new pattern: its context follows
  v.Press('r');
  EXPECT_EQ(v.Row(4, 1, 11), "-line 00009");
  EXPECT_EQ(v.Row(5, 1, 11), " line 00010");
  EXPECT_EQ(v.Row(6, 1, 11), " line 00011");
  EXPECT_EQ(v.Row(7, 1, 11), "-line 00012");

  v.backend.AddKeys("0\r");
  v.Press('c');
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.P().doc.LastLine, 29);
  EXPECT_TRUE(v.P().search.On());

  v.backend.AddKeys("2\r");
  v.Press('c');
  ASSERT_EQ(v.P().filter.kind, FilterKind::kPattern);
  v.backend.AddKeys("\x1b");
  v.Press('r');  // Esc at the prompt clears the search, and the context with it
  EXPECT_FALSE(v.P().search.On());
  EXPECT_FALSE(v.P().filter.On());
  EXPECT_EQ(v.P().doc.LastLine, 29);
}

}  // namespace
