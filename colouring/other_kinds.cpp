// Positions count from 0. A logon.lst record reads
// "1  1234   JOHN DOE                  Anytown, CA              19:15 14.4/ARQ 1":
// its columns are told apart by position and, from position 59 on, by the
// rate or time that starts at the next character. A Telix log line is a time
// stamp "88-05-29  00:12:41  " and an event text coloured by what it says.
#include "colouring/other_kinds.h"

#include <algorithm>
#include <cstdint>

#include "colouring/line_probe.h"

namespace colouring {
namespace {

using CS = config::ColorScheme;

// --- logon.lst ---

// A rate column in the record's tail, by the text after the blank before it.
struct RateColumn {
  int from;  // the first position the rule applies at
  std::string_view next;
  PairRef pair;  // nullptr: the "24" rule, which looks further on
};
// clang-format off
constexpr RateColumn kRateColumns[] = {
    {65, "28", &CS::Lol2880},
    {65, "14", &CS::Lol1400},
    {0, "960", &CS::Lol9600},
    {0, "24", nullptr},
    {0, "120", &CS::Lol1200},
};
// clang-format on

// " 24000" and " 24.0" are 28800 rates, " 2400" a 2400 one; anything else
// after "24" changes nothing.
void MarkRate24(Pen& pen, std::string_view line, int i) {
  if (IsAt(line, i + 5, '0') || IsAt(line, i + 3, '.')) pen.Pair(&CS::Lol2880);
  else if (IsAt(line, i + 3, '0')) pen.Pair(&CS::Lol2400);
}

void MarkRecordTail(Pen& pen, std::string_view line, int i) {
  for (const RateColumn& col : kRateColumns) {
    if (i < col.from || !TextAt(line, i + 1, col.next)) continue;
    if (col.pair) pen.Pair(col.pair);
    else MarkRate24(pen, line, i);
    return;
  }
  if (!IsAt(line, i, ' ')) return;
  // The blank before a time "19:15", and the blank after one.
  if (IsAt(line, i + 3, ':') && CharAt(line, i + 4) != ' ') pen.Pair(&CS::LolTime);
  else if (IsAt(line, i - 3, ':') && IsAt(line, i - 6, ' ')) pen.Pair(&CS::LolInfo);
}

void MarkLogonListColumn(Pen& pen, std::string_view line, int i) {
  if (i == 1) pen.Pair(&CS::LolTime);
  else if (i == 10) pen.Pair(&CS::LolName);
  else if (i == 32) pen.Pair(&CS::LolInfo);
  else if (i > 58) MarkRecordTail(pen, line, i);
}

// --- QWK new files ---

// The colour of a NEWFILES.DAT line by the text at a position: the rule under
// an area's title, the title "(1) MAIN (3) Uploads", the heading.
struct NewFilesMark {
  int at;
  std::string_view text;
  uint8_t fore;
};
constexpr NewFilesMark kNewFilesMarks[] = {
    {1, "\xC4", console::kLightRed},
    {0, "(", console::kYellow},
    {0, "New f", console::kGreen},
};

// --- Telix log ---

// The colour of an event by a text it contains; the first match wins.
constexpr uint8_t kKeepBack = 0xFF;
struct TelixEvent {
  std::string_view text;
  uint8_t fore;
  uint8_t back = kKeepBack;
};
// clang-format off
constexpr TelixEvent kTelixEvents[] = {
    {"Log Closed", console::kLightGray},
    {"Log Opened", console::kWhite, console::kCyan},
    {"g VERT", console::kLightGreen},
    {"Elapsed", console::kGreen},
    {"Upload", console::kLightCyan},
    {"Download", console::kLightCyan},
    {"Hangup", console::kLightRed},
    {"Transfer aborted", console::kLightRed | console::kBlink},
    {"Created", console::kYellow},
};
// clang-format on

constexpr int kTelixStampColumns = 20;

// Where the event text starts: 8 characters after the time stamp's first
// colon, and never inside the stamp already written (a colon early in the
// line would show those characters twice). A line without a colon goes on
// at the end of the stamp.
size_t TelixTextStart(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return kTelixStampColumns;
  return std::max<size_t>(kTelixStampColumns, colon + 8);
}

// --- help file ---

struct Highlight {
  std::string_view text;
  size_t lead;  // characters that must match where the highlight starts
  uint8_t fore;
};
constexpr Highlight kHighlights[] = {
    {"Harrowgate Softcrafts", 5, console::kLightRed},
    {"Lomvik", 5, console::kLightMagenta},
    {"Alt", 3, console::kLightGreen},
};

// The help file's frames are drawn with double lines.
config::ColorPair HelpLineColour(std::string_view line) {
  if (line.find_first_of("\xC9\xBA\xC7\xC8") != std::string_view::npos) return {console::kYellow, console::kBlack};
  if (IsAt(line, 8, '\xCD')) return {console::kLightCyan, console::kBlack};
  return {console::kCyan, console::kBlack};
}

// Writes the line with every place where the highlight's leading characters
// start shown in its colour, for the highlight's length. The character right
// after a highlight is written plainly, so a name repeated at once is
// highlighted only the first time.
void WriteHighlighted(Pen& pen, std::string_view line, const Highlight& h, config::ColorPair base) {
  const std::string_view lead = h.text.substr(0, h.lead);
  size_t i = 0;
  while (i < line.size()) {
    if (line.substr(i).starts_with(lead)) {
      const size_t end = std::min(line.size(), i + h.text.size());
      pen.Fore(h.fore);
      pen.Write(line.substr(i, end - i));
      pen.Set(base);
      i = end;
      if (i >= line.size()) break;
    }
    pen.Put(line[i]);
    ++i;
  }
}

}  // namespace

Drawn DrawLogonListLine(Pen& pen, std::string_view line) {
  pen.Pair(&CS::LolName);
  WriteMarked(pen, line, [&](int i) { MarkLogonListColumn(pen, line, i); });
  return Drawn::kWritten;
}

Drawn DrawQwkHelloLine(Pen& pen, std::string_view) {
  pen.Pair(&CS::GuruColon);
  return Drawn::kColourOnly;
}

Drawn DrawGuruLogLine(Pen& pen, std::string_view line) {
  pen.Pair(Contains(line, ":") ? &CS::GuruColon : &CS::GuruPlain);
  if (line.starts_with('[')) pen.Pair(&CS::GuruBracket);
  return Drawn::kColourOnly;
}

Drawn DrawNewFilesLine(Pen& pen, std::string_view line) {
  pen.Fore(console::kCyan);
  for (const NewFilesMark& m : kNewFilesMarks) {
    if (TextAt(line, m.at, m.text)) {
      pen.Fore(m.fore);
      break;
    }
  }
  return Drawn::kColourOnly;
}

Drawn DrawTelixLogLine(Pen& pen, std::string_view line) {
  if (line.empty()) return Drawn::kWritten;
  const std::string_view stamp = line.substr(0, kTelixStampColumns);
  for (char c : stamp) {
    if (c == '-' || c == ':') pen.Fore(console::kWhite);
    else if (c != ' ') pen.Fore(console::kLightGray);
    pen.Put(c);
  }
  pen.Colors(console::kCyan, console::kBlack);
  for (const TelixEvent& e : kTelixEvents) {
    if (!Contains(line, e.text)) continue;
    if (e.back != kKeepBack) pen.Back(e.back);
    pen.Fore(e.fore);
    break;
  }
  const size_t start = TelixTextStart(line);
  if (start < line.size()) pen.Write(line.substr(start));
  return Drawn::kWritten;
}

Drawn DrawHelpFileLine(Pen& pen, std::string_view line) {
  const config::ColorPair base = HelpLineColour(line);
  pen.Set(base);
  for (const Highlight& h : kHighlights) {
    if (!Contains(line, h.text)) continue;
    WriteHighlighted(pen, line, h, base);
    return Drawn::kWritten;
  }
  return Drawn::kColourOnly;
}

}  // namespace colouring
