// The two dialects of the BBS's daily log. The DOS BBS wrote the log Lomvik
// was first made for; the current BBS (3.x) writes new codes, two "N " lines
// per registration, no "C!" and no speed on its "@ " lines. A log is read in
// the 3.x dialect when one of its lines begins with a code that only 3.x
// writes, unless LOMVIK_LOG_FORMAT names the dialect.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace store {

enum class LogDialect : uint8_t { kDos, kV3 };

// How a document's dialect is chosen: by its lines, or named.
enum class LogFormat : uint8_t { kAuto, kDos, kV3 };

// "dos", "v3" or "auto"; nothing for any other text.
std::optional<LogFormat> ParseLogFormat(std::string_view text);

// Whether the line begins with one of the codes that only 3.x writes: "@+",
// "@*", "@S", "N-", "EN", ">>", "Q!", "!%", "M+".
bool HasV3Code(std::string_view line);

// What 3.x writes on a line of three blanks where the older BBS wrote
// "Inactive" and "Auto-Deleted <user>": the inactive caller, a user the sysop
// purged ("Purged <user> #<n>", found by its start) and an account that
// expired ("<user> #<n> Expired", found by its end).
inline constexpr std::string_view kV3InactivityText = "Maximum user input inactivity exceeded";
inline constexpr std::string_view kV3PurgedText = "Purged ";
inline constexpr std::string_view kV3ExpiredText = " Expired";

// The dialect a document is read in, given whether any of its own lines
// carried a 3.x code.
constexpr LogDialect ChooseDialect(LogFormat format, bool v3CodeSeen) {
  switch (format) {
    case LogFormat::kDos: return LogDialect::kDos;
    case LogFormat::kV3: return LogDialect::kV3;
    case LogFormat::kAuto: break;
  }
  return v3CodeSeen ? LogDialect::kV3 : LogDialect::kDos;
}

// "dos" or "v3", as --stats --json names it.
std::string_view DialectName(LogDialect dialect);

}  // namespace store
