#include "documents/filter_write.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "config/ini_file.h"
#include "documents/context_lines.h"
#include "stats/wfc_builder.h"
#include "store/whole_write.h"
#include "viewer/text_prompt.h"

namespace documents {
namespace {

// The line between two groups of context lines.
constexpr std::string_view kGroupSeparator = "--\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The six digits of a daily log's name, MMDDYY.LOG in any case.
std::optional<std::string> LogStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Six digits, a dot and three letters make ten characters, so the fixed positions read below lie
  // within the name.
  if (name.size() != 10 || name[6] != '.') return std::nullopt;
  for (size_t i = 0; i < 6; ++i)
    if (!IsDigit(name[i])) return std::nullopt;
  const std::string_view ext = name.substr(7);
  // Setting bit 0x20 turns an ASCII capital into its small letter, so LOG, Log and log all pass.
  for (size_t i = 0; i < 3; ++i)
    if ((ext[i] | 0x20) != "log"[i]) return std::nullopt;
  return std::string(name.substr(0, 6));
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithBlind(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  name.remove_prefix(name.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i)
    if (Lower(name[i]) != Lower(end[i])) return false;
  return true;
}

// A place of the BBS's own files below its base folder: the folder, and the
// end of the names there that are the BBS's ("" for any name).
struct OwnPlace {
  std::string folder;
  std::string ending;
};

std::vector<OwnPlace> OwnPlaces(const std::string& base) {
  const auto split = [](const std::string& path) {
    const size_t slash = path.rfind('/');
    // The ending built by appending: g++ 12 at -O3 takes "/" + a string for
    // an overlapping copy.
    return OwnPlace{path.substr(0, slash + 1), std::string(1, '/').append(path, slash + 1)};
  };
  return {{base + "data/logs/", ""},
          {base + "ctrl/", ""},
          {base + "data/", ".log"},
          split(config::IniPath(base)),
          split(stats::WfcPath(base))};
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the walked target is one of the BBS's own files: the document
// shown, or a name in one of OwnPlaces (the folders found as the BBS finds
// them, without regard to case; a name compared the same way).
bool IsBbsOwnFile(const program::Program& p, const store::WriteTarget& t) {
  struct stat folder {
  }, entry{}, shown{};
  if (::fstat(t.folder.get(), &folder) != 0) return true;
  if (t.exists && ::fstatat(t.folder.get(), t.name.c_str(), &entry, 0) == 0 && !p.paths.Shown.empty() &&
      ::stat(p.paths.Shown.c_str(), &shown) == 0 && SameEntry(entry, shown))
    return true;
  if (p.paths.BaseDir.empty()) return false;
  for (const OwnPlace& place : OwnPlaces(p.paths.BaseDir)) {
    struct stat st {};
    if (::stat(store::ResolvePath(place.folder).c_str(), &st) != 0 || !SameEntry(st, folder)) continue;
    if (place.ending.empty() || EndsWithBlind("/" + t.name, place.ending)) return true;
  }
  return false;
}

// A typed name in the current folder unless it begins with "/".
std::string TargetPath(const std::string& folder, const std::string& typed) {
  return typed.starts_with('/') ? typed : folder + typed;
}

}  // namespace

std::string DefaultWriteName(std::string_view path, console::Date today) {
  std::optional<std::string> stem = LogStem(path);
  if (!stem) {
    char buf[16];
    // The remainders hold each part to two digits: 5 March 2024 gives 030524.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", today.month % 100, today.day % 100, today.year % 100);
    stem = buf;
  }
  return "lomvik-" + *stem + "-filter.txt";
}

std::string ShownLinesText(const program::Program& p) {
  std::string out;
  if (!p.filter.On() || p.filter.real.empty()) return out;
  const std::vector<uint8_t>& marks = p.filter.marks;
  for (int32_t n = 0; n <= p.doc.LastLine; ++n) {
    // Between two groups of context, as grep -C writes them.
    if (static_cast<size_t>(n) < marks.size() && marks[static_cast<size_t>(n)] == kGapMark) out += kGroupSeparator;
    // An empty line reads as a constant, not as text of the file.
    const std::string_view text = store::LineText(p.doc, n);
    if (!store::IsEmptyLine(text)) out += text;
    out += '\n';
  }
  return out;
}

void WriteShownLines(program::Program& p) {
  if (!p.filter.On()) {
    p.notice.text = "Nothing is filtered: w writes the lines of a filter.";
    return;
  }
  const std::optional<std::string> typed =
      viewer::AskLongText(p.con, "Write the shown lines to", DefaultWriteName(p.paths.CurrentPath, p.con.Today()));
  if (!typed || typed->empty()) return;
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (ec) {
    p.panels.ShowFailure("The current folder is not known.", ec.value());
    return;
  }
  if (!folder.ends_with('/')) folder += '/';
  const std::string target = TargetPath(folder, *typed);
  const store::WriteTarget chosen = store::ChooseWriteTarget(folder, target, store::WriterIdentity::Running());
  if (chosen.error != 0) {
    p.panels.ShowFailure("Could not write\n\r" + *typed, chosen.error);
    return;
  }
  if (IsBbsOwnFile(p, chosen)) {
    p.panels.ShowMessage("Not written: a file of the BBS\n\r" + *typed);
    return;
  }
  if (chosen.exists && !viewer::AskYesNo(p.con, "Overwrite? (Y/N)", *typed)) return;
  const store::FileResult written =
      store::WriteFileWhole(folder, target, ShownLinesText(p), {store::WriteKind::kUserFile, chosen.exists});
  if (!written) {
    p.panels.ShowFailure("Could not write\n\r" + *typed, written.error);
    return;
  }
  const size_t lines = p.filter.real.size();
  char counted[32];
  std::snprintf(counted, sizeof counted, "%zu line%s written to\n\r", lines, lines == 1 ? "" : "s");
  p.panels.ShowMessage(counted + *typed);
}

}  // namespace documents
