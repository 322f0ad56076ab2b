/*
 * Turns the BBS's two statistics files into numbers and dates. ReadDailyStats and
 * ReadCumulativeStats fetch the bytes through ReadWholeFile and parse them only when its reason is
 * 0; otherwise the stats stay at their defaults. The parsers keep no state between calls and work
 * on views into the text, while their results hold copies, so the buffer may go once they return.
 * Damage stays local: a figure without a number reads as 0, and a bad history row is counted and
 * passed over.
 */
#include "store/bbs_stats.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "store/text_reader.h"

namespace store {
namespace {

constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr size_t kCumulativeFields = 1 + kBbsFigureCount;  // the date, then the figures

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The leading decimal digits as strtoul reads them: none gives 0, too many
// the largest value.
uint64_t LeadingNumber(std::string_view s) {
  s = Trimmed(s);
  uint64_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // On overflow from_chars leaves n at 0, so the largest value has to be returned by hand.
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<uint64_t>::max();
  (void)end;
  return ec == std::errc() ? n : 0;
}

// The value of `key` in `section` (empty: the keys before the first
// section), the first line of it as the BBS's INI reader finds it.
std::optional<std::string_view> IniValue(std::string_view text, std::string_view section, std::string_view key) {
  bool inSection = section.empty();
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.starts_with("[")) {
      const size_t close = line.find(']');
      // A header without its closing bracket matches no section, so the keys under it are passed
      // over until the next header. For "[Today]", close is 6 and the five characters from 1 on
      // are the name.
      inSection = close != std::string_view::npos && SameBlind(Trimmed(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameBlind(Trimmed(line.substr(0, eq)), key)) continue;
    // The first match ends the search even when its value is empty; SectionFigures then keeps 0
    // and looks at no later duplicate.
    return Trimmed(line.substr(eq + 1));
  }
  return std::nullopt;
}

BbsFigures SectionFigures(std::string_view text, std::string_view section) {
  BbsFigures f;
  for (const BbsFigureName& name : kBbsFigures) {
    const std::optional<std::string_view> v = IniValue(text, section, name.key);
    if (!v || v->empty()) continue;  // the BBS's default, 0
    f[name.figure] = name.bytes ? ParseByteCount(*v) : LeadingNumber(*v);
  }
  return f;
}

std::optional<std::chrono::year_month_day> IsoDate(uint64_t yyyymmdd) {
  // The range keeps the year at four digits and the casts below from overflowing. 20270103 then
  // splits into 2027, 1 and 3, while ok() refuses a day such as 20270230.
  if (yyyymmdd < 10000101 || yyyymmdd > 99991231) return std::nullopt;
  const std::chrono::year_month_day d{std::chrono::year(static_cast<int>(yyyymmdd / 10000)),
                                      std::chrono::month(static_cast<unsigned>(yyyymmdd / 100 % 100)),
                                      std::chrono::day(static_cast<unsigned>(yyyymmdd % 100))};
  if (!d.ok()) return std::nullopt;
  return d;
}

// One row of csts.tab: eleven tab-separated fields (the padding's empty
// ones after them), each read as strtoul reads it, in one pass.
std::optional<HistoryRow> ParseRow(std::string_view line) {
  const char* at = line.data();
  const char* const end = at + line.size();
  uint64_t values[kCumulativeFields];
  for (size_t i = 0; i < kCumulativeFields; ++i) {
    const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at)));
    if (tab == nullptr && i + 1 < kCumulativeFields) return std::nullopt;  // figures missing
    const std::string_view field(at, static_cast<size_t>((tab == nullptr ? end : tab) - at));
    // LeadingNumber would stop quietly at a stray character and take "20270103x" for a date, so
    // this field is checked first; the figures get no such check.
    if (i == 0 && (field.empty() || field.find_first_not_of("0123456789 ") != std::string_view::npos))
      return std::nullopt;
    values[i] = LeadingNumber(field);
    at = tab == nullptr ? end : tab + 1;
  }
  const std::optional<std::chrono::year_month_day> d = IsoDate(values[0]);
  if (!d) return std::nullopt;
  HistoryRow row{*d, {}};
  // Column 0 is the date, so figure i sits at i + 1; this relies on BbsFigure following the order
  // of the columns.
  for (size_t i = 0; i < kBbsFigureCount; ++i) row.figures.n[i] = values[i + 1];
  return row;
}

}  // namespace

uint64_t ParseByteCount(std::string_view value) {
  value = Trimmed(value);
  // from_chars refuses a leading plus sign, which would turn the count into 0.
  if (value.starts_with('+')) value.remove_prefix(1);
  double bytes = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), bytes);
  if (ec != std::errc() && ec != std::errc::result_out_of_range) return 0;
  std::string_view rest = value.substr(static_cast<size_t>(end - value.data()));
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  constexpr std::string_view kSuffixes = "kmgtpe";  // each a power of 1024 above the one before
  const size_t power = rest.empty() ? std::string_view::npos : kSuffixes.find(Lower(rest.front()));
  // The suffix's place in the list plus one is the power: in "1.5M", m is at 1, so 1.5 is
  // multiplied by 1024 squared, giving 1572864. An unknown suffix leaves the number as it is.
  if (power != std::string_view::npos) bytes *= std::pow(1024.0, static_cast<double>(power + 1));
  constexpr auto kMost = static_cast<double>(std::numeric_limits<int64_t>::max());
  // The negated test also catches NaN, which compares false. The cast below is undefined for a
  // negative number, a NaN or one past uint64_t's range; here they give the largest int64_t
  // instead.
  if (!(bytes >= 0) || bytes > kMost) return static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  return static_cast<uint64_t>(bytes);
}

std::optional<std::chrono::year_month_day> ParseStatsDate(std::string_view value) {
  value = Trimmed(value);
  if (value.size() < 3) return std::nullopt;
  size_t month = 0;
  while (month < std::size(kMonths) && !SameBlind(value.substr(0, 3), kMonths[month])) ++month;
  if (month == std::size(kMonths)) return std::nullopt;
  std::string_view rest = Trimmed(value.substr(3));
  unsigned day = 0;
  auto [afterDay, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), day);
  if (ec != std::errc()) return std::nullopt;
  rest = rest.substr(static_cast<size_t>(afterDay - rest.data()));
  if (rest.starts_with(',')) rest.remove_prefix(1);
  rest = Trimmed(rest);
  int year = 0;
  auto [afterYear, ec2] = std::from_chars(rest.data(), rest.data() + rest.size(), year);
  // The year must take exactly four characters, so "27" is refused. Reading stops there, which
  // lets a time follow.
  if (ec2 != std::errc() || afterYear - rest.data() != 4) return std::nullopt;
  const std::chrono::year_month_day d{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month + 1)),
                                      std::chrono::day(day)};
  if (!d.ok()) return std::nullopt;
  return d;
}

DailyStats ParseDailyStats(std::string_view text) {
  // A byte order mark left in place would become part of the first line, and a Date key there
  // would not be found.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  DailyStats s;
  if (const std::optional<std::string_view> date = IniValue(text, "", "Date")) s.date = ParseStatsDate(*date);
  s.today = SectionFigures(text, "Today");
  s.total = SectionFigures(text, "Total");
  return s;
}

CumulativeStats ParseCumulativeStats(std::string_view text) {
  CumulativeStats s;
  s.rows.reserve(text.size() / 128 + 1);
  bool header = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (header) {  // the columns' names
      header = false;
      continue;
    }
    // These lines are skipped before ParseRow sees them, so that they do not add to badRows.
    if (line.empty() || (line.front() == '\t' && line.find_first_not_of('\t') == std::string_view::npos))
      continue;  // padding only
    if (std::optional<HistoryRow> row = ParseRow(line)) {
      s.rows.push_back(*row);
    } else {
      ++s.badRows;
    }
  }
  return s;
}

WholeFile ReadWholeFile(std::string_view path, uint64_t most) {
  WholeFile f;
  TextReader in;
  if (!in.Open(path)) {
    f.reason = in.Error();
    return f;
  }
  // Checked before the resize, so an oversized file costs no allocation; one of exactly `most`
  // bytes is still read.
  if (in.Length() > most) {
    f.reason = EFBIG;
    return f;
  }
  f.bytes.resize(static_cast<size_t>(in.Length()));
  if (!in.ReadAt(0, f.bytes)) {
    f.reason = EIO;
    // A failed read leaves no partial bytes for a caller to mistake for the file.
    f.bytes.clear();
  }
  return f;
}

DailyStatsRead ReadDailyStats(std::string_view path) {
  const WholeFile f = ReadWholeFile(path, kMostDailyStatsBytes);
  DailyStatsRead r;
  r.reason = f.reason;
  if (r.reason == 0) r.stats = ParseDailyStats(f.bytes);
  return r;
}

CumulativeStatsRead ReadCumulativeStats(std::string_view path) {
  const WholeFile f = ReadWholeFile(path, kMostCumulativeStatsBytes);
  CumulativeStatsRead r;
  r.reason = f.reason;
  if (r.reason == 0) r.stats = ParseCumulativeStats(f.bytes);
  return r;
}

}  // namespace store
