// The BBS's INI files (ctrl/main.ini, ctrl/xtrn.ini, ctrl/chat.ini, a node's
// status.ini) read as its ini_file.c reads them: "[section]" lines, then
// "key=value" lines, often tab-indented; section names and keys match
// without regard to case; blanks around a key and its value are not part of
// them; a line beginning with ";" is a comment. The keys before the first
// section are the root section's, named "".
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace store {

struct IniEntry {
  std::string_view key;
  std::string_view value;
};

// The value of `key` in `section`; nothing when either is missing.
std::optional<std::string_view> IniValue(std::string_view text, std::string_view section, std::string_view key);
// The names of the sections that begin with `prefix` (case-blind), in the
// order of the file.
std::vector<std::string_view> IniSections(std::string_view text, std::string_view prefix);
// The entries of `section`, in the order of the file.
std::vector<IniEntry> IniEntries(std::string_view text, std::string_view section);

bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace store
