#include "store/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace store {
namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

// A file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The folder that holds path, as the resolver names folders: with its
// trailing "/", or "." for a bare name.
std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash + 1));
}

std::string Joined(const std::string& dir, const std::string& name) { return dir == "." ? name : dir + name; }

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

}  // namespace

const std::vector<std::string>& PathResolver::List(const std::string& dir) {
  std::vector<std::string>& names = listed_[dir];
  names.clear();
  ++listings_;
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
  if (!d) return names;
  while (dirent* e = ::readdir(d.get())) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Sorted, so that of two names that differ only in case the same one is
  // always found.
  std::sort(names.begin(), names.end());
  return names;
}

// The entry of dir whose name matches name without regard to case and that
// is still there; a remembered listing that has none is read afresh once.
std::optional<std::string> PathResolver::FindFolded(const std::string& dir, const std::string& name) {
  auto it = listed_.find(dir);
  const bool remembered = it != listed_.end();
  const std::vector<std::string>* names = remembered ? &it->second : &List(dir);
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& entry : *names)
      if (::strcasecmp(entry.c_str(), name.c_str()) == 0 && Exists(Joined(dir, entry))) return entry;
    if (pass == 0 && !remembered) break;
    if (pass == 0) names = &List(dir);
  }
  return std::nullopt;
}

std::string PathResolver::Resolve(std::string_view path) {
  std::string p(path);
  if (p.empty() || Exists(p)) return p;
  // A folder found as written leaves only the last name to look for.
  const size_t slash = p.rfind('/');
  if (slash != std::string::npos && slash > 0 && slash + 1 < p.size() && p.find("//") == std::string::npos &&
      Exists(p.substr(0, slash))) {
    const std::string dir = p.substr(0, slash + 1);
    const std::optional<std::string> found = FindFolded(dir, p.substr(slash + 1));
    return found ? dir + *found : p;
  }
  std::string out;
  size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  bool matching = true;
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    if (!comp.empty()) {
      std::string candidate = out + comp;
      if (matching && !Exists(candidate)) {
        if (auto f = FindFolded(out.empty() ? "." : out, comp)) {
          candidate = out + *f;
        } else {
          matching = false;
        }
      }
      out = candidate;
      if (j < p.size()) out += '/';
    } else if (j < p.size() && !out.empty() && out.back() != '/') {
      out += '/';
    }
    i = j + 1;
  }
  return out;
}

void PathResolver::Forget(std::string_view path) { listed_.erase(FolderOf(path)); }

std::string ResolvePath(std::string_view path) {
  PathResolver once;
  return once.Resolve(path);
}

bool IsRegularFile(std::string_view path) {
  PathResolver once;
  return IsRegularFile(path, once);
}

bool IsRegularFile(std::string_view path, PathResolver& paths) {
  struct stat st;
  const std::string p = paths.Resolve(path);
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ToDosText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

WriterIdentity WriterIdentity::Running() {
  // Without AT_EACCESS the test is made with the real user and group ids,
  // those of the person who ran the program.
  return {::getuid(), [](const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, 0) == 0; }};
}

namespace {

// A link may be followed when it is the writer's own and nobody but the
// writer (or root) can write the folder it stands in: nobody else can have
// planted it or can swap it.
bool LinkIsTrusted(const std::string& link, const struct stat& linkStat, const WriterIdentity& who) {
  if (linkStat.st_uid != who.uid) return false;
  struct stat dir;
  if (::stat(FolderOf(link).c_str(), &dir) != 0) return false;
  const bool ownedWell = dir.st_uid == who.uid || dir.st_uid == 0;
  return ownedWell && (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<std::string> LinkText(const std::string& link) {
  std::string text(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
  if (n < 0 || static_cast<size_t>(n) >= text.size()) return std::nullopt;
  text.resize(static_cast<size_t>(n));
  if (text.empty()) return std::nullopt;
  return text.front() == '/' ? text : Joined(FolderOf(link), text);
}

constexpr int kMaxLinkHops = 8;

// A temporary file beside the target under a new, unpredictable name,
// created exclusively (so never through a link). It is removed when the
// object goes unless it was renamed into place.
class TempFile {
 public:
  explicit TempFile(const std::string& dir) {
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
      path_ = Joined(dir, ".lomvik-" + RandomHex() + ".tmp");
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) error_ = errno;
    made_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (made_ && !placed_) ::unlink(path_.c_str());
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
  int PlaceAs(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    placed_ = true;
    return 0;
  }

 private:
  static std::string RandomHex() {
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

  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool made_ = false;
  bool placed_ = false;
};

int WriteAllReason(int fd, std::string_view bytes) {
  if (!WriteAll(fd, bytes)) return errno != 0 ? errno : EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

WriteTarget ChooseWriteTarget(const std::string& target, const WriterIdentity& who) {
  std::string file = target;
  for (int hop = 0;; ++hop) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) {
      if (errno != ENOENT) return {file, false, errno};
      if (hop > 0) return {file, false, ENOENT};  // a link to nothing is not followed
      struct stat dir;
      const std::string folder = FolderOf(file);
      if (::stat(folder.c_str(), &dir) != 0) return {file, false, errno};
      if (!S_ISDIR(dir.st_mode)) return {file, false, ENOTDIR};
      if (!who.mayWrite(folder.c_str())) return {file, false, EACCES};
      return {file, false, 0};
    }
    if (S_ISLNK(st.st_mode)) {
      if (hop >= kMaxLinkHops) return {file, false, ELOOP};
      if (!LinkIsTrusted(file, st, who)) return {file, false, EPERM};
      const std::optional<std::string> next = LinkText(file);
      if (!next) return {file, false, EINVAL};
      file = *next;
      continue;
    }
    if (S_ISDIR(st.st_mode)) return {file, true, EISDIR};
    if (!S_ISREG(st.st_mode)) return {file, true, EINVAL};  // a device, a pipe
    if (!who.mayWrite(file.c_str())) return {file, true, EACCES};
    return {file, true, 0};
  }
}

FileResult WriteFileWhole(std::string_view path, std::string_view bytes) {
  PathResolver once;
  return WriteFileWhole(path, bytes, once);
}

FileResult WriteFileWhole(std::string_view path, std::string_view bytes, PathResolver& paths) {
  return WriteFileWhole(path, bytes, paths, WriterIdentity::Running());
}

FileResult WriteFileWhole(std::string_view path, std::string_view bytes, PathResolver& paths,
                          const WriterIdentity& who) {
  const WriteTarget target = ChooseWriteTarget(paths.Resolve(path), who);
  if (target.error != 0) return {target.error};
  struct stat old {};
  const bool exists = target.exists && ::stat(target.file.c_str(), &old) == 0;

  TempFile tmp(FolderOf(target.file));
  if (!tmp.Made()) return {tmp.Error()};
  if (const int e = WriteAllReason(tmp.fd(), bytes)) return {e};
  // The new file keeps the old one's permissions and, where allowed, owner.
  ::fchmod(tmp.fd(), exists ? (old.st_mode & 07777) : 0644);
  if (exists && ::fchown(tmp.fd(), old.st_uid, old.st_gid) != 0) {
    // Not permitted for an ordinary user: the file stays the writer's.
  }
  if (const int e = tmp.Close()) return {e};
  if (const int e = tmp.PlaceAs(target.file)) return {e};
  paths.Forget(target.file);
  return {};
}

}  // namespace store

namespace store {

void TrimLine(std::string& text) {
  const size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 32) text.pop_back();
}

}  // namespace store
