// DrawLine's frame, the same for every document kind: the normal colour, "_"
// for a row past the document's end, Synchronet's Ctrl-A colour codes, the
// kind's classification, and the line end. A classification that only chose
// a colour has the whole line written in it here.
#include "colouring/draw_line.h"

#include <algorithm>
#include <string>
#include <vector>

#include "colouring/ctrl_a.h"
#include "colouring/daily_log.h"
#include "colouring/error_log.h"
#include "colouring/line_margin.h"
#include "colouring/line_probe.h"
#include "colouring/other_kinds.h"
#include "colouring/pen.h"

namespace colouring {
namespace {

// The most shown characters of a line (the width of the line buffer), and
// of a line that begins with a colour code, which may run to the window's
// last column but one.
constexpr size_t kShownChars = store::kLineBufferSize;
constexpr size_t kCodeLineShown = 79;

// The kinds with a classification of their own, in the order their flags
// are looked at; any other kind is drawn as a daily log. A kind whose
// `whole` says so for a line has that line classified over its whole length
// in the document window; every other line by its first 78 characters.
struct KindDrawer {
  store::Kind kind;
  Drawn (*draw)(const LineContext&, Pen&, std::string_view);
  bool (*whole)(const LineContext&, std::string_view) = nullptr;
};
template <Drawn (*Draw)(Pen&, std::string_view)>
Drawn ByLine(const LineContext&, Pen& pen, std::string_view line) {
  return Draw(pen, line);
}
Drawn ErrorLogLine(const LineContext& ctx, Pen& pen, std::string_view line) {
  return DrawErrorLogLine(pen, line, ctx.doc.Format);
}
bool ErrorLogWhole(const LineContext& ctx, std::string_view line) { return ColoursWholeLine(line, ctx.doc.Format); }
// clang-format off
constexpr KindDrawer kKindDrawers[] = {
    {store::Kind::kLogonList, ByLine<DrawLogonListLine>},
    {store::Kind::kQwkHello,  ByLine<DrawQwkHelloLine>},
    {store::Kind::kGuruLog,   ByLine<DrawGuruLogLine>},
    {store::Kind::kErrorLog,  ErrorLogLine, ErrorLogWhole},
    {store::Kind::kNewFiles,  ByLine<DrawNewFilesLine>},
    {store::Kind::kTelixLog,  ByLine<DrawTelixLogLine>},
    {store::Kind::kHelpFile,  ByLine<DrawHelpFileLine>},
};
// clang-format on

// A row past the last line, or before line 0, shows "_"; a logon-list line
// ("|") is still drawn there, for the colour editor's preview.
bool PastTheEnd(const LineContext& ctx, std::string_view line) {
  const int32_t n = ctx.view.CurLine;
  return (n < 0 || n > ctx.doc.LastLine) && !line.starts_with('|');
}

// The drawer of the document's kind; null for a daily log.
const KindDrawer* DrawerOf(const LineContext& ctx) {
  for (const KindDrawer& k : kKindDrawers)
    if (ctx.kind.Is(k.kind)) return &k;
  return nullptr;
}

Drawn Classify(const LineContext& ctx, Pen& pen, std::string_view line) {
  if (const KindDrawer* k = DrawerOf(ctx)) return k->draw(ctx, pen, line);
  return DrawDailyLogLine(ctx, pen, line);
}

// How many of the shown characters the document window has the kind's
// classification read: all of them where the kind colours the line whole,
// else the line buffer's 78.
size_t ClassifiedChars(const LineContext& ctx, std::string_view shown) {
  const KindDrawer* k = DrawerOf(ctx);
  return k != nullptr && k->whole != nullptr && k->whole(ctx, shown) ? shown.size() : kShownChars;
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

// The characters after the classified ones, in the colour the line was in
// where the classification's view of it ended; Ctrl-A codes among them still
// take. They go in right after the line's own first characters (before what
// a classification may add behind the line, as an error's possible cause).
void Continue(Pen& pen, std::vector<console::Cell>& cells, size_t own, std::string_view rest) {
  if (rest.empty()) return;
  const size_t at = std::min(own, cells.size());
  if (at > 0) pen.SetAttribute(cells[at - 1].attr);
  std::vector<console::Cell> more;
  pen.RecordInto(&more);
  pen.Write(rest);
  pen.RecordInto(&cells);
  cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
}

// What RecordWholeLine kept: whether the line began with a colour code
// (which lets it use one column more), and how many of the cells are the
// line's own characters (its text without Ctrl-A codes; a classification
// may add cells behind them).
struct WholeLine {
  bool leadingCode = false;
  size_t own = 0;
};

// The whole line, classified by its first characters as in the narrow view
// (or whole, where its kind colours it so) and continued to its end, kept
// as cells.
WholeLine RecordWholeLine(const LineContext& ctx, Pen& pen, std::string_view line, std::vector<console::Cell>& cells) {
  pen.RecordInto(&cells);
  WholeLine whole;
  if (HasCodes(line)) {
    const bool leadingCode = line.starts_with(kCtrlA);
    whole.leadingCode = leadingCode;
    const CodedLine coded(line, CodedLine::kMostChars);
    const std::string_view text = coded.Text();
    const std::string_view head = text.substr(0, leadingCode ? kCodeLineShown : ClassifiedChars(ctx, text));
    pen.FollowCodes(coded.Marks());
    if (leadingCode) {
      pen.Fore(console::kGreen);
      pen.Write(head);
    } else {
      DrawShown(ctx, pen, head);
    }
    Continue(pen, cells, head.size(), text.substr(head.size()));
    pen.FollowCodes({});
    whole.own = text.size();
  } else {
    const std::string_view head = line.substr(0, ClassifiedChars(ctx, line));
    DrawShown(ctx, pen, head);
    Continue(pen, cells, head.size(), line.substr(head.size()));
    whole.own = line.size();
  }
  pen.RecordInto(nullptr);
  return whole;
}

// How much of a recorded line the window shows from `from`: the first
// `room` cells, and whether the line goes on past them.
struct Stretch {
  size_t room = 0;
  bool goesOn = false;
};
Stretch Fit(const LineContext& ctx, const WindowLine& place, size_t cells, bool leadingCode, size_t from) {
  const int window = ctx.con.Screen().CurrentWindow().Width();
  const auto width = static_cast<size_t>(std::max(2, std::min(place.columns, window)));
  const size_t room = width - (leadingCode ? 1 : 2);
  if (cells > from + room) return Stretch{width - 2, true};
  return Stretch{room, false};
}

// The cells of what the search or filter finds in the line's shown text
// (the line without its Ctrl-A codes) put in the match pair. What a
// classification adds behind the line (an error's possible cause) is not
// the file's text and is never marked.
void MarkMatches(const LineContext& ctx, const pattern::Finder* matches, size_t ownChars,
                 std::vector<console::Cell>& cells) {
  if (matches == nullptr || cells.empty()) return;
  const size_t own = std::min(cells.size(), ownChars);
  std::string shown(own, ' ');
  for (size_t i = 0; i < own; ++i) shown[i] = static_cast<char>(cells[i].ch);
  const config::ColorPair pair = ctx.scheme.*kMatchPair;
  const uint8_t attr = console::MakeAttr(pair.Fore, pair.Back);
  // A character already in the match pair's colours (the name field of a
  // logon line is black on light grey too) shows the pair swapped, so that
  // every match stands out from the text around it.
  const uint8_t swapped = console::MakeAttr(pair.Back, pair.Fore);
  pattern::ForEachMatch(*matches, shown, [&cells, attr, swapped](pattern::Span s) {
    for (size_t i = s.begin; i < s.end && i < cells.size(); ++i) cells[i].attr = cells[i].attr == attr ? swapped : attr;
  });
}

// The stretch of the line from view.Column that fits the window, then the
// mark where the line goes on past it.
void DrawWide(const LineContext& ctx, const WindowLine& place, Pen& pen, std::string_view line) {
  std::vector<console::Cell> cells;
  cells.reserve(line.size() + 64);
  const WholeLine whole = RecordWholeLine(ctx, pen, line, cells);
  MarkMatches(ctx, place.matches, whole.own, cells);
  console::TextScreen& screen = ctx.con.Screen();
  const size_t from = ctx.view.Column;
  const auto [room, goesOn] = Fit(ctx, place, cells.size(), whole.leadingCode, from);
  for (size_t i = from; i < cells.size() && i < from + room; ++i) {
    screen.SetAttribute(cells[i].attr);
    screen.PutGlyph(cells[i].ch);
  }
  if (goesOn) {
    pen.Colors(ctx.scheme.BackGround, ctx.scheme.ForeGround);
    screen.PutGlyph(kGoesOnMark);
  }
}

}  // namespace

bool GoesOnPast(const LineContext& shown, std::string_view line, size_t column) {
  const LineContext ctx = TextContext(shown, shown.view.CurLine);
  if (!ctx.window || PastTheEnd(ctx, line)) return false;
  console::TextScreen& screen = ctx.con.Screen();
  const uint8_t attr = screen.Attribute();
  Pen pen(ctx.con, ctx.scheme);
  std::vector<console::Cell> cells;
  const bool leadingCode = RecordWholeLine(ctx, pen, line, cells).leadingCode;
  screen.SetAttribute(attr);
  return Fit(ctx, *ctx.window, cells.size(), leadingCode, column).goesOn;
}

void DrawLine(const LineContext& ctx, std::string_view line, LineEnd end) {
  Pen pen(ctx.con, ctx.scheme);
  pen.Normal();
  if (PastTheEnd(ctx, line)) pen.Write("_");
  else if (ctx.window) DrawWide(ctx, *ctx.window, pen, line);
  else if (HasCodes(line)) DrawCoded(ctx, pen, line);
  else DrawShown(ctx, pen, line.substr(0, kShownChars));
  pen.Normal();
  if (end == LineEnd::kBreak) ctx.con.Write("\n\r");
}

}  // namespace colouring
