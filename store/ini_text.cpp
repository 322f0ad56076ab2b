/*
 * Walks INI text line by line, skipping blank lines and comments, tracking the current section and
 * calling back for headings and for the remaining lines. The lookups are callbacks on that walk,
 * so each call scans the whole text again. Names, keys and values are views into the caller's
 * text, which must outlive them.
 */
#include "store/ini_text.h"

#include <functional>

namespace store {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Calls `entry` for each key line with the name of the section it is in.
void ForEachLine(std::string_view text,
                 const std::function<void(std::string_view section, std::string_view line)>& entry,
                 const std::function<void(std::string_view section)>& heading = {}) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string_view section;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // Without a last line feed `end` is npos, and npos + 1 wraps to 0: substr would return the
    // same text and the loop would never end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      // A heading without its bracket runs to the line's end; in "[ab]" close is 3, so 2
      // characters are taken.
      section = Trimmed(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      if (heading) heading(section);
      continue;
    }
    entry(section, line);
  }
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::vector<IniEntry> IniEntries(std::string_view text, std::string_view section) {
  std::vector<IniEntry> entries;
  ForEachLine(text, [&](std::string_view in, std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !SameIgnoringCase(in, section)) return;
    // Split at the first '=' only: "a=b=c" gives key "a" and value "b=c".
    entries.push_back({Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1))});
  });
  return entries;
}

std::optional<std::string_view> IniValue(std::string_view text, std::string_view section, std::string_view key) {
  // A key given twice yields its first value, even across repeated sections of one name, whose
  // entries are listed together.
  for (const IniEntry& e : IniEntries(text, section))
    if (SameIgnoringCase(e.key, key)) return e.value;
  return std::nullopt;
}

std::vector<std::string_view> IniSections(std::string_view text, std::string_view prefix) {
  std::vector<std::string_view> names;
  ForEachLine(
      text, [](std::string_view, std::string_view) {},
      [&](std::string_view section) {
        if (section.size() >= prefix.size() && SameIgnoringCase(section.substr(0, prefix.size()), prefix))
          names.push_back(section);
      });
  return names;
}

}  // namespace store
