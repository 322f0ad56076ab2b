/*
 * Looks up two colour numbers in tables and appends the terminal escape sequences to the caller's
 * string; a number outside its table appends nothing.
 */
#include "stats/ansi_color.h"

#include <array>
#include <string_view>

namespace stats {
namespace {

// Indexed by colour number: 1 is blue, which ANSI numbers 4.
constexpr auto kBackground =
    std::to_array<std::string_view>({"[40m", "[44m", "[42m", "[46m", "[41m", "[45m", "[43m", "[47m"});
static_assert(kBackground.size() == 8);
constexpr auto kForeground = std::to_array<std::string_view>({
    "[0;30m",
    "[0;34m",
    "[0;32m",
    "[0;36m",
    "[0;31m",
    "[0;35m",
    "[0;33m",
    "[0;37m",
    "[1;30m",
    "[1;34m",
    "[1;32m",
    "[1;36m",
    "[1;31m",
    "[1;35m",
    "[1;33m",
    "[1;37m",
});
static_assert(kForeground.size() == 16);
constexpr char kEsc = 27;
constexpr uint8_t kBlink = 128;

}  // namespace

void WriteAnsiColor(std::string& out, uint8_t fore, uint8_t back) {
  // 135 becomes 7; 18 to 127 wrap round to 146 or more and miss the table, so nothing is written.
  if (back > 17) back = static_cast<uint8_t>(back - kBlink);
  if (back < kBackground.size()) {
    out += kEsc;
    out += kBackground[back];
  }
  if (fore > 17) fore = static_cast<uint8_t>(fore - kBlink);
  if (fore < kForeground.size()) {
    out += kEsc;
    out += kForeground[fore];
  }
}

}  // namespace stats
