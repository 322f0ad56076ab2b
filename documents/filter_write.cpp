#include "documents/filter_write.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "store/whole_write.h"
#include "viewer/text_prompt.h"

namespace frame {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The six digits of a daily log's name, MMDDYY.LOG in any case.
std::optional<std::string> LogStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() != 10 || name[6] != '.') return std::nullopt;
  for (size_t i = 0; i < 6; ++i)
    if (!IsDigit(name[i])) return std::nullopt;
  const std::string_view ext = name.substr(7);
  for (size_t i = 0; i < 3; ++i)
    if ((ext[i] | 0x20) != "log"[i]) return std::nullopt;
  return std::string(name.substr(0, 6));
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
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", today.month % 100, today.day % 100, today.year % 100);
    stem = buf;
  }
  return "lomvik-" + *stem + "-filter.txt";
}

std::string ShownLinesText(const Program& p) {
  std::string out;
  if (!p.filter.On() || p.filter.real.empty()) return out;
  for (int32_t n = 0; n <= p.doc.LastLine; ++n) {
    // An empty line reads as a constant, not as text of the file.
    const std::string_view text = store::LineText(p.doc, n);
    if (!store::IsEmptyLine(text)) out += text;
    out += '\n';
  }
  return out;
}

void WriteShownLines(Program& p) {
  if (!p.filter.On()) {
    p.notice.text = "Nothing is filtered: w writes the lines of a filter.";
    return;
  }
  const std::optional<std::string> typed =
      AskLongText(p.con, "Write the shown lines to", DefaultWriteName(p.paths.CurrentPath, p.con.Today()));
  if (!typed || typed->empty()) return;
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (ec) {
    p.panels.ShowFailure("The current folder is not known.", ec.value());
    return;
  }
  if (!folder.ends_with('/')) folder += '/';
  const std::string text = ShownLinesText(p);
  const std::string target = TargetPath(folder, *typed);
  const store::FileResult written = store::WriteFileWhole(folder, target, text);
  if (!written) {
    p.panels.ShowFailure("Could not write\n\r" + *typed, written.error);
    return;
  }
  const size_t lines = p.filter.real.size();
  char counted[32];
  std::snprintf(counted, sizeof counted, "%zu line%s written to\n\r", lines, lines == 1 ? "" : "s");
  p.panels.ShowMessage(counted + *typed);
}

}  // namespace frame
