// The colour editor's classification of a line, as data: a table of line
// beginnings and the fields each offers, then the two kinds of line whose
// fields depend on more than their beginning (continuation lines, which begin
// with a blank, and the "| " lines of an appended logon list). It differs
// from DrawLine's in places and does not look at the document's kind; in a
// 3.x log the rows of the codes only 3.x writes are looked at first.
#include "colouring/sub_fields.h"

#include <array>
#include <initializer_list>
#include <span>

namespace colouring {
namespace {

using config::ColorPair;
using config::ColorScheme;

// A field as data: its pair in the scheme (none for the normal pair, whose
// bytes are ForeGround and BackGround) and its name.
struct FieldSpec {
  ColorPair ColorScheme::*pair = nullptr;
  std::string_view name;
};

constexpr FieldSpec kNormal{nullptr, "ForeGround & BackGround"};
constexpr FieldSpec kNodeNormal{&ColorScheme::NodeNormal, "NodeNormalFore & NodeNormalBack"};
constexpr FieldSpec kNodeNote{&ColorScheme::NodeNote, "NodeNoteFore & NodeNoteBack"};
constexpr FieldSpec kNodeErr{&ColorScheme::NodeErr, "NodeErrFore & NodeErrBack"};
constexpr FieldSpec kLolBord{&ColorScheme::LolBord, "LolBordFore & LolBordBack"};
constexpr FieldSpec kModemConOdd{&ColorScheme::ModemConOdd, "ModemConOddFore & ModemConOddBack"};
constexpr FieldSpec kModemConEven{&ColorScheme::ModemConEven, "ModemConEvenFore & ModemConEvenBack"};
constexpr FieldSpec kNewUserFal{&ColorScheme::NewUserFal, "NewUserFalFore & NewUserFalBack"};
constexpr FieldSpec kPostAddOdd{&ColorScheme::PostAddOdd, "PostAddOddFore & PostAddOddBack"};
constexpr FieldSpec kPostAddEven{&ColorScheme::PostAddEven, "PostAddEvenFore & PostAddEvenBack"};
constexpr FieldSpec kPostErr{&ColorScheme::PostErr, "PostErrFore & PostErrBack"};
constexpr FieldSpec kEmailSenOdd{&ColorScheme::EmailSenOdd, "EmailSenOddFore & EmailSenOddBack"};
constexpr FieldSpec kEmailSenEven{&ColorScheme::EmailSenEven, "EmailSenEvenFore & EmailSenEvenBack"};
constexpr FieldSpec kUpRecOdd{&ColorScheme::UpRecOdd, "UpRecOddFore & UpRecOddBack"};
constexpr FieldSpec kMinutesOdd{&ColorScheme::MinutesOdd, "MinutesOddFore & MinutesOddBack"};
constexpr FieldSpec kMinutesEven{&ColorScheme::MinutesEven, "MinutesEvenFore & MinutesEvenBack"};
constexpr FieldSpec kSbbsMessInac{&ColorScheme::SbbsMessInac, "SbbsMessInacFore & SbbsMessInacBack"};
constexpr FieldSpec kSbbsMessAuto{&ColorScheme::SbbsMessAuto, "SbbsMessAutoFore & SbbsMessAutoBack"};
constexpr FieldSpec kLol2880{&ColorScheme::Lol2880, "Lol2880Fore & Lol2880Back"};
constexpr FieldSpec kSbbsMess{&ColorScheme::SbbsMess, "SbbsMessFore & SbbsMessBack"};

struct PrefixRow {
  // Compared byte for byte, case included. A one-character prefix takes each line beginning with
  // it that no row above has taken, so "C" has to stay below "C!", "!" below "!:", "!=", "!!" and
  // "!*", and "L" below "L!" and "L*"; moved up, it would hide them.
  std::string_view prefix;  // CP437 bytes
  // How many entries of fields are filled, from the front; at most 3, the array's size.
  // FindSubFields copies exactly this many. Set too high for the row, it would offer a default
  // entry, whose null pair resolves to ForeGround and BackGround under an empty name.
  uint16_t count;
  std::array<FieldSpec, 3> fields;
};

// Tried from the top; the first row whose prefix begins the line wins.
// clang-format off
constexpr PrefixRow kPrefixRows[] = {
    {"@ ", 2, {{kModemConOdd, kModemConEven}}},
    {"@-", 2, {{{&ColorScheme::ModemTerOdd, "ModemTerOddFore & ModemTerOddBack"},
                {&ColorScheme::ModemTerEven, "ModemTerEvenFore & ModemTerEvenBack"}}}},
    {"@!", 1, {{{&ColorScheme::ModemError, "ModemErrorFore & ModemErrorBack"}}}},
    {"@R", 1, {{{&ColorScheme::ModemRip, "ModemRipFore & ModemRipBack"}}}},
    {"++", 3, {{{&ColorScheme::LogonUnum, "LogonUnumFore & LogonUnumBack"},
                {&ColorScheme::LogonEven, "LogonEvenFore & LogonEvenBack"},
                {&ColorScheme::LogonOdd, "LogonOddFore & LogonOddBack"}}}},
    {"+!", 1, {{{&ColorScheme::LogonError, "LogonErrorFore & LogonErrorBack"}}}},
    {"N!", 1, {{kNewUserFal}}},
    {"N ", 1, {{{&ColorScheme::NewUserBeg, "NewUserBegFore & NewUserBegBack"}}}},
    {"N+", 1, {{{&ColorScheme::NewUserFin, "NewUserFinFore & NewUserFinBack"}}}},
    {"S!", 1, {{{&ColorScheme::SysopSecFuc, "SysopSecFucFore & SysopSecFucBack"}}}},
    {"S-", 1, {{{&ColorScheme::SysopDisFuc, "SysopDisFucFore & SysopDisFucBack"}}}},
    {"S+", 1, {{{&ColorScheme::SysopEnaFuc, "SysopEnaFucFore & SysopEnaFucBack"}}}},
    {"P!", 1, {{kPostErr}}},
    {"P+", 2, {{kPostAddOdd, kPostAddEven}}},
    {"P-", 2, {{{&ColorScheme::PostRemOdd, "PostRemOddFore & PostRemOddBack"},
                {&ColorScheme::PostRemEven, "PostRemEvenFore & PostRemEvenBack"}}}},
    {"E ", 1, {{{&ColorScheme::EmailRea, "EmailReaFore & EmailReaBack"}}}},
    {"E!", 1, {{{&ColorScheme::EmailErr, "EmailErrFore & EmailErrBack"}}}},
    {"E+", 2, {{kEmailSenOdd, kEmailSenEven}}},
    {"E-", 2, {{{&ColorScheme::EmailDelOdd, "EmailDelOddFore & EmailDelOddBack"},
                {&ColorScheme::EmailDelEven, "EmailDelEvenFore & EmailDelEvenBack"}}}},
    {"C!", 1, {{kNormal}}},
    {"C", 1, {{{&ColorScheme::Chat, "ChatFore & ChatBack"}}}},
    {"U!", 1, {{{&ColorScheme::UpErr, "UpErrFore & UpErrBack"}}}},
    {"U+", 3, {{kUpRecOdd,
                {&ColorScheme::UpRecEven, "UpRecEvenFore & UpRecEvenBack"},
                {&ColorScheme::UpRecTo, "UpRecToFore & UpRecToBack"}}}},
    {"U-", 1, {{kUpRecOdd}}},  // drawn like any other "U" line
    {"D!", 1, {{{&ColorScheme::DownAtt, "DownAttFore & DownAttBack"}}}},
    {"D-", 3, {{{&ColorScheme::DownRecOdd, "DownRecOddFore & DownRecOddBack"},
                {&ColorScheme::DownRecEven, "DownRecEvenFore & DownRecEvenBack"},
                {&ColorScheme::DownRecFrom, "DownRecFromFore & DownRecFromBack"}}}},
    {"X-", 2, {{{&ColorScheme::ExternOdd, "ExternOddFore & ExternOddBack"},
                {&ColorScheme::ExternEven, "ExternEvenFore & ExternEvenBack"}}}},
    {"$", 2, {{{&ColorScheme::CreditOdd, "CreditOddFore & CreditOddBack"},
               {&ColorScheme::CreditEven, "CreditEvenFore & CreditEvenBack"}}}},
    {"*", 2, {{kMinutesOdd, kMinutesEven}}},
    {"T", 2, {{{&ColorScheme::TextOdd, "TextOddFore & TextOddBack"},
               {&ColorScheme::TextEven, "TextEvenFore & TextEvenBack"}}}},
    {"!:", 1, {{kNodeNote}}},
    {"!=", 1, {{kNodeNote}}},
    {"!!", 1, {{kNodeErr}}},
    {"!*", 1, {{kNodeErr}}},
    {"!", 1, {{kNodeNormal}}},
    {"L!", 1, {{kNodeErr}}},
    {"L*", 1, {{kNodeErr}}},
    {"L", 1, {{kNodeNormal}}},
    {"\xBA ", 1, {{kLolBord}}},      // "║ "
    {"\xC9\xCD", 1, {{kLolBord}}},   // "╔═"
    {"\xC8\xCD", 1, {{kLolBord}}},   // "╚═"
    {"\xC4\xC4", 1, {{{&ColorScheme::LolLine, "LolLineFore & LolLineBack"}}}},  // "──"
};

// The codes that only 3.x writes, in the pairs DrawLine gives them.
constexpr PrefixRow kV3PrefixRows[] = {
    {"@+", 2, {{kModemConOdd, kModemConEven}}},
    {"@*", 2, {{kModemConOdd, kModemConEven}}},
    {"@S", 2, {{kModemConOdd, kModemConEven}}},
    {"N-", 1, {{kNewUserFal}}},
    {"EN", 2, {{kEmailSenOdd, kEmailSenEven}}},
    {">>", 2, {{kMinutesOdd, kMinutesEven}}},
    {"M+", 2, {{kPostAddOdd, kPostAddEven}}},
    {"Q!", 1, {{kPostErr}}},
    {"!%", 1, {{kNodeErr}}},
};
// clang-format on

// Continuation lines: a word at position 3 names the message's pair.
struct MessageWord {
  // Only the beginning of the word is compared, so "Inte" fits any word that starts with those
  // four letters. No entry begins another, so the order of the rows does not matter.
  std::string_view word;
  FieldSpec field;
};

constexpr MessageWord kMessageWords[] = {
    {"Inte", kSbbsMess},
    {"Hung", kSbbsMess},
    {"Inac", kSbbsMessInac},
    {"Auto-D", kSbbsMessAuto},
};

// Looked for anywhere in the line, colon included and without a check for a word boundary:
// "online:" counts as "line:". All six lead to the same single field, so their order is free.
constexpr std::string_view kErrorWords[] = {"file:", "action:", "object:", "access:", "line:", "doserr:"};

constexpr FieldSpec kUserKeyPress{&ColorScheme::UserKeyPress, "UserKeyPressFore & UserKeyPressBack"};
constexpr FieldSpec kUserKeyPressComa{&ColorScheme::UserKeyPressComa, "UserKeyPressCommaFore & UserKeyPressCommaBack"};
constexpr FieldSpec kSbbsTextDefault{&ColorScheme::SbbsTextDefault, "SbbsTextDefaultFore & SbbsTextDefaultBack"};

// Logon-list lines: the connection rate's pair, from a digit and what
// follows it (and, for 2400, the character after that, which must not be 0).
struct RateRule {
  char digit;
  std::string_view follows;
  // A character that must not come right after the matched text; 0 sets no such condition. In the
  // 2400 row it is the digit '0', which leaves "24000" to the "4000" row.
  char notAfter;
  FieldSpec field;
};

// At most one row fits at a given position, so the rows may be reordered as long as that holds.
// "14400" fits by "44" and "14.4" by "4.", both giving the Lol1400 pair.
constexpr RateRule kRateRules[] = {
    {'1', "20", 0, {&ColorScheme::Lol1200, "Lol1200Fore & Lol1200Back"}},
    {'1', "44", 0, {&ColorScheme::Lol1400, "Lol1400Fore & Lol1400Back"}},
    {'1', "4.", 0, {&ColorScheme::Lol1400, "Lol1400Fore & Lol1400Back"}},
    {'2', "400", '0', {&ColorScheme::Lol2400, "Lol2400Fore & Lol2400Back"}},
    {'2', "4000", 0, kLol2880},
    {'2', "88", 0, kLol2880},
    {'2', "8.", 0, kLol2880},
    {'2', "4.", 0, {&ColorScheme::Lol2880, "Lol28800Fore & Lol2880Back"}},
    {'9', "60", 0, {&ColorScheme::Lol9600, "Lol9600Fore & Lol9600Back"}},
};

constexpr size_t kRateFrom = 31;  // the rate column lies past position 30

constexpr FieldSpec kLolName{&ColorScheme::LolName, "LolNameFore & LolNameBack"};
constexpr FieldSpec kLolTime{&ColorScheme::LolTime, "LolTimeFore & LolTimeBack"};
constexpr FieldSpec kLolInfo{&ColorScheme::LolInfo, "LolInfoFore & LolInfoBack"};

// The result points at the colour bytes inside the scheme passed in, not at copies. The scheme
// must therefore outlive the result, and a write through these pointers changes the scheme itself.
SubField Resolve(const FieldSpec& f, ColorScheme& scheme) {
  if (f.pair == nullptr) return {f.name, &scheme.ForeGround, &scheme.BackGround};
  ColorPair& pair = scheme.*f.pair;
  return {f.name, &pair.Fore, &pair.Back};
}

// Keeps the order of the list, which becomes the field order the caller sees. The fields array
// needs room for the longest list passed here, the four of a logon-list line with a rate.
SubFields Offer(std::initializer_list<FieldSpec> wanted, ColorScheme& scheme) {
  SubFields out;
  for (const FieldSpec& f : wanted) out.fields[out.count++] = Resolve(f, scheme);
  return out;
}

SubFields Offer(const PrefixRow& row, ColorScheme& scheme) {
  SubFields out;
  for (; out.count < row.count; ++out.count) out.fields[out.count] = Resolve(row.fields[out.count], scheme);
  return out;
}

// The first row whose prefix begins the line.
const PrefixRow* RowFor(std::string_view line, std::span<const PrefixRow> rows) {
  for (const PrefixRow& row : rows)
    if (line.starts_with(row.prefix)) return &row;
  return nullptr;
}

// The length test has to come first, as substr throws when pos is greater than the size. A pos
// equal to the size is allowed and leaves an empty rest, which begins with no non-empty text.
bool HasAt(std::string_view line, size_t pos, std::string_view text) {
  return pos <= line.size() && line.substr(pos).starts_with(text);
}

// In a 3.x log, what 3.x writes on a line of three blanks for an inactive
// caller, a purged user and an expired one first.
SubFields ContinuationFields(std::string_view line, ColorScheme& scheme, store::LogDialect dialect) {
  if (dialect == store::LogDialect::kV3) {
    if (HasAt(line, 3, store::kV3InactivityText)) return Offer({kSbbsMessInac}, scheme);
    if (HasAt(line, 3, store::kV3PurgedText) || line.ends_with(store::kV3ExpiredText))
      return Offer({kSbbsMessAuto}, scheme);
  }
  for (const MessageWord& w : kMessageWords)
    if (HasAt(line, 3, w.word)) return Offer({w.field}, scheme);
  if (line.find(',') != std::string_view::npos) return Offer({kUserKeyPress, kUserKeyPressComa}, scheme);
  for (std::string_view word : kErrorWords)
    if (line.find(word) != std::string_view::npos) return Offer({kNodeErr}, scheme);
  return Offer({kSbbsTextDefault}, scheme);
}

// The caller must keep i below line.size(), since line[i] is read unchecked. The returned pointer
// is to a row of the constant table, so it stays valid.
const RateRule* RateAt(std::string_view line, size_t i) {
  for (const RateRule& r : kRateRules) {
    if (line[i] != r.digit || !HasAt(line, i + 1, r.follows)) continue;
    // For "24000" with i on the '2', the "400" row gives after = i + 4, where the last '0' stands,
    // so the row is refused and "4000" matches next. For a "2400" that ends the line, after equals
    // the size and the row is accepted.
    const size_t after = i + 1 + r.follows.size();
    if (r.notAfter != 0 && after < line.size() && line[after] == r.notAfter) continue;
    return &r;
  }
  return nullptr;
}

// The last rate found names field 2; a line without one offers three fields.
SubFields LogonListFields(std::string_view line, ColorScheme& scheme) {
  const RateRule* rate = nullptr;
  // The scan does not stop at a match, so a later rate replaces an earlier one. A line of 31
  // characters or fewer never enters the loop and counts as having no rate.
  for (size_t i = kRateFrom; i < line.size(); ++i)
    if (const RateRule* r = RateAt(line, i)) rate = r;
  if (rate == nullptr) return Offer({kLolName, kLolTime, kLolInfo}, scheme);
  // The rate is put in at index 1, which moves the time and info pairs from indexes 1 and 2 to 2
  // and 3; a field's index alone does not tell which pair it is.
  return Offer({kLolName, rate->field, kLolTime, kLolInfo}, scheme);
}

}  // namespace

SubFields FindSubFields(std::string_view line, ColorScheme& scheme, store::LogDialect dialect) {
  if (line.starts_with(' ')) return ContinuationFields(line, scheme, dialect);
  if (line.starts_with("| ")) return LogonListFields(line, scheme);
  if (dialect == store::LogDialect::kV3)
    if (const PrefixRow* row = RowFor(line, kV3PrefixRows)) return Offer(*row, scheme);
  if (const PrefixRow* row = RowFor(line, kPrefixRows)) return Offer(*row, scheme);
  return Offer({kNormal}, scheme);
}

}  // namespace colouring
