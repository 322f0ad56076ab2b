#include "stats/logoff_sums.h"

#include <charconv>
#include <cmath>

namespace stats {
namespace {

// The text after "X:" where the field letter X stands after a blank.
std::string_view FieldAfter(std::string_view line, char letter) {
  const char key[] = {' ', letter, ':', '\0'};
  const size_t at = line.find(key);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + 3);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

// The number at the start of `s`, and `s` moved past it and the blanks after.
bool TakeNumber(std::string_view& s, uint64_t& n) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc()) return false;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return true;
}

uint64_t Number(std::string_view s) {
  uint64_t n = 0;
  return TakeNumber(s, n) ? n : 0;
}

// "U:  0K 0": the estimate, then the count of files.
void AddTransfer(std::string_view field, uint64_t& files, uint64_t& bytes, uint64_t& slack) {
  const size_t blank = field.find(' ');
  if (blank == std::string_view::npos) return;
  ByteEstimate e;
  if (ParseByteEstimate(field.substr(0, blank), e)) {
    bytes += e.bytes;
    slack += e.slack;
  }
  files += Number(field.substr(blank + 1));
}

}  // namespace

bool ParseByteEstimate(std::string_view text, ByteEstimate& out) {
  const size_t numberEnd = text.find_first_not_of("0123456789.");
  const std::string_view number = text.substr(0, numberEnd);
  if (number.empty() || number.front() == '.') return false;
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc() || end != number.data() + number.size()) return false;
  const std::string_view suffix = numberEnd == std::string_view::npos ? std::string_view{} : text.substr(numberEnd);
  constexpr std::string_view kSuffixes = "KMGTP";  // each a power of 1024 above the one before
  double unit = 1;
  bool dropped = false;  // the DOS program's "k": the rest dropped, not rounded
  if (!suffix.empty()) {
    if (suffix.size() != 1) return false;
    if (suffix == "k") dropped = true;
    const size_t power = kSuffixes.find(suffix == "k" ? 'K' : suffix.front());
    if (power == std::string_view::npos) return false;
    unit = std::pow(1024.0, static_cast<double>(power + 1));
  }
  const size_t point = number.find('.');
  const size_t decimals = point == std::string_view::npos ? 0 : number.size() - point - 1;
  const double step = unit / std::pow(10.0, static_cast<double>(decimals));
  out.bytes = static_cast<uint64_t>(std::llround(value * unit));
  out.slack = unit == 1 ? 0 : static_cast<uint64_t>(std::llround(dropped ? step : step / 2));
  return true;
}

void AddLogoffLine(std::string_view line, LogoffSums& sums) {
  const std::string_view t = FieldAfter(line, 'T');
  std::string_view afterT = t;
  uint64_t minutes = 0;
  // no logon, or not a log-off line
  if (!TakeNumber(afterT, minutes) || afterT.starts_with("sec")) return;
  ++sums.lines;
  sums.minutes += minutes;
  sums.posts += Number(FieldAfter(line, 'P'));
  sums.email += Number(FieldAfter(line, 'E'));
  sums.feedback += Number(FieldAfter(line, 'F'));
  AddTransfer(FieldAfter(line, 'U'), sums.uploads, sums.uploadBytes, sums.uploadSlack);
  AddTransfer(FieldAfter(line, 'D'), sums.downloads, sums.downloadBytes, sums.downloadSlack);
}

}  // namespace stats
