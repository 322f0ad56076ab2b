// Reading exec/lomvik.ini. The file is read in pieces of at most 80
// characters, each piece (its line feed included) handled as a line of its
// own. Every key is looked for anywhere in a piece, case-sensitively: first
// the five options, each on its own, then the colour keys, of which the
// first found sets one colour from the colour name anywhere in the piece.
// Nothing else in a line matters, and a key that no line names keeps the
// value it had. The one exception is the name after "UserWatchName=" or
// "TelixLog=": it is the option's value, never searched for keys.
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "config/color_names.h"
#include "config/ini_file.h"
#include "config/ini_keys.h"
#include "console/cp437.h"
#include "store/text_file.h"

namespace config {
namespace {

constexpr size_t kPieceLength = 80;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text after the first "=" of the line, up to its line feed.
std::optional<std::string_view> AfterEquals(std::string_view line) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(eq + 1);
  return rest.substr(0, rest.find('\n'));
}

// The decimal number after the first "=", read as atol reads it (white space,
// an optional sign, digits up to the first non-digit; no digits give 0). It
// is kept modulo 2^64, so the low bits the options keep are exact however
// long the number.
std::optional<uint64_t> NumberAfterEquals(std::string_view line) {
  const auto rest = AfterEquals(line);
  if (!rest) return std::nullopt;
  size_t i = 0;
  while (i < rest->size() && IsSpace((*rest)[i])) ++i;
  bool negative = false;
  if (i < rest->size() && ((*rest)[i] == '-' || (*rest)[i] == '+')) negative = (*rest)[i++] == '-';
  uint64_t n = 0;
  for (; i < rest->size() && (*rest)[i] >= '0' && (*rest)[i] <= '9'; ++i)
    n = n * 10 + static_cast<uint64_t>((*rest)[i] - '0');
  return negative ? uint64_t{0} - n : n;
}

// The text after the first "=", at most the thirty characters a name holds.
std::optional<std::string_view> NameAfterEquals(std::string_view line) {
  auto rest = AfterEquals(line);
  if (rest) rest = rest->substr(0, kMaxNameLength);
  return rest;
}

struct Option {
  std::string_view key;
  void (*apply)(ColorScheme&, std::string_view line);
};

// The options in the order they are looked for. A number option on a line
// without "=" keeps its value; a name option is emptied first.
constexpr auto kOptions = std::to_array<Option>({
    {kKeyTimeOut,
     [](ColorScheme& s, std::string_view line) {
       if (const auto n = NumberAfterEquals(line)) s.TimeOut = static_cast<uint16_t>(*n);
     }},
    {kKeyStartUpMode,
     [](ColorScheme& s, std::string_view line) {
       if (const auto n = NumberAfterEquals(line)) s.StartUpMode = static_cast<uint8_t>(*n);
     }},
    {kKeyDispErrorLog,
     [](ColorScheme& s, std::string_view line) {
       if (const auto n = NumberAfterEquals(line)) s.DispErrorLog = static_cast<int16_t>(static_cast<uint16_t>(*n));
     }},
    {kKeyUserWatchName,
     [](ColorScheme& s, std::string_view line) {
       s.UserWatchName.clear();
       if (const auto name = NameAfterEquals(line)) s.UserWatchName = *name;
     }},
    {kKeyTelixLog,
     [](ColorScheme& s, std::string_view line) {
       s.TelixLog.clear();
       if (const auto name = NameAfterEquals(line))
         for (char c : *name)
           if (c != ' ') s.TelixLog += c;
     }},
});
static_assert(kOptions.size() == 5);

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
  for (const std::string_view nameKey : {kKeyUserWatchName, kKeyTelixLog})
    if (beforeEquals.find(nameKey) != std::string_view::npos) return beforeEquals;
  return line;
}

void ApplyLine(std::string_view line, ColorScheme& s, const std::vector<ColorKey>& colorKeys) {
  const std::string_view keys = KeyPart(line);
  for (const Option& o : kOptions)
    if (keys.find(o.key) != std::string_view::npos) o.apply(s, line);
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

void CreateMissingFile(console::Dialogs& dialogs, const ColorScheme& scheme, std::string_view baseDir,
                       const std::string& path, int reason) {
  const std::string shown = store::ResolvePath(path);
  dialogs.ShowFailure(
      console::Cp437("Can not open:\n\r") + shown + console::Cp437("\n\rCreating INI file with defaults"),
      reason == ENOENT ? 0 : reason);
  if (const int error = CreateError(path); error != 0) {
    dialogs.ShowFailure(
        console::Cp437("Could not create INI file:\n\r") + shown + console::Cp437("\n\rDefaults Loaded"), error);
    return;
  }
  // A failed write has shown its message; the defaults in memory serve this
  // run either way, so there is nothing more to do here.
  static_cast<void>(WriteIniFile(dialogs, scheme, baseDir));
}

}  // namespace

// The longest lomvik.ini read: some eighteen times the file Lomvik writes. A
// longer one is refused unread and left as it is; the values in memory
// serve the run.
constexpr uint32_t kMostIniBytes = 64 * 1024;

std::string IniPath(std::string_view baseDir) { return std::string(baseDir) + "exec/lomvik.ini"; }

void ReadIniFile(console::Dialogs& dialogs, ColorScheme& scheme, std::string_view baseDir,
                 const IniProgress& progress) {
  const std::string path = IniPath(baseDir);
  store::TextReader file;
  if (!file.Open(path)) {
    CreateMissingFile(dialogs, scheme, baseDir, path, file.Error());
    return;
  }
  if (file.Length() > kMostIniBytes) {
    file.Close();
    dialogs.ShowMessage(console::Cp437("INI file larger than 64 KiB:\n\r") + store::ResolvePath(path) +
                        console::Cp437("\n\rDefaults Loaded"));
    dialogs.TellReason(EFBIG);
    return;
  }
  if (progress.opened) progress.opened();
  const std::vector<ColorKey> colorKeys = ColorKeys(scheme);
  for (std::string_view piece = file.ReadLine(kPieceLength); !piece.empty(); piece = file.ReadLine(kPieceLength)) {
    ApplyLine(piece, scheme, colorKeys);
    if (progress.pieceRead) progress.pieceRead();
  }
  file.Close();
}

}  // namespace config
