#include "search/activity_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/overlay.h"
#include "console/pc_keys.h"
#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/log_date.h"
#include "stats/day_scan.h"

namespace frame {
namespace {

// Layout: hour h's day bar at column kFirstBar + 3h, its mean bar beside it,
// a blank column between hours; the scale's numbers left of the axis.
constexpr int kFirstBar = 7;
constexpr int kAxisColumn = 6;
constexpr int kHourWidth = 3;
constexpr int kPanelTop = 4;  // the panel covers the document window
// The frame's right border is column 79: a glyph in the last column of the
// last row would scroll the screen.
constexpr int kRight = 79;
constexpr int kInside = kRight - 2;
constexpr int kRowsAroundBars = 6;  // frame, legend, hours, busiest hour, keys, frame

constexpr uint8_t kFrameFore = console::kWhite, kBack = console::kBlue;
constexpr uint8_t kDayFore = console::kYellow, kMeanFore = console::kLightCyan;
constexpr uint8_t kTextFore = console::kLightGray, kKeysFore = console::kBlack, kKeysBack = console::kLightGray;

constexpr uint8_t kHalfBlock = 0xDC, kFullBlock = 0xDB, kLightShade = 0xB0, kMediumShade = 0xB1;

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The whole bar's height in eighths of a cell: `rows` rows for `top`; at
// least one eighth for any count above none.
int BarEighths(double value, double top, int rows) {
  if (value <= 0 || top <= 0) return 0;
  const int e = static_cast<int>(std::lround(value / top * rows * console::kFullEighths));
  return std::clamp(e, 1, rows * console::kFullEighths);
}

class ActivityPanel {
 public:
  ActivityPanel(Program& p, const ActivityFigures& f) : p_(p), f_(f) {}

  // Draws the series and waits; returns the key that ends the panel (0 and
  // the scan code for an extended key), or nothing on a time-out.
  std::optional<std::pair<uint8_t, uint8_t>> Run() {
    for (;;) {
      Draw();
      if (p_.panels.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) return std::nullopt;
      const uint8_t key = p_.con.ReadKey();
      const uint8_t scan = key == 0 ? p_.con.ReadKey() : 0;
      if (key != console::kKeyTab) return std::make_pair(key, scan);
      series_ = (series_ + 1) % stats::kSeriesCount;
    }
  }

 private:
  console::Console& Con() { return p_.con; }
  int Bottom() const { return p_.con.Rows(); }
  int BarRows() const { return Bottom() - kPanelTop + 1 - kRowsAroundBars; }
  int BarTop() const { return kPanelTop + 2; }
  const stats::HourRow& Day() const { return f_.day.n[series_]; }
  const std::array<double, stats::kHoursInDay>& Mean() const { return f_.mean[series_]; }
  // The event's name for n of them: "1 call", "3 calls".
  std::string Name(double n) const {
    std::string name = Lower(stats::kSeriesNames[series_]);
    if (n == 1) name.pop_back();
    return name;
  }

  double Top() const {
    double top = 0;
    for (size_t h = 0; h < stats::kHoursInDay; ++h) top = std::max({top, static_cast<double>(Day()[h]), Mean()[h]});
    return std::ceil(top);
  }

  void Row(int y, uint8_t fore, uint8_t back, std::string_view text) {
    Con().Window(2, y, kRight - 1, y);
    Con().SetColors(fore, back);
    Con().ClearWindow();
    Con().GotoXY(1, 1);
    Con().WriteGlyphs(text.substr(0, kInside - 1));  // the last column stays free: no wrap
  }

  void DrawFrame() {
    Con().Window(1, kPanelTop, 80, Bottom());
    Con().SetColors(kFrameFore, kBack);
    Con().GotoXY(1, 1);
    std::string title = "─ Activity by hour: " + std::string(stats::kSeriesNames[series_]) + " ";
    Con().Text("┌");
    Con().Text(title);
    const int titleColumns = static_cast<int>(title.size()) - 2;  // "─" is three bytes, one column
    Con().Repeat("─", kInside - titleColumns);
    Con().Text("┐");
    for (int y = 2; y < Bottom() - kPanelTop + 1; ++y) {
      Con().GotoXY(1, y);
      Con().Text("│");
      Con().GotoXY(kRight, y);
      Con().Text("│");
    }
    Con().GotoXY(1, Bottom() - kPanelTop + 1);
    Con().BoxRow("└", "─", kInside, "┘");
  }

  void DrawLegend() {
    uint32_t total = 0;
    for (uint32_t n : Day()) total += n;
    char date[16] = "the shown day";
    if (f_.date) std::snprintf(date, sizeof date, "%02d/%02d/%02d", f_.date->month, f_.date->day, f_.date->year % 100);
    char text[160];
    if (f_.meanDays > 0) {
      std::snprintf(text, sizeof text, " %s: %u %s   left bar: the day   right bar: mean of %d day%s before", date,
                    total, Name(total).c_str(), f_.meanDays, f_.meanDays == 1 ? "" : "s");
    } else {
      std::snprintf(text, sizeof text, " %s: %u %s   no log of the %d days before it to compare", date, total,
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
      if (r == rows / 2 && rows >= 4) std::snprintf(label, sizeof label, "%4.0f", top * (rows - r) / rows);
      Con().Window(2, y, kAxisColumn, y);
      Con().GotoXY(1, 1);
      Con().Text(label);
      Con().Window(kAxisColumn, y, kAxisColumn + 1, y);
      Con().GotoXY(1, 1);
      Con().Text("│");
    }
  }

  // One bar, bottom up, in its column.
  void DrawBar(int x, int eighths, bool mean) {
    const int rows = BarRows();
    Con().SetColors(mean ? kMeanFore : kDayFore, kBack);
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
      Con().Window(kFirstBar + kHourWidth * static_cast<int>(h), y, kRight - 1, y);
      Con().GotoXY(1, 1);
      Con().Print("%02zu", h);
    }
  }

  void DrawBusiest() {
    size_t busiest = 0;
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

  void Draw() {
    DrawFrame();
    DrawLegend();
    const double top = Top();
    DrawScale(top);
    for (size_t h = 0; h < stats::kHoursInDay; ++h) {
      const int x = kFirstBar + kHourWidth * static_cast<int>(h);
      DrawBar(x, BarEighths(Day()[h], top, BarRows()), false);
      if (f_.meanDays > 0) DrawBar(x + 1, BarEighths(Mean()[h], top, BarRows()), true);
    }
    DrawHours();
    DrawBusiest();
    const std::string next(stats::kSeriesNames[(series_ + 1) % stats::kSeriesCount]);
    Row(Bottom() - 1, kKeysFore, kKeysBack, " Tab: " + next + "   F10: quit   any other key: close");
    Con().DocumentWindow();
    Con().SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  }

  Program& p_;
  const ActivityFigures& f_;
  size_t series_ = 0;
};

}  // namespace

ActivityFigures GatherActivity(Program& p) {
  ActivityFigures f;
  f.day = DayFigures(p).hours;
  f.date = LogDate(p.paths.CurrentPath, p.con.Today());
  if (!f.date) return f;
  HourMeans sum{};
  for (int k = 1; k <= kActivityDaysBefore; ++k) {
    const stats::DayScan scan = stats::ScanDay(DayLogName(p.paths.LogsDir, *f.date, k), p.run.LogFormat, {});
    if (scan.reason != 0) continue;
    const stats::HourlyCounts& h = scan.counts.hours;
    for (size_t s = 0; s < stats::kSeriesCount; ++s)
      for (size_t hour = 0; hour < stats::kHoursInDay; ++hour) sum[s][hour] += h.n[s][hour];
    ++f.meanDays;
  }
  if (f.meanDays > 0)
    for (size_t s = 0; s < stats::kSeriesCount; ++s)
      for (size_t hour = 0; hour < stats::kHoursInDay; ++hour) f.mean[s][hour] = sum[s][hour] / f.meanDays;
  return f;
}

uint8_t BarGlyph(int eighths, bool mean) {
  if (eighths <= 0) return ' ';
  const bool full = eighths >= 6;  // the nearer of a half and a whole cell; never blank
  if (mean) return full ? kMediumShade : kLightShade;
  return full ? kFullBlock : kHalfBlock;
}

void ShowActivity(Program& p) {
  if (!p.kind.Is(store::Kind::kDailyLog)) return;
  const ActivityFigures figures = GatherActivity(p);
  std::optional<std::pair<uint8_t, uint8_t>> key;
  {
    console::Overlay panel(p.con, {1, kPanelTop, kRight, p.con.Rows()});
    key = ActivityPanel(p, figures).Run();
    panel.Close(p.con.DocumentRect());
  }
  if (key && key->first == 0 && key->second == console::kScanF10) p.view.KeyCode = store::kQuitCode;
}

}  // namespace frame
