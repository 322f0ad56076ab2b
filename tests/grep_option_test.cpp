// lomvik --grep: the matching lines of each day's log, today first, as
// "MMDDYY:N:" and the line's bytes, N the viewer's line number (also past
// the lines the viewer's index holds), the logon lists left out; each piece
// of a long line, carriage returns and empty lines as the loader reads them,
// whether the day is searched through or line by line; the days passed on in
// order while they are read; and the binary's exit codes and messages,
// grep's 0, 1 and 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "app/grep_option.h"
#include "console/batch.h"
#include "documents/doc_select.h"
#include "pattern/line_search.h"
#include "pattern/regex.h"
#include "store/line_runs.h"
#include "tests/test_program.h"

namespace {

pattern::LineSearch Compiled(std::string_view p) {
  return std::get<pattern::LineSearch>(pattern::LineSearch::Compile(p));
}

// The log of a day at its name in lower case, as the BBS writes it.
void WriteDay(const testing_program::BbsTree& tree, console::Date today, int back, std::string_view text,
              std::string_view ext = "log") {
  std::string name = documents::DayLogName("data/logs/", today, back);
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  tree.Write(name.substr(0, name.size() - 3) + std::string(ext), text);
}

constexpr console::Date kToday{2026, 3, 1};

TEST(GrepDays, TodayFirstThenEachDayBackWithTheViewersLineNumbers) {
  const testing_program::BbsTree tree;
  WriteDay(tree, kToday, 0, "@  07:15p  Node 1\n++ (0012)  JOHN DOE  Logon\nE  Read mail\n");
  // Yesterday is missing; the day before crosses into February.
  WriteDay(tree, kToday, 2, "++ (0057)  JANE ROE  Logon\n\n++ (0012)  John Doe  Logon\r\n");
  WriteDay(tree, kToday, 0, "JOHN DOE 14.4 logon list\n", "lol");  // logon lists are not searched
  const app::GrepResult r = app::GrepDayLogs(Compiled("john doe"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(r.out,
            "030126:1:++ (0012)  JOHN DOE  Logon\n"
            // the line's bytes as stored: the loader took the CR
            "022726:2:++ (0012)  John Doe  Logon\n");
  EXPECT_TRUE(r.matched);
  EXPECT_TRUE(r.anyRead);
  EXPECT_EQ(r.problems, "");

  const app::GrepResult none = app::GrepDayLogs(Compiled("JOHN DOE"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(none.out, "030126:1:++ (0012)  JOHN DOE  Logon\n");  // a capital: case counts

  const app::GrepResult nothing = app::GrepDayLogs(Compiled("^S!"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(nothing.out, "");
  EXPECT_FALSE(nothing.matched);
  EXPECT_TRUE(nothing.anyRead);
}

TEST(GrepDays, EveryLineOfALogLongerThanTheIndexIsSearched) {
  const testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 12500; ++i) log += (i == 3 || i == 12400 ? "hit " : "line ") + std::to_string(i) + "\n";
  WriteDay(tree, kToday, 0, log);
  const app::GrepResult r = app::GrepDayLogs(Compiled("^hit"), tree.Base() + "DATA/LOGS/", kToday, 1);
  EXPECT_EQ(r.out, "030126:3:hit 3\n030126:12400:hit 12400\n");
}

TEST(GrepDays, ManyDaysComeOutInDayOrder) {
  const testing_program::BbsTree tree;
  for (int k = 0; k < 20; ++k) WriteDay(tree, kToday, k, "day " + std::to_string(k) + "\n");
  const app::GrepResult r = app::GrepDayLogs(Compiled("^day"), tree.Base() + "DATA/LOGS/", kToday, 20);
  std::string want;
  for (int k = 0; k < 20; ++k) {
    const console::Date d = documents::DaysBefore(kToday, k);
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", d.month, d.day, d.year % 100);
    want += std::string(stamp) + ":0:day " + std::to_string(k) + "\n";
  }
  EXPECT_EQ(r.out, want);
}

// A day of the lines the loader reads in its own ways: carriage returns
// before line feeds and elsewhere, empty lines, lines of one piece, of a
// piece and a blank (255 characters), of several pieces, and a last line
// without a line feed.
std::string EdgeDay() {
  return "abc\r\n"
         "\r\n"
         "\n"
         " \r\n"
         "x y  \r\n"
         "lone\rcr\r\n"
         "two\r\r\n" +
         std::string(255, 'A') + "\r\n" + std::string(256, 'B') + "\n" + std::string(254, 'C') + "\r\n" +
         std::string(300, 'D') + "\r\n" + std::string(511, 'E') + "\r\n" + "end\r";
}

TEST(GrepDays, EachPieceOfALongLineIsALineOfItsOwn) {
  const testing_program::BbsTree tree;
  WriteDay(tree, kToday, 0, EdgeDay());
  const auto grep = [&tree](std::string_view p) {
    return app::GrepDayLogs(Compiled(p), tree.Base() + "DATA/LOGS/", kToday, 1).out;
  };
  const std::string a(255, 'A'), b(255, 'B'), c(254, 'C'), d(255, 'D'), d45(45, 'D'), e(255, 'E');
  EXPECT_EQ(grep("^"),
            "030126:0:abc\n030126:1: \n030126:2: \n030126:3: \n030126:4:x y  \n030126:5:lone\rcr\n"
            "030126:6:two\r\n030126:7:" +
                a + "\n030126:8: \n030126:9:" + b + "\n030126:10:B\n030126:11:" + c + "\n030126:12:" + d +
                "\n030126:13:" + d45 + "\n030126:14:" + e + "\n030126:15:" + e + "\n030126:16:E\n030126:17:end\r\n");
  // empty lines read as a blank
  EXPECT_EQ(grep("^ $"), "030126:1: \n030126:2: \n030126:3: \n030126:8: \n");
  // the carriage return before the line feed is not the line's
  EXPECT_EQ(grep("bc$"), "030126:0:abc\n");
  EXPECT_EQ(grep("r$"), "030126:5:lone\rcr\n");
  // one inside, or at the end of the file, is
  EXPECT_EQ(grep("\\r$"), "030126:6:two\r\n030126:17:end\r\n");
  EXPECT_EQ(grep("^E$|^D{45}$|^[AC]+$"),
            "030126:7:" + a + "\n030126:11:" + c + "\n030126:13:" + d45 + "\n030126:16:E\n");
  EXPECT_EQ(grep("B{256}|E{256}|D{46}$"), "030126:12:" + d + "\n");  // nothing across a piece's end
}

// The loader's lines as DOS text reading gives them: every carriage return
// before a line feed taken out, then lines read as with fgets into 256
// bytes (at most 255 characters, the line feed ending one), a line that is
// only its line feed shown as " ".
std::vector<std::string> FgetsLines(std::string_view raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t lf = text.find('\n', at);
    const size_t len = std::min<size_t>(lf == std::string::npos ? text.size() - at : lf - at + 1, 255);
    const std::string piece = text.substr(at, len);
    at += len;
    lines.push_back(piece == "\n" ? " " : piece.substr(0, piece.size() - (piece.ends_with('\n') ? 1 : 0)));
  }
  return lines;
}

// What --grep prints for one day, the reference way: each of those lines
// matched alone.
std::string LineByLine(std::string_view raw, std::string_view stamp, std::string_view pattern) {
  const pattern::Regex r = std::get<pattern::Regex>(pattern::Regex::Compile(pattern));
  std::string out;
  int n = 0;
  for (const std::string& line : FgetsLines(raw)) {
    if (r.Matches(line)) out += std::string(stamp) + ":" + std::to_string(n) + ":" + line + "\n";
    ++n;
  }
  return out;
}

// Where two printouts part, a line of each (cut short), or "" for none: a
// day's printout is too long to be shown whole.
std::string FirstDifference(std::string_view got, std::string_view want) {
  const size_t at =
      static_cast<size_t>(std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin());
  if (at == got.size() && at == want.size()) return "";
  const size_t lf = at == 0 ? std::string_view::npos : got.rfind('\n', at - 1);
  const size_t from = lf == std::string_view::npos ? 0 : lf + 1;
  const auto lineAt = [from](std::string_view t) {
    return std::string(t.substr(from, std::min<size_t>(t.find('\n', from) - from, 60)));
  };
  return "from byte " + std::to_string(from) + ": got \"" + lineAt(got) + "\", want \"" + lineAt(want) + "\"";
}

struct Equivalent {
  std::string_view pattern;
  bool bound;  // the day is searched through, not line by line
};
void PrintTo(const Equivalent& e, std::ostream* os) { *os << e.pattern; }

class GrepAsLineByLine : public ::testing::TestWithParam<Equivalent> {};

TEST_P(GrepAsLineByLine, PrintsWhatMatchingEachLineAlonePrints) {
  const Equivalent& c = GetParam();
  const pattern::LineSearch search = Compiled(c.pattern);
  EXPECT_EQ(search.Bound(), c.bound);
  const testing_program::BbsTree tree;
  WriteDay(tree, kToday, 0, EdgeDay());
  // A day longer than a read, its lines across the reads' edges, with a line
  // longer than a read.
  std::string big;
  for (int i = 0; big.size() < 3 * store::LineRuns::kRead; ++i) {
    big += EdgeDay() + "\n" + std::to_string(i) + " Logon JOHN\r\n";
  }
  for (int i = 0; i < 40000; ++i) big += "xyz LOG\r"[i % 8];
  big += "\r\nlast\r\n";
  WriteDay(tree, kToday, 1, big);
  const app::GrepResult r = app::GrepDayLogs(search, tree.Base() + "DATA/LOGS/", kToday, 2);
  EXPECT_EQ(FirstDifference(r.out, LineByLine(EdgeDay(), "030126", c.pattern) + LineByLine(big, "022826", c.pattern)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Patterns, GrepAsLineByLine,
                         ::testing::Values(Equivalent{"^", true}, Equivalent{"", true}, Equivalent{"x*", true},
                                           Equivalent{"$", true}, Equivalent{"^$", true}, Equivalent{"^ $", true},
                                           Equivalent{" $", true}, Equivalent{"c$", true}, Equivalent{"^[^x]*$", true},
                                           Equivalent{"[^A-Z]$", true}, Equivalent{"[^A]{2}", true},
                                           Equivalent{"\\s$", true}, Equivalent{"\\S$", true}, Equivalent{"\\W$", true},
                                           Equivalent{"\\r", true}, Equivalent{"\\r$", true}, Equivalent{".$", true},
                                           Equivalent{"^.{255}$", true}, Equivalent{"^.{254}$", true},
                                           Equivalent{"^E$", true}, Equivalent{"e\\b", true}, Equivalent{"logon", true},
                                           Equivalent{"Logon", true}, Equivalent{"(?i)LOGON J", true},
                                           Equivalent{"LOG\\r|^[0-9]+ ", true}, Equivalent{"[[:space:]]$", true},
                                           Equivalent{"c(?!.)", false}, Equivalent{"(?<!\\s)x", false},
                                           Equivalent{"\\Aabc", false}, Equivalent{".*+\\b", false}));

TEST(GrepDays, DaysPassedOnInPartsWhileOthersAreReadComeOutInDayOrder) {
  // Logs long enough to be read on several threads, each day printing more
  // than a later day may keep waiting.
  const testing_program::BbsTree tree;
  constexpr int kDays = 20;
  std::string want;
  for (int k = 0; k < kDays; ++k) {
    std::string log;
    const console::Date d = documents::DaysBefore(kToday, k);
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", d.month, d.day, d.year % 100);
    for (int i = 0; i < 60000; ++i) {
      const std::string line = "day " + std::to_string(k) + " line " + std::to_string(i) + " of many";
      log += line + "\r\n";
      want += std::string(stamp) + ":" + std::to_string(i) + ":" + line + "\n";
    }
    WriteDay(tree, kToday, k, log);
  }
  std::string got;
  int parts = 0;
  const app::GrepResult r =
      app::GrepDayLogs(Compiled("^day"), tree.Base() + "DATA/LOGS/", kToday, kDays, [&](std::string_view text) {
        got += text;
        ++parts;
      });
  EXPECT_EQ(FirstDifference(got, want), "");
  EXPECT_GT(parts, kDays);  // a day's lines went on in parts, not gathered whole
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.matched);
}

// A back-reference over a repeat of two equal alternatives: the
// backtracking matcher tries every way through 40 'a's and gives up; the
// other patterns answer each line.
constexpr std::string_view kCostly = "^(a|a)*\\1b|JOHN";
std::string Aas(size_t n) { return std::string(n, 'a'); }

struct CostlyCase {
  std::string_view pattern;
  std::vector<std::string> days;  // today's log first
  std::string out;
  std::string_view costly;
};

TEST(GrepDays, ALineThePatternGivesUpOnStopsTheRunAfterTheLinesBeforeIt) {
  const std::string aacb = Aas(40) + "cb\n";
  const CostlyCase cases[] = {
      {kCostly,
       {"JOHN aab\n" + aacb + "aab JOHN\n"},
       "030126:0:JOHN aab\n",
       "Lomvik: the pattern is too costly at line 1 of 030126.log.\n"},
      // numbered through a long line's pieces and the empty line
      {kCostly,
       {"JOHN\n\n" + std::string(255, 'x') + aacb},
       "030126:0:JOHN\n",
       "Lomvik: the pattern is too costly at line 3 of 030126.log.\n"},
      // an earlier day printed whole, the later day neither printed nor told
      {kCostly,
       {"JOHN aab\n", "x\n" + aacb + "JOHN\n", "JOHN\n"},
       "030126:0:JOHN aab\n",
       "Lomvik: the pattern is too costly at line 1 of 022826.log.\n"},
      {"(a)\\1b", {"JOHN aab\n" + aacb + "aab JOHN\n"}, "030126:0:JOHN aab\n030126:2:aab JOHN\n", ""},
      {"(?=.*JOHN)aab", {"JOHN aab\n" + aacb + "aab JOHN\n"}, "030126:2:aab JOHN\n", ""},
      {"a+cb", {"JOHN aab\n" + aacb}, "030126:1:" + aacb, ""},
  };
  for (const CostlyCase& c : cases) {
    const testing_program::BbsTree tree;
    for (size_t k = 0; k < c.days.size(); ++k) WriteDay(tree, kToday, static_cast<int>(k), c.days[k]);
    const app::GrepResult r =
        app::GrepDayLogs(Compiled(c.pattern), tree.Base() + "DATA/LOGS/", kToday, static_cast<int>(c.days.size()));
    EXPECT_EQ(r.out, c.out) << c.pattern;
    EXPECT_EQ(r.costly, c.costly) << c.pattern;
  }
}

// The binary, with today's log written under today's date.
struct ExitCase {
  std::string_view name;
  std::string args;
  bool withNode;
  bool withLog;
  int code;
  std::string_view out;
  std::string_view err;  // a piece of standard error
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class GrepExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(GrepExit, GivesGrepsCodes) {
  const ExitCase& c = GetParam();
  const testing_program::BbsTree tree;
  const console::Date today = console::BatchBackend().Today();
  tree.Write("data/logs/.keep", "");
  if (c.withLog) WriteDay(tree, today, 0, "++ (0012)  JOHN DOE  Logon\nE  Read mail\n");
  const std::string node = c.withNode ? "SBBSNODE=" + tree.Node() + " " : std::string();
  const std::string errFile = tree.Path("stderr");
  const testing_program::CommandRun run =
      testing_program::RunCommand("cd / && env -i " + node + LOMVIK_BINARY + " --grep " + c.args + " 2>" + errFile);
  EXPECT_EQ(run.code, c.code);
  std::string out = run.out;
  if (c.code == 0) out = out.substr(out.find(':'));  // the day's stamp is today's
  EXPECT_EQ(out, c.out);
  EXPECT_NE(tree.Read("stderr").find(c.err), std::string::npos) << tree.Read("stderr");
}

TEST(GrepExitCostly, TheLinesBeforeThenTheLineGivenUpOnAndTwo) {
  const testing_program::BbsTree tree;
  const console::Date today = console::BatchBackend().Today();
  WriteDay(tree, today, 0, "JOHN DOE\n" + Aas(40) + "cb\nJOHN\n");
  const std::string errFile = tree.Path("stderr");
  const testing_program::CommandRun run =
      testing_program::RunCommand("cd / && env -i SBBSNODE=" + tree.Node() + " " + LOMVIK_BINARY + " --grep '" +
                                  std::string(kCostly) + "' 2>" + errFile);
  char stamp[8];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", today.month, today.day, today.year % 100);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, std::string(stamp) + ":0:JOHN DOE\n");
  EXPECT_EQ(tree.Read("stderr"), "Lomvik: the pattern is too costly at line 1 of " + std::string(stamp) + ".log.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrepExit,
    ::testing::Values(ExitCase{"Matched", "'j.hn'", true, true, 0, ":0:++ (0012)  JOHN DOE  Logon\n", ""},
                      ExitCase{"CapitalsCountOverDays", "--days 3 'READ'", true, true, 1, "", ""},
                      ExitCase{"NothingMatched", "'^S!'", true, true, 1, "", ""},
                      ExitCase{"BadPattern", "'(logon'", true, true, 2, "",
                               "bad pattern: missing closing parenthesis at offset 6"},
                      ExitCase{"NoSbbsnode", "logon", false, true, 2, "", "SBBSNODE environment variable not found."},
                      ExitCase{"NoLog", "logon", true, false, 2, "", "no daily log found in"},
                      ExitCase{"NoPattern", "--days 2", true, true, 2, "", "usage: lomvik --grep PATTERN"},
                      ExitCase{"BadDays", "--days 0 logon", true, true, 2, "", "usage: lomvik --grep PATTERN"},
                      ExitCase{"DashPatternAfterDoubleDash", "-- '-? Read'", true, true, 0, ":1:E  Read mail\n", ""},
                      ExitCase{"OutputNotWritten", "'j.hn' >/dev/full", true, true, 2, "", ""}),
    [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

}  // namespace
