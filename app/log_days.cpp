/*
 * Works out how many days an option lists and parses the count it is given. DaysWithLogs reads the
 * folder once into a set of upper-case names, then looks each older day's name up there, so case
 * does not matter and no day costs a disk access.
 */
#include "app/log_days.h"

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "documents/doc_select.h"
#include "documents/log_date.h"
#include "store/text_file.h"

namespace app {
namespace {

std::string Capitals(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

// The names in a folder, in capitals; none when it cannot be read.
std::unordered_set<std::string> NamesIn(const std::string& folder) {
  std::unordered_set<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir.get())) names.insert(Capitals(e->d_name));
  return names;
}

}  // namespace

int DaysWithLogs(std::string_view logsDir, console::Date today, int asked) {
  const std::unordered_set<std::string> names = NamesIn(store::ResolvePath(logsDir));
  const std::string upperDir = Capitals(logsDir);
  int reach = std::min(asked, kAlwaysListedDays);
  // A gap does not end the search: with 400 asked and logs at k = 12 and k = 29, reach becomes 13,
  // then 30. With 10 or fewer asked the loop does not run.
  for (int k = reach; k < asked && documents::NameReadsAsItsDate(documents::DaysBefore(today, k), today); ++k) {
    const std::string name = documents::DayLogName(upperDir, today, k).substr(upperDir.size());
    if (names.contains(name)) reach = k + 1;
  }
  return reach;
}

std::optional<int> DayCountArgument(std::string_view s) {
  // The length is checked first so that n cannot overflow: "00007" gives 7, "000007" is refused.
  if (s.empty() || s.size() > kMaxStatsDigits) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace app
