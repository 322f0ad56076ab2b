// The keys of the INI file that are not pair keys, and the two sides that
// make a pair's keys from its stem ("ModemConOdd" + "Fore").
#pragma once

#include <string>
#include <string_view>

namespace config {

inline constexpr std::string_view kKeyStartUpMode = "StartUpMode";
inline constexpr std::string_view kKeyTimeOut = "TimeOut";
inline constexpr std::string_view kKeyDispErrorLog = "DispErrorLog";
inline constexpr std::string_view kKeyUserWatchName = "UserWatchName";
inline constexpr std::string_view kKeyTelixLog = "TelixLog";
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
