#include "store/whole_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "store/pending_temp.h"

namespace store {

WriterIdentity WriterIdentity::Running() {
  // Without AT_EACCESS the test is made with the real user and group ids,
  // those of the person who ran the program.
  return {::getuid(), [](int dirFd, const char* name) { return ::faccessat(dirFd, name, W_OK, 0) == 0; }};
}

namespace {

constexpr int kMaxLinkHops = 8;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The walk to a target's folder: the folder reached so far, its path as
// walked, and the links followed on the way.
struct Walk {
  Fd dir;
  std::string path;  // with a trailing "/"
  int hops = 0;
};

// A link may be followed when it is the writer's own (or root's) and nobody
// but the writer (or root) can write the folder it stands in: nobody else
// can have planted it or can swap it.
bool LinkIsTrusted(int dirFd, const struct stat& link, const WriterIdentity& who) {
  if (link.st_uid != who.uid && link.st_uid != 0) return false;
  struct stat dir;
  if (::fstat(dirFd, &dir) != 0) return false;
  const bool ownedWell = dir.st_uid == who.uid || dir.st_uid == 0;
  return ownedWell && (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The text of the link name in the folder, checked as trusted first.
int ReadTrustedLink(Walk& w, const std::string& name, const struct stat& st, const WriterIdentity& who,
                    std::string& text) {
  if (++w.hops > kMaxLinkHops) return ELOOP;
  if (!LinkIsTrusted(w.dir.get(), st, who)) return EPERM;
  text.assign(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(w.dir.get(), name.c_str(), text.data(), text.size());
  if (n <= 0 || static_cast<size_t>(n) >= text.size()) return EINVAL;
  text.resize(static_cast<size_t>(n));
  return 0;
}

void DropLastFolder(std::string& path) {
  if (path.size() <= 1) return;
  const size_t slash = path.rfind('/', path.size() - 2);
  path.resize(slash == std::string::npos ? 0 : slash + 1);
}

int WalkText(Walk& w, std::string_view text, const WriterIdentity& who);

// One folder further down: its own entry, never through a link unless the
// link is trusted (and then its text is walked the same way).
int StepInto(Walk& w, const std::string& name, const WriterIdentity& who) {
  if (name.empty() || name == ".") return 0;
  const int fd = ::openat(w.dir.get(), name.c_str(), kFolderFlags | O_NOFOLLOW);
  if (fd >= 0) {
    w.dir.Reset(fd);
    if (name == "..") {
      DropLastFolder(w.path);
    } else {
      w.path += name + "/";
    }
    return 0;
  }
  const int refused = errno;
  struct stat st;
  if (::fstatat(w.dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISLNK(st.st_mode)) return refused;
  std::string text;
  if (const int e = ReadTrustedLink(w, name, st, who, text)) return e;
  return WalkText(w, text, who);
}

// The walk at the root folder. The path is set by a fill: g++ 12 at -O3
// takes an assignment of "/" for an overlapping copy and warns.
int StartAtRoot(Walk& w) {
  w.dir.Reset(::open("/", kFolderFlags));
  w.path.assign(1, '/');
  return w.dir.get() < 0 ? errno : 0;
}

int WalkText(Walk& w, std::string_view text, const WriterIdentity& who) {
  if (!text.empty() && text.front() == '/') {
    if (const int e = StartAtRoot(w)) return e;
  }
  while (!text.empty()) {
    const size_t slash = text.find('/');
    const std::string name(text.substr(0, slash));
    text.remove_prefix(slash == std::string_view::npos ? text.size() : slash + 1);
    if (const int e = StepInto(w, name, who)) return e;
  }
  return 0;
}

// Splits a path into its folder part (with its "/") and last name.
std::pair<std::string_view, std::string> SplitLast(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, std::string(path)};
  return {path.substr(0, slash + 1), std::string(path.substr(slash + 1))};
}

// Opens the folder a walk starts from, its path as the system names it.
int OpenStart(const std::string& folder, Walk& w) {
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real) == nullptr) return errno;
  w.dir.Reset(::open(real, kFolderFlags));
  if (w.dir.get() < 0) return errno;
  w.path = real;
  if (w.path.back() != '/') w.path += '/';
  return 0;
}

// Where the walk starts: the base folder (its own links resolved once) for a
// target below it, else "/" for an absolute path and the current folder for
// any other; what is left to walk, every component of it checked.
int StartWalk(std::string_view base, const std::string& target, Walk& w, std::string& rest) {
  if (!base.empty() && target.size() > base.size() && target.starts_with(base) &&
      (base.back() == '/' || target[base.size()] == '/')) {
    rest = target.substr(base.size());
    return OpenStart(std::string(base), w);
  }
  if (target.starts_with('/')) {
    rest = target.substr(1);
    return StartAtRoot(w);
  }
  rest = target;
  return OpenStart(".", w);
}

WriteTarget Refused(Walk& w, const std::string& name, bool exists, int error) {
  return {Fd(), name, w.path + name, exists, error};
}

}  // namespace

WriteTarget ChooseWriteTarget(std::string_view base, const std::string& target, const WriterIdentity& who) {
  Walk w;
  std::string rest;
  if (const int e = StartWalk(base, target, w, rest)) return Refused(w, target, false, e);
  auto [folder, name] = SplitLast(rest);
  if (const int e = WalkText(w, folder, who)) return Refused(w, name, false, e);
  for (bool followed = false;; followed = true) {
    struct stat st;
    if (name.empty()) return Refused(w, name, true, EISDIR);
    if (::fstatat(w.dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return Refused(w, name, false, errno);
      if (followed) return Refused(w, name, false, ENOENT);  // a link to nothing is not followed
      if (!who.mayWrite(w.dir.get(), ".")) return Refused(w, name, false, EACCES);
      return {std::move(w.dir), name, w.path + name, false, 0};
    }
    if (S_ISLNK(st.st_mode)) {
      std::string text;
      if (const int e = ReadTrustedLink(w, name, st, who, text)) return Refused(w, name, false, e);
      auto [linkFolder, linkName] = SplitLast(text);
      if (const int e = WalkText(w, linkFolder, who)) return Refused(w, linkName, false, e);
      name = linkName;
      continue;
    }
    if (S_ISDIR(st.st_mode)) return Refused(w, name, true, EISDIR);
    if (!S_ISREG(st.st_mode)) return Refused(w, name, true, EINVAL);  // a device, a pipe
    if (!who.mayWrite(w.dir.get(), name.c_str())) return Refused(w, name, true, EACCES);
    return {std::move(w.dir), name, w.path + name, true, 0};
  }
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int WriteAllReason(int fd, std::string_view bytes) {
  if (!WriteAll(fd, bytes)) return errno != 0 ? errno : EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

std::string RandomHex() {
  uint8_t bytes[8] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device rd;
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rd());
  }
  std::string hex;
  for (uint8_t b : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

constexpr std::string_view kTempPrefix = ".lomvik-", kTempSuffix = ".tmp";
constexpr size_t kTempHexDigits = 16;  // RandomHex's eight bytes
constexpr time_t kStaleTempSeconds = 60;

bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempHexDigits + kTempSuffix.size()) return false;
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
  const std::string_view hex = name.substr(kTempPrefix.size(), kTempHexDigits);
  return std::all_of(hex.begin(), hex.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The temporary files a write killed before its end left in the folder
// (SIGKILL leaves no handler to remove them): regular files of the writer's
// own under the temporary name, unchanged for over a minute. A younger one
// may be another run's write under way.
void RemoveStaleTemps(int dirFd, uid_t writer) {
  const int listFd = ::openat(dirFd, ".", kFolderFlags);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (dir == nullptr) {
    ::close(listFd);
    return;
  }
  const time_t now = ::time(nullptr);
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTempName(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_uid != writer || now - st.st_mtime <= kStaleTempSeconds) continue;
    ::unlinkat(dirFd, e->d_name, 0);
  }
  ::closedir(dir);
}

// A temporary file in the target's folder under a new, unpredictable name,
// created exclusively (so never through a link) and recorded for the ending
// signals. It is removed when the object goes unless it was renamed into
// place.
class TempFile {
 public:
  explicit TempFile(int dirFd) : dirFd_(dirFd) {
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      name_ = std::string(kTempPrefix) + RandomHex() + std::string(kTempSuffix);
      RecordPendingTemp(dirFd_, name_.c_str());
      fd_ = ::openat(dirFd_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0) ClearPendingTemp();
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) error_ = errno;
    made_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (made_ && !placed_) ::unlinkat(dirFd_, name_.c_str(), 0);
    ClearPendingTemp();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }
  int Error() const { return error_; }
  bool Made() const { return made_; }
  // Closes the file; the system's reason when the close failed.
  int Close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }
  int PlaceAs(const std::string& name, bool mayReplace) {
    const unsigned flags = mayReplace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(dirFd_, name_.c_str(), dirFd_, name.c_str(), flags) != 0) return errno;
    placed_ = true;
    ClearPendingTemp();
    return 0;
  }

 private:
  int dirFd_;
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
  bool made_ = false;
  bool placed_ = false;
};

// The temporary file's owner and mode, set on its descriptor before it is
// renamed into place. A replaced file keeps the old one's permissions and,
// where allowed, owner. A new file of the user's takes UserFileMode(). A new
// file of the BBS takes its folder's permissions without the execute bits
// (0644 in a 0755 folder, 0664 in a shared 0775 one) and, written by root,
// the folder's owner and group: a first run as root leaves exec/lomvik.ini
// and WFC.ANS to the BBS's own user, as the install does.
int TakeOwnerAndMode(int fd, int dirFd, const struct stat* old, WriteKind kind) {
  if (old != nullptr) {
    ::fchmod(fd, old->st_mode & 07777);
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Not permitted for an ordinary user: the file stays the writer's.
    }
    return 0;
  }
  if (kind == WriteKind::kUserFile) return ::fchmod(fd, UserFileMode()) == 0 ? 0 : errno;
  struct stat dir {};
  if (::fstat(dirFd, &dir) != 0) return errno;
  if (::fchmod(fd, dir.st_mode & 0666) != 0) return errno;
  if (::geteuid() == 0 && ::fchown(fd, dir.st_uid, dir.st_gid) != 0) return errno;
  return 0;
}

// The process's umask, read where the system tells it without changing it.
mode_t CurrentUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned long mask = 0;
    bool found = false;
    constexpr std::string_view kKey = "Umask:";
    while (!found && std::fgets(line, sizeof line, f) != nullptr) {
      if (std::string_view(line).substr(0, kKey.size()) != kKey) continue;
      char* end = nullptr;
      mask = std::strtoul(line + kKey.size(), &end, 8);
      found = end != line + kKey.size();
    }
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

mode_t UserFileMode() { return 0644 & ~CurrentUmask(); }

FileResult WriteFileWhole(std::string_view base, std::string_view path, std::string_view bytes, WriteRule rule) {
  PathResolver once;
  return WriteFileWhole(base, path, bytes, once, WriterIdentity::Running(), rule);
}

FileResult WriteFileWhole(std::string_view base, std::string_view path, std::string_view bytes, PathResolver& paths,
                          const WriterIdentity& who, WriteRule rule) {
  const bool exact = rule.kind == WriteKind::kUserFile;
  const WriteTarget target = ChooseWriteTarget(base, exact ? std::string(path) : paths.Resolve(path), who);
  if (target.error != 0) return {target.error};
  if (target.exists && !rule.mayReplace) return {EEXIST};
  struct stat old {};
  const bool exists =
      target.exists && ::fstatat(target.folder.get(), target.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;

  RemoveStaleTemps(target.folder.get(), who.uid);
  TempFile tmp(target.folder.get());
  if (!tmp.Made()) return {tmp.Error()};
  if (const int e = WriteAllReason(tmp.fd(), bytes)) return {e};
  if (const int e = TakeOwnerAndMode(tmp.fd(), target.folder.get(), exists ? &old : nullptr, rule.kind)) return {e};
  if (const int e = tmp.Close()) return {e};
  if (const int e = tmp.PlaceAs(target.name, rule.mayReplace)) return {e};
  paths.Forget(target.file);
  paths.Forget(std::string(path));
  return {};
}

}  // namespace store
