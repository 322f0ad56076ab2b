// lomvik --grep: the matching lines of each day's log, today first, as
// "MMDDYY:N:" and the line's bytes, N the viewer's line number (also past
// the lines the viewer's index holds), the logon lists left out; and the
// binary's exit codes and messages, grep's 0, 1 and 2.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/grep_option.h"
#include "console/batch.h"
#include "documents/doc_select.h"
#include "pattern/line_search.h"
#include "tests/test_program.h"

namespace {

pattern::LineSearch Compiled(std::string_view p) {
  return std::get<pattern::LineSearch>(pattern::LineSearch::Compile(p));
}

// The log of a day at its name in lower case, as the BBS writes it.
void WriteDay(const testing_program::BbsTree& tree, console::Date today, int back, std::string_view text,
              std::string_view ext = "log") {
  std::string name = frame::DayLogName("data/logs/", today, back);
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
  const frame::GrepResult r = frame::GrepDayLogs(Compiled("john doe"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(r.out,
            "030126:1:++ (0012)  JOHN DOE  Logon\n"
            "022726:2:++ (0012)  John Doe  Logon\n");  // the line's bytes as stored: the loader took the CR
  EXPECT_TRUE(r.matched);
  EXPECT_TRUE(r.anyRead);
  EXPECT_EQ(r.problems, "");

  const frame::GrepResult none = frame::GrepDayLogs(Compiled("JOHN DOE"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(none.out, "030126:1:++ (0012)  JOHN DOE  Logon\n");  // a capital: case counts

  const frame::GrepResult nothing = frame::GrepDayLogs(Compiled("^S!"), tree.Base() + "DATA/LOGS/", kToday, 3);
  EXPECT_EQ(nothing.out, "");
  EXPECT_FALSE(nothing.matched);
  EXPECT_TRUE(nothing.anyRead);
}

TEST(GrepDays, EveryLineOfALogLongerThanTheIndexIsSearched) {
  const testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 12500; ++i) log += (i == 3 || i == 12400 ? "hit " : "line ") + std::to_string(i) + "\n";
  WriteDay(tree, kToday, 0, log);
  const frame::GrepResult r = frame::GrepDayLogs(Compiled("^hit"), tree.Base() + "DATA/LOGS/", kToday, 1);
  EXPECT_EQ(r.out, "030126:3:hit 3\n030126:12400:hit 12400\n");
}

TEST(GrepDays, ManyDaysOnThreadsComeOutInDayOrder) {
  const testing_program::BbsTree tree;
  for (int k = 0; k < 20; ++k) WriteDay(tree, kToday, k, "day " + std::to_string(k) + "\n");
  const frame::GrepResult r = frame::GrepDayLogs(Compiled("^day"), tree.Base() + "DATA/LOGS/", kToday, 20);
  std::string want;
  for (int k = 0; k < 20; ++k) {
    const console::Date d = frame::DaysBefore(kToday, k);
    char stamp[8];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", d.month, d.day, d.year % 100);
    want += std::string(stamp) + ":0:day " + std::to_string(k) + "\n";
  }
  EXPECT_EQ(r.out, want);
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

INSTANTIATE_TEST_SUITE_P(
    Cases, GrepExit,
    ::testing::Values(ExitCase{"Matched", "'j.hn'", true, true, 0, ":0:++ (0012)  JOHN DOE  Logon\n", ""},
                      ExitCase{"CapitalsCountOverDays", "--days 3 'READ'", true, true, 1, "", ""},
                      ExitCase{"NothingMatched", "'^S!'", true, true, 1, "", ""},
                      ExitCase{"BadPattern", "'(logon'", true, true, 2, "",
                               "bad pattern: missing closing parenthesis at offset 6"},
                      ExitCase{"NoSbbsnode", "logon", false, true, 2, "", "SBBSNODE environment variable not found."},
                      ExitCase{"NoReadableLog", "logon", true, false, 2, "", "no daily log could be read"},
                      ExitCase{"NoPattern", "--days 2", true, true, 2, "", "usage: lomvik --grep PATTERN"},
                      ExitCase{"BadDays", "--days 0 logon", true, true, 2, "", "usage: lomvik --grep PATTERN"},
                      ExitCase{"DashPatternAfterDoubleDash", "-- '-? Read'", true, true, 0, ":1:E  Read mail\n", ""}),
    [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

}  // namespace
