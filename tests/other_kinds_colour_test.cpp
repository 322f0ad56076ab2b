// The colours of the other document kinds: logon.lst, the QWK hello and
// new-files lists, the guru and error logs, a Telix log and the help file.
#include <gtest/gtest.h>

#include "colouring/error_log.h"
#include "tests/line_colour_fixture.h"

namespace {

using namespace line_colour;

void Plain(LineDrawing&) {}

// A logon.lst record, cut to the 78 characters a fetched line holds.
const std::string kRecord =
    std::string("1  1234   JOHN DOE                  Anytown, CA              19:15 14.4/ARQ 1  ").substr(0, 78);

TEST(LogonListColour, ColumnsByPosition) {
  const Key name = K('N', &CS::LolName), time = K('T', &CS::LolTime), info = K('I', &CS::LolInfo);
  ExpectCases(store::Kind::kLogonList,
              {
                  {kRecord,
                   std::string("N").append(9, 'T').append(22, 'N').append(28, 'I').append(6, 'T').append(12, 'R'),
                   {name, time, info, K('R', &CS::Lol1400)}},
                  // A short record: the rate and time rules start at position 59.
                  {"1  1234   JOHN DOE      9600 12:34 1200x",
                   std::string("N").append(9, 'T').append(22, 'N').append(8, 'I'),
                   {name, time, info}},
              },
              Plain);
}

// The tail of a record, from position 59 on, after the first 59 characters
// of kRecord.
TEST(LogonListColour, RatesAndTimesInTheTail) {
  const std::string head = kRecord.substr(0, 59);
  const std::string headColours = std::string("N").append(9, 'T').append(22, 'N').append(27, 'I');
  struct Tail {
    std::string text;
    std::string colours;
  };
  const std::vector<Tail> tails = {
      {" 9600 19:15", "GGGGGTTTTTT"},
      {" 1200", "AAAAA"},
      {" 2400 ", "WWWWWW"},
      {" 24000", "EEEEEE"},  // 24 and three zeros: a 28800 rate
      {" 24.0", "EEEEE"},
      {" 24:5x", "IIIIII"},            // "24" stops the search: no time here
      {"      28800", "IIIIIIIIIII"},  // "28" and "14" count from position 65
      {"       28800", "IIIIIIEEEEEE"},
      {"      14400", "IIIIIIIIIII"},
      {"       14400", "IIIIIIRRRRRR"},
      {" 19:15 x", "TTTTTTII"},  // the blank after a time
  };
  const std::vector<Key> keys = {K('N', &CS::LolName), K('T', &CS::LolTime), K('I', &CS::LolInfo),
                                 K('G', &CS::Lol9600), K('A', &CS::Lol1200), K('W', &CS::Lol2400),
                                 K('E', &CS::Lol2880), K('R', &CS::Lol1400)};
  std::vector<ColourCase> cases;
  cases.reserve(std::size(tails));
  for (const Tail& t : tails) cases.push_back({head + t.text, headColours + t.colours, keys});
  ExpectCases(store::Kind::kLogonList, cases, Plain);
}

TEST(OtherKindsColour, QwkHelloGuruLogAndNewFiles) {
  const Key colon = K('C', &CS::GuruColon), plain = K('P', &CS::GuruPlain), bracket = K('B', &CS::GuruBracket);
  ExpectCases(store::Kind::kQwkHello, {{"Welcome to the hub: have fun", "C*", {colon}}, {"plain", "C*", {colon}}},
              Plain);
  ExpectCases(store::Kind::kGuruLog,
              {
                  {"[12:00] Node 1", "B*", {bracket, colon}},
                  {"[Multi] hello", "B*", {bracket, plain}},
                  {"Node 1 crashed", "P*", {plain}},
                  {"GURU: What is it?", "C*", {colon}},
              },
              Plain);
  ExpectCases(store::Kind::kNewFiles,
              {
                  {"New files since: 03/04/97", "g*", {C('g', console::kGreen, console::kBlack)}},
                  {"(1) MAIN (3) Uploads", "y*", {C('y', console::kYellow, console::kBlack)}},
                  {"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4", "r*", {C('r', console::kLightRed, console::kBlack)}},
                  {"x\xC4", "r*", {C('r', console::kLightRed, console::kBlack)}},
                  {"TEST.ZIP     +   FREE  A test file", "c*", {C('c', console::kCyan, console::kBlack)}},
                  {"New users", "c*", {C('c', console::kCyan, console::kBlack)}},
              },
              Plain);
}

// The new-files colours change the foreground alone.
TEST(OtherKindsColour, NewFilesKeepTheNormalBackground) {
  LineDrawing d(store::Kind::kNewFiles);
  d.scheme.BackGround = 1;
  d.Draw("(1) MAIN (3) Uploads");
  EXPECT_EQ(d.AttrAt(0), console::MakeAttr(console::kYellow, console::kBlue));
}

TEST(ErrorLogColour, FieldValuesTakeTheLabelsColour) {
  const Key header = C('W', console::kWhite, console::kBlack), grey = C('L', console::kLightGray, console::kBlack);
  const Key cyan = C('C', console::kCyan, console::kBlack), green = C('G', console::kGreen, console::kBlack),
            yellow = C('Y', console::kYellow, console::kBlack);
  ExpectCases(store::Kind::kErrorLog,
              {
                  {"Tue Mar 04 1997 07:15 pm Node  1: JOHN DOE #12", "W*", {header}},
                  {"Unknown modem result code: 'NO CARRIER'", "W*", {header}},
                  {" line: 123", "LLLLLLG*", {grey, green}},
                  {"      file: XFER_MID.C", std::string(11, 'L') + "C*", {grey, cyan}},
                  {"    action: opening", std::string(11, 'L') + "Y*", {grey, yellow}},
                  // The colon of "C:" lies past the label columns.
                  {"    object: C:\\SBBS\\NODE1\\PROTOCOL.LOG", std::string(11, 'L') + "C*", {grey, cyan}},
                  {"    access: 1", std::string(11, 'L') + "G*", {grey, green}},
                  // Only a colon before position 11 starts a value.
                  {"           file: X", "L*", {grey, cyan}},
                  {"       file: X", "L*", {grey, cyan}},
                  {" other: x", "L*", {grey}},
              },
              Plain);
}

TEST(ErrorLogColour, DosErrorNumbersAddAPossibleCause) {
  struct Case {
    std::string line;
    std::string cause;  // empty: nothing follows the line
  };
  for (const Case& c : std::vector<Case>{
           {" doserr: 2", "The file or directory was not found."},
           {"  doserr:0", "Error = 0."},
           {" doserr: 14", "14"},
           {" doserr: 27", "27"},
           {" doserr: 36", "There was a locking violation"},
           {" doserr: 65538", "The file or directory was not found."},  // a 16-bit number wraps
           {" doserr: 37", ""},
           {" doserr: -1", ""},
           {" doserr: none", ""},
           {"  doserrno: 2", ""},  // not the label "doserr:"
       }) {
    LineDrawing d(store::Kind::kErrorLog);
    d.Draw(c.line);
    const int n = static_cast<int>(c.line.size());
    EXPECT_EQ(d.Shown(0, n), c.line);
    if (c.cause.empty()) {
      EXPECT_EQ(d.Shown(n, 20), std::string(20, ' ')) << c.line;
      continue;
    }
    EXPECT_EQ(d.Shown(n, 18 + static_cast<int>(c.cause.size())), "  Possible cause: " + c.cause) << c.line;
    EXPECT_EQ(d.AttrAt(n), console::MakeAttr(console::kLightGreen, console::kBlack));
    EXPECT_EQ(d.AttrAt(n + 16), console::MakeAttr(console::kLightGreen, console::kBlack));
    EXPECT_EQ(d.AttrAt(n + 17), console::MakeAttr(console::kLightRed, console::kBlack));
    EXPECT_EQ(d.AttrAt(n + 18), console::MakeAttr(console::kLightRed, console::kBlack));
  }
}

TEST(ErrorLogColour, CauseTable) {
  EXPECT_EQ(colouring::DosErrorCause(15), "An invalid  drive or device was specified.");
  EXPECT_EQ(colouring::DosErrorCause(22), "Cross-device link.");
  EXPECT_EQ(colouring::DosErrorCause(23), "23");
  EXPECT_EQ(colouring::DosErrorCause(32), "32");
  EXPECT_EQ(colouring::DosErrorCause(33), "Math argument.");
  EXPECT_EQ(colouring::DosErrorCause(37), "");
  EXPECT_EQ(colouring::DosErrorCause(-1), "");
}

const std::string kStamp = "88-05-29  00:13:06  ";
const std::string kStampColours = "ggWggWggggggWggWgggg";

TEST(TelixLogColour, TimeStampAndEventColours) {
  const Key grey = C('g', console::kLightGray, console::kBlack), white = C('W', console::kWhite, console::kBlack);
  struct Event {
    std::string text;
    Key colour;
  };
  const std::vector<Event> events = {
      {"Telix Usage Log Closed.", C('g', console::kLightGray, console::kBlack)},
      {"Telix Usage Log Opened.", C('x', console::kWhite, console::kCyan)},
      {"Dialing VERT", C('x', console::kLightGreen, console::kBlack)},
      {"Elapsed 0:05:12", C('x', console::kGreen, console::kBlack)},
      {"Upload using Zmodem", C('x', console::kLightCyan, console::kBlack)},
      {"Download using Telink protocol.", C('x', console::kLightCyan, console::kBlack)},
      {"Hangup", C('x', console::kLightRed, console::kBlack)},
      {"Transfer aborted", C('x', console::kLightRed | console::kBlink, console::kBlack)},
      {"Created NEWFILE.TXT", C('x', console::kYellow, console::kBlack)},
      {"Connected with : TBoard", C('x', console::kCyan, console::kBlack)},
      // The first text of the list that the line holds wins.
      {"Download aborted, Hangup", C('x', console::kLightCyan, console::kBlack)},
      {"Hangup, Log Closed", C('g', console::kLightGray, console::kBlack)},
  };
  std::vector<ColourCase> cases;
  cases.reserve(std::size(events));
  for (const Event& e : events)
    cases.push_back({kStamp + e.text, kStampColours + e.colour.letter + "*", {e.colour, grey, white}});
  // "-" and ":" turn white, other characters grey, and a blank keeps the colour.
  cases.push_back({"88-05-29 -  :  41   Hangup",
                   "ggWggWgggWWWWWWgggggR*",
                   {grey, white, C('R', console::kLightRed, console::kBlack)}});
  cases.push_back({"88-05", "ggWgg", {grey, white}});
  ExpectCases(store::Kind::kTelixLog, cases, Plain);
}

// The event text starts 8 characters after the first colon; what lies between
// position 20 and there is not shown.
TEST(TelixLogColour, EventTextStartsAfterTheTimeStamp) {
  struct Case {
    std::string line;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"88-05-29  0012 :41  abcdefgh", "88-05-29  0012 :41  defgh"},
           {"88-05-29  00:13:06  Telix", "88-05-29  00:13:06  Telix"},
           // No colon: the text goes on from position 20.
           {"88-05-29  00.12.41  Telix", "88-05-29  00.12.41  Telix"},
           // An early colon does not show the stamp's end twice.
           {"12:34 abcdefghijklmnopqrstu", "12:34 abcdefghijklmnopqrstu"},
           // A colon so late that its text would start past the end.
           {"88-05-29  00-12-41  note: x", "88-05-29  00-12-41  "},
       }) {
    LineDrawing d(store::Kind::kTelixLog);
    d.Draw(c.line);
    EXPECT_EQ(d.Shown(0, 40), c.shown + std::string(40 - c.shown.size(), ' ')) << c.line;
    if (c.shown.size() > 20) {
      EXPECT_EQ(d.AttrAt(20), console::MakeAttr(console::kCyan, console::kBlack)) << c.line;
    }
  }
}

TEST(TelixLogColour, EmptyLineWritesNothing) {
  LineDrawing d(store::Kind::kTelixLog);
  d.Draw("");
  EXPECT_EQ(d.Shown(0, 10), std::string(10, ' '));
  EXPECT_EQ(d.con.WhereY(), 2);  // the line end is still written
}

TEST(HelpFileColour, HighlightsAndFrames) {
  const Key base = C('c', console::kCyan, console::kBlack), name = C('P', console::kLightMagenta, console::kBlack),
            alt = C('A', console::kLightGreen, console::kBlack), maker = C('M', console::kLightRed, console::kBlack);
  const Key frame = C('y', console::kYellow, console::kBlack), rule = C('b', console::kLightCyan, console::kBlack);
  ExpectCases(store::Kind::kHelpFile,
              {
                  {"Lomvik is a viewer", "PPPPPPc*", {base, name}},
                  // Repeated at once: only the first is highlighted.
                  {"LomvikLomvik twice", "PPPPPPc*", {base, name}},
                  {"Lomvik, and Lomvik", "PPPPPPccccccPPPPPP", {base, name}},
                  // The product name wins over "Alt".
                  {"Press Alt-X in Lomvik", std::string(15, 'c') + "PPPPPP", {base, name, alt}},
                  {"Press Alt-X to quit", "ccccccAAAc*", {base, alt}},
                  {"Alt Alt", "AAAcAAA", {base, alt}},
                  {"(c) Harrowgate Softcrafts, Lomvik", "cccc" + std::string(21, 'M') + "c*", {base, maker, name}},
                  // The first five characters start a highlight of the full length.
                  {"Lomvik and Lomvi!", "PPPPPPcccccPPPPPP", {base, name}},
                  {"Lomvik, Lomvi", "PPPPPPccPPPPP", {base, name}},
                  {"        \xCD\xCD\xCD Keys", "b*", {rule}},
                  {"\xC9\xCD\xCD\xBB", "y*", {frame}},
                  {"\xC7\xC4\xC4\xB6", "y*", {frame}},
                  {"\xC8\xCD\xCD\xBC", "y*", {frame}},
                  {"\xBA Lomvik \xBA", "yyPPPPPPy*", {frame, name}},
                  {"plain help text", "c*", {base}},
              },
              Plain);
}

}  // namespace
