// The daily log's classification. A line is found in kDailyRows by its first
// characters (the first matching row wins, so two-character prefixes come
// before the one-character row of their group). A row sets its colour (a pair
// of the scheme, or the normal colour, and perhaps a foreground on top) and
// then either leaves the whole line to DrawLine or writes it character by
// character, switching between its Odd and Even pairs at markers in the line.
// Lines that begin with a blank and lines that fit no prefix have rules of
// their own further down. A log in the 3.x dialect has a few codes more.
#include "colouring/daily_log.h"

#include <array>
#include <cstdint>

#include "colouring/line_probe.h"

namespace colouring {
namespace {

using CS = config::ColorScheme;

// A foreground put on top of the row's pair.
enum class Tint : uint8_t { kNone, kLightRed, kWhite, kBlink };

// How a row writes its line once its colour is set.
enum class Way : uint8_t {
  kWhole,         // the colour only; DrawLine writes the line
  kModemCon,      // a blank followed by a blank in the even pair
  kModemTer,      // the field letters T P F D start the even pair, R E U the odd
  kLogon,         // user number, name, logon counts
  kAfterMarker,   // the even pair from the character after `marker`
  kUpload,        // file name, " to", area
  kDownload,      // file name, " from", area
  kContinuation,  // a line beginning with a blank
  kLogonList,     // any other first character: the appended logon list
};

struct DailyRow {
  std::string_view prefix;
  PairRef pair = nullptr;  // nullptr: the normal colour
  Tint tint = Tint::kNone;
  Way way = Way::kWhole;
  PairRef even = nullptr;
  std::string_view marker = {};
};

constexpr Tint kNo = Tint::kNone;

constexpr DailyRow kDailyRows[] = {
    {"@ ", &CS::ModemConOdd, kNo, Way::kModemCon, &CS::ModemConEven},
    {"@-", &CS::ModemTerOdd, kNo, Way::kModemTer, &CS::ModemTerEven},
    {"@!", &CS::ModemError},
    {"@R", &CS::ModemRip},
    {"@"},
    {"++", &CS::LogonOdd, kNo, Way::kLogon},
    {"+!", &CS::LogonError},
    {"+", &CS::LogonOdd},
    {"N!", &CS::NewUserFal},
    {"N ", &CS::NewUserBeg},
    {"N+", &CS::NewUserFin},
    {"N"},
    {"S!", &CS::SysopSecFuc},
    {"S-", &CS::SysopDisFuc},
    {"S+", &CS::SysopEnaFuc},
    {"S", nullptr, Tint::kWhite},
    {"P!", &CS::PostErr},
    {"P+", &CS::PostAddOdd, kNo, Way::kAfterMarker, &CS::PostAddEven, "on"},
    {"P-", &CS::PostRemOdd, kNo, Way::kAfterMarker, &CS::PostRemEven, "on"},
    {"P"},
    {"E ", &CS::EmailRea},
    {"E!", &CS::EmailErr},
    {"E+", &CS::EmailSenOdd, kNo, Way::kAfterMarker, &CS::EmailSenEven, "led"},
    {"E-", &CS::EmailDelOdd, kNo, Way::kAfterMarker, &CS::EmailDelEven, "?"},
    {"E"},
    {"C!", nullptr, Tint::kLightRed},
    {"C", &CS::Chat},
    {"U!", &CS::UpErr},
    {"U+", &CS::UpRecOdd, kNo, Way::kUpload},
    {"U", &CS::UpRecOdd},
    {"D!", &CS::DownAtt},
    {"D-", &CS::DownRecOdd, kNo, Way::kDownload},
    {"D"},
    {"X!", nullptr, Tint::kLightRed},
    {"X-", &CS::ExternOdd, kNo, Way::kAfterMarker, &CS::ExternEven, ":"},
    {"X"},
    {"$!", &CS::CreditOdd, Tint::kLightRed},
    {"$+", &CS::CreditOdd, kNo, Way::kAfterMarker, &CS::CreditEven, ":"},
    {"$-", &CS::CreditOdd, kNo, Way::kAfterMarker, &CS::CreditEven, ":"},
    {"$", &CS::CreditOdd},
    {"*!", &CS::MinutesOdd, Tint::kLightRed},
    {"*+", &CS::MinutesOdd, kNo, Way::kAfterMarker, &CS::MinutesEven, ":"},
    {"*-", &CS::MinutesOdd, kNo, Way::kAfterMarker, &CS::MinutesEven, ":"},
    {"*", &CS::MinutesOdd},
    {"T-", &CS::TextOdd, kNo, Way::kAfterMarker, &CS::TextEven, ":"},
    {"T", &CS::TextOdd},
    {"!:", &CS::NodeNote},
    {"!=", &CS::NodeNote},
    {"!*", &CS::NodeErr},
    {"!!", &CS::NodeErr},
    {"!"},
    {"L:", &CS::NodeNote},
    {"L*", &CS::NodeErr},
    {"L!", &CS::NodeErr, Tint::kBlink},
    {"L", &CS::NodeNormal},
    {" ", nullptr, kNo, Way::kContinuation},
    // The frame of a logon list: rules and the double-lined box.
    {"\xC4\xC4", &CS::LolLine},
    {"\xC9\xCD", &CS::LolBord},
    {"\xBA ", &CS::LolBord},
    {"\xC8\xCD", &CS::LolBord},
    {"\xC4"},
    {"\xC9"},
    {"\xBA"},
    {"\xC8"},
    {"", nullptr, kNo, Way::kLogonList},
};

// The codes that only the current BBS (3.x) writes, each in the colours of
// the nearest older kind: the caller's host and address, identity and modem
// speed like the connection line, a cancelled registration like a failed
// one, network mail like mail sent, minutes taken at log-off like minutes
// lost, a moved message like a post (its new area in the even pair), a QWK
// error like a posting error, an expired user like a node error. A post
// names its addressee before " on " and the area ("posted to Jon on Main
// General"), so the area begins at " on ", not at an "on" in the name.
// Looked at before kDailyRows in a 3.x log.
constexpr DailyRow kV3Rows[] = {
    {"@+", &CS::ModemConOdd, kNo, Way::kModemCon, &CS::ModemConEven},
    {"@*", &CS::ModemConOdd, kNo, Way::kModemCon, &CS::ModemConEven},
    {"@S", &CS::ModemConOdd, kNo, Way::kModemCon, &CS::ModemConEven},
    {"N-", &CS::NewUserFal},
    {"EN", &CS::EmailSenOdd, kNo, Way::kAfterMarker, &CS::EmailSenEven, "led"},
    {">>", &CS::MinutesOdd, kNo, Way::kAfterMarker, &CS::MinutesEven, ":"},
    {"P+", &CS::PostAddOdd, kNo, Way::kAfterMarker, &CS::PostAddEven, " on "},
    {"M+", &CS::PostAddOdd, kNo, Way::kAfterMarker, &CS::PostAddEven, " to "},
    {"Q!", &CS::PostErr},
    {"!%", &CS::NodeErr},
};

// The rows a line is looked for in, in order: in a 3.x log kV3Rows first,
// then kDailyRows (a row of each by its place in the two, one after the
// other). Every prefix is at most two characters, so the row a line finds
// is decided by its first two characters: it is looked up in a table by the
// first character's place among the prefixes' first characters and by the
// second (or its absence), built from the rows in order.
constexpr size_t kV3RowCount = std::size(kV3Rows);
constexpr size_t kRowCount = kV3RowCount + std::size(kDailyRows);
static_assert(kRowCount < 256);

constexpr const DailyRow& RowAt(size_t i) { return i < kV3RowCount ? kV3Rows[i] : kDailyRows[i - kV3RowCount]; }

constexpr size_t kNoSecond = 256;  // the column of a line of one character

struct RowTable {
  // 0: no prefix begins with the character
  std::array<uint8_t, 256> place{};
  std::array<std::array<uint8_t, kNoSecond + 1>, 32> row{};  // by place and second character
  uint8_t empty = 0;                                         // the row of an empty line
};

// The rows of one first character (c1; place 0: one that no prefix begins
// with), each second character taking the first row that it matches.
constexpr void FillPlace(RowTable& t, size_t first, uint8_t place, char c1) {
  std::array<bool, kNoSecond + 1> filled{};
  const auto fillRest = [&](size_t i) {
    for (size_t c2 = 0; c2 <= kNoSecond; ++c2)
      if (!filled[c2]) t.row[place][c2] = static_cast<uint8_t>(i);
  };
  for (size_t i = first; i < kRowCount; ++i) {
    const std::string_view prefix = RowAt(i).prefix;
    if (prefix.empty() || (place != 0 && prefix[0] == c1 && prefix.size() == 1)) return fillRest(i);
    if (place == 0 || prefix[0] != c1) continue;
    // a two-character prefix: no line of one character
    const auto c2 = static_cast<unsigned char>(prefix[1]);
    if (!filled[c2]) t.row[place][c2] = static_cast<uint8_t>(i);
    filled[c2] = true;
  }
  fillRest(kRowCount - 1);
}

constexpr RowTable MakeRowTable(store::LogDialect dialect) {
  RowTable t;
  const size_t first = dialect == store::LogDialect::kV3 ? 0 : kV3RowCount;
  uint8_t places = 0;
  for (size_t i = first; i < kRowCount; ++i) {
    const std::string_view prefix = RowAt(i).prefix;
    if (prefix.size() > 2) throw "a prefix longer than the table looks at";
    const auto c1 = static_cast<unsigned char>(prefix.empty() ? 0 : prefix[0]);
    if (prefix.empty() || t.place[c1] != 0) continue;
    if (++places >= t.row.size()) throw "more first characters than the table holds";
    t.place[c1] = places;
    FillPlace(t, first, places, prefix[0]);
  }
  FillPlace(t, first, 0, '\0');
  t.empty = t.row[0][0];
  return t;
}
constexpr RowTable kDosRowTable = MakeRowTable(store::LogDialect::kDos);
constexpr RowTable kV3RowTable = MakeRowTable(store::LogDialect::kV3);

const DailyRow& FindRow(std::string_view line, store::LogDialect dialect) {
  const RowTable& t = dialect == store::LogDialect::kV3 ? kV3RowTable : kDosRowTable;
  if (line.empty()) return RowAt(t.empty);
  const uint8_t place = t.place[static_cast<unsigned char>(line[0])];
  const size_t second = line.size() >= 2 ? static_cast<unsigned char>(line[1]) : kNoSecond;
  return RowAt(t.row[place][second]);
}

void SetRowColour(Pen& pen, const DailyRow& row) {
  if (row.pair) pen.Pair(row.pair);
  else pen.Normal();
  switch (row.tint) {
    case Tint::kNone: break;
    case Tint::kLightRed: pen.Fore(console::kLightRed); break;
    case Tint::kWhite: pen.Fore(console::kWhite); break;
    case Tint::kBlink: {
      // A foreground that already carries blink (16 or more) is kept.
      const uint8_t fore = (pen.Scheme().*row.pair).Fore;
      pen.Fore(fore < 16 ? static_cast<uint8_t>(fore + 128) : fore);
      break;
    }
  }
}

// --- lines written character by character ---

void MarkModemConnect(Pen& pen, const DailyRow& row, std::string_view line, int i) {
  pen.Pair(row.pair);
  if (IsAt(line, i, ' ') && IsAt(line, i + 1, ' ')) pen.Pair(row.even);
}

// "@- T:12 R:3 P:0 E:1 F:0 U:0 D:0": every such capital switches the pair,
// inside words too.
void MarkModemTerminate(Pen& pen, const DailyRow& row, std::string_view line, int i) {
  const char c = CharAt(line, i);
  if (c == 'T' || c == 'P' || c == 'F' || c == 'D') pen.Pair(row.even);
  else if (c == 'R' || c == 'E' || c == 'U') pen.Pair(row.pair);
}

// "++ (12)  JOHN DOE  Logon 5 - Total: 230": the user number from position 2
// through ")", the name after it, the logon counts from the blank before "Log".
void MarkLogon(Pen& pen, std::string_view line, int i) {
  if (IsAt(line, i, '(')) pen.Pair(&CS::LogonUnum);
  else if (IsAt(line, i - 1, ')')) pen.Pair(&CS::LogonEven);
  else if (TextAt(line, i, "Log")) pen.Pair(&CS::LogonOdd);
  if (i == 2) pen.Pair(&CS::LogonUnum);
  else if (TextAt(line, i + 1, "Log")) pen.Pair(&CS::LogonOdd);
}

// "U+ Uploaded TEST.ZIP to MAIN Uploads"
void MarkUpload(Pen& pen, std::string_view line, int i) {
  if (TextBefore(line, i, "ed ")) pen.Pair(&CS::UpRecEven);
  else if (TextAt(line, i, " to")) pen.Pair(&CS::UpRecOdd);
  else if (TextBefore(line, i, "to ")) pen.Pair(&CS::UpRecTo);
}

// "D- Downloaded DOOM19S.ZIP from GAMES Shareware": each test is made in turn,
// and the blank that ends "ed " or "om " already takes the new pair.
void MarkDownload(Pen& pen, std::string_view line, int i) {
  if (TextAt(line, i - 2, "ed ")) pen.Pair(&CS::DownRecEven);
  if (TextAt(line, i, " fr")) pen.Pair(&CS::DownRecOdd);
  if (TextAt(line, i - 2, "om ")) pen.Pair(&CS::DownRecFrom);
}

void WriteByRow(Pen& pen, const DailyRow& row, std::string_view line) {
  switch (row.way) {
    case Way::kModemCon: WriteMarked(pen, line, [&](int i) { MarkModemConnect(pen, row, line, i); }); break;
    case Way::kModemTer: WriteMarked(pen, line, [&](int i) { MarkModemTerminate(pen, row, line, i); }); break;
    case Way::kLogon: WriteMarked(pen, line, [&](int i) { MarkLogon(pen, line, i); }); break;
    case Way::kAfterMarker:
      WriteMarked(pen, line, [&](int i) {
        if (TextBefore(line, i, row.marker)) pen.Pair(row.even);
      });
      break;
    case Way::kUpload: WriteMarked(pen, line, [&](int i) { MarkUpload(pen, line, i); }); break;
    case Way::kDownload: WriteMarked(pen, line, [&](int i) { MarkDownload(pen, line, i); }); break;
    default: break;
  }
}

// --- lines that begin with a blank ---

// Synchronet's one-word messages under a logon, by the text at position 3.
struct CallMessage {
  std::string_view text;
  PairRef pair;
};
constexpr CallMessage kCallMessages[] = {
    {"Inte", &CS::SbbsMess},      // Interrupted
    {"Hung", &CS::SbbsMess},      // Hung up
    {"Inac", &CS::SbbsMessInac},  // Inactive
    {"Auto-D", &CS::SbbsMessAuto},
};
// What 3.x writes instead of "Inactive" and "Auto-Deleted <user>".
constexpr CallMessage kV3Inactivity = {store::kV3InactivityText, &CS::SbbsMessInac};
constexpr CallMessage kV3Purged = {store::kV3PurgedText, &CS::SbbsMessAuto};
constexpr CallMessage kV3Expired = {store::kV3ExpiredText, &CS::SbbsMessAuto};

// The labels of the error details written under a "!!" line.
constexpr std::string_view kErrorDetailLabels[] = {"file:", "action:", "object:", "access:", "line:", "doserr:"};

// A line of a user's key presses: "   E,ER,F,FD". ";" is light red; a "DOS"
// right after it is white and blinking, and what follows takes the comma pair.
void WriteKeyPresses(Pen& pen, std::string_view line) {
  const int n = Length(line);
  for (int i = 0; i < n; ++i) {
    pen.Pair(&CS::UserKeyPress);
    if (line[static_cast<size_t>(i)] == ',') pen.Pair(&CS::UserKeyPressComa);
    if (line[static_cast<size_t>(i)] == ';') {
      pen.Colors(console::kLightRed, console::kBlack);
      pen.Put(';');
      ++i;
      pen.Pair(&CS::UserKeyPress);
      if (TextAt(line, i, "DOS")) {
        pen.Colors(console::kWhite | console::kBlink, console::kBlack);
        pen.Write("DOS");
        i += 3;
        pen.Pair(&CS::UserKeyPressComa);
      }
    }
    if (i < n) pen.Put(line[static_cast<size_t>(i)]);
  }
}

// The colour a continuation line is drawn in: nullptr for the normal
// colour, or its pair; keyPresses when it is written as key presses.
struct ContinuationLook {
  PairRef pair = nullptr;
  bool keyPresses = false;
};

ContinuationLook LookOfContinuation(std::string_view line, store::LogDialect dialect) {
  ContinuationLook look;
  if (CharAt(line, 3) != ' ') look.pair = &CS::SbbsTextDefault;
  if (dialect == store::LogDialect::kV3) {
    if (TextAt(line, 3, kV3Inactivity.text)) return {kV3Inactivity.pair};
    if (TextAt(line, 3, kV3Purged.text)) return {kV3Purged.pair};
    if (line.ends_with(kV3Expired.text)) return {kV3Expired.pair};
  }
  for (const CallMessage& m : kCallMessages)
    if (TextAt(line, 3, m.text)) return {m.pair};
  if (Contains(line, ",")) return {nullptr, true};
  for (std::string_view label : kErrorDetailLabels)
    if (Contains(line, label)) return {&CS::NodeErr};
  return look;
}

Drawn DrawContinuation(Pen& pen, std::string_view line, store::LogDialect dialect) {
  const ContinuationLook look = LookOfContinuation(line, dialect);
  if (look.keyPresses) {
    if (CharAt(line, 3) != ' ') pen.Pair(&CS::SbbsTextDefault);
    WriteKeyPresses(pen, line);
    return Drawn::kWritten;
  }
  if (look.pair) pen.Pair(look.pair);
  return Drawn::kColourOnly;
}

// The pairs that draw an error, a hang-up or an interrupted or inactive
// call; with the light red put on a row, what the problem filter shows.
constexpr PairRef kProblemPairs[] = {&CS::ModemError, &CS::LogonError, &CS::NewUserFal,  &CS::SysopSecFuc,
                                     &CS::PostErr,    &CS::EmailErr,   &CS::UpErr,       &CS::DownAtt,
                                     &CS::NodeErr,    &CS::SbbsMess,   &CS::SbbsMessInac};

bool IsProblemPair(PairRef pair) {
  for (PairRef p : kProblemPairs)
    if (p == pair) return true;
  return false;
}

// --- the appended logon list ---

// A column of a logon-list line, found by its first character and what
// follows it ("14400" at its "1", "Local" at its "L").
struct LolColumn {
  char at;
  std::array<std::string_view, 4> next;
  char notThen;  // the character that must not follow `next`, or 0
  PairRef pair;
};
// clang-format off
constexpr LolColumn kLolColumns[] = {
    {'1', {"20"}, 0, &CS::Lol1200},
    {'1', {"44", "4."}, 0, &CS::Lol1400},
    {'2', {"400"}, '0', &CS::Lol2400},
    {'2', {"4000", "4.", "88", "8."}, 0, &CS::Lol2880},
    {'9', {"60"}, 0, &CS::Lol9600},
    {'L', {"oca"}, 0, &CS::LolLocl},
};
// clang-format on

bool MatchesColumn(const LolColumn& col, std::string_view line, int i) {
  if (!IsAt(line, i, col.at)) return false;
  for (std::string_view next : col.next) {
    if (next.empty() || !TextAt(line, i + 1, next)) continue;
    if (col.notThen == 0 || CharAt(line, i + 1 + Length(next)) != col.notThen) return true;
  }
  return false;
}

void MarkLolColumn(Pen& pen, std::string_view line, int i) {
  for (const LolColumn& col : kLolColumns) {
    if (MatchesColumn(col, line, i)) {
      pen.Pair(col.pair);
      return;
    }
  }
  if (!IsAt(line, i, ' ')) return;
  // The blank before a time "12:34", and the blank after one.
  if (IsAt(line, i + 3, ':') && CharAt(line, i + 4) != ' ') pen.Pair(&CS::LolTime);
  else if (IsAt(line, i - 3, ':') && IsAt(line, i - 6, ' ')) pen.Pair(&CS::LolInfo);
}

// Lines of the appended logon list take its colours only from LolStart on;
// any other line that fits no prefix is drawn in the normal colour.
Drawn DrawAppendedLogonList(const LineContext& ctx, Pen& pen, std::string_view line) {
  if (ctx.doc.Mem.LolLoaded == 0 || ctx.view.CurLine < ctx.doc.Mem.LolStart) return Drawn::kColourOnly;
  pen.Pair(&CS::LolName);
  WriteMarked(pen, line, [&](int i) {
    if (i > 30) MarkLolColumn(pen, line, i);
  });
  return Drawn::kWritten;
}

}  // namespace

bool IsProblemLine(std::string_view line, store::LogDialect dialect) {
  line = line.substr(0, store::kLineBufferSize);
  const DailyRow& row = FindRow(line, dialect);
  switch (row.way) {
    case Way::kContinuation: return IsProblemPair(LookOfContinuation(line, dialect).pair);
    case Way::kLogonList: return false;
    default: return row.tint == Tint::kLightRed || IsProblemPair(row.pair);
  }
}

Drawn DrawDailyLogLine(const LineContext& ctx, Pen& pen, std::string_view line) {
  const DailyRow& row = FindRow(line, ctx.doc.Dialect);
  if (row.way == Way::kContinuation) return DrawContinuation(pen, line, ctx.doc.Dialect);
  if (row.way == Way::kLogonList) return DrawAppendedLogonList(ctx, pen, line);
  SetRowColour(pen, row);
  if (row.way == Way::kWhole) return Drawn::kColourOnly;
  WriteByRow(pen, row, line);
  return Drawn::kWritten;
}

}  // namespace colouring
