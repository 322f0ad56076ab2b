/*
 * Finds files whose names may differ in case from what is on disk, checks that a path is a regular
 * file, and tidies text. Resolve tries the path as written, then matches it folder by folder
 * through FindFolded, which searches listings that List reads and the resolver remembers. A
 * remembered listing can therefore be out of date, which is why entries are checked again on disk
 * and Forget can drop a folder's listing.
 */
#include "store/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

bool Exists(const std::string& p) {
  // lstat does not follow links, so a symbolic link counts as present even when its target is
  // gone.
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The folder that holds path, as the resolver names folders: with its
// trailing "/", or "." for a bare name.
std::string FolderOf(std::string_view path) {
  // "logs/a.txt" gives "logs/", the same spelling Resolve builds, so both reach the same entry of
  // listed_.
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash + 1));
}

std::string Joined(const std::string& dir, const std::string& name) { return dir == "." ? name : dir + name; }

std::string Unfound(std::string name, Unmatched unmatched) {
  if (unmatched == Unmatched::kLowerCase)
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

const std::vector<std::string>& PathResolver::List(const std::string& dir) {
  std::vector<std::string>& names = listed_[dir];
  // Emptied before the folder is opened, so one that cannot be opened is remembered as having no
  // entries.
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
  // The first pass searches the listing at hand, the second a fresh one. The second is skipped
  // when the first was itself just read, or when settled_ says that remembered listings are to be
  // relied on.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& entry : *names)
      if (::strcasecmp(entry.c_str(), name.c_str()) == 0 && Exists(Joined(dir, entry))) return entry;
    if (pass == 0 && (!remembered || settled_)) break;
    if (pass == 0) names = &List(dir);
  }
  return std::nullopt;
}

std::string PathResolver::Resolve(std::string_view path, Unmatched unmatched) {
  std::string p(path);
  if (p.empty() || Exists(p)) return p;
  // A folder found as written leaves only the last name to look for.
  const size_t slash = p.rfind('/');
  // Paths with a doubled slash, a trailing slash or a parent that is only the root go to the walk
  // below.
  if (slash != std::string::npos && slash > 0 && slash + 1 < p.size() && p.find("//") == std::string::npos &&
      Exists(p.substr(0, slash))) {
    const std::string dir = p.substr(0, slash + 1);
    const std::optional<std::string> found = FindFolded(dir, p.substr(slash + 1));
    return dir + (found ? *found : Unfound(p.substr(slash + 1), unmatched));
  }
  std::string out;
  size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  // Once one component has no match, nothing beneath it can be looked up, so the rest is appended
  // without touching the disk, lowercased if the caller asked for that.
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
      if (!matching) candidate = out + Unfound(comp, unmatched);
      out = candidate;
      // The slash is added only where the path had one, and the branch below adds no second: with
      // "data" and "user" on disk, "/Data//User" becomes "/data/user".
      if (j < p.size()) out += '/';
    } else if (j < p.size() && !out.empty() && out.back() != '/') {
      out += '/';
    }
    i = j + 1;
  }
  return out;
}

void PathResolver::Forget(std::string_view path) { listed_.erase(FolderOf(path)); }

std::string ResolvePath(std::string_view path, Unmatched unmatched) {
  PathResolver once;
  return once.Resolve(path, unmatched);
}

bool IsRegularFile(std::string_view path) {
  PathResolver once;
  return IsRegularFile(path, once);
}

bool IsRegularFile(std::string_view path, PathResolver& paths) {
  struct stat st;
  const std::string p = paths.Resolve(path);
  // stat follows links, so a link to a regular file passes.
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int ProbeRegularFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one. The type is then
  // asked of the open descriptor, so the answer is about the file actually opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st;
  // errno is taken here, before close can change it.
  const int reason = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  ::close(fd);
  return reason;
}

std::string ReadReason(int error) {
  if (error == EINVAL || error == EISDIR) return "not a regular file";
  if (error == ENOMEM) return "out of memory";
  return std::strerror(error);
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

}  // namespace store

namespace store {

// Cuts at the first tab, then drops trailing spaces and control characters: "AB \tnote" becomes
// "AB". The unsigned cast keeps bytes above 127, which as signed chars would be negative and be
// trimmed too.
void TrimLine(std::string& text) {
  const size_t tab = text.find('\t');
  if (tab != std::string::npos) text.resize(tab);
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 32) text.pop_back();
}

}  // namespace store
