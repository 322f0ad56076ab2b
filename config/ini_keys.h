// The keys of the normal pair, and the two sides that make a pair's keys
// from its stem ("ModemConOdd" + "Fore"). The options' keys are the rows of
// kIniOptions (config/ini_options.h).
#pragma once

#include <string>
#include <string_view>

namespace config {

inline constexpr std::string_view kKeyForeGround = "ForeGround";
inline constexpr std::string_view kKeyBackGround = "BackGround";

inline constexpr std::string_view kSideFore = "Fore";
inline constexpr std::string_view kSideBack = "Back";

inline std::string PairKeyName(std::string_view stem, std::string_view side) {
  std::string key(stem);
  key += side;
  return key;
}

}  // namespace config
