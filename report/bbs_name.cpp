#include "report/bbs_name.h"

#include <algorithm>
#include <cstdint>

#include "store/text_file.h"
#include "store/text_reader.h"

namespace report {
namespace {

constexpr size_t kSysNameField = 41;     // char sys_name[41]
constexpr uint64_t kMostRead = 1 << 20;  // a configuration file is small

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Folds only A to Z, so the result does not depend on the locale.
bool SameBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The bytes of a regular file (at most kMostRead), or nothing. Opened as
// every file of the BBS is (store/text_reader.h): without blocking, and only
// when the descriptor is a regular file, so a FIFO in its place cannot hang.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  store::TextReader in;
  if (!in.Open(path)) return std::nullopt;
  std::string bytes(static_cast<size_t>(std::min<uint64_t>(in.Length(), kMostRead)), '\0');
  if (!in.ReadAt(0, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> NameInMainIni(std::string_view text) {
  // A UTF-8 byte order mark would stick to the first key, and "name" there would not match.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.starts_with("[")) break;  // the keys before the first section only
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameBlind(Trimmed(line.substr(0, eq)), "name")) continue;
    const std::string_view value = Trimmed(line.substr(eq + 1));
    // An empty value ends the search; a second "name" further down is not looked at.
    if (value.empty()) return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

std::optional<std::string> NameInMainCnf(std::string_view bytes) {
  const std::string_view field = bytes.substr(0, std::min(bytes.size(), kSysNameField));
  const size_t end = field.find('\0');
  // A file shorter than the field with no zero in it is cut off, so its bytes are not taken as a
  // name.
  if (end == std::string_view::npos && bytes.size() < kSysNameField) return std::nullopt;
  // A full field without a zero gives up its last byte, so a name has at most 40.
  const std::string_view name = Trimmed(field.substr(0, end == std::string_view::npos ? field.size() - 1 : end));
  if (name.empty()) return std::nullopt;
  // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for control
  // bytes.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  return std::string(name);
}

std::string BbsName(std::string_view ctrlDir) {
  const std::string dir(ctrlDir);
  if (const auto ini = ReadSmallFile(dir + "main.ini")) {
    if (auto name = NameInMainIni(*ini)) return *name;
  }
  if (const auto cnf = ReadSmallFile(dir + "main.cnf")) {
    if (auto name = NameInMainCnf(*cnf)) return *name;
  }
  return std::string(kDefaultBbsName);
}

}  // namespace report
