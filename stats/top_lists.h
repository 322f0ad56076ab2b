// The callers and the downloads of a run of days, counted for the lists of
// the most frequent: a caller by the name on each logon line ("++"), a file
// by the name on each download line ("D-"). A QWK packet (3.x's
// "downloaded QWK packet") is no file of the file areas: it is counted
// apart, so that the mail readers' packets do not top the files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/document.h"

namespace stats {

struct NameCount {
  std::string name;  // as the log writes it (CP437)
  uint32_t count = 0;
  bool operator==(const NameCount&) const = default;
};

// The user's name of a logon line ("++ (0012)  JOHN DOE    Logon 1234 - 1"),
// blanks trimmed; empty for any other line.
std::string CallerName(std::string_view line);
// The file's name of a download line: "D- Downloaded DOOM19S.ZIP from ..." or
// "D- downloaded doom19s.zip (2345678 bytes) from ..."; empty for any other.
std::string DownloadName(std::string_view line);

class TopCounter {
 public:
  // Counts the lines the file supplied (not an appended logon list).
  void AddDocument(const store::Document& doc);
  // Counts one line the file supplied.
  void AddLine(std::string_view line);
  // Adds another counter's counts (another run of days) to these.
  void Merge(const TopCounter& other);
  // The `n` most frequent of each, most first; equal counts by name.
  std::vector<NameCount> TopCallers(size_t n) const { return Top(callers_, n); }
  std::vector<NameCount> TopDownloads(size_t n) const { return Top(downloads_, n); }
  // The QWK packets downloaded, none of them among the downloads.
  uint32_t QwkPackets() const { return qwkPackets_; }

 private:
  static std::vector<NameCount> Top(const std::map<std::string, uint32_t>& counts, size_t n);
  std::map<std::string, uint32_t> callers_;
  std::map<std::string, uint32_t> downloads_;
  uint32_t qwkPackets_ = 0;
};

// Whether a download's name (DownloadName) is that of a QWK packet.
bool IsQwkPacket(std::string_view downloadName);

}  // namespace stats
