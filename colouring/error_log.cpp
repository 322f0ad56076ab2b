// Error-log detail lines look like "      file: XFER_MID.C" or
// "  doserr: 2". A label is recognised by the two letters before its colon,
// and only when the colon lies before position 11; the value after the colon
// takes the label's colour. A "doserr:" value is kept and explained after
// the line. The current BBS writes a header and one long detail line
// instead; that line's values take the same colours, in the document window
// however far past column 78 they stand.
#include "colouring/error_log.h"

#include <array>
#include <optional>
#include <span>

#include "colouring/line_probe.h"

namespace colouring {
namespace {

// clang-format off
constexpr auto kDosErrorCauses = std::to_array<std::string_view>({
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
});
static_assert(kDosErrorCauses.size() == 37);
// clang-format on

// A field label by the two letters before its colon. The endings differ, so
// at most one row fits.
struct FieldLabel {
  std::string_view ending;
  uint8_t fore;
  bool errorNumber;
};
constexpr FieldLabel kFieldLabels[] = {
    {"le", console::kCyan, false},    // file:
    {"ne", console::kGreen, false},   // line:
    {"on", console::kYellow, false},  // action:
    {"ct", console::kCyan, false},    // object:
    {"ss", console::kGreen, false},   // access:
    {"rr", console::kGreen, true},    // doserr:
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
    pen.Colors(label.fore, console::kBlack);
    if (label.errorNumber) {
      if (const auto n = ReadErrorNumber(line, i)) errorNumber = n;
    }
    return;
  }
}

// --- the current BBS's detail line ---

// "term Node 3 <Bob> !ERROR 2 (No such file or directory) in logon.cpp line
// 412 (logon) opening "/sbbs/data/logon.lst" access=1090": the server, node
// and user as the header is, then each value in the colour its label has
// in the older layout (file and object 3, line, access and the error number
// 2, action 14), the cause the BBS wrote after the number in the colour of a
// possible cause, and the words between them in light grey.
struct Field {
  size_t at;  // where the field begins
  uint8_t fore;
};

constexpr std::string_view kErrorMark = "!ERROR";
constexpr uint8_t kWords = console::kLightGray;

// The fields of the line from `from` on, each found after the one before;
// a field whose end is not in the line runs to its end.
class FieldList {
 public:
  explicit FieldList(std::string_view line) : line_(line) {}

  void Add(size_t at, uint8_t fore) {
    if (at <= line_.size() && count_ < fields_.size()) fields_[count_++] = {at, fore};
  }
  // The text `t` from `from` on: its position, or the line's end.
  size_t Find(std::string_view t, size_t from) const {
    const size_t p = from <= line_.size() ? line_.find(t, from) : std::string_view::npos;
    return p == std::string_view::npos ? line_.size() : p;
  }
  size_t Digits(size_t from) const {
    while (from < line_.size() && ((line_[from] >= '0' && line_[from] <= '9') || line_[from] == '-')) ++from;
    return from;
  }
  std::span<const Field> Fields() const { return {fields_.data(), count_}; }

 private:
  std::string_view line_;
  std::array<Field, 24> fields_{};
  size_t count_ = 0;
};

void FindErrorFields(std::string_view line, size_t mark, FieldList& f) {
  f.Add(0, console::kWhite);
  size_t p = f.Find(" ", mark);  // past "!ERROR" and a repeat count "[x3]"
  f.Add(p, kWords);
  const size_t number = f.Digits(p + 1);
  if (number > p + 1) {
    f.Add(p + 1, console::kGreen);
    p = number;
    if (line.substr(p).starts_with(" (")) {
      f.Add(p, kWords);
      f.Add(p + 1, console::kLightRed);
      p = f.Find(") in ", p) + 1;
      f.Add(p, kWords);
    }
  }
  // " in <file> line <n> (<function>) <action> "<object>" access=<n>"
  p = f.Find(" in ", p) + 4;
  f.Add(p, console::kCyan);
  p = f.Find(" line ", p);
  f.Add(p, kWords);
  p += 6;
  f.Add(p, console::kGreen);
  p = f.Find(" (", p);
  f.Add(p, kWords);
  f.Add(p + 2, console::kCyan);
  p = f.Find(") ", p + 2);
  f.Add(p, kWords);
  f.Add(p + 2, console::kYellow);
  p = f.Find(" \"", p + 2);
  f.Add(p, kWords);
  f.Add(p + 1, console::kCyan);
  p = f.Find("\" access=", p + 2);
  f.Add(p + 1, kWords);
  p += 9;
  f.Add(p, console::kGreen);
  f.Add(f.Digits(p), kWords);
}

Drawn DrawCurrentErrorLine(Pen& pen, std::string_view line, size_t mark) {
  FieldList fields(line);
  FindErrorFields(line, mark, fields);
  const std::span<const Field> list = fields.Fields();
  size_t next = 0;
  WriteMarked(pen, line, [&](int i) {
    while (next < list.size() && list[next].at <= static_cast<size_t>(i))
      pen.Colors(list[next++].fore, console::kBlack);
  });
  return Drawn::kWritten;
}

// The current BBS writes an error as a header and one detail line that
// begins with the server's name and holds "!ERROR" after its node; a log
// named dos has no such line.
size_t CurrentErrorMark(std::string_view line, store::LogFormat format) {
  if (format == store::LogFormat::kDos || IsAt(line, 0, ' ')) return std::string_view::npos;
  const size_t mark = line.find(kErrorMark);
  if (mark == std::string_view::npos || line.find(" Node ") > mark) return std::string_view::npos;
  return mark;
}

}  // namespace

std::string_view DosErrorCause(int16_t number) {
  if (number < 0 || number >= static_cast<int16_t>(kDosErrorCauses.size())) return {};
  return kDosErrorCauses[static_cast<size_t>(number)];
}

bool ColoursWholeLine(std::string_view line, store::LogFormat format) {
  return CurrentErrorMark(line, format) != std::string_view::npos;
}

Drawn DrawErrorLogLine(Pen& pen, std::string_view line, store::LogFormat format) {
  if (const size_t mark = CurrentErrorMark(line, format); mark != std::string_view::npos)
    return DrawCurrentErrorLine(pen, line, mark);
  if (!IsAt(line, 0, ' ')) {
    pen.Colors(console::kWhite, console::kBlack);
    return Drawn::kColourOnly;
  }
  pen.Colors(console::kLightGray, console::kBlack);
  std::optional<int16_t> errorNumber;
  WriteMarked(pen, line, [&](int i) {
    if (i < kLabelColumns && IsAt(line, i - 1, ':')) MarkField(pen, line, i, errorNumber);
  });
  if (errorNumber) {
    const std::string_view cause = DosErrorCause(*errorNumber);
    if (!cause.empty()) {
      pen.Colors(console::kLightGreen, console::kBlack);
      pen.Write("  Possible cause:");
      pen.Colors(console::kLightRed, console::kBlack);
      pen.Put(' ');
      pen.Write(cause);
    }
  }
  return Drawn::kWritten;
}

}  // namespace colouring
