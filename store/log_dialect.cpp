/*
 * Matches format names and line codes against constant tables by exact, case-sensitive comparison.
 */
#include "store/log_dialect.h"

namespace store {
namespace {

struct FormatName {
  std::string_view name;
  LogFormat format;
};
constexpr FormatName kFormatNames[] = {
    {"auto", LogFormat::kAuto},
    {"dos", LogFormat::kDos},
    {"v3", LogFormat::kV3},
};

constexpr std::string_view kV3Codes[] = {"@+", "@*", "@S", "N-", "EN", ">>", "Q!", "!%", "M+"};

}  // namespace

std::optional<LogFormat> ParseLogFormat(std::string_view text) {
  for (const FormatName& f : kFormatNames)
    if (text == f.name) return f.format;
  return std::nullopt;
}

bool HasV3Code(std::string_view line) {
  // Too short to hold a code. Both characters must match, so "N-" counts as a 3.x code while "N "
  // does not.
  if (line.size() < 2) return false;
  const std::string_view code = line.substr(0, 2);
  for (std::string_view c : kV3Codes)
    if (code == c) return true;
  return false;
}

std::string_view DialectName(LogDialect dialect) { return dialect == LogDialect::kV3 ? "v3" : "dos"; }

}  // namespace store
