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

bool TextReader::Open(std::string_view path) {
  Close();
  const std::string p = ResolvePath(path);
  Fd fd(::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  length_ = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
  std::string raw(static_cast<size_t>(length_), '\0');
  size_t got = 0;
  while (got < raw.size()) {
    const ssize_t n = ::read(fd.get(), raw.data() + got, raw.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  raw.resize(got);
  // Drop every carriage return that stands before a line feed, copying the
  // runs between carriage returns whole.
  data_.assign(raw.size(), '\0');
  size_t out = 0;
  for (size_t i = 0; i < raw.size();) {
    const void* cr = std::memchr(raw.data() + i, '\r', raw.size() - i);
    const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - raw.data()) : raw.size();
    std::memcpy(data_.data() + out, raw.data() + i, end - i);
    out += end - i;
    if (end == raw.size()) break;
    if (end + 1 >= raw.size() || raw[end + 1] != '\n') data_[out++] = '\r';
    i = end + 1;
  }
  data_.resize(out);
  pos_ = 0;
  open_ = true;
  return true;
}

std::string_view TextReader::ReadLine(size_t maxChars) {
  if (!open_ || pos_ >= data_.size() || maxChars == 0) return {};
  const size_t limit = std::min(data_.size(), pos_ + maxChars);
  const void* lf = std::memchr(data_.data() + pos_, '\n', limit - pos_);
  const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data_.data()) + 1 : limit;
  std::string_view piece(data_.data() + pos_, end - pos_);
  pos_ = end;
  return piece;
}

void TextReader::Close() {
  data_.clear();
  data_.shrink_to_fit();
  pos_ = 0;
  length_ = 0;
  open_ = false;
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
