// Reading ctrl/attr.ini as the BBS's INI reader reads a key of its root
// section (src/xpdev/ini_file.c at commit
// 9e7bbc3092f96252da7cb44ecc0f9b38443a9052: iniReadFiles, lines 2980-3039;
// key_name, 212-261; get_value, 306-340; iniGetString, 1093-1106):
//
// - A file is a list of lines of at most 2048 characters (a longer line
//   comes in pieces), each cut at a NUL and without its line end.
// - A line that begins with "!include " (any case) is replaced by the lines
//   of the files its pattern matches, a relative pattern taken from the ctrl
//   folder (the BBS's current folder); each file goes in right after the
//   directive, so the last match comes first. Folders are passed over,
//   includes nest, and at most 10000 files are included.
// - Then, from the first line: a line whose first character after blanks is
//   ";" is a comment, one with "[" begins a section (the root section ends),
//   "!eof" ends the file; any other line with a "=" or ":" is "key = value"
//   or "key: value" (whichever comes first), the value of a ":" line taken
//   literally (quotes, C escapes) and that of a "=" line to its last non-blank.
// - The first line of the key, in any case, gives its value; a line with
//   nothing after the separator gives the key's default.
//
// Nothing here can fail: a file that cannot be read has no lines.
#include "config/attr_ini.h"

#include <glob.h>

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "store/text_file.h"

namespace config {
namespace {

constexpr size_t kPieceLength = 2048;           // INI_MAX_LINE_LEN
constexpr size_t kMostLine = kPieceLength - 1;  // what a key search copies of a line
constexpr size_t kMostValue = 1023;             // INI_MAX_VALUE_LEN, less the terminator
constexpr size_t kMostIncludes = 10000;         // INI_INCLUDE_MAX
// Far beyond any attr.ini: a stray large file cannot hold up start-up.
constexpr uint64_t kMostFileBytes = uint64_t{1} << 20;
constexpr std::string_view kInclude = "!include ";
constexpr std::string_view kEof = "!eof";

// The BBS's white space: CP437 255 (a no-break space) too.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\xFF'; }

std::string_view SkipWhite(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

using Lines = std::vector<std::string>;

// A file's lines; none when it does not open as a regular file.
std::optional<Lines> ReadLines(const std::string& path, store::PathResolver& paths) {
  Lines lines;
  store::TextReader file;
  if (!file.Open(path, paths)) return std::nullopt;
  uint64_t taken = 0;
  for (std::string_view piece = file.ReadLine(kPieceLength); !piece.empty() && taken < kMostFileBytes;
       piece = file.ReadLine(kPieceLength)) {
    taken += piece.size();
    piece = piece.substr(0, piece.find('\0'));
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) piece.remove_suffix(1);
    lines.emplace_back(piece);
  }
  return lines;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char EscapedChar(char c) {
  switch (c) {
    case 'e': return '\x1B';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return c;
  }
}

// The C escapes of a literal value (c_unescape_str): "\x" with up to two hex
// digits, "\" with up to three decimal ones, "\e" escape, and the usual
// letters; a NUL ends the text, as it ends a C string.
std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char c = s[i++];
    if (c == '\\') {
      if (i == s.size()) break;
      unsigned value = 0;
      if (s[i] == 'x') {
        ++i;
        for (int d = 0; d < 2 && i < s.size() && HexDigit(s[i]) >= 0; ++d) value = value * 16 + HexDigit(s[i++]);
        c = static_cast<char>(value);
      } else if (s[i] >= '0' && s[i] <= '9') {
        for (int d = 0; d < 3 && i < s.size() && s[i] >= '0' && s[i] <= '9'; ++d) value = value * 10 + (s[i++] - '0');
        c = static_cast<char>(value & 0xFF);
      } else {
        c = EscapedChar(s[i++]);
      }
    }
    if (c == '\0') break;
    out += c;
  }
  return out;
}

// What one line of the list is to a search for a key.
struct IniLine {
  enum class Kind : uint8_t { kOther, kSection, kEnd, kValue };
  Kind kind = Kind::kOther;
  std::string key;
  std::string value;
  bool blank = false;  // nothing after the separator
};

IniLine ReadIniLine(std::string_view line) {
  IniLine out;
  line = line.substr(0, kMostLine);
  if (line.starts_with('!') && EqualNoCase(TrimEnd(line), kEof)) {
    out.kind = IniLine::Kind::kEnd;
    return out;
  }
  const std::string_view p = SkipWhite(line);
  if (p.starts_with(';')) return out;
  if (p.starts_with('[')) {
    out.kind = IniLine::Kind::kSection;
    return out;
  }
  const size_t equals = p.find('=');
  const size_t colon = p.find(':');
  const bool literal = colon != std::string_view::npos && (equals == std::string_view::npos || colon < equals);
  const size_t separator = literal ? colon : equals;
  if (separator == std::string_view::npos) return out;
  out.kind = IniLine::Kind::kValue;
  const std::string_view key = TrimEnd(p.substr(0, separator));
  std::string_view rest = SkipWhite(p.substr(separator + 1));
  out.blank = rest.empty();
  if (literal) {
    if (rest.starts_with('"')) {
      rest.remove_prefix(1);
      rest = rest.substr(0, rest.rfind('"'));
    }
    out.key = Unescape(key);
    out.value = Unescape(rest);
  } else {
    out.key = key;
    out.value = TrimEnd(rest);
  }
  out.value = out.value.substr(0, kMostValue);
  out.value = out.value.substr(0, out.value.find('\xFF'));
  return out;
}

// A folder's path as a glob pattern that matches only itself.
std::string GlobLiteral(std::string_view path) {
  std::string out;
  for (const char c : path) {
    if (c == '\\' || c == '*' || c == '?' || c == '[') out += '\\';
    out += c;
  }
  return out;
}

// The files an include pattern matches, in glob's order; folders left out.
std::vector<std::string> IncludedFiles(std::string_view directive, const std::string& ctrlDir) {
  const std::string_view pattern = TrimEnd(SkipWhite(directive.substr(kInclude.size())));
  std::vector<std::string> files;
  if (pattern.empty()) return files;
  const std::string full =
      pattern.starts_with('/') ? std::string(pattern) : GlobLiteral(ctrlDir) + std::string(pattern);
  glob_t found{};
  if (::glob(full.c_str(), GLOB_MARK, nullptr, &found) == 0) {
    for (size_t j = 0; j < found.gl_pathc; ++j) {
      const std::string_view name = found.gl_pathv[j];
      if (!name.ends_with('/')) files.emplace_back(name);
    }
  }
  ::globfree(&found);
  return files;
}

// The lines of the main file with its includes in place, walked in the
// order of the BBS's list without building it: a stack of the files being
// read, each file read once however often it is included.
class IncludeWalk {
 public:
  IncludeWalk(const std::string& path, store::PathResolver& paths) : paths_(paths) {
    const std::string found = paths.Resolve(path);
    ctrlDir_ = found.substr(0, found.rfind('/') + 1);
    Push(found);
  }

  // The next line, or none after the last.
  const std::string* Next() {
    while (!stack_.empty()) {
      Reading& top = stack_.back();
      if (top.next == top.lines->size()) {
        stack_.pop_back();
        continue;
      }
      const std::string& line = (*top.lines)[top.next++];
      if (line.size() < kInclude.size() || !EqualNoCase(std::string_view(line).substr(0, kInclude.size()), kInclude))
        return &line;
      // Pushed in glob's order, the last match is read first. Only a file
      // that opens counts as included.
      for (const std::string& file : IncludedFiles(line, ctrlDir_)) {
        if (included_ == kMostIncludes) break;
        if (Push(file)) ++included_;
      }
    }
    return nullptr;
  }

 private:
  struct Reading {
    const Lines* lines;
    size_t next = 0;
  };
  // Starts reading the file; false when it cannot be read.
  bool Push(const std::string& path) {
    auto [at, added] = files_.try_emplace(path);
    if (added) at->second = ReadLines(path, paths_);
    if (!at->second) return false;
    stack_.push_back({&*at->second});
    return true;
  }

  store::PathResolver& paths_;
  std::string ctrlDir_;
  std::map<std::string, std::optional<Lines>> files_;
  std::vector<Reading> stack_;
  size_t included_ = 0;
};

}  // namespace

std::string AttrIniPath(std::string_view baseDir) { return std::string(baseDir) + "ctrl/attr.ini"; }

UserTheme ReadAttrIni(std::string_view baseDir, store::PathResolver& paths) {
  // The letters each key is read from: its first line's value, or its
  // default where that line is blank; none until its line is found.
  std::array<std::optional<std::string>, kThemeKeys.size()> letters;
  size_t found = 0;
  IncludeWalk walk(AttrIniPath(baseDir), paths);
  for (const std::string* line = walk.Next(); line != nullptr && found < letters.size(); line = walk.Next()) {
    const IniLine l = ReadIniLine(*line);
    if (l.kind == IniLine::Kind::kSection || l.kind == IniLine::Kind::kEnd) break;
    if (l.kind != IniLine::Kind::kValue) continue;
    for (size_t k = 0; k < kThemeKeys.size(); ++k) {
      if (letters[k] || !EqualNoCase(l.key, kThemeKeys[k].key)) continue;
      letters[k] = l.blank ? std::string(kThemeKeys[k].byDefault) : l.value;
      ++found;
    }
  }
  return ThemeFrom([&letters](size_t k) -> std::string_view {
    return letters[k] ? std::string_view(*letters[k]) : kThemeKeys[k].byDefault;
  });
}

}  // namespace config
