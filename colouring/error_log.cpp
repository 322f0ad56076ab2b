// Error-log detail lines look like "      file: XFER_MID.C" or
// "  doserr: 2". A label is recognised by the two letters before its colon,
// and only when the colon lies before position 11; the value after the colon
// takes the label's colour. A "doserr:" value is kept and explained after
// the line.
#include "colouring/error_log.h"

#include <array>
#include <optional>

#include "colouring/line_probe.h"

namespace colouring {
namespace {

// clang-format off
constexpr std::array<std::string_view, 37> kDosErrorCauses = {
    "Error = 0.",
    "Invalid function number.",
    "The file or directory was not found.",
    "The path was not found.",
    "Too many files are open.",
    "Permission was denied.",
    "Bad file number.",
    "Memory blocks were destroyed.",
    "There was not enough core memory left.",
    "Invalid memory block address.",
    "Invalid environment.",
    "Invalid format.",
    "Invalid access code.",
    "There was invalid data.",
    "14",
    "An invalid  drive or device was specified.",
    "Attempted to remove Current Directory!",
    "Not the same device.",
    "No more files left.",
    "There was an invalid argument.",
    "Argument list is too long.",
    "Exec format error!",
    "Cross-device link.",
    "23", "24", "25", "26", "27", "28", "29", "30", "31", "32",
    "Math argument.",
    "Result was too large.",
    "The file already exists.",
    "There was a locking violation",
};
// clang-format on

// A field label by the two letters before its colon. The endings differ, so
// at most one row fits.
struct FieldLabel {
  std::string_view ending;
  uint8_t fore;
  bool errorNumber;
};
constexpr FieldLabel kFieldLabels[] = {
    {"le", 3, false},   // file:
    {"ne", 2, false},   // line:
    {"on", 14, false},  // action:
    {"ct", 3, false},   // object:
    {"ss", 2, false},   // access:
    {"rr", 2, true},    // doserr:
};

constexpr int kLabelColumns = 12;

// A decimal number after optional blanks, taken as DOS's 16-bit int took it
// (so it wraps); nothing when no digit follows.
std::optional<int16_t> ReadErrorNumber(std::string_view line, int i) {
  while (IsAt(line, i, ' ')) ++i;
  const bool negative = IsAt(line, i, '-');
  if (negative || IsAt(line, i, '+')) ++i;
  uint16_t value = 0;
  bool digits = false;
  for (char c = CharAt(line, i); c >= '0' && c <= '9'; c = CharAt(line, ++i)) {
    value = static_cast<uint16_t>(value * 10 + static_cast<uint16_t>(c - '0'));
    digits = true;
  }
  if (!digits) return std::nullopt;
  return static_cast<int16_t>(negative ? static_cast<uint16_t>(-value) : value);
}

void MarkField(Pen& pen, std::string_view line, int i, std::optional<int16_t>& errorNumber) {
  for (const FieldLabel& label : kFieldLabels) {
    if (!TextAt(line, i - 3, label.ending)) continue;
    pen.Colors(label.fore, 0);
    if (label.errorNumber) {
      if (const auto n = ReadErrorNumber(line, i)) errorNumber = n;
    }
    return;
  }
}

}  // namespace

std::string_view DosErrorCause(int16_t number) {
  if (number < 0 || number >= static_cast<int16_t>(kDosErrorCauses.size())) return {};
  return kDosErrorCauses[static_cast<size_t>(number)];
}

Drawn DrawErrorLogLine(Pen& pen, std::string_view line) {
  if (!IsAt(line, 0, ' ')) {
    pen.Colors(15, 0);
    return Drawn::kColourOnly;
  }
  pen.Colors(7, 0);
  std::optional<int16_t> errorNumber;
  WriteMarked(pen, line, [&](int i) {
    if (i < kLabelColumns && IsAt(line, i - 1, ':')) MarkField(pen, line, i, errorNumber);
  });
  if (errorNumber) {
    const std::string_view cause = DosErrorCause(*errorNumber);
    if (!cause.empty()) {
      pen.Colors(10, 0);
      pen.Write("  Possible cause:");
      pen.Colors(12, 0);
      pen.Put(' ');
      pen.Write(cause);
    }
  }
  return Drawn::kWritten;
}

}  // namespace colouring
