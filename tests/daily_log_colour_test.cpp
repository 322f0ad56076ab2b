// The daily log's colours: one line per prefix of the classification, the
// lines that begin with a blank, and the logon list appended below the log.
#include <gtest/gtest.h>

#include "tests/line_colour_fixture.h"

namespace {

using namespace line_colour;

// Draws sample log lines through LineDrawing and checks the colour their characters get. Four
// tests hand ExpectCases a table: the line, a pattern with one letter per character, where a
// closing star carries the last letter on to the line's end, and the keys that tie letters to
// scheme pairs or fixed colours. The function passed last prepares the LineDrawing: Plain leaves
// it as it is, while the logon list test sets the fields that say where the list begins. The other
// tests set up what they need themselves, call Draw, and then read attributes back at chosen
// positions.
void Plain(LineDrawing&) {}

// Lines written in one colour chosen by their first two characters.
TEST(DailyLogColour, WholeLinePrefixes) {
  // Expected for "C!" and "X!", whose colour is checked as fixed values and not through a member
  // of the scheme.
  const Key red = C('r', console::kLightRed, console::kBlack);
  // "S" before a blank still has a colour of its own, while an unknown second character after "N",
  // "P" or "E" leaves the line in the normal colours, the letter n, which needs no key.
  const Key white = C('w', console::kWhite, console::kBlack);
  // A "$!" line changes just the foreground and keeps the background of CreditOdd, so the expected
  // attribute is built from both. It holds only while the cases are drawn with the same
  // DistinctScheme that is read here.
  const uint8_t creditRedAttr = console::MakeAttr(console::kLightRed, DistinctScheme().CreditOdd.Back);
  // The same rule for "*!", on the background of MinutesOdd. A drawing that took the fixed red on
  // black, or the background of CreditOdd, would fail here as long as those backgrounds differ.
  const uint8_t minutesRedAttr = console::MakeAttr(console::kLightRed, DistinctScheme().MinutesOdd.Back);
  // clang-format off
  ExpectCases(store::Kind::kDailyLog,
              {
                  {"@! DCD high after hang up", "X*", {K('X', &CS::ModemError)}},
                  {"@R RIPSCRIP015400", "X*", {K('X', &CS::ModemRip)}},
                  {"@X unknown modem line", "n*", {}},
                  {"+! Unknown User 'BOB'", "X*", {K('X', &CS::LogonError)}},
                  {"+  (0012) JOHN DOE", "X*", {K('X', &CS::LogonOdd)}},
                  {"N! Failed magic word: 'xyzzy'", "X*", {K('X', &CS::NewUserFal)}},
                  {"N  New user: JANE ROE", "X*", {K('X', &CS::NewUserBeg)}},
                  {"N+ Successful new user logon", "X*", {K('X', &CS::NewUserFin)}},
                  {"N? other", "n*", {}},
                  {"S! JOHN DOE #12 System password attempt: 'guess'", "X*", {K('X', &CS::SysopSecFuc)}},
                  {"S- Removed Node Lock", "X*", {K('X', &CS::SysopDisFuc)}},
                  {"S+ Changed into JANE ROE #57", "X*", {K('X', &CS::SysopEnaFuc)}},
                  {"S  Sysop line", "w*", {white}},
                  {"P! Duplicate message", "X*", {K('X', &CS::PostErr)}},
                  {"P? other", "n*", {}},
                  {"E  Read mail", "X*", {K('X', &CS::EmailRea)}},
                  {"E! Duplicate message", "X*", {K('X', &CS::EmailErr)}},
                  {"E? other", "n*", {}},
                  {"C! Chat failed", "r*", {red}},
                  {"C  Paged SYSOP on node 1 to private chat", "X*", {K('X', &CS::Chat)}},
                  {"U! Attempted to upload TEST.ZIP to MAIN Uploads", "X*", {K('X', &CS::UpErr)}},
                  {"U- Removed TEST.ZIP from MAIN Uploads", "X*", {K('X', &CS::UpRecOdd)}},
                  {"D! Attempted to download DOOM19S.ZIP (2,345,678)", "X*", {K('X', &CS::DownAtt)}},
                  {"D? other", "n*", {}},
                  {"X! External failed", "r*", {red}},
                  {"X? other", "n*", {}},
                  {"$! Credit error", "r*", {{'r', creditRedAttr}}},
                  {"$  Credits", "X*", {K('X', &CS::CreditOdd)}},
                  {"*! Minute error", "r*", {{'r', minutesRedAttr}}},
                  {"*  Minutes", "X*", {K('X', &CS::MinutesOdd)}},
                  {"T  Text", "X*", {K('X', &CS::TextOdd)}},
                  {"!: Node  1  Tue Mar 04 1997 03:00 am", "X*", {K('X', &CS::NodeNote)}},
                  {"!= New Day - Prev: 12", "X*", {K('X', &CS::NodeNote)}},
                  {"!* Auto", "X*", {K('X', &CS::NodeErr)}},
                  {"!! NODE.DAB COLLISION - Count: 3", "X*", {K('X', &CS::NodeErr)}},
                  {"!? other", "n*", {}},
                  {"L: note", "X*", {K('X', &CS::NodeNote)}},
                  {"L* error", "X*", {K('X', &CS::NodeErr)}},
                  {"L  03:12a node line", "X*", {K('X', &CS::NodeNormal)}},
                  {"\xC4\xC4\xC4\xC4 TM RM", "X*", {K('X', &CS::LolLine)}},
                  {"\xC9\xCD\xCD\xCD\xBB", "X*", {K('X', &CS::LolBord)}},
                  {"\xBA  NAME   \xBA", "X*", {K('X', &CS::LolBord)}},
                  {"\xC8\xCD\xCD\xCD\xBC", "X*", {K('X', &CS::LolBord)}},
                  {"\xC4x", "n*", {}},
                  {"\xC9x", "n*", {}},
                  {"\xBAx", "n*", {}},
                  {"\xC8x", "n*", {}},
                  {"JOHN DOE  not a list line", "n*", {}},
              },
              Plain);
  // clang-format on
}

// Lines written character by character, switching pairs at markers.
TEST(DailyLogColour, FieldMarkers) {
  // In "@  07:15p  Node  1" a blank takes the even pair when another blank follows it, and the
  // next character goes back to odd. Positions 1, 9 and 15 are therefore E, and the second blank
  // of each gap is O again.
  const Key conO = K('O', &CS::ModemConOdd), conE = K('E', &CS::ModemConEven);
  // In "T:12 R:3" the T switches to even for five characters, the blank after 12 included, and the
  // R then switches back to odd. Only capitals switch: the small d that ends "Read" stays odd.
  const Key terO = K('O', &CS::ModemTerOdd), terE = K('E', &CS::ModemTerEven);
  // The user number has a third pair, which starts at the blank before the bracket and ends with
  // the closing one. For "(0012)" that is 7 characters, then 28 even ones for two blanks, the 25
  // wide name column and one more blank. The odd pair returns at the last blank before "Logon".
  const Key logO = K('O', &CS::LogonOdd), logE = K('E', &CS::LogonEven), logU = K('U', &CS::LogonUnum);
  // clang-format off
  ExpectCases(store::Kind::kDailyLog,
              {
                  // Blanks followed by a blank.
                  {"@  07:15p  Node  1",
                   "OEOOOOOOOEOOOOOEOO", {conO, conE}},
                  // T, P, F, D start the even pair; R, E, U the odd one.
                  {"@- T:12 R:3 P:0 E:1 F:0 U:0 D:0",
                   "OOOEEEEEOOOOEEEEOOOOEEEEOOOOEEE", {terO, terE}},
                  // ... also inside words.
                  {"@- Time Read",
                   "OOOEEEEEOOOO", {terO, terE}},
                  {"++ (12)  JOHN DOE  Logon 5 - Total: 230",
                   "OOUUUUUEEEEEEEEEEEO*", {logO, logE, logU}},
                  {"++ (0012)  JOHN DOE                   Logon 1234 - 1",
                   "OO" + std::string(7, 'U') + std::string(28, 'E') + "O*", {logO, logE, logU}},
                  {"P+ Posted on MAIN",
                   "OOOOOOOOOOOOE*", {K('O', &CS::PostAddOdd), K('E', &CS::PostAddEven)}},
                  {"P- Removed post on MAIN",
                   "OOOOOOOOOOOOOOOOOOE*", {K('O', &CS::PostRemOdd), K('E', &CS::PostRemEven)}},
                  {"E+ E-mailed JANE",
                   "OOOOOOOOOOOE*", {K('O', &CS::EmailSenOdd), K('E', &CS::EmailSenEven)}},
                  {"E- Deleted? JANE",
                   "OOOOOOOOOOOE*", {K('O', &CS::EmailDelOdd), K('E', &CS::EmailDelEven)}},
                  // File name after "ed ", the odd pair from the blank before
                  // "to", the area after "to ".
                  {"U+ Uploaded TEST.ZIP to MAIN Uploads",
                   "OOOOOOOOOOOOEEEEEEEEOOOOT*",
                   {K('O', &CS::UpRecOdd), K('E', &CS::UpRecEven), K('T', &CS::UpRecTo)}},
                  // Here the blank ending "ed " and "om " takes the new pair.
                  {"D- Downloaded DOOM19S.ZIP from GAMES Shareware",
                   "OOOOOOOOOOOOOEEEEEEEEEEEEOOOOOF*",
                   {K('O', &CS::DownRecOdd), K('E', &CS::DownRecEven), K('F', &CS::DownRecFrom)}},
                  {"X- Ran external: Trade Wars",
                   "OOOOOOOOOOOOOOOOE*", {K('O', &CS::ExternOdd), K('E', &CS::ExternEven)}},
                  {"$+ Credit Adjustment: 1,000",
                   "OOOOOOOOOOOOOOOOOOOOOE*", {K('O', &CS::CreditOdd), K('E', &CS::CreditEven)}},
                  {"$- Credit Adjustment: -102400",
                   "OOOOOOOOOOOOOOOOOOOOOE*", {K('O', &CS::CreditOdd), K('E', &CS::CreditEven)}},
                  {"*+ Minute Adjustment: 30",
                   "OOOOOOOOOOOOOOOOOOOOOE*", {K('O', &CS::MinutesOdd), K('E', &CS::MinutesEven)}},
                  {"*- Minute Adjustment: -5",
                   "OOOOOOOOOOOOOOOOOOOOOE*", {K('O', &CS::MinutesOdd), K('E', &CS::MinutesEven)}},
                  {"T- Read Text File: RULES.TXT",
                   "OOOOOOOOOOOOOOOOOOE*", {K('O', &CS::TextOdd), K('E', &CS::TextEven)}},
              },
              Plain);
  // clang-format on
}

// "L!" blinks in NodeErr; a foreground that already blinks is used as it is.
TEST(DailyLogColour, CrashLineBlinks) {
  // One foreground for NodeErr and the whole attribute byte expected from it: blink in bit 7,
  // background in bits 4 to 6, foreground in the low four.
  struct Case {
    // May already hold the blink bit: 143 is 128 + 15.
    uint8_t fore;
    // Always has bit 7 set, whether the foreground brought it along or the drawing added it.
    uint8_t attr;
  };
  // With background 1, foreground 12 gives 0x80 + 0x10 + 0x0C = 0x9C. For 143 the bit is there
  // already; adding 128 once more would make 271, which leaves 15 in a byte and loses the blink.
  for (const Case c : {Case{12, 0x9C}, Case{143, 0x9F}, Case{7, 0x97}}) {
    // A new drawing for each case, so that the NodeErr of one case can't colour the next.
    LineDrawing d;
    // Must come before Draw, since the attribute is made from the scheme while the line is drawn.
    d.scheme.NodeErr = {c.fore, 1};
    d.Draw("L! 03:12a  Tue Mar 04 1997  End of preexisting log entry (possible crash)");
    // The cast to int makes a failure print the foreground as a number; a uint8_t would be
    // streamed as a character.
    EXPECT_EQ(d.AttrAt(0), c.attr) << int{c.fore};
    // Position 70 is the s of "crash" in a line of 73 characters, so the blink has to last through
    // the text and not stop after the code.
    EXPECT_EQ(d.AttrAt(70), c.attr) << int{c.fore};
  }
}

// Lines that begin with a blank have no code, so their wording decides. The cases also pin down
// which rule wins: "file: USER.DAT" is an error detail, but "file: A,B" contains a comma and is
// drawn as key presses, label included. Exactly three blanks matter for plain text too, as a
// fourth one gives the normal colours instead of SbbsTextDefault.
TEST(DailyLogColour, ContinuationLines) {
  // The match on "Hung" minds the case: "HUNG" falls through to the default text pair.
  const Key mess = K('M', &CS::SbbsMess), deflt = K('D', &CS::SbbsTextDefault), err = K('X', &CS::NodeErr);
  // Once a line counts as key presses, each comma takes the second pair and the keys between them
  // the first, leading blanks included.
  const Key key = K('K', &CS::UserKeyPress), coma = K('C', &CS::UserKeyPressComa);
  // In "A,B,C;DOS X" the semicolon at position 8 is red, the three letters of DOS at 9 to 11
  // blink, and the blank at 12 takes the comma's pair. In "A;B,C" the letter after the semicolon
  // is an ordinary key, so the blinking belongs to DOS and not to the semicolon.
  const Key semi = C('R', console::kLightRed, console::kBlack),
            dos = C('B', console::kWhite | console::kBlink, console::kBlack);
  // clang-format off
  ExpectCases(store::Kind::kDailyLog,
              {
                  {"   Hung up", "M*", {mess}},
                  {"   Interrupted", "M*", {mess}},
                  {"   Inactive", "I*", {K('I', &CS::SbbsMessInac)}},
                  {"   Auto-Deleted JANE ROE #57", "A*", {K('A', &CS::SbbsMessAuto)}},
                  {"   Auto-Dial", "A*", {K('A', &CS::SbbsMessAuto)}},
                  // Only "Hung" itself is the message.
                  {"   HUNG", "D*", {deflt, mess}},
                  {"   Ran out of time", "D*", {deflt}},
                  {"    indented text", "n*", {deflt}},
                  // Error details under a "!!" line.
                  {"   file: USER.DAT", "X*", {err, deflt}},
                  {"      line: 123", "X*", {err, deflt}},
                  {"    action: opening", "X*", {err}},
                  {"    object: C:\\SBBS\\NODE1\\PROTOCOL.LOG", "X*", {err}},
                  {"    access: 1", "X*", {err}},
                  {"  doserr: 2", "X*", {err}},
                  // Key presses: a comma makes the line one of them, even with a label.
                  {"   E,ER,F,FD", "KKKKCKKCKCKK", {key, coma}},
                  {"   file: A,B", "KKKKKKKKKKCK", {key, coma, err}},
                  {"   A,B,C;DOS X", "KKKKCKCKRBBBCK", {key, coma, semi, dos}},
                  {"   A;B,C", "KKKKRKCK", {key, coma, semi}},
                  // The character after ";" is never a comma's colour.
                  {"   A;,B", "KKKKRKK", {key, coma, semi}},
              },
              Plain);
  // clang-format on
}

// The appended logon list: the name column, then rates and times from
// position 31 on, each changing colour at its first character or blank.
TEST(DailyLogColour, AppendedLogonList) {
  // The name pair also covers the bar and the node number, up to position 30. The time pair begins
  // at the blank before the first time and the info pair at the blank after the second, so " 19:15
  // 19:45" makes 12 T's.
  const Key name = K('N', &CS::LolName), time = K('T', &CS::LolTime), info = K('I', &CS::LolInfo);
  // Takes the place of Plain, because a line starting with a bar gets these colours only inside
  // the list.
  auto inList = [](LineDrawing& d) {
    // Without this flag the lines would be drawn in the normal colours, whatever LolStart says.
    d.doc.Mem.LolLoaded = 1;
    // Works only if the line drawn is number 10 or later, as the next test shows with a start of
    // 11 and a current line of 10.
    d.doc.Mem.LolStart = 10;
  };
  // Positions 0 to 30. The rate pair then runs for the eight characters of its column, so "2400"
  // is W through its padding too, and the four digits must not be mistaken for the beginning of
  // "24000", which has the pair of 28800.
  const std::string head31 = "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN";
  // clang-format off
  ExpectCases(store::Kind::kDailyLog,
              {
                  {"| JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1",
                   head31 + "RRRRRRRRTTTTTTTTTTTTI*", {name, time, info, K('R', &CS::Lol1400)}},
                  {"| JOHN DOE                  1  14400    19:15 19:45  30 12  1  0  0  0  1",
                   head31 + "RRRRRRRRTTTTTTTTTTTTI*", {name, time, info, K('R', &CS::Lol1400)}},
                  {"| JANE ROE                  2  2400     08:05 08:35  30  0  0  0  0  0  0",
                   head31 + "WWWWWWWWTTTTTTTTTTTTI*", {name, time, info, K('W', &CS::Lol2400)}},
                  {"| JANE ROE                  2  24000    08:05 08:35  30  0  0  0  0  0  0",
                   head31 + "EEEEEEEETTTTTTTTTTTTI*", {name, time, info, K('E', &CS::Lol2880)}},
                  {"| JANE ROE                  2  28800    08:05 08:35  30  0  0  0  0  0  0",
                   head31 + "EEEEEEEETTTTTTTTTTTTI*", {name, time, info, K('E', &CS::Lol2880)}},
                  {"| JANE ROE                  2  9600     08:05 08:35  30  0  0  0  0  0  0",
                   head31 + "GGGGGGGGTTTTTTTTTTTTI*", {name, time, info, K('G', &CS::Lol9600)}},
                  {"| JANE ROE                  2  1200     08:05 08:35  30  0  0  0  0  0  0",
                   head31 + "AAAAAAAATTTTTTTTTTTTI*", {name, time, info, K('A', &CS::Lol1200)}},
                  {"| THE SYSOP                 1  Local    23:58 00:10  12  0  0  0  0  0  0",
                   head31 + "LLLLLLLLTTTTTTTTTTTTI*", {name, time, info, K('L', &CS::LolLocl)}},
                  // Nothing changes before position 31.
                  {"| 1200 9600 Local 12:34 Lo", "N*", {name, time, info}},
                  // The empty list line.
                  {"~", "N", {name}},
              },
              inList);
  // clang-format on
}

// The bar at the front is not enough to make a list line: the list must be loaded and the current
// line must have reached its start. The same text is drawn in each case, so only those two
// conditions can change the result.
TEST(DailyLogColour, LogonListColoursOnlyFromLolStart) {
  const std::string line = "| JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1";
  struct Case {
    // Stands for LolLoaded; 0 turns the list colours off even when the line numbers match.
    uint8_t loaded;
    int32_t start;
    // Goes into the view, not the document, and may lie beyond the document's last line.
    uint16_t curLine;
    // True expects LolName and Lol1400, false the normal colours at both checked positions.
    bool listColours;
  };
  // The first case is the boundary itself; the second and third each break one condition.
  for (const Case c : {Case{1, 10, 10, true}, Case{1, 11, 10, false}, Case{0, 10, 10, false},
                       // Past the document's end (the colour editor's preview).
                       Case{1, 10, 150, true}}) {
    LineDrawing d;
    d.doc.Mem.LolLoaded = c.loaded;
    d.doc.Mem.LolStart = c.start;
    // Has to be set before Draw, which compares it with LolStart.
    d.view.CurLine = c.curLine;
    d.Draw(line);
    // The text must be the same with or without the list colours, so a case can't pass on a line
    // that was never drawn.
    EXPECT_EQ(d.Shown(0, static_cast<int>(line.size())), line);
    EXPECT_EQ(d.AttrAt(0), c.listColours ? d.A(&CS::LolName) : d.Normal()) << c.curLine;
    // Position 31 is the first character of "14.4/ARQ", where the name pair has to give way to the
    // rate.
    EXPECT_EQ(d.AttrAt(31), c.listColours ? d.A(&CS::Lol1400) : d.Normal()) << c.curLine;
  }
}

// The hang-up log shares the daily log's colours.
TEST(DailyLogColour, HangUpLogIsColouredAsADailyLog) {
  // The kind is the only thing that differs from a daily log drawing here.
  LineDrawing d(store::Kind::kHangUpLog);
  d.Draw("++ (12)  JOHN DOE");
  EXPECT_EQ(d.AttrAt(0), d.A(&CS::LogonOdd));
  // Position 3 is the opening bracket of the user number, so a drawing that coloured the whole
  // line by its prefix would fail here.
  EXPECT_EQ(d.AttrAt(3), d.A(&CS::LogonUnum));
  // Position 9 is the J of the name, two characters into the even pair that starts after the
  // bracket.
  EXPECT_EQ(d.AttrAt(9), d.A(&CS::LogonEven));
}

}  // namespace
