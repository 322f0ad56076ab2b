// The ten figures the BBS keeps of its days (getstats.h, totals_t): today's
// and the total ones in ctrl/dsts.ini, one row at each roll-over in
// ctrl/csts.tab. One table names each figure: its key in both files (the
// BBS's strStats... names, getstats.c), its JSON name and its label, in the
// order of csts.tab's columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace store {

enum class BbsFigure : uint8_t {
  kLogons,
  kTimeon,  // minutes
  kUploads,
  kUploadBytes,
  kDownloads,
  kDownloadBytes,
  kPosts,
  kEmail,
  kFeedback,
  kNewUsers,
};
inline constexpr size_t kBbsFigureCount = 10;

struct BbsFigureName {
  BbsFigure figure;
  std::string_view key;    // dsts.ini's key and csts.tab's column
  std::string_view json;   // the JSON name of --history and "bbs_counters"
  std::string_view label;  // as the panels and tables show it
  bool bytes;              // a byte count (dsts.ini writes it with K/M/G/T)
};

inline constexpr BbsFigureName kBbsFigures[] = {
    {BbsFigure::kLogons, "Logons", "logons", "Logons", false},
    {BbsFigure::kTimeon, "Timeon", "timeon", "Time on (min)", false},
    {BbsFigure::kUploads, "Uploads", "uploads", "Uploads", false},
    {BbsFigure::kUploadBytes, "UploadB", "upload_bytes", "Upload bytes", true},
    {BbsFigure::kDownloads, "Dnloads", "downloads", "Downloads", false},
    {BbsFigure::kDownloadBytes, "DnloadB", "download_bytes", "Download bytes", true},
    {BbsFigure::kPosts, "Posts", "posts", "Posts", false},
    {BbsFigure::kEmail, "Email", "email", "E-mail", false},
    {BbsFigure::kFeedback, "Feedback", "feedback", "Feedback", false},
    {BbsFigure::kNewUsers, "NewUsers", "new_users", "New users", false},
};
static_assert(std::size(kBbsFigures) == kBbsFigureCount);

constexpr const BbsFigureName& NameOf(BbsFigure f) { return kBbsFigures[static_cast<size_t>(f)]; }

struct BbsFigures {
  std::array<uint64_t, kBbsFigureCount> n{};
  uint64_t& operator[](BbsFigure f) { return n[static_cast<size_t>(f)]; }
  uint64_t operator[](BbsFigure f) const { return n[static_cast<size_t>(f)]; }
  BbsFigures& operator+=(const BbsFigures& o) {
    for (size_t i = 0; i < kBbsFigureCount; ++i) n[i] += o.n[i];
    return *this;
  }
  bool operator==(const BbsFigures&) const = default;
};

}  // namespace store
