// The ten-day search panel covers the document window: a title row, a row
// naming the days that were not found, one row per match (the day, the
// line's number, the line in its colours) and a row of keys at the bottom.
// The selected match is marked in its day and number; the rows scroll to
// keep it in view. Esc puts the screen back as it was; Enter loads that day
// as the day keys do and puts the line on the bottom row.
#include "search/ten_day_search.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <new>
#include <optional>
#include <system_error>

#include "colouring/draw_line.h"
#include "console/key_give_up.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "program/program.h"
#include "store/parallel_jobs.h"
#include "store/quiet_load.h"
#include "store/text_file.h"
#include "viewer/moves.h"
#include "viewer/snapshot.h"
#include "viewer/text_match.h"
#include "viewer/text_prompt.h"

namespace search {
namespace {

constexpr int kLineColumn = 16;   // where a match's text starts
constexpr size_t kLineRoom = 64;  // columns 16 to 79
constexpr uint8_t kTitleFore = 14, kTitleBack = 1;
constexpr uint8_t kPlaceFore = 3, kPlaceBack = 0;
constexpr uint8_t kChosenFore = 0, kChosenBack = 7;
constexpr uint8_t kKeysFore = 0, kKeysBack = 7;

std::string ShortDate(console::Date d, bool withYear) {
  char s[16];
  if (withYear) {
    std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  } else {
    std::snprintf(s, sizeof s, "%02d/%02d", d.month, d.day);
  }
  return s;
}

// The days not read, named by reason: the missing ones first ("Not found,
// skipped:"), then each other reason in the order its first day comes.
std::string SkippedDays(const DaySearch& s) {
  const auto said = [&s](int k) {
    const int r = s.reason[static_cast<size_t>(k)];
    return r == ENOENT ? std::string("Not found") : store::ReadReason(r);
  };
  std::vector<std::string> reasons;
  for (int k = 0; k < kSearchDays; ++k)
    if (!s.found[static_cast<size_t>(k)] && std::find(reasons.begin(), reasons.end(), said(k)) == reasons.end())
      reasons.push_back(said(k));
  if (reasons.empty()) return " Every day was read.";
  std::stable_partition(reasons.begin(), reasons.end(), [](const std::string& r) { return r == "Not found"; });
  std::string row;
  for (const std::string& r : reasons) {
    row += " " + r + ", skipped:";
    for (int k = 0; k < kSearchDays; ++k)
      if (!s.found[static_cast<size_t>(k)] && said(k) == r)
        row.append(" ").append(ShortDate(s.dates[static_cast<size_t>(k)], false));
  }
  return row;
}

// One row of the window (screen row `row`), cleared in the colours given.
void ClearRow(console::Console& con, int row, uint8_t fore, uint8_t back) {
  con.Window(1, row, 80, row);
  con.SetColors(fore, back);
  con.ClearWindow();
  con.GotoXY(1, 1);
}

// Text written on one row, cut so that the last column stays free.
void RowText(console::Console& con, std::string text) {
  if (text.size() > 79) text.resize(79);
  con.WriteGlyphs(text);
}

class SearchPanel {
 public:
  SearchPanel(program::Program& p, DaySearch& search) : p_(p), s_(search) {}

  // Runs the panel; returns the chosen match, or nothing for Esc, F10 (which
  // ends the program too) or a time-out.
  std::optional<DayHit> Run() {
    for (;;) {
      Draw();
      if (p_.panels.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) return std::nullopt;
      uint8_t key = p_.con.ReadKey();
      const uint8_t scan = key == 0 ? p_.con.ReadKey() : 0;
      if (key == console::kKeyEsc) return std::nullopt;
      if (key == 0 && scan == console::kScanF10) {  // "F10: Quit", as the status row says
        p_.view.KeyCode = store::kQuitCode;
        return std::nullopt;
      }
      if (key == console::kKeyEnter && !s_.hits.empty()) return s_.hits[static_cast<size_t>(chosen_)];
      if (key == 0) Move(scan);
    }
  }

 private:
  int BodyRows() const { return p_.con.Rows() - 6; }  // rows 6 to the last but one
  int Count() const { return static_cast<int>(s_.hits.size()); }

  void Move(uint8_t scan) {
    const int last = std::max(0, Count() - 1);
    switch (scan) {
      case console::kScanUp: chosen_ = std::max(0, chosen_ - 1); break;
      case console::kScanDown: chosen_ = std::min(last, chosen_ + 1); break;
      case console::kScanPgUp: chosen_ = std::max(0, chosen_ - BodyRows()); break;
      case console::kScanPgDn: chosen_ = std::min(last, chosen_ + BodyRows()); break;
      case console::kScanHome: chosen_ = 0; break;
      case console::kScanEnd: chosen_ = last; break;
      default: break;
    }
    if (chosen_ < top_) top_ = chosen_;
    if (chosen_ >= top_ + BodyRows()) top_ = chosen_ - BodyRows() + 1;
  }

  void Draw() {
    console::Console& con = p_.con;
    int daysRead = 0;
    for (int k = 0; k < kSearchDays; ++k) daysRead += s_.found[static_cast<size_t>(k)] ? 1 : 0;
    char title[120];
    std::snprintf(title, sizeof title, " Last ten days: \"%s\"  %d line%s in %d day%s read", s_.text.c_str(), Count(),
                  Count() == 1 ? "" : "s", daysRead, daysRead == 1 ? "" : "s");
    ClearRow(con, 4, kTitleFore, kTitleBack);
    RowText(con, title);
    ClearRow(con, 5, 15, kTitleBack);
    RowText(con, SkippedDays(s_));
    for (int r = 0; r < BodyRows(); ++r) DrawMatchRow(6 + r, top_ + r);
    ClearRow(con, con.Rows(), kKeysFore, kKeysBack);
    char keys[100];
    std::snprintf(keys, sizeof keys, " Up Down PgUp PgDn Home End: choose  Enter: open that day  Esc: back   %d/%d",
                  Count() == 0 ? 0 : chosen_ + 1, Count());
    RowText(con, keys);
    con.DocumentWindow();
    con.SetColors(p_.scheme.ForeGround, p_.scheme.BackGround);
  }

  void DrawMatchRow(int row, int index) {
    console::Console& con = p_.con;
    ClearRow(con, row, p_.scheme.ForeGround, p_.scheme.BackGround);
    if (Count() == 0 && index == 0) {
      con.TextColor(console::kWhite);
      RowText(con, "   No line of these days holds the text.");
      return;
    }
    if (index >= Count()) return;
    const DayHit& hit = s_.hits[static_cast<size_t>(index)];
    char place[24];
    std::snprintf(place, sizeof place, "%s %5ld ", ShortDate(s_.dates[static_cast<size_t>(hit.daysBack)], true).c_str(),
                  static_cast<long>(hit.line));
    if (index == chosen_) {
      con.SetColors(kChosenFore, kChosenBack);
    } else {
      con.SetColors(kPlaceFore, kPlaceBack);
    }
    con.WriteGlyphs(std::string(place).substr(0, kLineColumn - 1));
    // The line as the viewer draws it in that day's log, cut to the row.
    con.Window(kLineColumn, row, 80, row);
    con.GotoXY(1, 1);
    std::string_view text = HitText(s_, hit);
    if (text.size() > kLineRoom) text = text.substr(0, kLineRoom);
    DescribeDay(s_.days[static_cast<size_t>(hit.daysBack)]);
    store::DocKind dailyLog;
    dailyLog.Set(store::Kind::kDailyLog);
    store::Viewport view;
    view.CurLine = hit.line;
    colouring::DrawLine(colouring::LineContext{con, p_.scheme, day_, dailyLog, view}, text, colouring::LineEnd::kNone);
  }

  // The stand-in for the day's document: what the line drawer reads of it.
  void DescribeDay(const DayRead& read) {
    day_.LastLine = read.lastLine;
    day_.Mem.LolLoaded = read.lolLoaded;
    day_.Mem.LolStart = read.lolStart;
    day_.Format = read.format;
    day_.Dialect = read.dialect;
  }

  program::Program& p_;
  DaySearch& s_;
  store::Document day_;  // its index stays empty: no line is fetched from it
  int chosen_ = 0;
  int top_ = 0;
};

// Loads the day as its day key does (without the user watch: the operator
// asked for this line) and puts the line on the bottom row.
void OpenDayAt(program::Program& p, const DayHit& hit) {
  viewer::SaveScreen(p);
  const store::DocumentText* const before = p.doc.Text.get();
  const std::string previous = p.paths.CurrentPath;
  p.paths.PreviousPath = previous;
  documents::SetDocKind(p, store::Kind::kDailyLog);
  documents::LoadDayLog(p, hit.daysBack);
  if (p.doc.Text.get() == before) return;  // not loaded; ReadFile said why
  documents::ShowLineAtBottom(p, hit.line);
  viewer::TrackUser(p);
}

// A day read and searched on one of the search's threads: why it was not
// read (0 when it was), what is kept of it, and its matches, last line
// first, pointing into read.shown.
struct DayOutcome {
  int reason = 0;
  DayRead read;
  std::vector<DayHit> hits;
};

// Whether the search stops: a flag every thread reads, and, where this
// thread reads the days itself, the operator asked between lines.
struct SearchStop {
  std::atomic<bool> set{false};
  console::GiveUp* ask = nullptr;  // only while the days are read on the thread that made it

  bool Now() {
    if (!set.load(std::memory_order_relaxed) && ask != nullptr && ask->Asked())
      set.store(true, std::memory_order_relaxed);
    return set.load(std::memory_order_relaxed);
  }
};

// Reads the day line by line and keeps the start of each matching line;
// nothing else of the day's text is held. Once the search stops the rest
// of the day is read without being searched, and a day not begun is not read.
DayOutcome SearchDay(const std::string& path, int daysBack, store::LogFormat format, std::string_view wanted,
                     SearchStop& stop) {
  DayOutcome out;
  if (stop.Now()) return out;
  try {
    store::Document day;  // scanned: its file's lines are never indexed
    day.Format = format;
    out.reason = store::ScanQuietly(path, day, [&](int32_t n, std::string_view line) {
      if (stop.Now() || !viewer::WholeTextHolds(line, wanted)) return;
      const std::string_view kept = line.substr(0, std::min(line.size(), kKeptLineChars));
      out.hits.push_back(
          {daysBack, n, static_cast<uint32_t>(out.read.shown.size()), static_cast<uint32_t>(kept.size())});
      out.read.shown.append(kept);
    });
    if (out.reason != 0) return DayOutcome{.reason = out.reason, .read = {}, .hits = {}};
    std::reverse(out.hits.begin(), out.hits.end());  // the day's last line first
    out.read.lastLine = day.LastLine;
    out.read.lolLoaded = day.Mem.LolLoaded;
    out.read.lolStart = day.Mem.LolStart;
    out.read.format = day.Format;
    out.read.dialect = day.Dialect;
  } catch (const std::bad_alloc&) {
    // No room for the day's matches: the day is skipped, and named so.
    out = DayOutcome{};
    out.reason = ENOMEM;
  }
  return out;
}

// Runs the jobs on `threads` threads of their own while this thread asks
// giveUp first and then every kGiveUpPollMs, stopping the search when it
// says so. Where no thread can be started the jobs run here, one after
// another, giveUp asked between their lines.
void RunJobsWatched(int count, unsigned threads, const std::function<void(int)>& job, console::GiveUp& giveUp,
                    SearchStop& stop) {
  stop.ask = &giveUp;
  if (stop.Now()) return;
  std::future<void> done;
  try {
    stop.ask = nullptr;
    done = std::async(std::launch::async, [&] { store::RunJobs(count, threads, job); });
  } catch (const std::system_error&) {
    stop.ask = &giveUp;
    store::RunJobs(count, 1, job);
    return;
  }
  while (done.wait_for(std::chrono::milliseconds(kGiveUpPollMs)) != std::future_status::ready)
    if (!stop.set.load(std::memory_order_relaxed) && giveUp.Asked()) stop.set.store(true, std::memory_order_relaxed);
  done.get();          // a job's exception reaches the caller
  stop.ask = &giveUp;  // the days read again are read here
}

}  // namespace

std::string_view HitText(const DaySearch& s, const DayHit& hit) {
  return std::string_view(s.days[static_cast<size_t>(hit.daysBack)].shown).substr(hit.at, hit.length);
}

unsigned SearchThreads() { return store::JobThreads(std::min(kMostSearchThreads, static_cast<unsigned>(kSearchDays))); }

DaySearch SearchDays(std::string_view logsDir, console::Date today, std::string_view text, store::LogFormat format,
                     unsigned threads, console::GiveUp* giveUp) {
  DaySearch s;
  s.text = std::string(text);
  const std::string wanted = viewer::UpperCase(text);
  // The folder found on disk once, so that each day is one look by the
  // BBS's own spelling (any other case is still found).
  const std::string folder = store::ResolvePath(logsDir);
  std::vector<std::string> paths;
  for (int k = 0; k < kSearchDays; ++k) {
    s.dates[static_cast<size_t>(k)] = documents::DaysBefore(today, k);
    paths.push_back(documents::DayLogOnDisk(folder, today, k));
  }
  std::vector<DayOutcome> outcomes(kSearchDays);
  const unsigned used = threads == 0 ? SearchThreads() : threads;
  SearchStop stop;
  const auto job = [&](int k) {
    outcomes[static_cast<size_t>(k)] = SearchDay(paths[static_cast<size_t>(k)], k, format, wanted, stop);
  };
  if (giveUp != nullptr && used > 1) {
    RunJobsWatched(kSearchDays, used, job, *giveUp, stop);
  } else {
    stop.ask = giveUp;  // one thread: this one, which may ask between lines
    store::RunJobs(kSearchDays, used, job);
  }
  // A day that did not fit in memory beside the others is read again alone.
  for (int k = 0; used > 1 && k < kSearchDays; ++k)
    if (outcomes[static_cast<size_t>(k)].reason == ENOMEM) job(k);
  if (stop.Now()) {
    s.givenUp = true;
    return s;
  }
  for (int k = 0; k < kSearchDays; ++k) {
    const auto at = static_cast<size_t>(k);
    DayOutcome& day = outcomes[at];
    try {
      s.hits.insert(s.hits.end(), day.hits.begin(), day.hits.end());
      s.reason[at] = day.reason;
    } catch (const std::bad_alloc&) {
      s.reason[at] = ENOMEM;  // no room for this day's matches among the others
      day.read = DayRead{};
    }
    s.found[at] = s.reason[at] == 0;
    s.days[at] = std::move(day.read);
    day = DayOutcome{};
  }
  return s;
}

void SearchTenDays(program::Program& p) {
  const std::optional<std::string> text = viewer::AskText(p.con, "Search the last ten days");
  if (!text || text->empty()) return;
  std::optional<DaySearch> found;
  try {
    console::KeyGiveUp giveUp(p.con.GetBackend());
    found = SearchDays(p.paths.LogsDir, p.con.Today(), *text, p.run.LogFormat, 0, &giveUp);
  } catch (const std::bad_alloc&) {
    // Not even the search's own records fit: the viewer goes on as it was.
    p.panels.ShowMessage("Out of memory: the search of the last ten days was given up.");
    return;
  }
  if (found->givenUp) return;
  DaySearch& search = *found;
  console::Console& con = p.con;
  std::optional<DayHit> chosen;
  {
    const console::Overlay panel(con, console::Rect{1, 1, console::kScreenWidth, con.Rows()});
    chosen = SearchPanel(p, search).Run();
  }
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  if (chosen) OpenDayAt(p, *chosen);
}

}  // namespace search
