/*
 * Shows the BBS's own statistics in a panel of pages: first the day's log beside the BBS's
 * counters, then the history as bar charts by day, week and month. GatherHistory reads the day and
 * the counters at once but only finds the history's path; HistoryFigures::PeriodsBy reads that
 * file when a history page first needs it and keeps the result. HistoryPanel::Run draws, waits and
 * gives the key to Take, which changes the page, figure or cursor, or ends the panel. The chart,
 * the cursor line and the totals line all draw on the same periods.
 */
#include "search/history_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/overlay.h"
#include "console/pc_keys.h"
#include "documents/day_figures.h"
#include "documents/log_date.h"
#include "search/activity_panel.h"
#include "stats/history_report.h"
#include "store/text_file.h"
#include "viewer/panel_frame.h"

namespace search {
namespace {

using stats::Period;
using stats::PeriodFigures;
using store::BbsFigure;

constexpr int kPanelTop = 4;  // the panel covers the document window
// The frame's right border is column 79: a glyph in the last column of the
// last row would scroll the screen.
constexpr int kRight = 79;
constexpr int kInside = kRight - 2;
constexpr int kAxisColumn = 6;
constexpr int kFirstBar = 7;
// 79 - 7 = 72 columns, from 7 to 78, just inside the right border.
constexpr int kBarColumns = kRight - kFirstBar;  // a column a period
// frame, legend, axis, cursor, history, keys, frame
constexpr int kRowsAroundBars = 7;
// the counters, then a page a period
constexpr int kPages = 1 + static_cast<int>(std::size(stats::kPeriods));

constexpr uint8_t kFrameFore = console::kWhite, kBack = console::kBlue;
constexpr uint8_t kTextFore = console::kLightGray, kBarFore = console::kYellow, kCursorFore = console::kWhite;
constexpr uint8_t kSpanFore = console::kLightMagenta, kGapFore = console::kDarkGray;
constexpr uint8_t kDiffersFore = console::kLightRed, kKeysFore = console::kBlack, kKeysBack = console::kLightGray;
constexpr uint8_t kLightShade = 0xB0;

constexpr std::string_view kDiffersMark = "◄ differs";

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The text's first `most` characters (UTF-8 code points): a row never
// reaches its window's last column, whose glyph would scroll the window.
std::string_view Fit(std::string_view utf8, int most) {
  // Counts the bytes that begin a character and passes over continuation bytes (10xxxxxx), so the
  // cut falls between characters. With most = 2, "a│b" is cut at byte 4, after the three bytes of
  // the line glyph. A shorter text comes back whole.
  int n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (n++ == most) return utf8.substr(0, i);
  }
  return utf8;
}

class HistoryPanel {
 public:
  // -1 marks a cursor not yet placed. The number of periods is not known here, as the history has
  // not been read.
  HistoryPanel(program::Program& p, HistoryFigures& f) : p_(p), f_(f) { cursor_.fill(-1); }

  // Draws a page and waits; returns the key that ends the panel (0 and the
  // scan code for an extended key), or nothing on a time-out.
  std::optional<std::pair<uint8_t, uint8_t>> Run() {
    for (;;) {
      Draw();
      if (p_.panels.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) return std::nullopt;
      const uint8_t key = p_.con.ReadKey();
      // The scan code after a 0 has to be read at once, or it would be taken for the next key.
      const uint8_t scan = key == 0 ? p_.con.ReadKey() : 0;
      if (!Take(key, scan)) return std::make_pair(key, scan);
    }
  }

 private:
  console::Console& Con() { return p_.con; }
  int Bottom() const { return p_.con.Rows(); }
  // On a screen of 25 rows this is 22 - 7 = 15 rows of bars, from row 6 to row 20; the axis,
  // cursor, history and key rows follow at 21 to 24.
  int BarRows() const { return Bottom() - kPanelTop + 1 - kRowsAroundBars; }
  int BarTop() const { return kPanelTop + 2; }
  bool OnCounters() const { return page_ == 0; }
  // Valid only on a history page: on page 0 the index would be -1. Callers check OnCounters()
  // first or are reached only from DrawHistory.
  Period ShownPeriod() const { return stats::kPeriods[page_ - 1]; }
  const std::vector<PeriodFigures>& Periods() { return f_.PeriodsBy(ShownPeriod()); }
  // The cursor of the page's period, on its last period until moved.
  int& Cursor() {
    // Each period keeps its own cursor, so paging away and back finds it where it was. With no
    // periods at all it rests on 0.
    int& c = cursor_[static_cast<size_t>(page_ - 1)];
    if (c < 0) c = std::max<int>(0, static_cast<int>(Periods().size()) - 1);
    return c;
  }
  BbsFigure Figure() const { return store::kBbsFigures[figure_].figure; }
  std::string FigureName() const { return Lower(store::kBbsFigures[figure_].label); }

  // A key the panel takes: true; any other ends it.
  bool Take(uint8_t key, uint8_t scan) {
    // The order of the tests matters. Paging is tried first because it works on every page; on the
    // counters page any other key then ends the panel, and only the history pages go on to Tab and
    // the cursor keys.
    if (key == 0 && scan == console::kScanPgDn) {
      page_ = std::min(page_ + 1, kPages - 1);
    } else if (key == 0 && scan == console::kScanPgUp) {
      // Paging stops at either end without wrapping, and the key still counts as taken: PgUp on
      // the first page redraws it and does not close the panel.
      page_ = std::max(page_ - 1, 0);
    } else if (OnCounters()) {
      return false;
    } else if (key == console::kKeyTab) {
      figure_ = (figure_ + 1) % store::kBbsFigureCount;
    } else if (key == 0 && (scan == console::kScanLeft || scan == console::kScanRight || scan == console::kScanHome ||
                            scan == console::kScanEnd)) {
      Move(scan);
    } else {
      return false;
    }
    return true;
  }

  void Move(uint8_t scan) {
    // Never below 0, so that with no periods the moves leave the cursor at 0.
    const int last = std::max<int>(0, static_cast<int>(Periods().size()) - 1);
    int& c = Cursor();
    if (scan == console::kScanLeft) c = std::max(c - 1, 0);
    if (scan == console::kScanRight) c = std::min(c + 1, last);
    if (scan == console::kScanHome) c = 0;
    if (scan == console::kScanEnd) c = last;
  }

  // Leaves its window set and the writing position just after the text. DrawCounters and
  // DrawHistory rely on this when they add coloured text to a row with further calls of Text.
  void Row(int y, uint8_t fore, uint8_t back, std::string_view utf8) {
    Con().Window(2, y, kRight - 1, y);
    Con().SetColors(fore, back);
    Con().ClearWindow();
    Con().GotoXY(1, 1);
    Con().Text(Fit(utf8, kInside - 1));
  }

  void DrawFrame(const std::string& title) {
    viewer::DrawPanelFrame(Con(), kPanelTop, Bottom(), kRight, kFrameFore, kBack, title);
    // The pages write different rows, so the whole inside is cleared before each drawing;
    // otherwise lines of the page before would stay. DrawScale and the bars count on these cleared
    // rows.
    for (int y = kPanelTop + 1; y < Bottom(); ++y) Row(y, kTextFore, kBack, "");
  }

  void DrawKeys(std::string_view keys) { Row(Bottom() - 1, kKeysFore, kKeysBack, keys); }

  // --- the counters page ---

  std::string StateText(stats::CountersState s) const {
    switch (s) {
      case stats::CountersState::kSameDay: return {};
      case stats::CountersState::kMissing:
        // Only this state names the file and the reason it could not be read; the others concern a
        // file that was read but does not match the log's day.
        return "No counters: " + f_.dailyPath + ": " + store::ReadReason(f_.daily.reason) + ".";
      case stats::CountersState::kNoDate:
      case stats::CountersState::kNotRolledOver:
      case stats::CountersState::kLaterDay: return stats::StateSentence(s, f_.daily);
    }
    return {};
  }

  void DrawCounters() {
    DrawFrame("The day beside the BBS's counters");
    const int top = kPanelTop + 1;
    if (!f_.logDay) {
      Row(top, kTextFore, kBack, " The shown document is no daily log: no day to set beside the counters.");
      DrawKeys(" PgDn: the BBS's history by day   F10: quit   any other key: close");
      return;
    }
    const stats::CountersState state = stats::StateOf(f_.daily, *f_.logDay);
    // Decides whether the two sets of figures belong to the same day. If not, the BBS's column
    // stays empty and no row is marked as differing, since comparing two different days would say
    // nothing.
    const bool beside = state == stats::CountersState::kSameDay;
    const stats::CountersComparison c = stats::CompareCounters(f_.day, f_.daily.stats.today);
    char line[160];
    std::snprintf(line, sizeof line, " %s: the log's own figures%s", stats::BbsDate(*f_.logDay).c_str(),
                  beside ? " beside ctrl/dsts.ini's Today" : "");
    Row(top, kTextFore, kBack, line);
    if (!beside) Row(top + 1, console::kYellow, kBack, " " + StateText(state));
    std::snprintf(line, sizeof line, "   %-16s %18s %18s", "", "The log", beside ? "The BBS" : "");
    Row(top + 2, console::kWhite, kBack, line);
    int y = top + 3;
    for (const stats::CounterRow& r : c.rows) {
      const store::BbsFigureName& name = store::NameOf(r.figure);
      // A slack above 0 means the log's figure is rounded; the tilde points to the note at the
      // foot of the page.
      const std::string log = (r.slack > 0 ? "~" : "") + std::to_string(r.log);
      // The label is a string_view, which need not end in a null, so its length is passed as the
      // precision. The widths match those of the heading row.
      std::snprintf(line, sizeof line, "   %-16.*s %18s %18s", static_cast<int>(name.label.size()), name.label.data(),
                    log.c_str(), beside ? std::to_string(r.bbs).c_str() : "");
      const bool differs = beside && r.differs;
      Row(y, differs ? kDiffersFore : kTextFore, kBack, line);
      if (differs) {
        // Goes on in the row just written: the line is 57 columns wide for texts that fit their
        // fields, so the gap and the mark end at column 68, inside the row.
        Con().Text("  ");
        Con().Text(kDiffersMark);
      }
      ++y;
    }
    ++y;
    if (beside && c.differing > 0) {
      Row(y++, console::kWhite, kBack, " Why a log and the counters can differ:");
      for (std::string_view reason : stats::kCounterReasons) Row(y++, kTextFore, kBack, "  " + std::string(reason));
    } else if (beside) {
      Row(y++, console::kLightGreen, kBack, " Every figure agrees (bytes within the log's rounding).");
    }
    // Written only if a row is left above the key row.
    if (y < Bottom() - 1) Row(y, kTextFore, kBack, " ~: the log writes bytes rounded, so they compare within it.");
    DrawKeys(" PgDn: the BBS's history by day   F10: quit   any other key: close");
  }

  // --- the history pages ---

  int FirstShown() {
    // Clamps the stored cursor as well as finding the first column. The view stays at the start
    // until the cursor passes the last column, then keeps it there: with 100 periods and 72
    // columns, cursor 50 gives 0, cursor 80 gives 9 and cursor 99 gives 28.
    const int n = static_cast<int>(Periods().size());
    int& c = Cursor();
    c = std::clamp(c, 0, std::max(n - 1, 0));
    return std::clamp(c - (kBarColumns - 1), 0, std::max(n - kBarColumns, 0));
  }

  std::string PeriodLabel(const PeriodFigures& pf) const {
    std::string day = stats::IsoDay(pf.first);
    switch (ShownPeriod()) {
      case Period::kDay: return day;
      case Period::kWeek: return "week of " + day;
      // A month keeps the first seven characters of the ISO date: 2024-03-01 becomes 2024-03.
      case Period::kMonth: return day.substr(0, 7);
    }
    return day;
  }

  void DrawBar(int x, int eighths, uint8_t fore) {
    const int rows = BarRows();
    Con().SetColors(fore, kBack);
    // Cells are filled from the bottom: 19 eighths make two full cells and one of 3 eighths.
    // BarGlyph is the activity panel's, asked for the day's solid blocks.
    for (int r = 0; r < rows && eighths > r * console::kFullEighths; ++r) {
      const int e = std::min(eighths - r * console::kFullEighths, static_cast<int>(console::kFullEighths));
      const int y = BarTop() + rows - 1 - r;
      Con().Window(x, y, x + 1, y);
      Con().GotoXY(1, 1);
      Con().PutBlock(BarGlyph(e, false), static_cast<uint8_t>(e));
    }
  }

  // A column without a bar: a light shade at its foot, grey for a gap,
  // magenta for a day a later row covers.
  void DrawFoot(int x, uint8_t fore) {
    const int y = BarTop() + BarRows() - 1;
    Con().Window(x, y, x + 1, y);
    Con().SetColors(fore, kBack);
    Con().GotoXY(1, 1);
    // The null ends the text after its single CP437 byte. WriteGlyphs takes CP437, whereas Text
    // takes UTF-8.
    const char shade[] = {static_cast<char>(kLightShade), '\0'};
    Con().WriteGlyphs(shade);
  }

  void DrawScale(double top) {
    for (int r = 0; r < BarRows(); ++r) {
      const int y = BarTop() + r;
      char label[12] = "";
      if (r == 0) std::snprintf(label, sizeof label, "%4.0f", top);
      if (r == BarRows() / 2 && BarRows() >= 4)
        std::snprintf(label, sizeof label, "%4.0f", top * (BarRows() - r) / BarRows());
      // From 10000 on, a label is given in thousands to keep it narrow. With a top of 25000 and 15
      // rows, the first row reads 25k and row 7 reads 13k, from 25000 * 8 / 15 = 13333.
      if (top >= 10000 && label[0] != '\0')
        std::snprintf(label, sizeof label, "%3.0fk", top * (BarRows() - r) / BarRows() / 1000);
      Con().Window(2, y, kAxisColumn, y);
      Con().SetColors(kTextFore, kBack);
      Con().GotoXY(1, 1);
      Con().Text(label);
      Con().Window(kAxisColumn, y, kAxisColumn + 1, y);
      Con().GotoXY(1, 1);
      Con().Text("│");
    }
  }

  void DrawHistory() {
    // Must come before f_.history and f_.days are looked at, because both are empty until
    // PeriodsBy has run.
    const std::vector<PeriodFigures>& ps = Periods();  // reads csts.tab the first time
    char title[96];
    std::snprintf(title, sizeof title, "The BBS's history by %s: %s",
                  std::string(stats::PeriodName(ShownPeriod())).c_str(),
                  std::string(store::kBbsFigures[figure_].label).c_str());
    DrawFrame(title);
    const int top = kPanelTop + 1;
    // Leaves before the code below takes the first and last day, which needs at least one row.
    if (f_.history.reason != 0 || f_.days.empty()) {
      Row(top, kTextFore, kBack,
          " " + f_.historyPath + ": " +
              (f_.history.reason != 0 ? store::ReadReason(f_.history.reason) : std::string("no rows")) + ".");
      DrawKeys(" PgUp: back   F10: quit   any other key: close");
      return;
    }
    char line[200];
    std::snprintf(line, sizeof line, " %zu rows: %s to %s    ", f_.history.stats.rows.size(),
                  stats::IsoDay(f_.days.front().day).c_str(), stats::IsoDay(f_.days.back().day).c_str());
    Row(top, kTextFore, kBack, line);
    // The legend is written on in the same row, with the colour switched for each sample glyph and
    // back for its words.
    Con().SetColors(kSpanFore, kBack);
    Con().Text("▄");
    Con().SetColors(kTextFore, kBack);
    Con().Text(" several days in one row   ");
    Con().SetColors(kGapFore, kBack);
    Con().Text("░");
    Con().SetColors(kTextFore, kBack);
    Con().Text(" no row");

    const int first = FirstShown();
    const int shown = std::min<int>(kBarColumns, static_cast<int>(ps.size()) - first);
    // The scale comes from the periods on screen, not the whole history, so bar heights can change
    // as the view moves.
    double most = 0;
    for (int i = 0; i < shown; ++i)
      most =
          std::max(most, static_cast<double>(ps[static_cast<size_t>(first) + static_cast<size_t>(i)].totals[Figure()]));
    DrawScale(most);
    const int cursor = Cursor();
    for (int i = 0; i < shown; ++i) {
      const PeriodFigures& pf = ps[static_cast<size_t>(first) + static_cast<size_t>(i)];
      const int x = kFirstBar + i;
      const bool here = first + i == cursor;
      if (!pf.HasFigures()) {
        // The cursor's colour comes first, then that of a day covered by a later row, then that of
        // a gap.
        DrawFoot(x, here ? kCursorFore : pf.coveredDays > 0 ? kSpanFore : kGapFore);
        continue;
      }
      const uint8_t fore = here ? kCursorFore : pf.longestSpan > 1 ? kSpanFore : kBarFore;
      const int e = viewer::BarEighths(static_cast<double>(pf.totals[Figure()]), most, BarRows());
      if (e == 0) {
        DrawFoot(x, fore);  // zero: no bar, but a row
        // The shade just drawn is overwritten with an underscore in the same cell, so a period
        // that has a row but no bar looks different from one without figures.
        Con().Window(x, BarTop() + BarRows() - 1, x + 1, BarTop() + BarRows() - 1);
        Con().GotoXY(1, 1);
        Con().SetColors(fore, kBack);
        Con().Text("_");
      } else {
        DrawBar(x, e, fore);
      }
    }
    // The axis: the first and the last period shown, the cursor's mark.
    const int axis = BarTop() + BarRows();
    Row(axis, kTextFore, kBack, "");
    Con().Window(kFirstBar, axis, kRight - 1, axis);
    Con().GotoXY(1, 1);
    const std::string from = PeriodLabel(ps[static_cast<size_t>(first)]);
    const std::string to = PeriodLabel(ps[static_cast<size_t>(first + shown - 1)]);
    // A label yields to the cursor's mark.
    const int mark = cursor - first + 1;
    // mark is the cursor's column counted from 1. A ten-character label takes columns 1 to 10, so
    // it is written only if the mark stands at 11 or later.
    if (mark > static_cast<int>(from.size())) Con().Text(from);
    // Sets the last label flush right but clear of the window's last column: with 72 periods shown
    // and ten characters, 71 - 10 + 1 = 62, so it ends at 71.
    const int toAt = std::min(shown, kBarColumns - 1) - static_cast<int>(to.size()) + 1;
    // Needs a blank column between the two labels, here a start at 12 or later, and the cursor's
    // mark outside the label.
    if (shown > 1 && toAt > static_cast<int>(from.size()) + 1 &&
        (mark < toAt || mark >= toAt + static_cast<int>(to.size()))) {
      Con().GotoXY(toAt, 1);
      Con().Text(to);
    }
    Con().Window(kFirstBar + cursor - first, axis, kFirstBar + cursor - first + 1, axis);
    Con().SetColors(kCursorFore, kBack);
    Con().GotoXY(1, 1);
    Con().Text("▲");
    DrawCursorLine(ps[static_cast<size_t>(cursor)], axis + 1);
    DrawWholeLine(axis + 2);
    std::snprintf(line, sizeof line, " Tab: %s  ←→ Home End  PgUp PgDn: pages  F10: quit  other: close",
                  Lower(store::kBbsFigures[(figure_ + 1) % store::kBbsFigureCount].label).c_str());
    DrawKeys(line);
  }

  void DrawCursorLine(const PeriodFigures& pf, int y) {
    char line[200];
    if (!pf.HasFigures()) {
      std::snprintf(line, sizeof line, " %s: %s", PeriodLabel(pf).c_str(),
                    pf.coveredDays > 0 ? "no row of its own, in the next row's figures" : "no row (a gap)");
      Row(y, console::kWhite, kBack, line);
      return;
    }
    const uint64_t n = pf.totals[Figure()];
    std::string more;
    // On the page by day the count of days and the busiest day would only repeat the line, so they
    // are added for weeks and months alone.
    if (ShownPeriod() != Period::kDay) {
      const int32_t b = pf.busiest[figure_];
      more = ", " + std::to_string(pf.coveredDays) + "/" + std::to_string(pf.days) + " days";
      // A negative index means the period has no busiest day; otherwise it points into f_.days.
      if (b >= 0) {
        const stats::HistoryDay& d = f_.days[static_cast<size_t>(b)];
        // Dropping five characters takes off the year and its dash: 2024-03-07 becomes 03-07.
        more += ", busiest " + stats::IsoDay(d.day).substr(5) + " (" + std::to_string(d.figures[Figure()]) + ")";
      }
    }
    if (pf.longestSpan > 1) more += "; a " + std::to_string(pf.longestSpan) + "-day row";
    std::snprintf(line, sizeof line, " %s: %llu %s, %.1f a day%s", PeriodLabel(pf).c_str(),
                  static_cast<unsigned long long>(n), FigureName().c_str(), pf.MeanADay(Figure()), more.c_str());
    Row(y, console::kWhite, kBack, line);
  }

  void DrawWholeLine(int y) {
    const stats::HistoryTotals t = stats::TotalsOf(f_.days, Periods());
    const int32_t b = t.busiest[figure_];
    const stats::HistoryDay& d = f_.days[static_cast<size_t>(b)];
    const uint64_t total = t.totals[Figure()];
    char line[200];
    // The mean is per period that has figures, so gaps do not lower it: 1200 calls in 4 such
    // months give 300.0, even if a fifth month lies empty between them.
    std::snprintf(line, sizeof line, " All %d %ss: %llu, mean %.1f a %s; busiest day %s (%llu)", t.periodsWithFigures,
                  std::string(stats::PeriodName(ShownPeriod())).c_str(), static_cast<unsigned long long>(total),
                  t.periodsWithFigures > 0 ? static_cast<double>(total) / t.periodsWithFigures : 0.0,
                  std::string(stats::PeriodName(ShownPeriod())).c_str(), stats::IsoDay(d.day).c_str(),
                  static_cast<unsigned long long>(d.figures[Figure()]));
    Row(y, kTextFore, kBack, line);
  }

  void Draw() {
    if (OnCounters()) {
      DrawCounters();
    } else {
      DrawHistory();
    }
    // Set again after either page, so the document's window and colours are in place during the
    // wait for a key.
    Con().DocumentWindow();
    Con().SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  }

  program::Program& p_;
  // Not const, because asking for a period can read the history and fill its stored periods.
  HistoryFigures& f_;
  // 0 is the counters page; page n from 1 on shows kPeriods[n - 1].
  int page_ = 0;
  // An index into kBbsFigures shared by the history pages, so the figure chosen with Tab stays
  // when the period changes.
  size_t figure_ = 0;
  std::array<int, 3> cursor_{};
};

}  // namespace

HistoryFigures GatherHistory(program::Program& p) {
  HistoryFigures f;
  // For any other document, or a log whose date cannot be told, logDay stays empty, and the
  // counters page says there is no day to compare. The history pages work all the same.
  if (p.kind.Is(store::Kind::kDailyLog)) {
    if (const std::optional<console::Date> d = documents::LogDate(p.paths.CurrentPath, p.con.Today()))
      f.logDay =
          std::chrono::year_month_day{std::chrono::year(d->year), std::chrono::month(static_cast<unsigned>(d->month)),
                                      std::chrono::day(static_cast<unsigned>(d->day))};
    f.day = documents::DayFigures(p);
  }
  const std::string ctrl = p.paths.BaseDir + "CTRL/";
  f.dailyPath = p.files.Resolve(ctrl + "DSTS.INI", store::Unmatched::kLowerCase);
  f.historyPath = p.files.Resolve(ctrl + "CSTS.TAB", store::Unmatched::kLowerCase);
  f.daily = store::ReadDailyStats(f.dailyPath);
  return f;
}

const std::vector<stats::PeriodFigures>& HistoryFigures::PeriodsBy(stats::Period period) {
  if (!historyRead) {
    // Set before the read, so a file that cannot be read is tried once and its reason kept, not
    // read again at each drawing.
    historyRead = true;
    history = store::ReadCumulativeStats(historyPath);
    days = stats::HistoryDays(history.stats.rows);
  }
  std::optional<std::vector<stats::PeriodFigures>>& ps = periods[static_cast<size_t>(period)];
  // Worked out once per period and then kept, so the reference returned stays good while this
  // object lives, and drawing again costs no new grouping.
  if (!ps) ps = stats::PeriodsOf(days, period);
  return *ps;
}

void ShowHistory(program::Program& p) {
  // Owned here for as long as the panel is shown. Opening the panel again gathers afresh and so
  // picks up newer counters.
  HistoryFigures figures = GatherHistory(p);
  viewer::ShowPanel(p, kPanelTop, kRight, [&] { return HistoryPanel(p, figures).Run(); });
}

}  // namespace search
