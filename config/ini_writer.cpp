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
#include "config/ini_options.h"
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
  for (const IniOption& o : kIniOptions) AddLine(out, o.key, OptionText(s, o));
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

IniReport WriteIniFile(const ColorScheme& scheme, std::string_view baseDir) {
  const std::string path = IniPath(baseDir);
  const store::FileResult written = store::WriteFileWhole(baseDir, path, store::ToDosText(IniText(scheme)));
  if (written) return IniReport(IniOutcome::kWritten, store::ResolvePath(path));
  return IniReport(IniOutcome::kNotWritten, store::ResolvePath(path), written.error);
}

}  // namespace config
