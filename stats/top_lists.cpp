/*
 * Turns log lines into counts by name and gives the most frequent names back. AddDocument hands
 * the file's lines to AddLine, which asks CallerName and DownloadName for a name; both answer
 * empty for a line that is not theirs, so such a line changes nothing. Names are the keys of two
 * maps, which Merge adds up entry by entry, and Top sorts a copy, so counting can go on after a
 * list was taken.
 */
#include "stats/top_lists.h"

#include <algorithm>

namespace stats {
namespace {

constexpr size_t kNameAt = 11;     // "++ (0012)  " before the name
constexpr size_t kNameWidth = 25;  // the BBS pads the name to 25

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "(dddd)" at the fourth character: the user's number of a logon line.
bool HasUserNumber(std::string_view line) {
  if (line.size() < kNameAt || line[3] != '(' || line[8] != ')') return false;
  return std::all_of(line.begin() + 4, line.begin() + 8, IsDigit);
}

// `lower` must be given in small letters, as only the bytes of `s` are lowered; bytes outside A to
// Z are compared as they stand.
bool StartsBlind(std::string_view s, std::string_view lower) {
  if (s.size() < lower.size()) return false;
  for (size_t i = 0; i < lower.size(); ++i) {
    const char c = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::string CallerName(std::string_view line) {
  if (!line.starts_with("++ ") || !HasUserNumber(line)) return {};
  return std::string(Trimmed(line.substr(kNameAt, kNameWidth)));
}

std::string DownloadName(std::string_view line) {
  constexpr std::string_view kVerb = "downloaded ";
  if (!line.starts_with("D- ")) return {};
  std::string_view rest = line.substr(3);
  if (!StartsBlind(rest, kVerb)) return {};
  rest.remove_prefix(kVerb.size());
  // Each cut works on what the one before it left: "doom19s.zip (2345678 bytes) from ..." ends at
  // " (", and the other two then find nothing.
  for (std::string_view end : {std::string_view(" ("), std::string_view(" from "), std::string_view(" bytes")}) {
    const size_t at = rest.find(end);
    if (at != std::string_view::npos) rest = rest.substr(0, at);
  }
  return std::string(Trimmed(rest));
}

bool IsQwkPacket(std::string_view downloadName) {
  constexpr std::string_view kPacket = "qwk packet";
  // The equal length makes this a whole match, so a file whose name merely begins with these words
  // still counts as a file.
  return downloadName.size() == kPacket.size() && StartsBlind(downloadName, kPacket);
}

void TopCounter::AddLine(std::string_view line) {
  if (std::string name = CallerName(line); !name.empty()) ++callers_[std::move(name)];
  std::string name = DownloadName(line);
  if (IsQwkPacket(name)) {
    ++qwkPackets_;
  } else if (!name.empty()) {
    ++downloads_[std::move(name)];
  }
}

void TopCounter::AddDocument(const store::Document& doc) {
  store::ForEachFileLine(doc, [this](std::string_view line) { AddLine(line); });
}

void TopCounter::Merge(const TopCounter& other) {
  for (const auto& [name, count] : other.callers_) callers_[name] += count;
  for (const auto& [name, count] : other.downloads_) downloads_[name] += count;
  qwkPackets_ += other.qwkPackets_;
}

std::vector<NameCount> TopCounter::Top(const std::map<std::string, uint32_t>& counts, size_t n) {
  std::vector<NameCount> all;
  all.reserve(counts.size());
  for (const auto& [name, count] : counts) all.push_back({name, count});
  // The map hands the names over in order and a stable sort keeps that order among equal counts: A
  // 2, B 5, C 2 with n = 2 gives B, A.
  std::stable_sort(all.begin(), all.end(), [](const NameCount& a, const NameCount& b) { return a.count > b.count; });
  if (all.size() > n) all.resize(n);
  return all;
}

}  // namespace stats
