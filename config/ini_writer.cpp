// Writing exec/lomvik.ini: a title between two rules of CP437 squares, an
// empty line, the five options and the normal pair, then the Fore and Back
// keys of the 74 configurable pairs in their order. 159 DOS text lines, each
// one key, "=", its value and nothing else. The file is replaced whole or not
// at all, so a failed save leaves the previous file as it was.
#include <cstdio>
#include <string>

#include "config/color_names.h"
#include "config/ini_file.h"
#include "config/ini_keys.h"
#include "console/cp437.h"
#include "store/text_file.h"
#include "store/whole_write.h"

namespace config {
namespace {

constexpr int kRuleLength = 58;
constexpr char kRuleChar = static_cast<char>(254);  // "■" in CP437

void AddLine(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += '=';
  out += value;
  out += '\n';
}

void AddNumber(std::string& out, std::string_view key, long number) { AddLine(out, key, std::to_string(number)); }

void AddColor(std::string& out, std::string_view key, uint8_t value) { AddLine(out, key, ColorToText(value)); }

// The file's text with "\n" line ends.
std::string IniText(const ColorScheme& s) {
  const std::string rule(kRuleLength, kRuleChar);
  std::string out;
  out.reserve(4096);
  out += rule + "\n";
  out += "Lomvik  Ver " LOMVIK_VERSION "\n";
  out += rule + "\n";
  out += "\n";
  AddNumber(out, kKeyStartUpMode, s.StartUpMode);
  // The time-out is written as a signed 16-bit number: 40000 becomes -25536.
  AddNumber(out, kKeyTimeOut, static_cast<int16_t>(s.TimeOut));
  AddNumber(out, kKeyDispErrorLog, s.DispErrorLog);
  AddLine(out, kKeyUserWatchName, s.UserWatchName);
  AddLine(out, kKeyTelixLog, s.TelixLog);
  AddColor(out, kKeyForeGround, s.ForeGround);
  AddColor(out, kKeyBackGround, s.BackGround);
  for (const PairKey& p : kPairKeys) {
    const ColorPair& pair = s.*p.pair;
    AddColor(out, PairKeyName(p.stem, kSideFore), pair.Fore);
    AddColor(out, PairKeyName(p.stem, kSideBack), pair.Back);
  }
  return out;
}

}  // namespace

int WriteIniFile(console::Dialogs& dialogs, const ColorScheme& scheme, std::string_view baseDir) {
  const std::string path = IniPath(baseDir);
  const store::FileResult written = store::WriteFileWhole(baseDir, path, store::ToDosText(IniText(scheme)));
  if (written) return 0;
  dialogs.ShowFailure(console::Cp437("Could not creat INI file:\n\r") + store::ResolvePath(path), written.error);
  return -1;
}

}  // namespace config
