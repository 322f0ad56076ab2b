#include "console/term_writer.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/invariants.h"
#include "console/text_screen.h"

namespace console {
namespace {

// PC colour numbers to ANSI ones: the PC has blue where ANSI has red.
constexpr uint8_t kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The parameters of a plain SGR sequence (ESC [ params m).
std::string SgrParams(std::string_view s) { return std::string(s.substr(2, s.size() - 3)); }

// What a scroll costs at most beside the rows it saves: moves and the
// delete-line and insert-line sequences.
constexpr int kScrollCost = 16;

}  // namespace

TermWriter::TermWriter(TermCaps caps, Charset charset) : caps_(std::move(caps)), charset_(charset) {
  BuildGlyphs();
  const bool sixteen = caps_.colours >= 16;
  for (int pc = 0; pc < 16; ++pc) {
    const int ansi = kPcToAnsi[pc & 7] + (sixteen ? (pc & 8) : 0);
    const std::string s = Expand(caps_.setaf, ansi);
    fore_[static_cast<size_t>(pc)] = caps_.ansiSgr ? SgrParams(s) : s;
  }
  for (int pc = 0; pc < 8; ++pc) {
    const std::string s = Expand(caps_.setab, kPcToAnsi[pc]);
    back_[static_cast<size_t>(pc)] = caps_.ansiSgr ? SgrParams(s) : s;
  }
}

void TermWriter::BuildGlyphs() {
  for (int code = 0; code < 256; ++code) {
    Glyph& g = glyphs_[static_cast<size_t>(code)];
    const auto c = static_cast<uint8_t>(code);
    switch (charset_) {
      case Charset::kUtf8: g.length = EncodeUtf8(Cp437Glyph(c), g.bytes.data()); break;
      case Charset::kCp437:
        g.bytes[0] = static_cast<char>(Cp437StandIn(c));
        g.length = 1;
        break;
      case Charset::kCp437NoC1:
        g.bytes[0] = static_cast<char>(Cp437NoC1StandIn(c));
        g.length = 1;
        break;
      case Charset::kAscii: {
        const std::optional<char> line = LineDrawingChar(c);
        const std::optional<char> acs = line ? caps_.AcsChar(*line) : std::nullopt;
        g.bytes[0] = acs ? *acs : AsciiStandIn(c);
        g.length = 1;
        g.lineDrawing = acs.has_value();
        break;
      }
    }
  }  // The eighth blocks, U+2581 (one eighth) to U+2588 (the full block).
  constexpr char32_t kLowerEighth = 0x2581;
  for (size_t i = 0; i < blocks_.size(); ++i)
    blocks_[i].length = EncodeUtf8(static_cast<char32_t>(kLowerEighth + i), blocks_[i].bytes.data());
}

bool TermWriter::IsBlank(Cell c) const {
  const Glyph& g = GlyphOf(c);
  return g.length == 1 && g.bytes[0] == ' ' && !g.lineDrawing;
}

// The same attribute and the same glyph (NUL and a blank both show a blank;
// the eighths of a block show only in UTF-8).
bool TermWriter::Same(const Shown& s, Cell c) const {
  if (!s.known || s.cell.attr != c.attr) return false;
  const bool sameBlock = s.cell.eighths == c.eighths || charset_ != Charset::kUtf8;
  return (s.cell.ch == c.ch && sameBlock) || (IsBlank(s.cell) && IsBlank(c));
}

TermWriter::Shown TermWriter::BlankRecord() const {
  if (caps_.bce && penKnown_) return Shown{Cell{' ', pen_}, true};
  return Shown{};
}

std::string TermWriter::Begin(int rows, int columns) {
  out_.clear();
  termRows_ = std::max(rows, 1);
  termCols_ = std::max(columns, 1);
  out_ += caps_.smcup;
  out_ += caps_.enacs;
  lineDrawing_ = false;
  out_ += caps_.civis;
  cursorShape_ = 0;
  penKnown_ = false;
  fullRedraw_ = true;  // the first update clears the screen
  return std::move(out_);
}

void TermWriter::SetRows(int rows, int columns) {
  termRows_ = std::max(rows, 1);
  termCols_ = std::max(columns, 1);
  fullRedraw_ = true;
}

std::string TermWriter::End() {
  regionTop_ = lastScrollTop_ = -1;  // RestoreBytes sets the whole screen
  lineDrawing_ = false;
  penKnown_ = false;
  cursorShape_ = -1;
  fullRedraw_ = true;
  cursorKnown_ = false;
  return RestoreBytes();
}

// The scroll region the whole screen, the line-drawing set off, attributes
// off, the normal cursor, the normal screen: whatever an update cut short
// left behind.
std::string TermWriter::RestoreBytes() const {
  std::string out;
  AppendParam(out, caps_.csr, caps_.csrForm, 0, termRows_ - 1);
  if (!caps_.smacs.empty()) out += caps_.rmacs;
  return out + caps_.sgr0 + caps_.cnorm + caps_.rmcup;
}

void TermWriter::ClearAll(int rows, int columns) {
  SetRegion(-1);
  lastScrollTop_ = -1;
  SetLineDrawing(false);
  out_ += caps_.sgr0;
  penKnown_ = false;
  if (caps_.ansiSgr && caps_.bce) SetPen(0x07);
  out_ += caps_.clear;
  cursorKnown_ = !caps_.clear.empty();
  cx_ = cy_ = 0;
  rows_ = rows;
  cols_ = columns;
  record_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_),
                 caps_.clear.empty() ? Shown{} : BlankRecord());
  fullRedraw_ = false;
}

void TermWriter::SetLineDrawing(bool on) {
  if (on == lineDrawing_) return;
  out_ += on ? caps_.smacs : caps_.rmacs;
  lineDrawing_ = on;
}

void TermWriter::SetPen(uint8_t attr) {
  if (penKnown_ && attr == pen_) return;
  const bool sixteen = caps_.colours >= 16;
  const uint8_t fg = AttrFore(attr), bg = AttrBack(attr);
  const bool blink = AttrBlink(attr);
  const bool bold = !sixteen && fg >= 8;  // bright by bold on 8 colours
  if (!caps_.ansiSgr) {
    SetLineDrawing(false);
    out_ += caps_.sgr0;
    if (caps_.colours >= 8) {
      out_ += fore_[fg & (sixteen ? 15 : 7)];
      out_ += back_[bg];
    }
    if (blink) out_ += caps_.blink;
    if (bold) out_ += caps_.bold;
    // Without colours, a background other than black (the status rows, the
    // banner, a match, a panel) shows in reverse video.
    if (caps_.colours < 8 && bg != kBlack) out_ += caps_.reverse;
    pen_ = attr;
    penKnown_ = true;
    return;
  }
  std::string params;
  auto add = [&params](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  const uint8_t oldFg = AttrFore(pen_), oldBg = AttrBack(pen_);
  const bool oldBlink = AttrBlink(pen_), oldBold = !sixteen && oldFg >= 8;
  const uint8_t shownFg = sixteen ? fg : fg & 7, oldShownFg = sixteen ? oldFg : oldFg & 7;
  if (!penKnown_) {
    add("0");
    add(fore_[shownFg]);
    add(back_[bg]);
    if (blink) add("5");
    if (bold) add("1");
  } else {
    if (oldBlink && !blink) add("25");
    if (oldBold && !bold) add("22");
    if (shownFg != oldShownFg) add(fore_[shownFg]);
    if (bg != oldBg) add(back_[bg]);
    if (blink && !oldBlink) add("5");
    if (bold && !oldBold) add("1");
  }
  pen_ = attr;
  penKnown_ = true;
  if (params.empty()) return;
  out_ += "\x1b[";
  out_ += params;
  out_ += 'm';
}

// The moves to a cell, in the order they are preferred at equal length.
enum class TermWriter::Move : uint8_t { kNone, kCup, kRowHome, kCr, kHpa, kVpa, kCrLf };

// The shortest move to (x, y) and its length; kNone when the cursor is there.
TermWriter::MoveChoice TermWriter::ChooseMove(int x, int y) const {
  if (cursorKnown_ && cx_ == x && cy_ == y) return {Move::kNone, 0};
  MoveChoice best{Move::kCup, ParamLength(caps_.cup, caps_.cupForm, y, x)};
  auto consider = [&best](Move m, size_t length) {
    if (length != 0 && length < best.length) best = MoveChoice{m, length};
  };
  // CSI row H: the first column; CSI H: the top-left corner.
  if (caps_.ansiCup && x == 0) consider(Move::kRowHome, y == 0 ? 3 : 3 + std::to_string(y + 1).size());
  if (cursorKnown_ && cy_ == y) {
    if (x == 0) consider(Move::kCr, caps_.cr.size());
    if (!caps_.hpa.empty()) consider(Move::kHpa, ParamLength(caps_.hpa, caps_.hpaForm, x));
  }
  if (cursorKnown_ && cx_ == x && !caps_.vpa.empty()) consider(Move::kVpa, ParamLength(caps_.vpa, caps_.vpaForm, y));
  if (cursorKnown_ && cy_ + 1 == y && x == 0 && !caps_.cr.empty()) consider(Move::kCrLf, caps_.cr.size() + 1);
  return best;
}

int TermWriter::MoveCost(int x, int y) const { return static_cast<int>(ChooseMove(x, y).length); }

void TermWriter::MoveTo(int x, int y) {
  switch (ChooseMove(x, y).move) {
    case Move::kNone: break;
    case Move::kCup: AppendParam(out_, caps_.cup, caps_.cupForm, y, x); break;
    case Move::kRowHome:
      out_ += "\x1b[";
      if (y != 0) out_ += std::to_string(y + 1);
      out_ += 'H';
      break;
    case Move::kCr: out_ += caps_.cr; break;
    case Move::kHpa: AppendParam(out_, caps_.hpa, caps_.hpaForm, x); break;
    case Move::kVpa: AppendParam(out_, caps_.vpa, caps_.vpaForm, y); break;
    case Move::kCrLf:
      out_ += caps_.cr;
      out_ += '\n';
      break;
  }
  cx_ = x;
  cy_ = y;
  cursorKnown_ = true;
}

void TermWriter::PutCell(int x, int y, Cell c) {
  SetPen(c.attr);
  const Glyph& g = GlyphOf(c);
  SetLineDrawing(g.lineDrawing);
  out_.append(g.bytes.data(), g.length);
  At(x, y) = Shown{c, true};
  if (x + 1 >= termCols_) {
    cursorKnown_ = false;  // the terminal waits to wrap: where it is depends on the terminal
  } else {
    cx_ = x + 1;
  }
}

bool TermWriter::NeverWritten(int x, int y) const {
  // Only where the screen reaches the terminal's last column.
  return caps_.am && !caps_.xenl && y == termRows_ - 1 && cols_ >= termCols_ && x == cols_ - 1;
}

// The bottom-right cell of a terminal that would scroll on writing it is
// never written, so its record is never known: it does not count against the
// bottom row moving up.
bool TermWriter::RowMatches(const TextScreen& screen, int newRow, int oldRow) const {
  for (int x = 0; x < cols_; ++x) {
    if (NeverWritten(x, oldRow)) continue;
    if (!Same(At(x, oldRow), screen.At(x + 1, newRow + 1))) return false;
  }
  return true;
}

int TermWriter::RowGain(const TextScreen& screen, int y) const {
  int gain = 0;
  for (int x = 0; x < cols_; ++x)
    if (!NeverWritten(x, y) && !Same(At(x, y), screen.At(x + 1, y + 1))) ++gain;
  return gain;
}

void TermWriter::TryScroll(const TextScreen& screen) {
  if (!CanScroll()) return;
  struct Run {
    int top = 0, bottom = -1, gain = 0;
    bool up = true;
  } best;
  for (const bool up : {true, false}) {
    const int shift = up ? 1 : -1;
    Run run;
    int start = -1, gain = 0;
    for (int y = 0; y <= rows_; ++y) {
      const int old = y + shift;
      const bool moved = y < rows_ && old >= 0 && old < rows_ && RowMatches(screen, y, old);
      if (moved) {
        if (start < 0) {
          start = y;
          gain = 0;
        }
        if (!RowMatches(screen, y, y)) gain += RowGain(screen, y);
        continue;
      }
      if (start >= 0 && gain > run.gain) run = Run{start, y - 1, gain, up};
      start = -1;
    }
    if (run.gain > best.gain) best = run;
  }
  if (best.gain <= kScrollCost) return;
  // The region: the rows that moved and the one that comes in.
  if (best.up) {
    ScrollRegion(best.top, best.bottom + 1, true);
  } else {
    ScrollRegion(best.top - 1, best.bottom, false);
  }
}

bool TermWriter::CanScroll() const {
  return (!caps_.dl1.empty() && !caps_.il1.empty()) || (!caps_.csr.empty() && !caps_.ri.empty());
}

// The screen's own scroll, taken where the rows that moved save more than the
// scroll costs (as the search would).
bool TermWriter::FollowHint(const TextScreen& screen, const ScrollHint& hint) {
  const int top = hint.top - 1, bottom = hint.bottom - 1;
  if (!CanScroll() || hint.count > bottom - top) return false;  // every row of the region is new
  const int shift = hint.up ? hint.count : -hint.count;
  const int cost = kScrollCost * hint.count;
  int gain = 0;
  for (int y = top; y <= bottom && gain <= cost; ++y) {
    const int old = y + shift;
    if (old < top || old > bottom || !RowMatches(screen, y, old) || RowMatches(screen, y, y)) continue;
    gain += RowGain(screen, y);
  }
  if (gain <= cost) return false;
  for (int i = 0; i < hint.count; ++i) ScrollRegion(top, bottom, hint.up);
  return true;
}

size_t TermWriter::LinesCost(int top, bool up) const {
  const size_t reset = regionTop_ >= 0 ? ParamLength(caps_.csr, caps_.csrForm, 0, termRows_ - 1) : 0;
  const size_t move = regionTop_ >= 0 ? ParamLength(caps_.cup, caps_.cupForm, top, 0) : ChooseMove(0, top).length;
  return reset + move + (up ? caps_.dl1.size() : caps_.il1.size());
}

size_t TermWriter::KeptRegionCost(int top, bool up) const {
  const int at = up ? termRows_ - 1 : top;
  const size_t scroll = up ? std::max<size_t>(caps_.ind.size(), 1) : caps_.ri.size();
  if (regionTop_ == top) return ChooseMove(0, at).length + scroll;
  return ParamLength(caps_.csr, caps_.csrForm, top, termRows_ - 1) + ParamLength(caps_.cup, caps_.cupForm, at, 0) +
         scroll;
}

void TermWriter::SetRegion(int top) {
  if (regionTop_ == top) return;
  AppendParam(out_, caps_.csr, caps_.csrForm, top < 0 ? 0 : top, termRows_ - 1);
  cursorKnown_ = false;  // setting a region homes the cursor
  regionTop_ = top;
}

// One line of the scroll region from top to bottom: up by a line feed on its
// bottom row, down by a reverse one on its top row.
void TermWriter::ScrollInRegion(int top, int bottom, bool up) {
  if (up) {
    MoveTo(0, bottom);
    out_ += caps_.ind.empty() ? std::string("\n") : caps_.ind;
  } else {
    MoveTo(0, top);
    out_ += caps_.ri;
  }
}

void TermWriter::ScrollRegion(int top, int bottom, bool up) {
  const bool toTerminalBottom = bottom >= termRows_ - 1;
  const bool lines = !caps_.dl1.empty() && !caps_.il1.empty();
  const bool region = !caps_.csr.empty() && !caps_.ri.empty();
  // A region from a row to the terminal's bottom stays set for the next
  // scroll of the same rows (a Down after a Down), where that is shorter.
  const bool again = lastScrollTop_ == top;
  lastScrollTop_ = toTerminalBottom ? top : -1;
  const bool keep =
      region && toTerminalBottom &&
      (!lines || (regionTop_ == top && KeptRegionCost(top, up) <= LinesCost(top, up)) || (regionTop_ != top && again));
  if (keep) {
    SetRegion(top);
    ScrollInRegion(top, bottom, up);
  } else if (lines) {
    SetRegion(-1);
    if (up) {
      MoveTo(0, top);
      out_ += caps_.dl1;
      if (!toTerminalBottom) {
        MoveTo(0, bottom);
        out_ += caps_.il1;
      }
    } else {
      if (!toTerminalBottom) {
        MoveTo(0, bottom);
        out_ += caps_.dl1;
      }
      MoveTo(0, top);
      out_ += caps_.il1;
    }
  } else {
    AppendParam(out_, caps_.csr, caps_.csrForm, top, bottom);
    cursorKnown_ = false;
    ScrollInRegion(top, bottom, up);
    AppendParam(out_, caps_.csr, caps_.csrForm, 0, termRows_ - 1);
    cursorKnown_ = false;
    regionTop_ = -1;
  }
  ShiftRecord(top, bottom, up);
}

void TermWriter::ShiftRecord(int top, int bottom, bool up) {
  const auto row = [this](int y) { return record_.begin() + y * cols_; };
  if (up) {
    std::copy(row(top + 1), row(bottom + 1), row(top));
    std::fill(row(bottom), row(bottom + 1), BlankRecord());
  } else {
    std::copy_backward(row(top), row(bottom), row(bottom + 1));
    std::fill(row(top), row(top + 1), BlankRecord());
  }
}

void TermWriter::UpdateRow(const TextScreen& screen, int y) {
  ++rowsCompared_;
  auto want = [&screen, y](int x) { return screen.At(x + 1, y + 1); };
  // Without deferred wrapping the bottom-right cell would scroll the screen.
  int end = NeverWritten(cols_ - 1, y) ? cols_ - 1 : cols_;
  auto needed = [&](int x) { return !Same(At(x, y), want(x)); };
  int first = 0;
  while (first < end && !needed(first)) ++first;
  if (first == end) return;

  // A blank tail of one attribute goes by clear-to-end-of-line.
  int tail = cols_;
  // (An el that sets attributes of its own, as scoansi's, clears in colours
  // not known here: not used.)
  const bool elKeepsPen = !caps_.el.empty() && caps_.el.find('m') == std::string::npos;
  if (elKeepsPen && caps_.bce && caps_.ansiSgr && IsBlank(want(cols_ - 1))) {
    const uint8_t attr = want(cols_ - 1).attr;
    tail = cols_ - 1;
    while (tail > 0 && IsBlank(want(tail - 1)) && want(tail - 1).attr == attr) --tail;
    int count = 0;
    for (int x = tail; x < cols_; ++x) count += needed(x) ? 1 : 0;
    if (count <= static_cast<int>(caps_.el.size())) tail = cols_;
  }
  end = std::min(end, tail);

  for (int x = first; x < end;) {
    if (!needed(x)) {
      ++x;
      continue;
    }
    MoveTo(x, y);
    PutCell(x, y, want(x));
    ++x;
    // Over a short gap of unchanged cells, writing them again is the move.
    int next = x;
    while (next < end && !needed(next)) ++next;
    if (next >= end || next == x || !cursorKnown_) continue;
    int cost = 0;
    bool cheap = true;
    for (int g = x; g < next && cheap; ++g) {
      const Cell c = want(g);
      const Glyph& glyph = GlyphOf(c);
      cheap = glyph.lineDrawing == lineDrawing_ && c.attr == pen_;
      cost += glyph.length;
    }
    if (cheap && cost <= MoveCost(next, y)) {
      for (; x < next; ++x) PutCell(x, y, want(x));
    }
    x = next;
  }
  if (tail < cols_) {
    bool any = false;
    for (int x = tail; x < cols_; ++x) any = any || needed(x);
    if (!any) return;
    MoveTo(tail, y);
    SetPen(want(tail).attr);
    out_ += caps_.el;
    for (int x = tail; x < cols_; ++x) At(x, y) = Shown{Cell{' ', pen_}, true};
  }
}

void TermWriter::PlaceCursor(const TextScreen& screen) {
  const int shape = static_cast<int>(screen.Shape());  // hidden, solid block, normal
  if (shape != cursorShape_) {
    const std::string& cap = shape == 0                             ? caps_.civis
                             : (shape == 1 && !caps_.cvvis.empty()) ? caps_.cvvis
                                                                    : caps_.cnorm;
    out_ += cap;
    cursorShape_ = shape;
  }
  // A hidden cursor stays where the last change left it.
  if (shape == 0) return;
  const Rect w = screen.CurrentWindow();
  const int x = std::clamp(w.left + screen.WhereX() - 2, 0, cols_ - 1);
  const int y = std::clamp(w.top + screen.WhereY() - 2, 0, rows_ - 1);
  MoveTo(x, y);
}

std::string TermWriter::Update(const TextScreen& screen) {
  out_.clear();
  const int rows = std::min(screen.Rows(), termRows_);
  const int cols = std::min(screen.Columns(), termCols_);
  const ScreenChanges& changes = screen.Changes();
  if (fullRedraw_ || rows != rows_ || cols != cols_) {
    ClearAll(rows, cols);
    UpdateAllRows(screen);
  } else if (!changes.Id().Is(seenScreen_)) {
    TryScroll(screen);
    UpdateAllRows(screen);
  } else if (changes.Count() != seenCount_) {
    UpdateChangedRows(screen);
  }
  PlaceCursor(screen);
  seenScreen_ = changes.Id().Watch();
  seenCount_ = changes.Count();
  CheckRecord(screen);
  return std::move(out_);
}

// The record holds a cell for each of its rows and columns, no more than the
// terminal has. After an update every cell shows the screen's, but the
// bottom-right one that is never written: a row the screen did not mark as
// changed is one the terminal still shows right (a walk over every cell:
// test and sanitizer builds only).
void TermWriter::CheckRecord(const TextScreen& screen) const {
  LOMVIK_INVARIANT(rows_ <= termRows_ && cols_ <= termCols_);
  LOMVIK_INVARIANT(record_.size() == static_cast<size_t>(rows_) * static_cast<size_t>(cols_));
  if constexpr (kCheckWholeStructures) {
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < cols_; ++x) LOMVIK_INVARIANT(NeverWritten(x, y) || Same(At(x, y), screen.At(x + 1, y + 1)));
  }
}

void TermWriter::UpdateAllRows(const TextScreen& screen) {
  for (int y = 0; y < rows_; ++y) UpdateRow(screen, y);
}

// Only the rows that changed since the last update are compared; the
// screen's own scrolls are followed, and where there is none to follow (the
// scrolls were of several regions, or a redraw may have moved rows without
// one) the search for a scroll looks at every row.
void TermWriter::UpdateChangedRows(const TextScreen& screen) {
  const ScreenChanges& changes = screen.Changes();
  const std::optional<ScrollHint> hint = changes.ScrollsSince(seenCount_);
  int changed = 0;
  for (int y = 1; y <= rows_; ++y) changed += changes.RowChangedSince(y, seenCount_) ? 1 : 0;
  // Half the rows or more written without a scroll: a redraw, which may have
  // moved rows (a page drawn one line on); fewer are the status rows and the
  // like, written again in place.
  const bool redrawn = changed >= std::max(2, rows_ / 2);
  const bool follow = hint && hint->bottom <= rows_ && (hint->count > 0 || !redrawn);
  if (!follow) {
    TryScroll(screen);
    UpdateAllRows(screen);
    return;
  }
  // Besides the rows the screen marks as changed, some rows must be
  // compared again. If the terminal could not follow the scroll, every row
  // in the scrolled region differs on the terminal: compare them all. If it
  // scrolled up to the terminal's bottom row, the rows that came up carry
  // the bottom-right cell, which is never written: compare those rows.
  int alsoTop = 0, alsoBottom = -1;
  if (hint->count > 0) {
    if (!FollowHint(screen, *hint)) {
      alsoTop = hint->top - 1;
      alsoBottom = hint->bottom - 1;
    } else if (hint->up && hint->bottom == termRows_ && NeverWritten(cols_ - 1, termRows_ - 1)) {
      alsoTop = std::max(hint->top - 1, hint->bottom - 1 - hint->count);
      alsoBottom = hint->bottom - 1;
    }
  }
  for (int y = 0; y < rows_; ++y)
    if (changes.RowChangedSince(y + 1, seenCount_) || (y >= alsoTop && y <= alsoBottom)) UpdateRow(screen, y);
}

// The cursor where the lines begin: on a type with an alternate screen the
// normal screen is back, the cursor where the shell left it, and a carriage
// return puts it in the first column; on one without, the full-screen
// display is still there with the cursor wherever the last update left it,
// so the cursor goes home and the lines, each as wide as the screen, are
// written over it from the top-left corner (not by clear, which is a full
// reset on pc3).
void TermWriter::StartLines() {
  if (!caps_.rmcup.empty()) {
    out_ += caps_.cr.empty() ? std::string("\r") : caps_.cr;
  } else if (!caps_.home.empty()) {
    out_ += caps_.home;
  } else {
    AppendParam(out_, caps_.cup, caps_.cupForm, 0, 0);
  }
  cursorKnown_ = false;
}

std::string TermWriter::Lines(const TextScreen& screen, int lastRow, int columns) {
  out_.clear();
  StartLines();
  penKnown_ = false;
  const bool wrapped = caps_.am && !caps_.xenl && columns == screen.Columns();
  const int rows = std::min(lastRow, screen.Rows());
  const int width = columns > 0 ? std::min(columns, screen.Columns()) : screen.Columns();
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= width; ++x) {
      const Cell c = screen.At(x, y);
      SetPen(c.attr);
      const Glyph& g = GlyphOf(c);
      SetLineDrawing(g.lineDrawing);
      out_.append(g.bytes.data(), g.length);
    }
    SetLineDrawing(false);
    out_ += caps_.sgr0;
    penKnown_ = false;
    if (!wrapped) out_ += "\r\n";
  }
  return std::move(out_);
}

std::string TermWriter::Notice(std::string_view text) {
  out_.clear();
  ClearAll(0, cols_);
  for (char c : text) out_ += (c >= 0x20 && c < 0x7F) ? c : '?';
  fullRedraw_ = true;
  cursorKnown_ = false;
  return std::move(out_);
}

}  // namespace console
