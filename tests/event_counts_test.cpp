// Counting the events of a daily log: the classification of single lines,
// and which lines of a document are counted.
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stats/event_counts.h"
#include "tests/counts_text.h"
#include "tests/hand_document.h"

namespace {

using stats::Event;
using stats::EventCounts;

using testing_document::HandDocument;

// Adds one for each listing, so an event named three times is expected to count three; the order
// of the list makes no difference.
EventCounts Expect(std::initializer_list<Event> events) {
  EventCounts c;
  for (Event e : events) ++c[e];
  return c;
}

using testing_counts::Describe;

// The expected side is the whole tally, so an event too many fails the row just as a missing one
// does.
struct LineCase {
  std::string line;
  EventCounts expected;
};

// With the 7 characters of "Hung up" behind it the text ends on character 71 + 7 = 78, the last
// that counts; one more "x" in front moves its end to 79, and the line then counts nothing.
const std::string k71(71, 'x');

// The speed rows show two sides of one rule: 14400bps written twice counts one, while 22000bps,
// 24000bps and 28800bps in one line count three, being three texts that add to the same event. The
// limit rows go by sums: 2 + 69 + 7 = 78 characters still count, 2 + 70 + 7 = 79 do not.
TEST(CountLine, EveryRuleAddsWhatItNames) {
  // clang-format off
  const LineCase cases[] = {
      {"@  07:15p  Tue Mar 04 1997  Node   1  300bps", Expect({Event::ModemConnectionEstablished})},
      {"@- 07:45p  T: 30   R: 12   P:  1", Expect({Event::ModemConnectionTerminated})},
      {"@! Dropping DTR Failed", Expect({Event::ModemError})},
      {"@R RIPSCRIP015400", Expect({Event::ModemConnectionRipScript})},
      {"@  Node 1 14400bps (14.4/ARQ)", Expect({Event::ModemConnectionEstablished, Event::Connection14400})},
      {"@  Node 1 9600bps", Expect({Event::ModemConnectionEstablished, Event::Connection9600})},
      {"@  Node 1 2400bps", Expect({Event::ModemConnectionEstablished, Event::Connection2400})},
      // The speeds are tested whatever the second character is.
      {"@  28800bps after 14400bps",
       Expect({Event::ModemConnectionEstablished, Event::Connection28800, Event::Connection14400})},
      {"@- 22000bps 24000bps 28800bps",
       Expect({Event::ModemConnectionTerminated, Event::Connection28800, Event::Connection28800,
               Event::Connection28800})},
      {"@? 9600bps", Expect({Event::Connection9600})},
      // A speed is the text before "bps" wherever it stands, counted once a line.
      {"@? 19600bps", Expect({Event::Connection9600})},
      {"@? 14400bps and 14400bps again", Expect({Event::Connection14400})},
      {"@?14400bps2400bps", Expect({Event::Connection14400, Event::Connection2400})},
      {"@? 14400 bps 2400bp 9600BPS 28800bp s", EventCounts{}},
      {"@? bps9600bps", Expect({Event::Connection9600})},
      // ends on the 78th
      {"@?" + std::string(69, ' ') + "9600bps", Expect({Event::Connection9600})},
      {"@?" + std::string(70, ' ') + "9600bps", EventCounts{}},  // past it
      {"++ (0012)  JOHN DOE                   Logon 1234 - 1", Expect({Event::UserLogons})},
      {"+! Unknown User 'BOB'", Expect({Event::LogonErrors})},
      {"N  New user: JANE ROE", Expect({Event::NewUserBegins})},
      {"N+ Successful new user logon", Expect({Event::NewUserFinishes})},
      {"N! Failed magic word: 'xyzzy'", Expect({Event::NewUserFails})},
      {"S! JOHN DOE #12 System password attempt", Expect({Event::SysopSecurityError})},
      {"S- Removed Node Lock", Expect({Event::SysopDisabling})},
      {"S+ Changed into JANE ROE #57", Expect({Event::SysopEnabling})},
      {"P! Duplicate message", Expect({Event::PostingError})},
      {"P+ Posted on MAIN General Chat", Expect({Event::PostedMessage})},
      {"P- Removed post from MAIN General Chat", Expect({Event::RemovedMessage})},
      {"E! Duplicate message", Expect({Event::EmailError})},
      {"E+ E-mailed JANE ROE #57", Expect({Event::SentEmail})},
      {"E- Deleted mail", Expect({Event::DeletedEmail})},
      {"E  Read mail", Expect({Event::ReadEmail})},
      {"C! Chat", Expect({Event::ChatFunction})},
      {"U! Attempted to upload TEST.ZIP", Expect({Event::AttemptedUpload})},
      {"U+ Uploaded TEST.ZIP to MAIN Uploads", Expect({Event::Upload})},
      {"U- Removed TEST.ZIP from MAIN Uploads", Expect({Event::RemovedUpload})},
      {"D! Attempted to download DOOM19S.ZIP", Expect({Event::AttemptedDownload})},
      {"D- Downloaded DOOM19S.ZIP from GAMES Shareware", Expect({Event::Download})},
      {"X- Ran external: Trade Wars 2002", Expect({Event::ExternalProgram})},
      {"$- Credit Adjustment: -102400", Expect({Event::LostCredits})},
      {"$+ Credit Adjustment: 1,000", Expect({Event::GainedCredits})},
      {"*+ Minute Adjustment: 30", Expect({Event::GainedMinutes})},
      {"*- Minute Adjustment: -30", Expect({Event::LostMinutes})},
      {"T- Read Text File: RULES.TXT", Expect({Event::ReadTextFile})},
      {"!! NODE.DAB COLLISION - Count: 3", Expect({Event::NodeError})},
      {"!* Node  1  Tue Mar 04 1997", Expect({Event::AutoDeletedUser})},
      {"   Hung up", Expect({Event::UserHangUp})},
      {"   Inactive", Expect({Event::UserInactive})},
      {"7 Hung up", Expect({Event::UserHangUp})},
      {"@  Hung up", Expect({Event::ModemConnectionEstablished})},  // not a hang-up after "@"
      {"   Hung up, then Inactive", Expect({Event::UserHangUp, Event::UserInactive})},
      {k71 + "Hung up", Expect({Event::UserHangUp})},  // ends on the 78th character
  };
  // clang-format on
  for (const LineCase& c : cases) {
    // A new tally for each row, so that one line's events cannot reach the next comparison.
    EventCounts got;
    stats::CountLine(c.line, got);
    EXPECT_EQ(got, c.expected) << '"' << c.line << "\" gave " << Describe(got);
  }
}

// The speeds on random "@" lines of digits, "bps" and its pieces, against the
// rule as the texts "14400bps" ... "28800bps" each found anywhere in the first
// 78 characters.
TEST(CountLine, SpeedsAreEachTextFoundInTheLine) {
  // Three of the texts share Connection28800, so that figure can reach 3 on a single line while
  // the other speeds stay at 0 or 1.
  const std::pair<std::string_view, Event> texts[] = {
      {"14400bps", Event::Connection14400}, {"9600bps", Event::Connection9600},   {"2400bps", Event::Connection2400},
      {"22000bps", Event::Connection28800}, {"24000bps", Event::Connection28800}, {"28800bps", Event::Connection28800},
  };
  // The seed is fixed and the generator's raw numbers are used without a distribution, whose
  // results may differ between libraries, so the same lines come up in each run and a failure can
  // be repeated.
  std::mt19937 rng(78);
  // Whole and broken pieces, so that speeds arise by joining: "2", "400", "b", "ps" give 2400bps,
  // and "1", "960", "0", "bps" give 19600bps, in which 9600bps must still be found.
  constexpr std::string_view kPieces[] = {"0", "1", "2", "4", "6", "8", "9", "bps", "b", "ps", " ", "00", "400", "960"};
  for (int n = 0; n < 20000; ++n) {
    // The second character alternates, since the speeds must not depend on it. Before each piece
    // the line ends with a chance of 1 in 24, and at 90 characters at the latest; the longest is
    // 89 + 3 = 92, so a speed can straddle the limit of 78.
    std::string line = n % 2 ? "@ " : "@-";
    while (line.size() < 90 && rng() % 24 != 0) line += kPieces[rng() % std::size(kPieces)];
    EventCounts want;
    // A shorter line is taken whole. A speed cut by the limit is not found: 9600bps beginning on
    // character 73 would end on 79.
    const std::string_view view = std::string_view(line).substr(0, 78);
    for (const auto& [text, event] : texts)
      if (view.find(text) != std::string_view::npos) ++want[event];
    EventCounts got;
    stats::CountLine(line, got);
    // Only the speeds are compared, because a "@ " line also counts an established connection and
    // a "@-" line a terminated one, which the tally built here leaves out.
    for (const Event e : {Event::Connection2400, Event::Connection9600, Event::Connection14400, Event::Connection28800})
      ASSERT_EQ(got[e], want[e]) << '"' << line << '"';
  }
}

// "E" alone counts nothing although "E  Read mail" counts a read mail: a missing second character
// is not taken for a blank. With "@" and the empty line it also covers input too short for a
// two-character prefix.
TEST(CountLine, LinesThatCountNothing) {
  // clang-format off
  const std::string cases[] = {
      "S? a prefix character with a second character no rule names",
      "@? Hung up",         // a prefix line is not tested for the texts
      "+? Hung up Inactive", // nor is any other prefix line
      "   hung up",         // the texts are case-sensitive
      "x" + k71 + "Hung up",  // reaches past the 78th character
      "C  Paged SYSOP on node 1 to private chat",
      "X! Error running external",
      "!: Node  1  Tue Mar 04 1997 03:00 am",
      "L! 03:12a  End of preexisting log entry",
      "@",
      "E",
      "",
      "Node 9600bps",       // speeds count only in "@" lines
  };
  // clang-format on
  for (const std::string& line : cases) {
    EventCounts got;
    stats::CountLine(line, got);
    EXPECT_EQ(got, EventCounts{}) << '"' << line << "\" gave " << Describe(got);
  }
}

// Both appended lines would count if they were read, the first as a second SysopSecurityError and
// the other as a logon, so the tally shows that counting ends with the file's fourth line.
TEST(CountEvents, CountsTheFileLinesTheLastOneIncludedAndNothingAppended) {
  HandDocument d({"@  Node 1 9600bps", "   Hung up", "", "S! password attempt",
                  // appended after the file: a missing logon list's line and the appendix
                  "S! File Not Found > ", "++ appended"},
                 2);
  std::vector<int32_t> seen;
  const EventCounts c = stats::CountEvents(d.doc, [&seen](int32_t n) { seen.push_back(n); });
  EXPECT_EQ(c, Expect({Event::ModemConnectionEstablished, Event::Connection9600, Event::UserHangUp,
                       Event::SysopSecurityError}))
      << Describe(c);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3}));
}

// No lines must give a tally of zeros, and a line that is both first and last must still be
// counted; both calls do without the callback.
TEST(CountEvents, EmptyAndOneLineDocuments) {
  HandDocument empty({});
  EXPECT_EQ(stats::CountEvents(empty.doc), EventCounts{});
  HandDocument one({"++ (0012)  JOHN DOE"});
  EXPECT_EQ(stats::CountEvents(one.doc), Expect({Event::UserLogons}));
}

// The blank line stands first, so it must neither count nor end the walk before the hang-up behind
// it.
TEST(CountEvents, EmptyFileLinesPointAtTheBlankConstant) {
  HandDocument d({"", "   Hung up"});  // an empty line reads as the loader's " "
  EXPECT_EQ(stats::CountEvents(d.doc), Expect({Event::UserHangUp}));
}

}  // namespace
