// The colour scheme: the normal pair, the 74 configurable pairs named by the
// stems of their INI keys, the three fixed pairs, the BBS's user theme, and
// the five options. One record per run, owned by the program object; every
// screen reads it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/attr_ini.h"

namespace config {

// A colour: 0-15 the sixteen text colours, +128 blinking. A background shows
// its low three bits only; other values are kept and written back as they are.
struct ColorPair {
  // Values 0 to 15 and 128 to 143 survive a save and reload unchanged, because ColorToText has a
  // name for each of them and TextToColor maps that name back.
  uint8_t Fore = 7;
  // A 9 here shows as 1 (9 & 7) yet is still saved as LIGHTBLUE.
  uint8_t Back = 0;
  // Compares the stored bytes, not the look: backgrounds 1 and 9 show alike but make two pairs
  // unequal.
  bool operator==(const ColorPair&) const = default;
};

struct ColorScheme {
  // The normal colour.
  uint8_t ForeGround = 7;
  uint8_t BackGround = 0;

  // Configurable pairs, in the order of the INI file.
  ColorPair ModemConOdd{15, 1};
  ColorPair ModemConEven{0, 7};
  ColorPair ModemTerOdd{14, 1};
  ColorPair ModemTerEven{0, 7};
  // 140 is 128 + 12, saved as "LIGHTRED+BLINK"; reading finds LIGHTRED before RED and adds 128 for
  // the blink, giving 140 again.
  ColorPair ModemError{140, 0};
  ColorPair ModemRip{9, 0};
  ColorPair LogonOdd{10, 0};
  ColorPair LogonEven{0, 7};
  ColorPair LogonUnum{15, 7};
  ColorPair LogonError{4, 0};
  ColorPair NewUserBeg{15, 0};
  ColorPair NewUserFin{143, 0};
  ColorPair NewUserFal{140, 0};
  ColorPair SysopEnaFuc{140, 0};
  ColorPair SysopDisFuc{140, 0};
  ColorPair SysopSecFuc{15, 4};
  ColorPair PostAddOdd{15, 0};
  ColorPair PostAddEven{11, 0};
  ColorPair PostRemOdd{12, 0};
  ColorPair PostRemEven{11, 0};
  ColorPair PostErr{12, 0};
  ColorPair EmailRea{13, 0};
  ColorPair EmailDelOdd{12, 0};
  ColorPair EmailDelEven{10, 0};
  ColorPair EmailSenOdd{13, 0};
  ColorPair EmailSenEven{10, 0};
  ColorPair EmailErr{12, 0};
  ColorPair Chat{9, 0};
  ColorPair UpRecOdd{14, 0};
  ColorPair UpRecEven{13, 0};
  ColorPair UpRecTo{5, 0};
  ColorPair UpErr{4, 0};
  ColorPair DownRecOdd{14, 0};
  ColorPair DownRecEven{5, 0};
  ColorPair DownRecFrom{13, 0};
  ColorPair DownAtt{4, 0};
  ColorPair ExternOdd{3, 0};
  ColorPair ExternEven{2, 0};
  ColorPair CreditOdd{15, 0};
  ColorPair CreditEven{14, 0};
  ColorPair MinutesOdd{15, 0};
  ColorPair MinutesEven{10, 0};
  ColorPair TextOdd{3, 0};
  ColorPair TextEven{11, 0};
  ColorPair NodeNormal{3, 0};
  ColorPair NodeNote{15, 3};
  ColorPair NodeErr{12, 0};
  ColorPair UserKeyPress{6, 0};
  // Its keys extend the stem above, but "UserKeyPressFore" does not occur inside
  // "UserKeyPressComaFore", so the reader's substring search keeps the two apart.
  ColorPair UserKeyPressComa{14, 0};
  ColorPair SbbsMess{12, 0};
  ColorPair SbbsMessInac{140, 0};
  ColorPair SbbsMessAuto{15, 0};
  ColorPair SbbsTextDefault{7, 0};
  ColorPair LolLine{8, 0};
  ColorPair LolBord{0, 7};
  ColorPair LolName{15, 0};
  ColorPair LolLocl{12, 0};
  ColorPair Lol1200{9, 0};
  ColorPair Lol2400{13, 0};
  ColorPair Lol1400{14, 0};
  ColorPair Lol9600{11, 0};
  ColorPair Lol2880{10, 0};
  ColorPair LolTime{2, 0};
  ColorPair LolInfo{3, 0};
  ColorPair QwikBord{13, 0};
  ColorPair QwikGroup1{2, 0};
  // The "h" comes before the side, so a "QwikGroup1hFore" line cannot match the key
  // "QwikGroup1Fore".
  ColorPair QwikGroup1h{10, 0};
  ColorPair QwikGroup2{3, 0};
  ColorPair QwikGroup2h{11, 0};
  ColorPair QwikZero{7, 0};
  ColorPair QwikErr{12, 0};
  ColorPair QwikBigErr{140, 0};
  ColorPair QwikSysop{13, 0};
  ColorPair QwikSpe{15, 0};

  // Fixed pairs: never read from or written to the file.
  ColorPair GuruColon{3, 0};
  // Having no row in kPairKeys is what keeps a fixed pair out of the file.
  ColorPair GuruPlain{15, 0};
  ColorPair GuruBracket{10, 0};

  // The BBS's user theme, the attributes Ctrl-A "U" and "u" set: from the
  // BBS's ctrl/attr.ini at start-up, never from or to lomvik.ini.
  UserTheme Theme = DefaultUserTheme();

  // Options: their defaults, keys and forms are the rows of kIniOptions
  // (config/ini_options.h), which the constructor walks.
  uint8_t StartUpMode{};
  uint16_t TimeOut{};
  int16_t DispErrorLog{};
  std::string UserWatchName;  // at most 30 characters
  std::string TelixLog;       // at most 30, no blanks

  ColorScheme();
  ColorPair Normal() const { return {ForeGround, BackGround}; }
};

// Must equal the number of rows in kPairKeys: too few rows would still compile, leaving null
// member pointers at the end. It also sets the file's length: 4 heading lines + 5 options + 2
// normal colours + 2 * 74 = 159.
constexpr int kPairCount = 74;
constexpr size_t kMaxNameLength = 30;

struct PairKey {
  // No stem with its side added may occur inside another such key, since keys are searched for
  // anywhere in a line and the first match wins.
  std::string_view stem;
  // A member pointer rather than an address, so one constant table serves any scheme, writable for
  // the reader and const for the writer.
  ColorPair ColorScheme::*pair;
};

// The configurable pairs with their key stems, in file order.
inline constexpr std::array<PairKey, kPairCount> kPairKeys = {{
    {"ModemConOdd", &ColorScheme::ModemConOdd},
    {"ModemConEven", &ColorScheme::ModemConEven},
    {"ModemTerOdd", &ColorScheme::ModemTerOdd},
    {"ModemTerEven", &ColorScheme::ModemTerEven},
    {"ModemError", &ColorScheme::ModemError},
    {"ModemRip", &ColorScheme::ModemRip},
    {"LogonOdd", &ColorScheme::LogonOdd},
    {"LogonEven", &ColorScheme::LogonEven},
    {"LogonUnum", &ColorScheme::LogonUnum},
    {"LogonError", &ColorScheme::LogonError},
    {"NewUserBeg", &ColorScheme::NewUserBeg},
    {"NewUserFin", &ColorScheme::NewUserFin},
    {"NewUserFal", &ColorScheme::NewUserFal},
    {"SysopEnaFuc", &ColorScheme::SysopEnaFuc},
    {"SysopDisFuc", &ColorScheme::SysopDisFuc},
    {"SysopSecFuc", &ColorScheme::SysopSecFuc},
    {"PostAddOdd", &ColorScheme::PostAddOdd},
    {"PostAddEven", &ColorScheme::PostAddEven},
    {"PostRemOdd", &ColorScheme::PostRemOdd},
    {"PostRemEven", &ColorScheme::PostRemEven},
    {"PostErr", &ColorScheme::PostErr},
    {"EmailRea", &ColorScheme::EmailRea},
    {"EmailDelOdd", &ColorScheme::EmailDelOdd},
    {"EmailDelEven", &ColorScheme::EmailDelEven},
    {"EmailSenOdd", &ColorScheme::EmailSenOdd},
    {"EmailSenEven", &ColorScheme::EmailSenEven},
    {"EmailErr", &ColorScheme::EmailErr},
    {"Chat", &ColorScheme::Chat},
    {"UpRecOdd", &ColorScheme::UpRecOdd},
    {"UpRecEven", &ColorScheme::UpRecEven},
    {"UpRecTo", &ColorScheme::UpRecTo},
    {"UpErr", &ColorScheme::UpErr},
    {"DownRecOdd", &ColorScheme::DownRecOdd},
    {"DownRecEven", &ColorScheme::DownRecEven},
    {"DownRecFrom", &ColorScheme::DownRecFrom},
    {"DownAtt", &ColorScheme::DownAtt},
    {"ExternOdd", &ColorScheme::ExternOdd},
    {"ExternEven", &ColorScheme::ExternEven},
    {"CreditOdd", &ColorScheme::CreditOdd},
    {"CreditEven", &ColorScheme::CreditEven},
    {"MinutesOdd", &ColorScheme::MinutesOdd},
    {"MinutesEven", &ColorScheme::MinutesEven},
    {"TextOdd", &ColorScheme::TextOdd},
    {"TextEven", &ColorScheme::TextEven},
    {"NodeNormal", &ColorScheme::NodeNormal},
    {"NodeNote", &ColorScheme::NodeNote},
    {"NodeErr", &ColorScheme::NodeErr},
    {"UserKeyPress", &ColorScheme::UserKeyPress},
    {"UserKeyPressComa", &ColorScheme::UserKeyPressComa},
    {"SbbsMess", &ColorScheme::SbbsMess},
    {"SbbsMessInac", &ColorScheme::SbbsMessInac},
    {"SbbsMessAuto", &ColorScheme::SbbsMessAuto},
    {"SbbsTextDefault", &ColorScheme::SbbsTextDefault},
    {"LolLine", &ColorScheme::LolLine},
    {"LolBord", &ColorScheme::LolBord},
    {"LolName", &ColorScheme::LolName},
    {"LolLocl", &ColorScheme::LolLocl},
    {"Lol1200", &ColorScheme::Lol1200},
    {"Lol2400", &ColorScheme::Lol2400},
    {"Lol1400", &ColorScheme::Lol1400},
    {"Lol9600", &ColorScheme::Lol9600},
    {"Lol2880", &ColorScheme::Lol2880},
    {"LolTime", &ColorScheme::LolTime},
    {"LolInfo", &ColorScheme::LolInfo},
    {"QwikBord", &ColorScheme::QwikBord},
    {"QwikGroup1", &ColorScheme::QwikGroup1},
    {"QwikGroup1h", &ColorScheme::QwikGroup1h},
    {"QwikGroup2", &ColorScheme::QwikGroup2},
    {"QwikGroup2h", &ColorScheme::QwikGroup2h},
    {"QwikZero", &ColorScheme::QwikZero},
    {"QwikErr", &ColorScheme::QwikErr},
    {"QwikBigErr", &ColorScheme::QwikBigErr},
    {"QwikSysop", &ColorScheme::QwikSysop},
    {"QwikSpe", &ColorScheme::QwikSpe},
}};

}  // namespace config
