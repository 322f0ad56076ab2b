// DrawLine's frame, the same for every document kind: the normal colour, "_"
// for a row past the document's end, Synchronet's Ctrl-A colour codes, the
// kind's classification, and the line end. A classification that only chose
// a colour has the whole line written in it here.
#include "colouring/draw_line.h"

#include <algorithm>

#include "colouring/daily_log.h"
#include "colouring/error_log.h"
#include "colouring/line_probe.h"
#include "colouring/other_kinds.h"
#include "colouring/pen.h"
#include "console/pc_keys.h"

namespace colouring {
namespace {

constexpr char kCtrlA = '\x01';
// Ctrl-A lines are written at most up to this position.
constexpr int kCodeLineLimit = 80;

// The kinds with a classification of their own, in the order their flags
// are looked at; any other kind is drawn as a daily log.
struct KindDrawer {
  char letter;
  Drawn (*draw)(Pen&, std::string_view);
};
// clang-format off
constexpr KindDrawer kKindDrawers[] = {
    {'L', DrawLogonListLine}, {'O', DrawQwkHelloLine}, {'G', DrawGuruLogLine}, {'E', DrawErrorLogLine},
    {'F', DrawNewFilesLine},  {'V', DrawTelixLogLine}, {'H', DrawHelpFileLine},
};
// clang-format on

// The commands whose moves write their own line breaks.
constexpr uint16_t kMoveKeys[] = {console::kScanDown, console::kScanHome, console::kScanEnd, console::kScanPgDn,
                                  console::kScanPgUp};

// A row past the last line shows "_"; a logon-list line ("|") is still drawn
// there, for the colour editor's preview.
bool PastTheEnd(const LineContext& ctx, std::string_view line) {
  return static_cast<int32_t>(ctx.view.CurLine) > ctx.doc.LastLine && !line.starts_with('|');
}

// Sets the colour of a Ctrl-A code letter that follows its Ctrl-A: "h" white,
// "n" cyan; any other letter leaves the colour.
void SetCodeColour(Pen& pen, char letter) {
  if (letter == 'h') pen.Fore(console::kWhite);
  else if (letter == 'n') pen.Fore(console::kCyan);
}

// A line that begins with a Synchronet colour code (Ctrl-A and a letter): the
// text between the codes in green, or white after "h", cyan after "n". The
// leading code is never shown; a later Ctrl-A is dropped, and its letter too
// when it is "h" or "n".
void DrawColourCodes(Pen& pen, std::string_view line) {
  const int end = std::min(Length(line), kCodeLineLimit);
  pen.Fore(console::kGreen);
  int i = 0;
  while (i < end) {
    const char c = line[static_cast<size_t>(i)];
    if (c == kCtrlA) {
      SetCodeColour(pen, CharAt(line, i + 1));
      i += 2;
    } else if ((c == 'h' || c == 'n') && IsAt(line, i - 1, kCtrlA)) {
      SetCodeColour(pen, c);
      ++i;
    }
    while (i < end && line[static_cast<size_t>(i)] != kCtrlA) pen.Put(line[static_cast<size_t>(i++)]);
    ++i;  // the Ctrl-A that ended the text
  }
}

Drawn Classify(const LineContext& ctx, Pen& pen, std::string_view line) {
  for (const KindDrawer& k : kKindDrawers)
    if (ctx.kind.Is(k.letter)) return k.draw(pen, line);
  return DrawDailyLogLine(ctx, pen, line);
}

}  // namespace

LineEnd LineEndDuring(uint16_t keyCode) {
  for (uint16_t key : kMoveKeys)
    if (keyCode == key) return LineEnd::kNone;
  return LineEnd::kBreak;
}

void DrawLine(const LineContext& ctx, std::string_view line, LineEnd end) {
  Pen pen(ctx.con, ctx.scheme);
  pen.Normal();
  if (PastTheEnd(ctx, line)) pen.Write("_");
  else if (line.starts_with(kCtrlA)) DrawColourCodes(pen, line);
  else if (Classify(ctx, pen, line) == Drawn::kColourOnly) pen.Write(line);
  pen.Normal();
  if (end == LineEnd::kBreak) ctx.con.Write("\n\r");
}

}  // namespace colouring
