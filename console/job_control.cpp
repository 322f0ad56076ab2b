// The process group's members are read from /proc (their parents are what
// makes the group orphaned or not); the process's own parent is asked first,
// which answers for a program started by an interactive shell.
#include "console/job_control.h"

#include <sys/types.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace console {
namespace {

// Whether `parent` keeps a group out of orphanhood: a process of the same
// session in another group.
bool HoldsTheGroup(pid_t parent, pid_t group, pid_t session) {
  if (parent <= 0) return false;
  const pid_t parentGroup = ::getpgid(parent);
  return parentGroup >= 0 && parentGroup != group && ::getsid(parent) == session;
}

struct Member {
  pid_t parent = 0;
  pid_t group = 0;
};

// The parent and process group of a process, from /proc/PID/stat:
// "PID (COMM) STATE PPID PGRP ...", COMM possibly holding blanks and ")".
std::optional<Member> ReadMember(const std::filesystem::path& stat) {
  std::ifstream in(stat);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const size_t close = line.rfind(')');
  if (close == std::string::npos || close + 4 > line.size()) return std::nullopt;
  std::string_view rest = std::string_view(line).substr(close + 4);  // past ") S "
  Member m;
  const auto parent = std::from_chars(rest.data(), rest.data() + rest.size(), m.parent);
  if (parent.ec != std::errc() || parent.ptr == rest.data() + rest.size()) return std::nullopt;
  const char* groupAt = parent.ptr + 1;
  if (std::from_chars(groupAt, rest.data() + rest.size(), m.group).ec != std::errc()) return std::nullopt;
  return m;
}

bool IsNumber(std::string_view name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool StopWouldHold() {
  const pid_t group = ::getpgrp(), session = ::getsid(0);
  if (HoldsTheGroup(::getppid(), group, session)) return true;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsNumber(name)) continue;
    const std::optional<Member> m = ReadMember(it->path() / "stat");
    if (m && m->group == group && HoldsTheGroup(m->parent, group, session)) return true;
  }
  return false;
}

}  // namespace console
