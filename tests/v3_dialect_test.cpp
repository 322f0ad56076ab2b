// The daily log that the current BBS (3.x) writes: how a document's dialect
// is chosen, the colours of the codes only 3.x writes, its counting rules
// (new users per call, speeds from the "@S" line, the new codes), and the
// error log's one-line layout. The same lines in a DOS-dialect log keep the
// older rules.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "stats/event_counts.h"
#include "store/log_dialect.h"
#include "store/quiet_load.h"
#include "tests/counts_text.h"
#include "tests/hand_document.h"
#include "tests/line_colour_fixture.h"
#include "tests/test_program.h"

namespace {

using namespace line_colour;
using stats::Event;
using stats::EventCounts;
using store::LogDialect;
using store::LogFormat;
using testing_program::BbsTree;

// --- choosing the dialect ---

TEST(LogDialect, FormatNamesAndTheCodesThatOnly3xWrites) {
  EXPECT_EQ(store::ParseLogFormat("dos"), LogFormat::kDos);
  EXPECT_EQ(store::ParseLogFormat("v3"), LogFormat::kV3);
  EXPECT_EQ(store::ParseLogFormat("auto"), LogFormat::kAuto);
  for (const char* bad : {"", "DOS", "v4", "dos "}) EXPECT_EQ(store::ParseLogFormat(bad), std::nullopt) << bad;

  for (const char* line :
       {"@+ Telnet  host [1.2.3.4]", "@* Identity: bob", "@S sexpots connection detected at 2400 bps",
        "N- SSH !New user registration canceled", "EN sent NetMail to Bob (1:2/3)", ">> Minute Adjustment: -5",
        "Q! Invalid conference number 7", "!% BOB #3 Expired", "M+ moved message from A to B"})
    EXPECT_TRUE(store::HasV3Code(line)) << line;
  for (const char* line : {"@  10:05p  Mon", "N  New user: BOB", "E+ sent e-mail", " >> indented", "@", ">", "",
                           "M  other", "Q+ other", "!* Auto-Deleted"})
    EXPECT_FALSE(store::HasV3Code(line)) << line;
}

TEST(LogDialect, TheLoaderChoosesByTheFilesOwnLines) {
  struct Case {
    const char* name;
    std::string log;
    LogFormat format;
    LogDialect dialect;
  };
  const std::string dos = "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\r\nN  New user: BOB\r\n";
  const std::string v3 = "@  10:05p  Mon Jan 01 2024            Node   1\r\n@+ Telnet  host [10.0.0.1]\r\n";
  // A long line's second piece begins with ">>" but is no line of its own.
  const std::string cut = "   " + std::string(252, 'x') + ">> Minute Adjustment: -5\r\n";
  const Case cases[] = {
      {"dos log", dos, LogFormat::kAuto, LogDialect::kDos},
      {"3.x log", v3, LogFormat::kAuto, LogDialect::kV3},
      {"named dos", v3, LogFormat::kDos, LogDialect::kDos},
      {"named v3", dos, LogFormat::kV3, LogDialect::kV3},
      {"a piece of a long line", dos + cut, LogFormat::kAuto, LogDialect::kDos},
      {"3.x code on the last line", dos + "!% BOB #3 Expired", LogFormat::kAuto, LogDialect::kV3},
  };
  for (const Case& c : cases) {
    BbsTree tree;
    tree.Write("data/logs/122426.log", c.log);
    store::Document doc;
    doc.Format = c.format;
    ASSERT_EQ(store::LoadQuietly(tree.Path("data/logs/122426.log"), true, doc), 0) << c.name;
    EXPECT_EQ(doc.Dialect, c.dialect) << c.name;
  }
}

// --- colours ---

void V3(LineDrawing& d) { d.doc.Dialect = LogDialect::kV3; }
void Dos(LineDrawing&) {}

// Each code only 3.x writes takes the colours of its nearest older kind; in
// a DOS log the same lines keep the older rules (the normal colour, or the
// logon-list rule for ">>", which draws a line past the log in the normal
// colour).
TEST(V3Colour, NewCodesTakeTheirNearestKindsColours) {
  const Key con = K('o', &CS::ModemConOdd), even = K('e', &CS::ModemConEven);
  // clang-format off
  const std::vector<ColourCase> v3 = {
      {"@+ Telnet  host  [1.2.3.4]", "oooooooooeoooooeo*", {con, even}},
      {"@* Identity: bob", "o*", {con, even}},
      {"@S sexpots connection detected at 28800 bps", "o*", {con, even}},
      {"N- SSH !New user registration canceled", "X*", {K('X', &CS::NewUserFal)}},
      {"EN sent NetMail to Bob (1:2/3)", "X*", {K('X', &CS::EmailSenOdd)}},
      {">> Minute Adjustment: -5", "XXXXXXXXXXXXXXXXXXXXXYYY", {K('X', &CS::MinutesOdd), K('Y', &CS::MinutesEven)}},
      {"M+ moved message from Main Fun on DOVE-Net Jokes", "X*", {K('X', &CS::PostAddOdd), K('Y', &CS::PostAddEven)}},
      {"M+ moved message from Local Sysops to DOVE-Net General", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXYYYYYYYYYYYYYYYY",
       {K('X', &CS::PostAddOdd), K('Y', &CS::PostAddEven)}},
      // The area after " on ", not after the "on" of "Jon" or "Money".
      {"P+ posted to Jon on Main Money Talk", "XXXXXXXXXXXXXXXXXXXXYYYYYYYYYYYYYYY",
       {K('X', &CS::PostAddOdd), K('Y', &CS::PostAddEven)}},
      {"P+ posted QWK message on DOVE-Net General", "XXXXXXXXXXXXXXXXXXXXXXXXXYYYYYYYYYYYYYYYY",
       {K('X', &CS::PostAddOdd), K('Y', &CS::PostAddEven)}},
      // The user named under "!*" and "!%" as "Auto-Deleted" once was.
      {"   Purged Bob #12", "X*", {K('X', &CS::SbbsMessAuto)}},
      {"   Bob Money #12 Expired", "X*", {K('X', &CS::SbbsMessAuto)}},
      {"   Expired, Bob", "XXXXXXXXXXYX*", {K('X', &CS::UserKeyPress), K('Y', &CS::UserKeyPressComa)}},
      {"   Auto-Deleted Bob #12", "X*", {K('X', &CS::SbbsMessAuto)}},
      {"Q! Invalid conference number 7", "X*", {K('X', &CS::PostErr)}},
      {"!% BOB #3 Expired", "X*", {K('X', &CS::NodeErr)}},
      {"   Maximum user input inactivity exceeded", "X*", {K('X', &CS::SbbsMessInac)}},
      // The older codes keep their colours.
      {"N  New user registration begun", "X*", {K('X', &CS::NewUserBeg)}},
      {"@  10:05p  Mon", "oeoooooooeo*", {con, even}},
  };
  const std::vector<ColourCase> dos = {
      {"@+ Telnet  host  [1.2.3.4]", "n*", {}},
      {"@S sexpots connection detected at 28800 bps", "n*", {}},
      {"N- SSH !New user registration canceled", "n*", {}},
      {"EN sent NetMail to Bob (1:2/3)", "n*", {}},
      {">> Minute Adjustment: -5", "n*", {}},
      {"Q! Invalid conference number 7", "n*", {}},
      {"!% BOB #3 Expired", "n*", {}},
      {"   Maximum user input inactivity exceeded", "X*", {K('X', &CS::SbbsTextDefault)}},
      {"P+ posted to Jon on Main", "XXXXXXXXXXXXXXXXYYYYYYYY", {K('X', &CS::PostAddOdd), K('Y', &CS::PostAddEven)}},
      {"   Purged Bob #12", "X*", {K('X', &CS::SbbsTextDefault)}},
      {"   Bob #12 Expired", "X*", {K('X', &CS::SbbsTextDefault)}},
  };
  // clang-format on
  ExpectCases(store::Kind::kDailyLog, v3, V3);
  ExpectCases(store::Kind::kDailyLog, dos, Dos);
}

// --- counting ---

EventCounts Count(std::initializer_list<std::string_view> lines, LogDialect dialect) {
  testing_document::HandDocument hand(lines);
  hand.doc.Dialect = dialect;
  return stats::CountEvents(hand.doc);
}

using testing_counts::Describe;

struct Figure {
  Event event;
  uint16_t count;
};
EventCounts Expect(std::initializer_list<Figure> figures) {
  EventCounts c;
  for (const Figure& f : figures) c[f.event] = f.count;
  return c;
}

constexpr std::string_view kCall = "@  10:05p  Mon Jan 01 2024            Node   1";
constexpr std::string_view kEnd = "@- 10:35p  T: 30   R:  2   P:  0   E:  0   F:  0   U:   0 0   D:   0 0";

TEST(V3Counting, NewUsersArePerCall) {
  struct Case {
    const char* name;
    std::initializer_list<std::string_view> lines;
    EventCounts v3;
    EventCounts dos;  // the same lines by the older rules
  };
  const Event est = Event::ModemConnectionEstablished, ter = Event::ModemConnectionTerminated;
  const Event begins = Event::NewUserBegins, fails = Event::NewUserFails, fin = Event::NewUserFinishes;
  // clang-format off
  const Case cases[] = {
      {"a registration writes two N lines",
       {kCall, "N  New user registration begun", "N  New user: Ada (real name: Ada L, handle: ada)",
        "N+ New user registration completed", kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fin, 1}}),
       Expect({{est, 1}, {ter, 1}, {begins, 2}, {fin, 1}})},
      {"two failing lines and a warning in one call make one failure",
       {kCall, "N  New user registration begun", "N! Warning: same IP address as user #12 BOB",
        "N! failed magic word: 'xyzzy'", "N! Aborted feedback", kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fails, 1}}),
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fails, 3}})},
      {"a warning alone is no failure",
       {kCall, "N  New user registration begun", "N! Warning: same IP address as user #12 BOB",
        "N+ New user registration completed", kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fin, 1}}),
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fails, 1}, {fin, 1}})},
      {"a warning in a registration left unfinished is no failure",
       {kCall, "N  New user registration begun", "N! Warning: same IP address as user #12 BOB",
        "N! Rejected RLogin password for new user", kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 1}}),
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fails, 2}})},
      {"a failed attempt in a call that completes is no failure",
       {kCall, "N  New user registration begun", "N! NUP Attempted: 'guess'", "N+ New user registration completed",
        kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fin, 1}}),
       Expect({{est, 1}, {ter, 1}, {begins, 1}, {fails, 1}, {fin, 1}})},
      {"a cancelled sign-up fails; every call is counted apart",
       {kCall, "N- SSH !New user registration canceled", kEnd, "", kCall, "N! System is closed to new users", kEnd,
        "", kCall, "N  New user registration begun", "N  New user: Bob", "N+ New user registration completed"},
       Expect({{est, 3}, {ter, 2}, {begins, 1}, {fails, 2}, {fin, 1}}),
       Expect({{est, 3}, {ter, 2}, {begins, 2}, {fails, 1}, {fin, 1}})},
      {"lines before the first call are a call of their own",
       {"N  New user: Old", kCall, "N  New user registration begun", kEnd},
       Expect({{est, 1}, {ter, 1}, {begins, 2}}),
       Expect({{est, 1}, {ter, 1}, {begins, 2}})},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Count(c.lines, LogDialect::kV3)), Describe(c.v3)) << c.name;
    EXPECT_EQ(Describe(Count(c.lines, LogDialect::kDos)), Describe(c.dos)) << c.name;
  }
}

// A line's own events in a 3.x log, beside what the older rules make of it.
TEST(V3Counting, TheCodesAndTextsOf3x) {
  struct Case {
    std::string_view line;
    EventCounts v3;
    EventCounts dos;
  };
  const EventCounts none;
  // clang-format off
  const Case cases[] = {
      {"C  paged sysop for chat", Expect({{Event::ChatFunction, 1}}), none},
      {"C  sent message to all nodes", Expect({{Event::ChatFunction, 1}}), none},
      {"C! Chat failed", Expect({{Event::ChatFunction, 1}}), Expect({{Event::ChatFunction, 1}})},
      {"E+ sent e-mail to Bob #12", Expect({{Event::SentEmail, 1}}), Expect({{Event::SentEmail, 1}})},
      {"EN sent NetMail to Bob (1:2/3)", Expect({{Event::SentEmail, 1}}), none},
      {">> Minute Adjustment: -5", Expect({{Event::LostMinutes, 1}}), none},
      {"*- Minute Adjustment: -5", Expect({{Event::LostMinutes, 1}}), Expect({{Event::LostMinutes, 1}})},
      {"   Maximum user input inactivity exceeded", Expect({{Event::UserInactive, 1}}), none},
      {"   Inactive", Expect({{Event::UserInactive, 1}}), Expect({{Event::UserInactive, 1}})},
      {"X! hung-up in external program", Expect({{Event::UserHangUp, 1}}), none},
      {"!% BOB #3 Expired", Expect({{Event::AutoDeletedUser, 1}}), none},
      {"!* Purged BOB #3", Expect({{Event::AutoDeletedUser, 1}}), Expect({{Event::AutoDeletedUser, 1}})},
      // ">>", "M" and "Q" lines are prefixed in 3.x: no text rule looks at them.
      {">> Hung up Inactive", Expect({{Event::LostMinutes, 1}}),
       Expect({{Event::UserHangUp, 1}, {Event::UserInactive, 1}})},
      {"M+ Hung up", none, Expect({{Event::UserHangUp, 1}})},
      {"Q! Inactive", none, Expect({{Event::UserInactive, 1}})},
      // An "@S" line gives no connection of its own; its speed is one row.
      {"@S sexpots connection detected at 300 bps", none, none},
      {"@S sexpots connection detected at 1200 bps", none, none},
      {"@S sexpots connection detected at 2400 bps", Expect({{Event::Connection2400, 1}}), none},
      {"@S sexpots connection detected at 7200 bps", Expect({{Event::Connection2400, 1}}), none},
      {"@S sexpots connection detected at 9600 bps", Expect({{Event::Connection9600, 1}}), none},
      {"@S sexpots connection detected at 12000 bps", Expect({{Event::Connection9600, 1}}), none},
      {"@S sexpots connection detected at 14400 bps", Expect({{Event::Connection14400, 1}}), none},
      {"@S sexpots connection detected at 16800 bps", Expect({{Event::Connection14400, 1}}), none},
      {"@S sexpots connection detected at 19200 bps", Expect({{Event::Connection28800, 1}}), none},
      {"@S sexpots connection detected at 33600 bps", Expect({{Event::Connection28800, 1}}), none},
      {"@S sexpots connection detected at 4294967296000 bps", Expect({{Event::Connection28800, 1}}), none},
      {"@S sexpots connection detected at bps", none, none},
      {"@S sexpots connection detected 9600 bps", none, none},
      // The older speed texts still count where they stand.
      {"@  Node 1 9600bps", Expect({{Event::ModemConnectionEstablished, 1}, {Event::Connection9600, 1}}),
       Expect({{Event::ModemConnectionEstablished, 1}, {Event::Connection9600, 1}})},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(Count({c.line}, LogDialect::kV3)), Describe(c.v3)) << c.line;
    EXPECT_EQ(Describe(Count({c.line}, LogDialect::kDos)), Describe(c.dos)) << c.line;
  }
}

// --- the error log ---

// The current BBS's one detail line: each value in the colour its label has
// in the older layout, the cause the BBS wrote in light red.
TEST(V3Colour, ErrorLogDetailLine) {
  const std::vector<Key> keys = {{'w', 0x0F}, {'.', 0x07}, {'g', 0x02}, {'c', 0x03}, {'r', 0x0C}, {'y', 0x0E}};
  struct Case {
    std::string line;
    std::string colours;
  };
  // clang-format off
  const Case cases[] = {
      {"term Node 3 !ERROR 2 (No file) in x.c line 4 (f) opening \"/a\" access=1",
       "wwwwwwwwwwwwwwwwww.g.rrrrrrrrr....ccc......g..c..yyyyyyy.cccc........g"},
      {"term Node 1 <Bob> !ERROR in x.c line 9 (f) reading \"o\" access=12 ",
       "wwwwwwwwwwwwwwwwwwwwwwww....ccc......g..c..yyyyyyy.ccc........gg."},
      // Cut at the screen's 78 characters, the fields found in what is shown.
      {"term Node 3 <Bob> !ERROR 2 (No such file) in logon.cpp line 41 (logon) opening \"/sbbs\"",
       "wwwwwwwwwwwwwwwwwwwwwwww.g.rrrrrrrrrrrrrr....ccccccccc......gg..ccccc..yyyyyyy."},
  };
  // clang-format on
  for (const Case& c : cases) {
    LineDrawing d(store::Kind::kErrorLog);
    d.Draw(c.line);
    const std::string& want = c.colours;
    EXPECT_EQ(d.Shown(0, static_cast<int>(want.size())), c.line.substr(0, want.size()));
    EXPECT_EQ(d.Letters(static_cast<int>(want.size()), keys), want) << c.line;
  }

  // The header stays white; named dos, the detail line is a header too.
  LineDrawing header(store::Kind::kErrorLog);
  header.Draw("Mon Jan  1 22:05:09 2024 master/1a2b3c4 vert");
  EXPECT_EQ(header.Letters(10, keys), "wwwwwwwwww");
  LineDrawing dos(store::Kind::kErrorLog);
  dos.doc.Format = LogFormat::kDos;
  dos.Draw(cases[0].line);
  EXPECT_EQ(dos.Letters(40, keys), std::string(40, 'w'));
}

}  // namespace
