#include "store/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// The entry of dir whose name matches name without regard to case, if any.
std::optional<std::string> FindFolded(const std::string& dir, const std::string& name) {
  std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
  if (!d) return std::nullopt;
  while (dirent* e = ::readdir(d.get())) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) return std::string(e->d_name);
  }
  return std::nullopt;
}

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

std::string ResolvePath(std::string_view path) {
  std::string p(path);
  if (p.empty() || Exists(p)) return p;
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
      std::string dir = out.empty() ? "." : out;
      std::string candidate = out + comp;
      if (matching && !Exists(candidate)) {
        if (auto f = FindFolded(dir, comp)) {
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

bool IsRegularFile(std::string_view path) {
  struct stat st;
  const std::string p = ResolvePath(path);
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

bool WriteFileWhole(std::string_view path, std::string_view bytes) {
  std::string target = ResolvePath(path);
  struct stat st;
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;  // a directory or a device stands there
  // A link to the file is kept: the file it names is the one replaced.
  struct stat lst;
  if (exists && ::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr), &std::free);
    if (!real) return false;
    target = real.get();
  }
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string tmp = dir + ".lomvik-XXXXXX";
  Fd fd(::mkstemp(tmp.data()));
  if (fd.get() < 0) return false;
  bool ok = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  if (ok) {
    // The new file keeps the old one's permissions and, where allowed, owner.
    ::fchmod(fd.get(), exists ? (st.st_mode & 07777) : 0644);
    if (exists && ::fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      // Not permitted for an ordinary user: the file stays the writer's.
    }
  }
  ok = (::close(fd.release()) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace store

namespace store {

void TrimLine(std::string& text) {
  const size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 32) text.pop_back();
}

}  // namespace store
