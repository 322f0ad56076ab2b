// Reading exec/lomvik.ini. The file is read in pieces of at most 80
// characters, each piece (its line feed included) handled as a line of its
// own. Every key is looked for anywhere in a piece, case-sensitively: first
// the five options, each on its own, then the colour keys, of which the
// first found sets one colour from the colour name anywhere in the piece.
// Nothing else in a line matters, and a key that no line names keeps the
// value it had. The one exception is the name after "UserWatchName=" or
// "TelixLog=": it is the option's value, never searched for keys.
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "config/color_names.h"
#include "config/ini_file.h"
#include "config/ini_keys.h"
#include "config/ini_options.h"
#include "store/text_file.h"

namespace config {
namespace {

constexpr size_t kPieceLength = 80;

// The text after the first "=" of the line, up to its line feed.
std::optional<std::string_view> AfterEquals(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(eq + 1);
  return rest.substr(0, rest.find('\n'));
}

struct ColorKey {
  std::string key;
  uint8_t* value;
};

// The colour keys of a scheme in the order they are looked for: the normal
// pair's, then each configurable pair's Fore and Back key.
std::vector<ColorKey> ColorKeys(ColorScheme& s) {
  std::vector<ColorKey> keys;
  keys.reserve(2 + 2 * kPairKeys.size());
  keys.push_back({std::string(kKeyBackGround), &s.BackGround});
  keys.push_back({std::string(kKeyForeGround), &s.ForeGround});
  for (const PairKey& p : kPairKeys) {
    ColorPair& pair = s.*p.pair;
    keys.push_back({PairKeyName(p.stem, kSideFore), &pair.Fore});
    keys.push_back({PairKeyName(p.stem, kSideBack), &pair.Back});
  }
  return keys;
}

// The part of a line in which keys are looked for: the whole line, except on
// a name line (a UserWatchName or TelixLog key before its first "="), whose
// name is free text: a watched user called "TimeOut King" must not set the
// time-out, nor a hub called "ChatFore" a colour.
std::string_view KeyPart(std::string_view line) {
  const std::string_view beforeEquals = line.substr(0, line.find('='));
  if (beforeEquals.size() == line.size()) return line;
  for (const IniOption& o : kIniOptions)
    if (o.form != OptionForm::kNumber && beforeEquals.find(o.key) != std::string_view::npos) return beforeEquals;
  return line;
}

void ApplyLine(std::string_view line, ColorScheme& s, const std::vector<ColorKey>& colorKeys) {
  const std::string_view keys = KeyPart(line);
  // Each option takes its value from the line on its own, so the order in
  // which they are looked for changes nothing.
  for (const IniOption& o : kIniOptions)
    if (keys.find(o.key) != std::string_view::npos) SetOption(s, o, AfterEquals(line));
  for (const ColorKey& k : colorKeys) {
    if (keys.find(k.key) == std::string_view::npos) continue;
    // A line without any colour name leaves the colour as it was.
    if (const auto c = TextToColor(line)) *k.value = *c;
    return;
  }
}

// Why the file could not be created (an errno value), or 0 when it can: its
// folder exists and no directory or other non-file stands where it should be.
int CreateError(std::string_view path) {
  const std::string target = store::ResolvePath(path);
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

// The file could not be opened (for `reason`): it is made from the values in
// memory, which serve the run whatever comes of it.
IniReport CreateMissingFile(const ColorScheme& scheme, std::string_view baseDir, const std::string& path, int reason) {
  const std::string shown = store::ResolvePath(path);  // as it was before anything was made
  IniReport report;
  if (const int error = CreateError(path); error != 0) {
    report = IniReport(IniOutcome::kNotCreated, "", error);
  } else {
    report = WriteIniFile(scheme, baseDir);
    if (report.outcome == IniOutcome::kWritten) report.outcome = IniOutcome::kCreated;
  }
  report.path = shown;
  report.openReason = reason;
  return report;
}

}  // namespace

// The longest lomvik.ini read: some eighteen times the file Lomvik writes. A
// longer one is refused unread and left as it is; the values in memory
// serve the run.
constexpr uint32_t kMostIniBytes = 64 * 1024;

std::string IniPath(std::string_view baseDir) { return std::string(baseDir) + "exec/lomvik.ini"; }

IniReport ReadIniFile(ColorScheme& scheme, std::string_view baseDir, const IniProgress& progress) {
  const std::string path = IniPath(baseDir);
  store::TextReader file;
  if (!file.Open(path)) return CreateMissingFile(scheme, baseDir, path, file.Error());
  if (file.Length() > kMostIniBytes) {
    file.Close();
    return IniReport(IniOutcome::kTooLarge, store::ResolvePath(path), EFBIG);
  }
  if (progress.opened) progress.opened();
  const std::vector<ColorKey> colorKeys = ColorKeys(scheme);
  for (std::string_view piece = file.ReadLine(kPieceLength); !piece.empty(); piece = file.ReadLine(kPieceLength)) {
    ApplyLine(piece, scheme, colorKeys);
    if (progress.pieceRead) progress.pieceRead();
  }
  file.Close();
  return IniReport(IniOutcome::kRead, store::ResolvePath(path));
}

}  // namespace config
