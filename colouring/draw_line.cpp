// DrawLine's frame, the same for every document kind: the normal colour, "_"
// for a row past the document's end, Synchronet's Ctrl-A colour codes, the
// kind's classification, and the line end. A classification that only chose
// a colour has the whole line written in it here.
#include "colouring/draw_line.h"

#include <algorithm>

#include "colouring/ctrl_a.h"
#include "colouring/daily_log.h"
#include "colouring/error_log.h"
#include "colouring/line_probe.h"
#include "colouring/other_kinds.h"
#include "colouring/pen.h"
#include "console/pc_keys.h"

namespace colouring {
namespace {

// The most shown characters of a line (the width of the line buffer), and
// of a line that begins with a colour code, which may run to the window's
// last column but one.
constexpr size_t kShownChars = store::kLineBufferSize;
constexpr size_t kCodeLineShown = 79;

// The kinds with a classification of their own, in the order their flags
// are looked at; any other kind is drawn as a daily log.
struct KindDrawer {
  char letter;
  Drawn (*draw)(const LineContext&, Pen&, std::string_view);
};
template <Drawn (*Draw)(Pen&, std::string_view)>
Drawn ByLine(const LineContext&, Pen& pen, std::string_view line) {
  return Draw(pen, line);
}
Drawn ErrorLogLine(const LineContext& ctx, Pen& pen, std::string_view line) {
  return DrawErrorLogLine(pen, line, ctx.doc.Format);
}
// clang-format off
constexpr KindDrawer kKindDrawers[] = {
    {'L', ByLine<DrawLogonListLine>}, {'O', ByLine<DrawQwkHelloLine>}, {'G', ByLine<DrawGuruLogLine>},
    {'E', ErrorLogLine},              {'F', ByLine<DrawNewFilesLine>}, {'V', ByLine<DrawTelixLogLine>},
    {'H', ByLine<DrawHelpFileLine>},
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

Drawn Classify(const LineContext& ctx, Pen& pen, std::string_view line) {
  for (const KindDrawer& k : kKindDrawers)
    if (ctx.kind.Is(k.letter)) return k.draw(ctx, pen, line);
  return DrawDailyLogLine(ctx, pen, line);
}

// A line without codes: its first characters, classified by its kind.
void DrawShown(const LineContext& ctx, Pen& pen, std::string_view shown) {
  if (Classify(ctx, pen, shown) == Drawn::kColourOnly) pen.Write(shown);
}

// A line with Ctrl-A codes or bells: its shown text, classified as any line
// is, the codes setting the colour from where they stand. A line that begins
// with a code starts in green and takes its colours from its codes alone.
void DrawCoded(const LineContext& ctx, Pen& pen, std::string_view line) {
  const bool leadingCode = line.starts_with(kCtrlA);
  const CodedLine coded(line, leadingCode ? kCodeLineShown : kShownChars);
  pen.FollowCodes(coded.Marks());
  if (leadingCode) {
    pen.Fore(console::kGreen);
    pen.Write(coded.Text());
  } else {
    DrawShown(ctx, pen, coded.Text());
  }
  pen.FollowCodes({});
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
  else if (HasCodes(line)) DrawCoded(ctx, pen, line);
  else DrawShown(ctx, pen, line.substr(0, kShownChars));
  pen.Normal();
  if (end == LineEnd::kBreak) ctx.con.Write("\n\r");
}

}  // namespace colouring
