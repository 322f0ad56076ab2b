/*
 * Gathers a day's figures by hour, node and connection with the means of earlier days, and shows
 * them as pages in a panel over the document window. ShowActivity gathers once, then
 * ActivityPanel::Run draws a page, waits for a key and either moves on or hands the key back.
 * series_ picks the page: values below kSeriesCount are hourly charts, the two after them are
 * lists drawn by NodePage. Drawing order matters on the hourly pages, since DrawScale clears the
 * rows that the bars are then drawn on.
 */
#include "search/activity_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/invariants.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/log_date.h"
#include "search/activity_layout.h"
#include "search/node_page.h"
#include "stats/day_scan.h"
#include "viewer/panel_frame.h"

namespace search {
namespace {

// Layout: hour h's day bar at column kFirstBar + 3h, its mean bar beside it,
// a blank column between hours; the scale's numbers left of the axis.
constexpr int kFirstBar = 7;
constexpr int kAxisColumn = 6;
// Hour 23 has its day bar at column 7 + 69 = 76 and its mean bar at 77, which leaves 78 blank
// before the frame at 79. A wider step would run into the border.
constexpr int kHourWidth = 3;
constexpr int kPanelTop = kActivityTop;
constexpr int kRight = kActivityRight;
constexpr int kRowsAroundBars = 6;  // frame, legend, hours, busiest hour, keys, frame

constexpr uint8_t kFrameFore = kActivityFrameFore, kBack = kActivityBack;
constexpr uint8_t kDayFore = kActivityDayFore, kMeanFore = kActivityMeanFore;
constexpr uint8_t kTextFore = kActivityTextFore, kKeysFore = console::kBlack, kKeysBack = console::kLightGray;

// The pages Tab goes through: the hours of each series, then by node and by
// connection.
constexpr size_t kNodePage = stats::kSeriesCount, kConnectionPage = stats::kSeriesCount + 1;
constexpr size_t kPageCount = stats::kSeriesCount + 2;

// A page's name in the title ("Activity by hour: Calls") and the key row.
std::string PageName(size_t page) {
  // The two list pages are named first because kSeriesNames is indexed only with the hourly
  // series.
  if (page == kNodePage) return "By node";
  if (page == kConnectionPage) return "By connection";
  return std::string(stats::kSeriesNames[page]);
}

constexpr uint8_t kHalfBlock = 0xDC, kFullBlock = 0xDB, kLightShade = 0xB0, kMediumShade = 0xB1;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

class ActivityPanel {
 public:
  ActivityPanel(program::Program& p, const ActivityFigures& f)
      : p_(p), f_(f), nodes_(f.byNode, NodeGroup::kNode), connections_(f.byNode, NodeGroup::kConnection) {}

  // Draws the series and waits; returns the key that ends the panel (0 and
  // the scan code for an extended key), or nothing on a time-out.
  std::optional<std::pair<uint8_t, uint8_t>> Run() {
    for (;;) {
      Draw();
      if (p_.panels.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) return std::nullopt;
      const uint8_t key = p_.con.ReadKey();
      // An extended key arrives as two reads, 0 and then the scan code. Both are taken here, or
      // the scan code would be read as the next key.
      const uint8_t scan = key == 0 ? p_.con.ReadKey() : 0;
      // A list page gets the first say on an extended key; if it took the key, the page is drawn
      // again. Of the rest, Tab goes to the next page, wrapping after the last, and other keys end
      // the panel.
      if (key == 0 && List() != nullptr && List()->Move(scan)) continue;
      if (key != console::kKeyTab) return std::make_pair(key, scan);
      series_ = (series_ + 1) % kPageCount;
    }
  }

 private:
  console::Console& Con() { return p_.con; }
  int Bottom() const { return p_.con.Rows(); }
  // On a screen of 25 rows this is 25 - 4 + 1 - 6 = 16 rows of bars, from row 6 to row 21.
  int BarRows() const { return Bottom() - kPanelTop + 1 - kRowsAroundBars; }
  int BarTop() const { return kPanelTop + 2; }
  // The page by node or by connection shown, if one is.
  NodePage* List() {
    if (series_ == kNodePage) return &nodes_;
    if (series_ == kConnectionPage) return &connections_;
    return nullptr;
  }
  // The hours' series shown (never asked on a list page).
  const stats::HourRow& Day() const {
    // On a list page series_ would index past the end of the hourly arrays, so Draw must leave for
    // the list before anything asks for Day() or Mean().
    LOMVIK_INVARIANT(series_ < stats::kSeriesCount);
    return f_.day.n[series_];
  }
  const std::array<double, stats::kHoursInDay>& Mean() const {
    LOMVIK_INVARIANT(series_ < stats::kSeriesCount);
    return f_.mean[series_];
  }
  // The event's name for n of them: "1 call", "3 calls".
  std::string Name(double n) const {
    std::string name = Lower(stats::kSeriesNames[series_]);
    // Cutting the last letter works because the series' names are plurals in s; zero keeps the
    // plural, "0 calls".
    if (n == 1) name.pop_back();
    return name;
  }

  // The highest value of both the day and the means, so that both bars of an hour share one scale.
  // Rounded up because the scale is labelled in whole numbers: a highest mean of 12.3 gives 13.
  double Top() const {
    double top = 0;
    for (size_t h = 0; h < stats::kHoursInDay; ++h) top = std::max({top, static_cast<double>(Day()[h]), Mean()[h]});
    return std::ceil(top);
  }

  void Row(int y, uint8_t fore, uint8_t back, std::string_view text) { ActivityRow(Con(), y, fore, back, text); }

  std::string DateText() const {
    char date[16] = "the shown day";
    if (f_.date) std::snprintf(date, sizeof date, "%02d/%02d/%02d", f_.date->month, f_.date->day, f_.date->year % 100);
    return date;
  }

  void DrawFrame() {
    const std::string title =
        List() == nullptr ? "Activity by hour: " + PageName(series_) : "Activity " + Lower(PageName(series_));
    viewer::DrawPanelFrame(Con(), kPanelTop, Bottom(), kRight, kFrameFore, kBack, title);
  }

  void DrawLegend() {
    uint32_t total = 0;
    for (uint32_t n : Day()) total += n;
    const std::string date = DateText();
    char text[160];
    if (f_.meanDays > 0) {
      std::snprintf(text, sizeof text, " %s: %u %s   left bar: the day   right bar: mean of %d day%s before",
                    date.c_str(), total, Name(total).c_str(), f_.meanDays, f_.meanDays == 1 ? "" : "s");
    } else {
      std::snprintf(text, sizeof text, " %s: %u %s   no log of the %d days before it to compare", date.c_str(), total,
                    Name(total).c_str(), kActivityDaysBefore);
    }
    Row(kPanelTop + 1, kTextFore, kBack, text);
  }

  void DrawScale(double top) {
    const int rows = BarRows();
    for (int r = 0; r < rows; ++r) {
      const int y = BarTop() + r;
      Row(y, kTextFore, kBack, "");
      char label[8] = "";
      if (r == 0) std::snprintf(label, sizeof label, "%4.0f", top);
      // The middle label is the value at the top edge of its row: with 16 rows and a top of 20,
      // row 8 shows 20 * 8 / 16 = 10. Below four rows it is left out.
      if (r == rows / 2 && rows >= 4) std::snprintf(label, sizeof label, "%4.0f", top * (rows - r) / rows);
      Con().Window(2, y, kAxisColumn, y);
      Con().GotoXY(1, 1);
      Con().Text(label);
      // The window is one column wider than the glyph, because a glyph in a window's last column
      // would scroll it. DrawBar does the same.
      Con().Window(kAxisColumn, y, kAxisColumn + 1, y);
      Con().GotoXY(1, 1);
      Con().Text("│");
    }
  }

  // One bar, bottom up, in its column.
  void DrawBar(int x, int eighths, bool mean) {
    const int rows = BarRows();
    Con().SetColors(mean ? kMeanFore : kDayFore, kBack);
    // The bar is cut into cells from the bottom: 19 eighths fill two cells and leave 3 for the
    // third. A height of zero draws nothing.
    for (int r = 0; r < rows && eighths > r * console::kFullEighths; ++r) {
      const int e = std::min(eighths - r * console::kFullEighths, static_cast<int>(console::kFullEighths));
      const int y = BarTop() + rows - 1 - r;
      Con().Window(x, y, x + 1, y);
      Con().GotoXY(1, 1);
      Con().PutBlock(BarGlyph(e, mean), static_cast<uint8_t>(e));
    }
  }

  void DrawHours() {
    const int y = BarTop() + BarRows();
    Row(y, kTextFore, kBack, "");
    for (size_t h = 0; h < stats::kHoursInDay; ++h) {
      // The window runs on to column 78, so even hour 23, written at 76 and 77, stays clear of its
      // last column.
      Con().Window(kFirstBar + kHourWidth * static_cast<int>(h), y, kRight - 1, y);
      Con().GotoXY(1, 1);
      Con().Print("%02zu", h);
    }
  }

  void DrawBusiest() {
    size_t busiest = 0;
    // The strict comparison lets the earliest hour win a tie. If the busiest hour has a count of
    // 0, so has every other hour.
    for (size_t h = 1; h < stats::kHoursInDay; ++h)
      if (Day()[h] > Day()[busiest]) busiest = h;
    char text[120];
    if (Day()[busiest] == 0) {
      std::snprintf(text, sizeof text, " No %s on this day.", Name(0).c_str());
    } else if (f_.meanDays > 0) {
      std::snprintf(text, sizeof text, " Busiest hour: %02zu:00-%02zu:59, %u %s (mean %.1f)", busiest, busiest,
                    Day()[busiest], Name(Day()[busiest]).c_str(), Mean()[busiest]);
    } else {
      std::snprintf(text, sizeof text, " Busiest hour: %02zu:00-%02zu:59, %u %s", busiest, busiest, Day()[busiest],
                    Name(Day()[busiest]).c_str());
    }
    Row(BarTop() + BarRows() + 1, console::kWhite, kBack, text);
  }

  void DrawKeys() {
    std::string keys = " Tab: " + PageName((series_ + 1) % kPageCount) + "   ";
    if (List() != nullptr && !List()->Hint().empty()) keys += List()->Hint() + "   ";
    Row(Bottom() - 1, kKeysFore, kKeysBack, keys + "F10: quit   any other key: close");
    // Each page ends here, so the document's window and colours are set again before the wait for
    // a key.
    Con().DocumentWindow();
    Con().SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  }

  void Draw() {
    DrawFrame();
    if (NodePage* list = List()) {
      // The list gets the rows between the top border and the key row.
      list->Place(kPanelTop + 1, Bottom() - 2);
      list->Draw(Con(), DateText());
      DrawKeys();
      return;
    }
    DrawLegend();
    const double top = Top();
    DrawScale(top);
    for (size_t h = 0; h < stats::kHoursInDay; ++h) {
      const int x = kFirstBar + kHourWidth * static_cast<int>(h);
      DrawBar(x, viewer::BarEighths(Day()[h], top, BarRows()), false);
      if (f_.meanDays > 0) DrawBar(x + 1, viewer::BarEighths(Mean()[h], top, BarRows()), true);
    }
    DrawHours();
    DrawBusiest();
    DrawKeys();
  }

  program::Program& p_;
  const ActivityFigures& f_;
  size_t series_ = 0;  // the page shown: a series of hours, or a list
  NodePage nodes_, connections_;
};

}  // namespace

ActivityFigures GatherActivity(program::Program& p) {
  ActivityFigures f;
  const stats::DayCounts day = documents::DayFigures(p);
  f.day = day.hours;
  f.date = documents::LogDate(p.paths.CurrentPath, p.con.Today());
  std::vector<stats::NodeCounts> nodesBefore;  // the by-node means are those of the nearer days
  HourMeans sum{};
  // Without a date in the log's name there are no earlier days to look up: the loop does not run,
  // meanDays stays 0 and the panel draws no mean bars.
  for (int k = 1; f.date && k <= kActivityDaysBefore; ++k) {
    stats::DayScan scan = stats::ScanDay(documents::DayLogName(p.paths.LogsDir, *f.date, k), p.run.LogFormat, {});
    // A day whose log could not be read is left out of both the sum and the count, so it does not
    // pull the mean down: 4 and 5 calls on two days read give 4.5, however many days are missing.
    if (scan.reason != 0) continue;
    if (k <= stats::kNodeMeanDays) nodesBefore.push_back(std::move(scan.counts.byNode));
    const stats::HourlyCounts& h = scan.counts.hours;
    for (size_t s = 0; s < stats::kSeriesCount; ++s)
      for (size_t hour = 0; hour < stats::kHoursInDay; ++hour) sum[s][hour] += h.n[s][hour];
    ++f.meanDays;
  }
  if (f.meanDays > 0)
    for (size_t s = 0; s < stats::kSeriesCount; ++s)
      for (size_t hour = 0; hour < stats::kHoursInDay; ++hour) f.mean[s][hour] = sum[s][hour] / f.meanDays;
  f.byNode = stats::CompareNodes(day.byNode, nodesBefore);
  return f;
}

// One to five eighths give the half block and six or more the full one, so even the smallest bar
// can be seen.
uint8_t BarGlyph(int eighths, bool mean) {
  if (eighths <= 0) return ' ';
  const bool full = eighths >= 6;  // the nearer of a half and a whole cell; never blank
  if (mean) return full ? kMediumShade : kLightShade;
  return full ? kFullBlock : kHalfBlock;
}

void ShowActivity(program::Program& p) {
  if (!p.kind.Is(store::Kind::kDailyLog)) return;
  // Scanning up to nine more logs happens once, before the panel opens; the panel holds a
  // reference to these figures, so they must outlive Run.
  const ActivityFigures figures = GatherActivity(p);
  viewer::ShowPanel(p, kPanelTop, kRight, [&] { return ActivityPanel(p, figures).Run(); });
}

}  // namespace search
