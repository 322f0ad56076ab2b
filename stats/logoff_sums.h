// The sums of a day's log-off lines: each "@-" line of a call that logged on
// gives its minutes on (T), posts (P), e-mails (E), feedback (F), and the
// files and bytes uploaded (U) and downloaded (D). The BBS writes the bytes
// as an estimate (logout.cpp, byte_estimate_to_str: "0K", "403K", "1.8M"),
// so a sum of bytes is known only within the rounding of its estimates,
// which `*Slack` keeps: half the unit of each estimate's last digit (the
// DOS dialect's "120k" dropped its rest: a whole unit). A call that never
// logged on ("T: 32 sec") adds nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace stats {

struct LogoffSums {
  uint64_t minutes = 0, posts = 0, email = 0, feedback = 0;
  uint64_t uploads = 0, downloads = 0;
  uint64_t uploadBytes = 0, downloadBytes = 0;
  uint64_t uploadSlack = 0, downloadSlack = 0;
  int32_t lines = 0;  // the log-off lines of calls that logged on
  bool operator==(const LogoffSums&) const = default;
};

// Adds a line of the log that begins with "@-".
void AddLogoffLine(std::string_view line, LogoffSums& sums);

// A byte estimate as the log writes it ("403K", "1.8M", "0k", "512"): its
// bytes and how far the true count may lie from them; nothing when the
// text is not one.
struct ByteEstimate {
  uint64_t bytes = 0;
  uint64_t slack = 0;
};
bool ParseByteEstimate(std::string_view text, ByteEstimate& out);

}  // namespace stats
