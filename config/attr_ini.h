// The BBS's ctrl/attr.ini below BaseDir, read for the user theme (Ctrl-A
// "U" and "u") as the BBS reads it. Read once at start-up; a tree without
// the file, or without the keys, gives the BBS's own defaults.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "config/attr_letters.h"

namespace store {
class PathResolver;
}

namespace config {

// A key of the theme, its value when the file has none (or leaves it
// blank), and the colour it sets.
struct ThemeKey {
  std::string_view key;
  std::string_view byDefault;
  uint8_t UserTheme::*attr;
};

// In the order the BBS reads them (src/sbbs3/load_cfg.c, read_attr_cfg,
// lines 489-490 at commit 9e7bbc3092f96252da7cb44ecc0f9b38443a9052):
// "userlow" first, so a "U" in its value is the high colour not yet read.
inline constexpr std::array<ThemeKey, 2> kThemeKeys = {{
    {"userlow", "G", &UserTheme::Low},
    {"userhigh", "GH", &UserTheme::High},
}};

// The theme from the letters lettersOf(i) gives the key kThemeKeys[i], the
// keys read in order on the BBS's colour table as it stands before
// attr.ini: all zero.
template <typename LettersOf>
constexpr UserTheme ThemeFrom(LettersOf&& lettersOf) {
  UserTheme theme{};
  for (size_t i = 0; i < kThemeKeys.size(); ++i) theme.*kThemeKeys[i].attr = AttrFromLetters(lettersOf(i), theme);
  return theme;
}

// The theme of a tree without attr.ini.
constexpr UserTheme DefaultUserTheme() {
  return ThemeFrom([](size_t i) { return kThemeKeys[i].byDefault; });
}

std::string AttrIniPath(std::string_view baseDir);

// Reads BaseDir's ctrl/attr.ini (found as `paths` finds it: the exact name,
// else a case-blind match) with its "!include" files. Never fails: what it
// cannot read leaves the keys' defaults, and nothing is told.
UserTheme ReadAttrIni(std::string_view baseDir, store::PathResolver& paths);

}  // namespace config
