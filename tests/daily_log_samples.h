// Sample lines of the daily log, one or more for every code in each dialect,
// each with what every table that knows the codes must answer for it: the
// colours the line is drawn in, the fields the colour editor offers, the
// events it counts, the hourly series it adds to, whether its code is one that
// only 3.x writes, and whether the problem filter shows it. The answers are
// written out here, from the BBS's source and the program's manual, never
// taken from the tables they check.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "colouring/pen.h"
#include "console/cells.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"

namespace log_samples {

using CS = config::ColorScheme;
using colouring::PairRef;
using stats::Event;
using stats::HourSeries;

// A colour a line shows: a pair of the scheme (none: ForeGround on
// BackGround), perhaps with a foreground put on the pair's background, with
// blink added to its foreground, or a fixed foreground on a fixed background.
struct Look {
  // A null pair means the scheme's ForeGround on BackGround, but only for the parts that fore and
  // back leave at -1. With both set, the pair has no say in the colour.
  PairRef pair = nullptr;
  // Wider than the uint8_t colours it takes, so that -1 can mean "not set" while 0, which is
  // black, stays a real colour. Widening from uint8_t is also what lets the helpers below fill it
  // inside braces, where a narrowing conversion would not compile.
  int16_t fore = -1;  // -1: the pair's own
  // Set apart from fore, so a look can replace the foreground and still follow the background of
  // its pair, as the "$!" and "*!" samples need.
  int16_t back = -1;  // -1: the pair's own
  // Kept as a flag and not as part of fore, because with fore at -1 there is no value here to add
  // the blink to: it belongs on whatever foreground the pair turns out to have.
  bool blink = false;
};

// Expected for text that no rule of the dialect claims, such as "P? other" in both dialects or
// "@+" read as kDos. It is the same value as P(nullptr), and the row still has to name it: an
// empty list of colours would say that the line shows none.
constexpr Look kNormal{};
// The fields not named in the braces keep their defaults, so foreground and background both come
// from the pair and nothing blinks. This is the look to use wherever a user's change to the scheme
// must show in the line unaltered.
constexpr Look P(PairRef pair) { return {pair}; }
// Leaves back at -1. Tinted(&CS::CreditOdd, console::kLightRed) is therefore light red on the
// background of CreditOdd, and Tinted(nullptr, console::kWhite), used for "S  Sysop line", is
// white on the scheme's BackGround and not on a fixed black.
constexpr Look Tinted(PairRef pair, uint8_t fore) { return {pair, fore}; }
// The two -1 are written out only because blink is the fourth field and the braces fill the fields
// in order. The "L!" sample uses it: both colours of NodeErr, with the foreground blinking.
constexpr Look Blinking(PairRef pair) { return {pair, -1, -1, true}; }
// Sets both colours, so nothing is left for the null pair to supply and the look is the same under
// every scheme. In the key press sample it stands for the semicolon, light red on black, and with
// blink for the word DOS, white on black.
constexpr Look Fixed(uint8_t fore, uint8_t back, bool blink = false) { return {nullptr, fore, back, blink}; }

// Which dialects a sample is read in; kBoth: the same answers in both.
enum class In : uint8_t { kDos, kV3, kBoth };

// One line of a log and the answers expected for it. The rows fill the fields by position, so a
// new field belongs at the end with a default, as listed has; put anywhere else it would shift the
// values of the rows already written. Where the dialects disagree, the line appears twice under
// the same code, once for each. "N! Warning: same IP address" is such a pair: both rows have the
// same colours and both are problems, but only the kDos one counts a failed new user.
struct LogSample {
  // A label and not a key. It repeats, as in the five "@ " rows, and it can be a description such
  // as "blank: hung up" or "P and another", so it must not be used to look a row up or be compared
  // with the start of the line.
  std::string_view code;  // as a failure names it
  // A row for one dialect says nothing about the other. If a rule changes for one of them, a kBoth
  // row has to be split in two; changing its answers in place would alter what is expected of
  // both.
  In in;
  // Points at a string literal, which lives as long as the program, so the view can't dangle. The
  // frame characters are written as CP437 bytes in hex escapes. Such an escape takes in every hex
  // digit that follows it: "\xC4x" is two characters because x is not one, but a letter from a to
  // f in that place would be read as part of the number.
  std::string_view line;
  // A look is listed once, where it first appears, even if the line returns to it. "++ (0012)
  // JOHN DOE ... Logon 1234 - 1" starts in LogonOdd, goes through LogonUnum and LogonEven and ends
  // in LogonOdd again, which gives three entries. A pair the text never reaches is left out: the
  // kV3 "P- removed post from" has no "on" to bring in PostRemEven, while the kDos "P- Removed
  // message #12 on" has one.
  std::vector<Look> colours;      // in the order the line first shows them
  // Not to be derived from colours, as the two can differ in order and in content. The "++" rows
  // offer LogonUnum first though the line opens in LogonOdd, "@* Identity: bob" offers an even
  // pair that the line doesn't show, and "L: note" is drawn in NodeNote but offers NodeNormal. The
  // local list line shows LolLocl without offering it.
  std::vector<PairRef> editor;    // the editor's fields in order; nullptr: ForeGround & BackGround
  // A line can add to several counts or to none. "@  07:15p ... 14400bps" adds a connection and
  // its rate, the same kind of line without a rate adds the connection alone, and "@S ... at 28800
  // bps" adds only the rate. An empty list is an answer too: "$! Credit error" is a problem line
  // and yet counts nothing.
  std::vector<Event> events;      // each adds one
  // Filled only for connections, logons, received uploads and finished downloads. Problem rows
  // leave it empty here, since their share of the error series follows from the problem field and
  // would otherwise have to be kept right in two places.
  std::vector<HourSeries> hours;  // the series besides errors (those are the problem lines)
  // Describes the code and not the dialect the row is read in, so both rows of a pair carry the
  // same value. "@+" has it in its kV3 and its kDos row; the kDos rows of such codes expect the
  // normal colours, no events and no problem. "N! warning" and "X!" differ between the dialects
  // without having it, because their codes are written in both.
  bool v3Code = false;
  // Depends on the dialect as well as on the text: "!% BOB #3 Expired" is a problem in a kV3 log
  // and plain text in a kDos one. It is also separate from the events. "   Hung up" with its
  // leading blanks is a problem, while "JOHN DOE Hung up" counts the same UserHangUp and is not
  // one.
  bool problem = false;
  // True for the two "list line" rows, whose colours hold only once the log is set up as having a
  // loaded list that starts at or before the line. The frame rows leave it false, because their
  // first bytes are enough to give them their colours anywhere in the log.
  bool listed = false;  // a line of the logon list appended below the log
};

using E = Event;
using H = HourSeries;
// Names for the two flags that end a row. v3Code comes first and problem second, and as both are
// plain bools the compiler accepts them in the wrong order: kProblem in the place of v3Code would
// build and quietly state two wrong answers. Writing both names in every row, even where the
// defaults would do, lets such a slip be seen when reading.
constexpr bool kV3Code = true, kNotV3 = false, kProblem = true, kNoProblem = false;

// clang-format off
inline const std::vector<LogSample> kLogSamples = {
    // --- "@": connections ---
    {"@ ", In::kBoth, "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)",
     {P(&CS::ModemConOdd), P(&CS::ModemConEven)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {E::ModemConnectionEstablished, E::Connection14400}, {H::kCalls}, kNotV3, kNoProblem},
    {"@ ", In::kBoth, "@  08:02p  Tue Mar 04 1997            Node   2  28800bps",
     {P(&CS::ModemConOdd), P(&CS::ModemConEven)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {E::ModemConnectionEstablished, E::Connection28800}, {H::kCalls}, kNotV3, kNoProblem},
    {"@ ", In::kBoth, "@  09:10p  Tue Mar 04 1997  Node 3  9600bps",
     {P(&CS::ModemConOdd), P(&CS::ModemConEven)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {E::ModemConnectionEstablished, E::Connection9600}, {H::kCalls}, kNotV3, kNoProblem},
    {"@ ", In::kBoth, "@  09:40p  Tue Mar 04 1997  Node 3  2400bps",
     {P(&CS::ModemConOdd), P(&CS::ModemConEven)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {E::ModemConnectionEstablished, E::Connection2400}, {H::kCalls}, kNotV3, kNoProblem},
    {"@ ", In::kBoth, "@  10:05p  Mon Jan 01 2024            Node   1",
     {P(&CS::ModemConOdd), P(&CS::ModemConEven)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {E::ModemConnectionEstablished}, {H::kCalls}, kNotV3, kNoProblem},
    {"@-", In::kBoth, "@- 10:35p  T: 30   R:  2   P:  0   E:  1   F:  0   U:   0K 0   D: 403K 1",
     {P(&CS::ModemTerOdd), P(&CS::ModemTerEven)}, {&CS::ModemTerOdd, &CS::ModemTerEven},
     {E::ModemConnectionTerminated}, {}, kNotV3, kNoProblem},
    {"@!", In::kBoth, "@! DCD high after hang up", {P(&CS::ModemError)}, {&CS::ModemError},
     {E::ModemError}, {}, kNotV3, kProblem},
    {"@R", In::kBoth, "@R RIPSCRIP015400", {P(&CS::ModemRip)}, {&CS::ModemRip},
     {E::ModemConnectionRipScript}, {}, kNotV3, kNoProblem},
    {"@ and another", In::kBoth, "@X unknown modem line", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},
    {"@+", In::kV3, "@+ Telnet  host  [1.2.3.4]", {P(&CS::ModemConOdd), P(&CS::ModemConEven)},
     {&CS::ModemConOdd, &CS::ModemConEven}, {}, {}, kV3Code, kNoProblem},
    {"@+", In::kDos, "@+ Telnet  host  [1.2.3.4]", {kNormal}, {nullptr}, {}, {}, kV3Code, kNoProblem},
    {"@*", In::kV3, "@* Identity: bob", {P(&CS::ModemConOdd)}, {&CS::ModemConOdd, &CS::ModemConEven},
     {}, {}, kV3Code, kNoProblem},
    {"@*", In::kDos, "@* Identity: bob", {kNormal}, {nullptr}, {}, {}, kV3Code, kNoProblem},
    {"@S", In::kV3, "@S sexpots connection detected at 28800 bps", {P(&CS::ModemConOdd)},
     {&CS::ModemConOdd, &CS::ModemConEven}, {E::Connection28800}, {}, kV3Code, kNoProblem},
    {"@S", In::kV3, "@S sexpots connection detected at 2400 bps", {P(&CS::ModemConOdd)},
     {&CS::ModemConOdd, &CS::ModemConEven}, {E::Connection2400}, {}, kV3Code, kNoProblem},
    {"@S", In::kDos, "@S sexpots connection detected at 28800 bps", {kNormal}, {nullptr}, {}, {},
     kV3Code, kNoProblem},

    // --- "+": logons ---
    {"++", In::kBoth, "++ (0012)  JOHN DOE                   Logon 1234 - 1",
     {P(&CS::LogonOdd), P(&CS::LogonUnum), P(&CS::LogonEven)}, {&CS::LogonUnum, &CS::LogonEven, &CS::LogonOdd},
     {E::UserLogons}, {H::kLogons}, kNotV3, kNoProblem},
    {"+!", In::kBoth, "+! (0000)  BOB                        FAILED Password attempt", {P(&CS::LogonError)},
     {&CS::LogonError}, {E::LogonErrors}, {}, kNotV3, kProblem},
    {"+ and another", In::kBoth, "+  (0012) JOHN DOE", {P(&CS::LogonOdd)}, {nullptr}, {}, {}, kNotV3, kNoProblem},

    // --- "N": new users (a 3.x log counts them per call; each sample is one call) ---
    {"N ", In::kBoth, "N  New user: JANE ROE", {P(&CS::NewUserBeg)}, {&CS::NewUserBeg},
     {E::NewUserBegins}, {}, kNotV3, kNoProblem},
    {"N+", In::kBoth, "N+ New user registration completed", {P(&CS::NewUserFin)}, {&CS::NewUserFin},
     {E::NewUserFinishes}, {}, kNotV3, kNoProblem},
    {"N!", In::kBoth, "N! failed magic word: 'xyzzy'", {P(&CS::NewUserFal)}, {&CS::NewUserFal},
     {E::NewUserFails}, {}, kNotV3, kProblem},
    {"N! warning", In::kV3, "N! Warning: same IP address as user #3 BOB", {P(&CS::NewUserFal)},
     {&CS::NewUserFal}, {}, {}, kNotV3, kProblem},
    {"N! warning", In::kDos, "N! Warning: same IP address as user #3 BOB", {P(&CS::NewUserFal)},
     {&CS::NewUserFal}, {E::NewUserFails}, {}, kNotV3, kProblem},
    {"N-", In::kV3, "N- SSH !New user registration canceled", {P(&CS::NewUserFal)}, {&CS::NewUserFal},
     {E::NewUserFails}, {}, kV3Code, kProblem},
    {"N-", In::kDos, "N- SSH !New user registration canceled", {kNormal}, {nullptr}, {}, {}, kV3Code,
     kNoProblem},
    {"N and another", In::kBoth, "N? other", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},

    // --- "S": sysop functions ---
    {"S!", In::kBoth, "S! JOHN DOE #12 System password attempt: 'guess'", {P(&CS::SysopSecFuc)},
     {&CS::SysopSecFuc}, {E::SysopSecurityError}, {}, kNotV3, kProblem},
    {"S-", In::kBoth, "S- Removed Node Lock", {P(&CS::SysopDisFuc)}, {&CS::SysopDisFuc}, {E::SysopDisabling},
     {}, kNotV3, kNoProblem},
    {"S+", In::kBoth, "S+ Changed into JANE ROE #57", {P(&CS::SysopEnaFuc)}, {&CS::SysopEnaFuc},
     {E::SysopEnabling}, {}, kNotV3, kNoProblem},
    {"S and another", In::kBoth, "S  Sysop line", {Tinted(nullptr, console::kWhite)}, {nullptr}, {}, {}, kNotV3,
     kNoProblem},

    // --- "P", "M" and "Q": posts ---
    {"P!", In::kBoth, "P! duplicate message post attempt in DOVE-GEN", {P(&CS::PostErr)}, {&CS::PostErr},
     {E::PostingError}, {}, kNotV3, kProblem},
    {"P+", In::kBoth, "P+ posted to All on DOVE-Net General", {P(&CS::PostAddOdd), P(&CS::PostAddEven)},
     {&CS::PostAddOdd, &CS::PostAddEven}, {E::PostedMessage}, {}, kNotV3, kNoProblem},
    {"P-", In::kDos, "P- Removed message #12 on Main General", {P(&CS::PostRemOdd), P(&CS::PostRemEven)},
     {&CS::PostRemOdd, &CS::PostRemEven}, {E::RemovedMessage}, {}, kNotV3, kNoProblem},
    {"P-", In::kV3, "P- removed post from DOVE-Net General", {P(&CS::PostRemOdd)},
     {&CS::PostRemOdd, &CS::PostRemEven}, {E::RemovedMessage}, {}, kNotV3, kNoProblem},
    {"P and another", In::kBoth, "P? other", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},
    {"M+", In::kV3, "M+ moved message from Local Sysops to DOVE-Net General",
     {P(&CS::PostAddOdd), P(&CS::PostAddEven)}, {&CS::PostAddOdd, &CS::PostAddEven}, {}, {}, kV3Code,
     kNoProblem},
    {"M+", In::kDos, "M+ moved message from Local Sysops to DOVE-Net General", {kNormal}, {nullptr}, {}, {},
     kV3Code, kNoProblem},
    {"Q!", In::kV3, "Q! Invalid conference number 7", {P(&CS::PostErr)}, {&CS::PostErr}, {}, {}, kV3Code,
     kProblem},
    {"Q!", In::kDos, "Q! Invalid conference number 7", {kNormal}, {nullptr}, {}, {}, kV3Code, kNoProblem},

    // --- "E": e-mail ---
    {"E ", In::kBoth, "E  read mail", {P(&CS::EmailRea)}, {&CS::EmailRea}, {E::ReadEmail}, {}, kNotV3,
     kNoProblem},
    {"E!", In::kBoth, "E! duplicate e-mail attempt (BOB)", {P(&CS::EmailErr)}, {&CS::EmailErr},
     {E::EmailError}, {}, kNotV3, kProblem},
    {"E+", In::kBoth, "E+ bulk-mailed JOHN DOE #12", {P(&CS::EmailSenOdd), P(&CS::EmailSenEven)},
     {&CS::EmailSenOdd, &CS::EmailSenEven}, {E::SentEmail}, {}, kNotV3, kNoProblem},
    {"E-", In::kBoth, "E- Deleted mail from BOB? yes", {P(&CS::EmailDelOdd), P(&CS::EmailDelEven)},
     {&CS::EmailDelOdd, &CS::EmailDelEven}, {E::DeletedEmail}, {}, kNotV3, kNoProblem},
    {"E and another", In::kBoth, "E? other", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},
    {"EN", In::kV3, "EN sent NetMail to Bob (1:2/3)", {P(&CS::EmailSenOdd)}, {&CS::EmailSenOdd, &CS::EmailSenEven},
     {E::SentEmail}, {}, kV3Code, kNoProblem},
    {"EN", In::kDos, "EN sent NetMail to Bob (1:2/3)", {kNormal}, {nullptr}, {}, {}, kV3Code, kNoProblem},

    // --- "C": chat ---
    {"C!", In::kBoth, "C! Chat failed", {Tinted(nullptr, console::kLightRed)}, {nullptr}, {E::ChatFunction}, {}, kNotV3,
     kProblem},
    {"C ", In::kV3, "C  paged sysop for chat", {P(&CS::Chat)}, {&CS::Chat}, {E::ChatFunction}, {}, kNotV3,
     kNoProblem},
    {"C ", In::kDos, "C  paged sysop for chat", {P(&CS::Chat)}, {&CS::Chat}, {}, {}, kNotV3, kNoProblem},

    // --- "U" and "D": files ---
    {"U!", In::kBoth, "U! attempted to upload TEST.ZIP to MAIN Uploads (Not received)", {P(&CS::UpErr)},
     {&CS::UpErr}, {E::AttemptedUpload}, {}, kNotV3, kProblem},
    {"U+", In::kBoth, "U+ uploaded TEST.ZIP (1234 bytes) to MAIN Uploads",
     {P(&CS::UpRecOdd), P(&CS::UpRecEven), P(&CS::UpRecTo)}, {&CS::UpRecOdd, &CS::UpRecEven, &CS::UpRecTo},
     {E::Upload}, {H::kUploads}, kNotV3, kNoProblem},
    {"U-", In::kBoth, "U- removed TEST.ZIP from MAIN Uploads", {P(&CS::UpRecOdd)}, {&CS::UpRecOdd},
     {E::RemovedUpload}, {}, kNotV3, kNoProblem},
    {"D!", In::kBoth, "D! attempted to download DOOM19S.ZIP (2,345,678) from GAMES Shareware", {P(&CS::DownAtt)},
     {&CS::DownAtt}, {E::AttemptedDownload}, {}, kNotV3, kProblem},
    {"D-", In::kBoth, "D- downloaded DOOM19S.ZIP (2345678 bytes) from GAMES Shareware",
     {P(&CS::DownRecOdd), P(&CS::DownRecEven), P(&CS::DownRecFrom)},
     {&CS::DownRecOdd, &CS::DownRecEven, &CS::DownRecFrom}, {E::Download}, {H::kDownloads}, kNotV3, kNoProblem},
    {"D and another", In::kBoth, "D? other", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},

    // --- "X": doors ---
    {"X-", In::kBoth, "X- Executing external program: BullsEye! Bulletins", {P(&CS::ExternOdd), P(&CS::ExternEven)},
     {&CS::ExternOdd, &CS::ExternEven}, {E::ExternalProgram}, {}, kNotV3, kNoProblem},
    {"X!", In::kV3, "X! hung-up in external program", {Tinted(nullptr, console::kLightRed)}, {nullptr}, {E::UserHangUp},
     {}, kNotV3, kProblem},
    {"X!", In::kDos, "X! hung-up in external program", {Tinted(nullptr, console::kLightRed)}, {nullptr}, {}, {}, kNotV3,
     kProblem},
    {"X and another", In::kBoth, "X? other", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},

    // --- "$", "*", ">>" and "T": credits, minutes, text files ---
    {"$!", In::kBoth, "$! Credit error", {Tinted(&CS::CreditOdd, console::kLightRed)},
     {&CS::CreditOdd, &CS::CreditEven}, {}, {}, kNotV3, kProblem},
    {"$+", In::kBoth, "$+ Credit Adjustment: 1,000", {P(&CS::CreditOdd), P(&CS::CreditEven)},
     {&CS::CreditOdd, &CS::CreditEven}, {E::GainedCredits}, {}, kNotV3, kNoProblem},
    {"$-", In::kBoth, "$- Credit Adjustment: -500", {P(&CS::CreditOdd), P(&CS::CreditEven)},
     {&CS::CreditOdd, &CS::CreditEven}, {E::LostCredits}, {}, kNotV3, kNoProblem},
    {"$ and another", In::kBoth, "$  Credits", {P(&CS::CreditOdd)}, {&CS::CreditOdd, &CS::CreditEven}, {}, {},
     kNotV3, kNoProblem},
    {"*!", In::kBoth, "*! Minute error", {Tinted(&CS::MinutesOdd, console::kLightRed)},
     {&CS::MinutesOdd, &CS::MinutesEven}, {}, {}, kNotV3, kProblem},
    {"*+", In::kBoth, "*+ Minute Adjustment: 30", {P(&CS::MinutesOdd), P(&CS::MinutesEven)},
     {&CS::MinutesOdd, &CS::MinutesEven}, {E::GainedMinutes}, {}, kNotV3, kNoProblem},
    {"*-", In::kBoth, "*- Minute Adjustment: 30", {P(&CS::MinutesOdd), P(&CS::MinutesEven)},
     {&CS::MinutesOdd, &CS::MinutesEven}, {E::LostMinutes}, {}, kNotV3, kNoProblem},
    {"* and another", In::kBoth, "*  Minutes", {P(&CS::MinutesOdd)}, {&CS::MinutesOdd, &CS::MinutesEven}, {}, {},
     kNotV3, kNoProblem},
    {">>", In::kV3, ">> Minute Adjustment: -5", {P(&CS::MinutesOdd), P(&CS::MinutesEven)},
     {&CS::MinutesOdd, &CS::MinutesEven}, {E::LostMinutes}, {}, kV3Code, kNoProblem},
    {">>", In::kDos, ">> Minute Adjustment: -5", {kNormal}, {nullptr}, {}, {}, kV3Code, kNoProblem},
    {"T-", In::kBoth, "T- read text file: NEWS.TXT", {P(&CS::TextOdd), P(&CS::TextEven)},
     {&CS::TextOdd, &CS::TextEven}, {E::ReadTextFile}, {}, kNotV3, kNoProblem},
    {"T and another", In::kBoth, "T  Text", {P(&CS::TextOdd)}, {&CS::TextOdd, &CS::TextEven}, {}, {}, kNotV3,
     kNoProblem},

    // --- "!" and "L": node notes and errors ---
    {"!:", In::kBoth, "!: Node  1  Tue Mar 04 1997 03:00 am", {P(&CS::NodeNote)}, {&CS::NodeNote}, {}, {},
     kNotV3, kNoProblem},
    {"!=", In::kBoth, "!= New Day - Prev: Mon Jan 01 2024 10:05 pm ", {P(&CS::NodeNote)}, {&CS::NodeNote}, {},
     {}, kNotV3, kNoProblem},
    {"!*", In::kBoth, "!* Node  1  Mon Jan 01 2024 10:05 pm", {P(&CS::NodeErr)}, {&CS::NodeErr},
     {E::AutoDeletedUser}, {}, kNotV3, kProblem},
    {"!!", In::kBoth, "!! NODE.DAB (node 1) COLLISION - Count: 3", {P(&CS::NodeErr)}, {&CS::NodeErr},
     {E::NodeError}, {}, kNotV3, kProblem},
    {"!%", In::kV3, "!% BOB #3 Expired", {P(&CS::NodeErr)}, {&CS::NodeErr}, {E::AutoDeletedUser}, {}, kV3Code,
     kProblem},
    {"!%", In::kDos, "!% BOB #3 Expired", {kNormal}, {&CS::NodeNormal}, {}, {}, kV3Code, kNoProblem},
    {"! and another", In::kBoth, "!? other", {kNormal}, {&CS::NodeNormal}, {}, {}, kNotV3, kNoProblem},
    {"L:", In::kBoth, "L: note", {P(&CS::NodeNote)}, {&CS::NodeNormal}, {}, {}, kNotV3, kNoProblem},
    {"L*", In::kBoth, "L* error", {P(&CS::NodeErr)}, {&CS::NodeErr}, {}, {}, kNotV3, kProblem},
    {"L!", In::kBoth, "L! 04:12a End of preexisting log entry (possible crash on Mon Jan 01 2024)",
     {Blinking(&CS::NodeErr)}, {&CS::NodeErr}, {}, {}, kNotV3, kProblem},
    {"L and another", In::kBoth, "L  03:12a node line", {P(&CS::NodeNormal)}, {&CS::NodeNormal}, {}, {}, kNotV3,
     kNoProblem},

    // --- lines that begin with a blank ---
    {"blank: hung up", In::kBoth, "   Hung up", {P(&CS::SbbsMess)}, {&CS::SbbsMess}, {E::UserHangUp}, {}, kNotV3,
     kProblem},
    {"blank: interrupted", In::kBoth, "   Interrupted", {P(&CS::SbbsMess)}, {&CS::SbbsMess}, {}, {}, kNotV3,
     kProblem},
    {"blank: inactive", In::kBoth, "   Inactive", {P(&CS::SbbsMessInac)}, {&CS::SbbsMessInac},
     {E::UserInactive}, {}, kNotV3, kProblem},
    {"blank: 3.x inactivity", In::kV3, "   Maximum user input inactivity exceeded", {P(&CS::SbbsMessInac)},
     {&CS::SbbsMessInac}, {E::UserInactive}, {}, kNotV3, kProblem},
    {"blank: 3.x inactivity", In::kDos, "   Maximum user input inactivity exceeded", {P(&CS::SbbsTextDefault)},
     {&CS::SbbsTextDefault}, {}, {}, kNotV3, kNoProblem},
    {"blank: auto-deleted", In::kBoth, "   Auto-Deleted JANE ROE #57", {P(&CS::SbbsMessAuto)},
     {&CS::SbbsMessAuto}, {}, {}, kNotV3, kNoProblem},
    {"blank: 3.x purged", In::kV3, "   Purged BOB #12", {P(&CS::SbbsMessAuto)}, {&CS::SbbsMessAuto}, {}, {},
     kNotV3, kNoProblem},
    {"blank: 3.x purged", In::kDos, "   Purged BOB #12", {P(&CS::SbbsTextDefault)}, {&CS::SbbsTextDefault}, {},
     {}, kNotV3, kNoProblem},
    {"blank: 3.x expired", In::kV3, "   BOB #12 Expired", {P(&CS::SbbsMessAuto)}, {&CS::SbbsMessAuto}, {}, {},
     kNotV3, kNoProblem},
    {"blank: 3.x expired", In::kDos, "   BOB #12 Expired", {P(&CS::SbbsTextDefault)}, {&CS::SbbsTextDefault}, {},
     {}, kNotV3, kNoProblem},
    {"blank: key presses", In::kBoth, "   E,ER,F;DOS X",
     {P(&CS::UserKeyPress), P(&CS::UserKeyPressComa), Fixed(console::kLightRed, console::kBlack),
      Fixed(console::kWhite, console::kBlack, true)},
     {&CS::UserKeyPress, &CS::UserKeyPressComa}, {}, {}, kNotV3, kNoProblem},
    {"blank: error detail", In::kBoth, "      file: LOGON.C", {P(&CS::NodeErr)}, {&CS::NodeErr}, {}, {}, kNotV3,
     kProblem},
    {"blank: other text", In::kBoth, "   Ran out of time", {P(&CS::SbbsTextDefault)}, {&CS::SbbsTextDefault}, {},
     {}, kNotV3, kNoProblem},
    {"blank: indented further", In::kBoth, "    indented", {kNormal}, {&CS::SbbsTextDefault}, {}, {}, kNotV3,
     kNoProblem},

    // --- lines with no code: the logon list's frame and lines, other text ---
    {"frame: rule", In::kBoth, "\xC4\xC4\xC4\xC4 TM RM", {P(&CS::LolLine)}, {&CS::LolLine}, {}, {}, kNotV3,
     kNoProblem},
    {"frame: top", In::kBoth, "\xC9\xCD\xCD\xBB", {P(&CS::LolBord)}, {&CS::LolBord}, {}, {}, kNotV3, kNoProblem},
    {"frame: side", In::kBoth, "\xBA  NAME   \xBA", {P(&CS::LolBord)}, {&CS::LolBord}, {}, {}, kNotV3, kNoProblem},
    {"frame: foot", In::kBoth, "\xC8\xCD\xCD\xBC", {P(&CS::LolBord)}, {&CS::LolBord}, {}, {}, kNotV3, kNoProblem},
    {"frame: another", In::kBoth, "\xC4x", {kNormal}, {nullptr}, {}, {}, kNotV3, kNoProblem},
    // The rate column begins at position 32.
    {"list line, a rate", In::kBoth, "| JOHN DOE                      14400 19:15 19:45 30",
     {P(&CS::LolName), P(&CS::Lol1400), P(&CS::LolTime), P(&CS::LolInfo)},
     {&CS::LolName, &CS::Lol1400, &CS::LolTime, &CS::LolInfo}, {}, {}, kNotV3, kNoProblem, true},
    {"list line, local", In::kBoth, "| JOHN DOE                      Local 19:15 19:45 30",
     {P(&CS::LolName), P(&CS::LolLocl), P(&CS::LolTime), P(&CS::LolInfo)},
     {&CS::LolName, &CS::LolTime, &CS::LolInfo}, {}, {}, kNotV3, kNoProblem, true},
    {"text, hung up", In::kBoth, "JOHN DOE Hung up", {kNormal}, {nullptr}, {E::UserHangUp}, {}, kNotV3,
     kNoProblem},
};
// clang-format on

}  // namespace log_samples
