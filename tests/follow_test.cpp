// Following the log shown: a real file in a temporary BBS tree is appended
// to, truncated and replaced, and the headless back end reports the change as
// the terminal's inotify would; the viewer reloads quietly.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/cp437.h"
#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "documents/follow.h"
#include "program/filter_state.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "stats/logoff_sums.h"
#include "stats/node_counts.h"
#include "stats/user_watch.h"
#include "store/quiet_load.h"
#include "tests/document_shape.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/panels.h"
#include "viewer/status_rows.h"
#include "viewer/text_match.h"

namespace {

using console::HeadlessBackend;
using testing_viewer::Viewer;

constexpr const char* kLog = "data/logs/031596.log";  // today on the test clock
constexpr const char* kLol = "data/logs/031596.lol";

std::string Lines(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) s += Viewer::Numbered(i) + "\r\n";
  return s;
}
std::string LolLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "CALLER " + std::to_string(i) + "                     28800  10:00  10:15\r\n";
  return s;
}

// Today's log of `lines` lines with a logon list of `callers`, loaded as at
// start-up on a 25-row screen and watched.
struct Following : Viewer {
  explicit Following(int lines, int callers = 3) : Following(Lines(0, lines), callers) {}
  explicit Following(const std::string& log, int callers = 3) {
    tree.Write(kLog, log);
    tree.Write(kLol, LolLines(callers));
    P().paths.BaseDir = tree.Base();
    P().paths.LogsDir = tree.Base() + "data/logs/";
    documents::SetDocKind(P(), store::Kind::kDailyLog);
    documents::LoadDayLog(P(), 0);
    documents::FollowShownDocument(P());
    P().follow.takeChange = &app::FollowChangesAndWatch;  // as the key loop installs it
  }
  void Append(const char* rel, const std::string& lines) const {
    std::ofstream(tree.Path(rel), std::ios::binary | std::ios::app) << lines;
  }
  // The change reported now, then taken as the viewer's wait takes it: at
  // once, or, within a burst, when the reload falls due.
  // With the user watch: as the viewer's wait takes it (FollowChangesAndWatch).
  bool Change(bool (*take)(program::Program&) = &documents::FollowChanges) {
    backend.ScheduleFileChange(0);
    if (!backend.TakeFileChange()) return false;
    const bool redrawn = take(P());
    const uint64_t due = P().follow.reloadDueMs;
    if (due == 0) return redrawn;
    backend.DelayMs(static_cast<uint32_t>(due - backend.ClockMs()));
    return take(P());
  }
  std::string Status() { return Row(3); }
  // How the document shown differs from a whole load of the log as it is now.
  std::string FromWhole() {
    store::Document whole;
    if (store::LoadQuietly(tree.Path(kLog), true, whole) != 0) return "no whole load";
    return testing_shape::Difference(testing_shape::ShapeOf(program::DayDocument(P())), testing_shape::ShapeOf(whole));
  }
  // The lines the document reads: a reload reads new ones, reading on grows
  // the same.
  const store::DocumentText* FirstText() { return program::DayDocument(P()).Text.get(); }

  testing_program::BbsTree tree;
};

TEST(Follow, TheWatchIsOnTheFileShown) {
  Following f(10);
  EXPECT_EQ(f.backend.WatchedPath(), f.tree.Path(kLog));
  EXPECT_TRUE(f.P().follow.today);
}

TEST(Follow, AtTheEndNewLinesScrollInAndTheStatusRowChanges) {
  Following f(100);
  f.Press(79);  // End: the logon list's last line on the bottom row
  const int32_t lolLines = f.P().doc.LastLine + 1 - 100;
  EXPECT_EQ(lolLines, 7 + 3 + 1);
  f.Press(72);  // a few lines back, still below the file's last line
  f.Append(kLog, Lines(100, 130));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.P().doc.FileLines, 130);
  EXPECT_EQ(f.View().CurLine, 129);
  EXPECT_EQ(f.Window(), f.Expected(108, 129));
  const auto size = std::filesystem::file_size(f.tree.Path(kLog));
  EXPECT_NE(f.Status().find("Line: 129 of: " + std::to_string(129 + lolLines) + " Bytes: " + std::to_string(size)),
            std::string::npos)
      << f.Status();
  // The window is at the file's end again: the next lines scroll in too.
  f.Append(kLog, Lines(130, 131));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.View().CurLine, 130);
  EXPECT_EQ(f.Row(25, 1, 10), "line 00130");
}

TEST(Follow, PastTwelveThousandLinesEveryLineIsKept) {
  Following f(11990);
  f.Press(79);  // End: the logon list's last line on the bottom row
  f.Append(kLog, Lines(11990, 12100));
  ASSERT_TRUE(f.Change());
  const store::Document& d = f.P().doc;
  EXPECT_FALSE(d.Truncated);
  EXPECT_EQ(d.FileLines, 12100);
  EXPECT_EQ(store::LineText(d, 0), "line 00000");
  EXPECT_EQ(store::LineText(d, 12099), "line 12099");
  EXPECT_EQ(d.Mem.LolStart, 12100);  // the logon list follows the log
  EXPECT_EQ(f.Row(25, 1, 10), "line 12099");
  const int32_t lolLines = 7 + 3 + 1;
  EXPECT_NE(f.Status().find("Line: 12099 of: " + std::to_string(12099 + lolLines) + " Bytes: "), std::string::npos)
      << f.Status();
  f.Append(kLog, Lines(12100, 12101));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 10), "line 12100");
  // End shows the logon list below them; Home the file's first line.
  f.Press(79);
  EXPECT_EQ(f.View().CurLine, f.P().doc.LastLine);
  f.Press(71);
  EXPECT_EQ(f.Row(4, 1, 10), "line 00000");
}

// Counting covers the whole file (Quick Stats, WFC.ANS, the hourly counts and
// the user watch), and $ reaches every line.
TEST(Follow, PastTwelveThousandLinesCountingCoversTheWholeFileAndJumpReachesIt) {
  Following f(10);
  std::string log;
  for (int i = 0; i < 24100; ++i)
    log +=
        (i % 10 == 0 ? std::string("++ (0012)  JOHN DOE                   Logon 1 - 1") : Viewer::Numbered(i)) + "\r\n";
  f.tree.Write(kLog, log);
  f.Press(79);
  ASSERT_TRUE(f.Change());
  const store::Document& d = f.P().doc;
  ASSERT_EQ(d.FileLines, 24100);
  EXPECT_EQ(stats::CountEvents(d)[stats::Event::UserLogons], 2410);
  const stats::HourlyCounts hours = stats::CountHours(d);
  uint32_t hourly = 0;
  for (const uint32_t n : hours[stats::HourSeries::kLogons]) hourly += n;
  EXPECT_EQ(hourly, 2410u);
  EXPECT_EQ(stats::CountWatchedCalls("john doe", d), 2410);
  // Counted in parts: the same.
  EXPECT_EQ(stats::CountWatchedCalls("john doe", d, 0, 55) + stats::CountWatchedCalls("john doe", d, 55, 15001) +
                stats::CountWatchedCalls("john doe", d, 15001, 24100),
            2410);

  f.backend.AddKeys("20051\r");
  f.Press('$');
  EXPECT_EQ(f.Row(25, 1, 10), "line 20051");
}

TEST(Follow, AnotherDaysLogOfMoreThanTwelveThousandLinesIsWhole) {
  Following f(10);
  f.tree.Write("data/logs/031496.log", Lines(0, 12100));
  f.Press('1');  // yesterday's log
  EXPECT_FALSE(f.P().doc.Truncated);
  EXPECT_EQ(f.P().doc.FileLines, 12100);
  EXPECT_EQ(store::LineText(f.P().doc, 12099), "line 12099");
}

// A file cut short under the document before its watch told of it: a line
// read past the new end marks the document, and the viewer's next wait loads
// it again before the key is taken.
TEST(Follow, AFileCutUnderTheDocumentIsLoadedAgainBeforeTheNextKey) {
  Following f(5000);
  std::filesystem::resize_file(f.tree.Path(kLog), Lines(0, 100).size());
  f.Press(79);  // End: the lines drawn lie past the file's new end
  EXPECT_TRUE(store::FileChanged(f.P().doc));
  EXPECT_EQ(f.P().doc.FileLines, 5000);
  f.backend.AddKey(' ');
  viewer::ViewerWaitKey(f.P());
  EXPECT_FALSE(store::FileChanged(f.P().doc));
  EXPECT_EQ(f.P().doc.FileLines, 100);
  EXPECT_EQ(f.FromWhole(), "");
}

// The day is counted by the load's own pass and grows as the file is read
// on: its figures (Quick Stats', the hours, the watch's) are those of a
// whole count of the file as it stands, a line the file has not ended
// included once, and showing them reads no line of the file again.
TEST(Follow, TheDaysFiguresComeFromTheLoadAndGrowWithTheFile) {
  Following f(10);
  program::Program& p = f.P();
  p.scheme.UserWatchName = "John Doe";
  std::string log;
  for (int i = 0; i < 3000; ++i)
    log +=
        "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\r\n"
        "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n";
  f.tree.Write(kLog, log);
  documents::LoadDayLog(p, 0);
  const auto whole = [&f] {
    store::Document d;
    EXPECT_EQ(store::LoadQuietly(f.tree.Path(kLog), true, d), 0);
    stats::LogoffSums logoffs;
    stats::NodeCounter nodes;
    store::ForEachFileLine(d, [&](std::string_view line) {
      if (line.starts_with("@-")) stats::AddLogoffLine(line, logoffs);
      nodes.Add(line);
    });
    return stats::DayCounts{
        d.Dialect, stats::CountEvents(d), stats::CountHours(d), stats::CountWatchedCalls("John Doe", d),
        logoffs,   nodes.Counts()};
  };
  // The load's pass and the first screen's groups: the watch's alert (the
  // load's last step) counted the calls without reading the 94 groups again.
  const uint64_t reads = p.doc.Text->cache.GroupsRead();
  EXPECT_LE(reads, 3u);
  stats::DayCounts day = documents::DayFigures(p);
  EXPECT_EQ(day.events[stats::Event::UserLogons], 3000);
  EXPECT_EQ(day.events[stats::Event::Connection14400], 3000);
  EXPECT_EQ(day.watchedCalls, 3000);
  EXPECT_TRUE(day == whole());
  f.backend.AddKey(' ');
  f.Press('q');
  EXPECT_EQ(p.doc.Text->cache.GroupsRead(), reads) << "Quick Stats read the file again";

  f.Press(79);
  f.Append(kLog, "++ (0012)  JOHN");  // a line the file has not ended
  ASSERT_TRUE(f.Change());
  day = documents::DayFigures(p);
  EXPECT_EQ(day.events[stats::Event::UserLogons], 3001);
  EXPECT_EQ(day.watchedCalls, 3000);
  EXPECT_TRUE(day == whole());
  f.Append(kLog, " DOE                   Logon 1235 - 1\r\n@- 07:45p  T: 30\r\n");
  ASSERT_TRUE(f.Change());
  day = documents::DayFigures(p);
  EXPECT_EQ(day.events[stats::Event::UserLogons], 3001) << "the line completed is counted once";
  EXPECT_EQ(day.events[stats::Event::ModemConnectionTerminated], 1);
  EXPECT_EQ(day.watchedCalls, 3001);
  EXPECT_TRUE(day == whole());
}

TEST(Follow, ElsewhereTheWindowStaysAndTheStatusRowChanges) {
  Following f(100);
  f.Press(81);  // lines 21 to 42
  const auto window = f.Window();
  f.Append(kLog, Lines(100, 150));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Window(), window);
  EXPECT_EQ(f.View().CurLine, 42);
  EXPECT_NE(f.Status().find("Line: 42 of: " + std::to_string(149 + 11)), std::string::npos) << f.Status();
}

TEST(Follow, TruncationAndReplacementLoadFromTheStart) {
  {
    Following f(200);
    f.Press(81);
    f.Press(81);                      // bottom line 63
    f.tree.Write(kLog, Lines(0, 5));  // truncated
    ASSERT_TRUE(f.Change());
    EXPECT_EQ(f.P().doc.FileLines, 5);
    EXPECT_EQ(f.View().CurLine, 21);  // kept where it can be: the first page
    EXPECT_EQ(f.Row(4, 1, 10), "line 00000");
    EXPECT_EQ(f.Row(9, 1, 1), "╔");  // the logon list follows the five lines
  }
  {
    Following f(200);
    f.Press(81);  // bottom line 42
    // Replaced: a new file renamed over the old one, as log rotation does.
    f.tree.Write("data/logs/new.tmp", "REPLACED\r\n" + Lines(1, 300));
    std::filesystem::rename(f.tree.Path("data/logs/new.tmp"), f.tree.Path(kLog));
    ASSERT_TRUE(f.Change());
    EXPECT_EQ(f.P().doc.FileLines, 300);
    EXPECT_EQ(f.View().CurLine, 42);
    EXPECT_EQ(std::string(store::LineText(f.P().doc, 0)), "REPLACED");
    f.Press(71);
    EXPECT_EQ(f.Row(4, 1, 8), "REPLACED");
  }
}

// A file that shrank is read from its start: the caller's logon line in
// view is looked for afresh even where the window did not move.
TEST(Follow, AfterATruncationTheCallerInViewIsLookedForAfresh) {
  const auto log = [](int logonAt, const char* name) {
    std::string s;
    for (int i = 0; i < 60; ++i)
      s += (i == logonAt ? "++ (0012)  " + std::string(name) + "  Logon 1 - 1" : Viewer::Numbered(i)) + "\r\n";
    return s;
  };
  Following f(0);
  f.tree.Write(kLog, log(10, "JOHN DOE") + Lines(60, 200));
  ASSERT_TRUE(f.Change());
  f.Press(71);
  f.Press(81);  // bottom line 42, top line 21: the logon at 10 is the caller's
  ASSERT_NE(f.Row(2).find("JOHN DOE"), std::string::npos) << f.Row(2);
  f.tree.Write(kLog, log(15, "JANE ROE") + Lines(60, 100));  // shorter, the same file
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.View().CurLine, 42);
  EXPECT_NE(f.Row(2).find("JANE ROE"), std::string::npos) << f.Row(2);
}

TEST(Follow, TheLogonListIsAppendedAfreshWhole) {
  Following f(40, 3);
  f.Append(kLol, LolLines(5).substr(LolLines(3).size()));  // two callers logged off
  ASSERT_TRUE(f.Change());
  const store::Document& d = f.P().doc;
  EXPECT_EQ(d.Mem.LolStart, 40);
  EXPECT_EQ(d.LastLine, 40 + 7 + 5);  // header, five callers, ruler
  EXPECT_EQ(std::string(store::LineText(d, 40 + 7 + 4)).rfind("| CALLER 4", 0), 0u);
  EXPECT_EQ(std::string(store::LineText(d, d.LastLine)).rfind(console::Cp437("────"), 0), 0u);
}

// A log that only grew is read on from where it was loaded: its first
// lines stay where they were, a line the BBS had not finished is completed
// once, and the document is the whole load's.
TEST(Follow, AGrownLogIsReadOnWhereItsLoadEnded) {
  Following f(100);
  f.Press(79);
  const auto* first = f.FirstText();
  f.Append(kLog, "++ (0012)  JOHN DOE   Lo");
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 24), "++ (0012)  JOHN DOE   Lo");
  f.Append(kLog, "gon 1234 - 1\r");
  ASSERT_TRUE(f.Change());
  f.Append(kLog, "\n" + Lines(101, 103));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.FirstText(), first);
  EXPECT_EQ(f.FromWhole(), "");
  EXPECT_EQ(f.Row(23, 1, 36), "++ (0012)  JOHN DOE   Logon 1234 - 1");
  EXPECT_EQ(f.Row(24, 1, 10), "line 00101");
  EXPECT_EQ(f.Row(25, 1, 10), "line 00102");
  EXPECT_EQ(f.View().CurLine, 102);
  EXPECT_NE(f.Status().find("Line: 102 of: " + std::to_string(102 + 11)), std::string::npos) << f.Status();
}

// Whatever else changed, the log is loaded whole again, as a new load of it.
TEST(Follow, AnyOtherChangeLoadsTheLogWhole) {
  struct Case {
    const char* name;
    void (*change)(Following&);
  };
  const Case cases[] = {
      {"truncated, then regrown longer", [](Following& f) { f.tree.Write(kLog, "NEW DAY\r\n" + Lines(0, 900)); }},
      {"rewritten at the same size",
       [](Following& f) {
         std::string log = Lines(0, 500);
         log[0] = 'L';
         f.tree.Write(kLog, log);
       }},
      {"replaced by a file of the same size",
       [](Following& f) {
         std::string log = Lines(0, 500);
         log[1] = 'I';
         f.tree.Write("data/logs/new.tmp", log);
         std::filesystem::rename(f.tree.Path("data/logs/new.tmp"), f.tree.Path(kLog));
       }},
      {"replaced by a longer file that ends in the same bytes",
       [](Following& f) {
         std::string log = Lines(0, 500) + Lines(500, 510);
         log[0] = 'L';
         f.tree.Write("data/logs/new.tmp", log);
         std::filesystem::rename(f.tree.Path("data/logs/new.tmp"), f.tree.Path(kLog));
       }},
      {"grown while its logon list changed",
       [](Following& f) {
         f.Append(kLog, Lines(500, 510));
         f.Append(kLol, LolLines(4).substr(LolLines(3).size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Following f(500);
    f.Press(79);
    const auto* first = f.FirstText();
    c.change(f);
    ASSERT_TRUE(f.Change());
    EXPECT_NE(f.FirstText(), first);
    EXPECT_EQ(f.FromWhole(), "");
  }
}

TEST(Follow, ABurstOfWritesGivesFourReloadsASecondAtMost) {
  Following f(100);
  f.Press(79);
  uint64_t before = f.backend.ClockMs();
  f.Append(kLog, Lines(100, 101));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.backend.ClockMs(), before);  // after a quiet spell: at once
  before = f.backend.ClockMs();
  for (int i = 101; i < 109; ++i) {
    f.Append(kLog, Lines(i, i + 1));
    ASSERT_TRUE(f.Change());
  }
  EXPECT_GE(f.backend.ClockMs() - before, 8u * documents::kReloadGapMs);
  EXPECT_EQ(f.Row(25, 1, 10), "line 00108");
}

// Within a burst the follow does not wait: it notes when the next reload
// falls due and returns, so a key pressed meanwhile is answered at once;
// the viewer's wait wakes at that moment, before the next second, and
// reloads.
TEST(Follow, ABurstHoldsNoKey) {
  Following f(100);
  f.Press(79);
  f.Append(kLog, Lines(100, 101));
  ASSERT_TRUE(f.Change());  // after a quiet spell: at once
  const uint64_t reloaded = f.backend.ClockMs();
  f.Append(kLog, Lines(101, 102));
  f.backend.ScheduleFileChange(0);
  ASSERT_TRUE(f.backend.TakeFileChange());
  EXPECT_FALSE(documents::FollowChanges(f.P()));  // within the gap: nothing yet, and no time spent
  EXPECT_EQ(f.backend.ClockMs(), reloaded);
  EXPECT_EQ(f.P().follow.reloadDueMs, reloaded + documents::kReloadGapMs);
  f.Press(71);  // Home, answered now
  EXPECT_EQ(f.Row(4, 1, 10), "line 00000");
  EXPECT_EQ(f.backend.ClockMs(), reloaded);
  EXPECT_EQ(f.P().doc.FileLines, 101);

  const uint32_t second = f.backend.Clock();
  f.backend.AddExtended(HeadlessBackend::kF10, second + 1);
  f.View().KeyCode = 32;
  app::KeyLoop(f.P());
  EXPECT_EQ(f.P().doc.FileLines, 102);
  EXPECT_EQ(f.P().follow.reloadDueMs, 0u);
  // woken when it fell due
  EXPECT_EQ(f.P().follow.lastReloadMs, reloaded + documents::kReloadGapMs);
}

// A change that changed nothing starts no gap: the next real one is
// loaded at once.
TEST(Follow, AChangeOfNothingStartsNoGap) {
  Following f(100);
  f.Press(79);
  EXPECT_FALSE(f.Change());
  f.Append(kLog, Lines(100, 101));
  const uint64_t before = f.backend.ClockMs();
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.backend.ClockMs(), before);
  EXPECT_EQ(f.Row(25, 1, 10), "line 00100");
}

TEST(Follow, AFailedReloadKeepsWhatIsShown) {
  Following f(100);
  f.Press(81);
  const auto window = f.Window();
  const std::string status = f.Status();
  std::filesystem::remove(f.tree.Path(kLog));
  std::filesystem::create_directory(f.tree.Path(kLog));  // no file in its place
  EXPECT_FALSE(f.Change());
  EXPECT_EQ(f.Window(), window);
  EXPECT_EQ(f.Status(), status);
  EXPECT_EQ(f.P().doc.FileLines, 100);
  EXPECT_EQ(std::string(store::LineText(f.P().doc, 99)), "line 00099");
  // A log of short lines whose index outgrows the memory left, though the
  // figure for a log of its size fits: its load fails, and the same.
  std::filesystem::remove(f.tree.Path(kLog));
  std::string shortLines;
  for (int i = 0; i < 200000; ++i) shortLines += "x\r\n";
  f.tree.Write(kLog, shortLines);
  const uint64_t plenty = f.backend.FreeMemory();
  f.backend.SetFreeMemory(store::ModelBytesFor(shortLines.size()));
  EXPECT_FALSE(f.Change());
  EXPECT_EQ(f.Window(), window);
  EXPECT_EQ(f.P().doc.FileLines, 100);
  EXPECT_EQ(std::string(store::LineText(f.P().doc, 99)), "line 00099");
  f.backend.SetFreeMemory(plenty);
  // An unchanged file is not reloaded at all.
  std::filesystem::remove(f.tree.Path(kLog));
  f.tree.Write(kLog, Lines(0, 100));
  ASSERT_TRUE(f.Change());
  EXPECT_FALSE(f.Change());
}

TEST(Follow, APanelOpenDuringAChangeIsNotDrawnOver) {
  Following f(100);
  f.Press(79);
  f.backend.record = true;
  const uint32_t start = f.backend.Clock();
  f.backend.AddExtended(HeadlessBackend::kF1, start);  // the help panel
  f.backend.ScheduleFileChange(start + 2, [&f] { f.Append(kLog, Lines(100, 110)); });
  f.backend.AddKey(' ', start + 4);  // closes it
  f.backend.AddExtended(HeadlessBackend::kF10, start + 6);
  app::KeyLoop(f.P());
  const auto* during = f.backend.LastAt(start + 3);
  ASSERT_NE(during, nullptr);
  EXPECT_EQ(during->Text(4, 5, 6), "┌─");
  EXPECT_NE(during->Text(3).find("Line: 110 of: 110"), std::string::npos) << during->Text(3);
  const auto* after = f.backend.LastAt(start + 5);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Text(25, 1, 10), "line 00109");
  EXPECT_NE(after->Text(3).find("Line: 109 of: 120"), std::string::npos) << after->Text(3);
}

TEST(Follow, NewLinesAreNotKeysTheTimeOutStillEnds) {
  Following f(100);
  f.Press(79);
  f.P().scheme.TimeOut = 30;
  const uint32_t start = f.backend.Clock();
  for (uint32_t s = 1; s <= 40; ++s)
    f.backend.ScheduleFileChange(start + s, [&f, s] { f.Append(kLog, Lines(100 + s, 101 + s)); });
  f.View().KeyCode = 32;
  app::KeyLoop(f.P());  // no key at all: the time-out ends it
  EXPECT_EQ(f.View().KeyCode, 68);
  EXPECT_EQ(f.backend.Clock(), start + 30);
  EXPECT_GE(f.P().doc.FileLines, 125);
}

TEST(Follow, AReloadDuringTheCountdownKeepsThePanelAndItsSteps) {
  Following f(100);
  f.Press(79);
  f.P().scheme.TimeOut = 20;
  f.backend.record = true;
  const uint32_t start = f.backend.Clock();
  // "1∙2∙3∙" are up
  f.backend.ScheduleFileChange(start + 13, [&f] { f.Append(kLog, Lines(100, 105)); });
  f.backend.AddExtended(HeadlessBackend::kF10, start + 16);
  app::KeyLoop(f.P());
  const auto* after = f.backend.LastAt(start + 15);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Text(10, 25, 53), "│ Ten seconds to Synchronet │");
  EXPECT_EQ(after->Text(12, 26, 35), "1∙2∙3∙4∙5∙");
  EXPECT_EQ(after->Text(25, 1, 10), "line 00104");     // the new lines under it
  EXPECT_EQ(f.Row(10, 25, 53), std::string(29, ' '));  // gone after the key
  EXPECT_EQ(f.Row(10, 1, 10), "line 00089");
}

TEST(Follow, AtMidnightTheNewDaysLogIsOpenedOnlyWhileFollowing) {
  for (const bool atEnd : {true, false}) {
    SCOPED_TRACE(atEnd ? "following the end" : "elsewhere");
    Following f(100);
    if (atEnd) f.Press(79);
    f.backend.SetDate({1996, 3, 16});
    f.tree.Write("data/logs/031696.log", Lines(0, 3));
    const std::string before = f.P().paths.CurrentPath;
    f.Change();
    if (!atEnd) {
      EXPECT_EQ(f.P().paths.CurrentPath, before);
      EXPECT_EQ(f.P().doc.FileLines, 100);
      continue;
    }
    EXPECT_EQ(f.P().paths.CurrentPath, documents::DayLogName(f.P().paths.LogsDir, {1996, 3, 16}, 0));
    EXPECT_EQ(f.P().doc.FileLines, 3);
    EXPECT_EQ(f.P().paths.PreviousPath, before);
    EXPECT_EQ(f.backend.WatchedPath(), f.tree.Path("data/logs/031696.log"));
    EXPECT_EQ(f.Row(4, 1, 10), "line 00000");
    // 1 shows the log just left.
    f.backend.AddKey('x');  // for the user watch's panel, if it shows
    f.Press('1');
    EXPECT_EQ(f.P().paths.CurrentPath, before);
    EXPECT_EQ(f.P().doc.FileLines, 100);
  }
}

}  // namespace

// A filter stays on through a reload: at the end of the matching lines, the
// new ones that match scroll in; elsewhere the window stays. The status row
// counts them.
TEST(FollowWithAFilter, NewMatchingLinesComeInAndTheFilterStays) {
  Following f(300);
  f.backend.AddKeys("7\r");
  f.Press('f');  // the lines holding a 7: 57 of the first 300
  f.Press(79);   // End: line 297 at the bottom
  EXPECT_EQ(f.Row(25, 1, 10), "line 00297");
  f.Append(kLog, Lines(300, 330));  // 307, 317 and 327 match
  ASSERT_TRUE(f.Change());
  EXPECT_TRUE(f.P().filter.On());
  EXPECT_EQ(f.P().filter.whole.FileLines, 330);
  EXPECT_EQ(f.Row(25, 1, 10), "line 00327");
  EXPECT_EQ(f.Row(24, 1, 10), "line 00317");
  EXPECT_EQ(f.Status().rfind("Filter \"7\" 60 lines  Line: 327 of: ", 0), 0u) << f.Status();

  f.Press(72);                      // one line up: no longer at the end
  f.Append(kLog, Lines(330, 340));  // 337 matches, below the window
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 10), "line 00317");
  EXPECT_EQ(f.Status().rfind("Filter \"7\" 61 lines  Line: 317 of: ", 0), 0u) << f.Status();
}

namespace {

// A day's lines from..to - 1: a caller's logon every tenth line, an error
// where n % 7 is 3, numbered lines between.
std::string CallsAndErrors(int from, int to) {
  std::string s;
  for (int i = from; i < to; ++i) {
    if (i % 10 == 0) s += "++ (0012)  USER " + std::to_string(i) + "   Logon\r\n";
    else if (i % 7 == 3) s += "!! ERROR " + std::to_string(i) + "\r\n";
    else s += Viewer::Numbered(i) + "\r\n";
  }
  return s;
}

struct UserRowCase {
  const char* what;
  std::vector<uint16_t> moves;  // after the filter and its context, before the log grows
  const char* userRow;          // the first status row's first 40 columns
};

}  // namespace

// The "User:" row of an "!!" filter with two lines of context after the log
// grew under it names the logon line a fresh viewer shows for the same window
// and the same keys: at the end, the call End names (the logon line above the
// last line but one), not the one above the window's top row.
TEST(FollowWithAFilter, TheUserRowIsAFreshViewersAfterTheLogGrows) {
  // clang-format off
  const UserRowCase cases[] = {
      {"at the end",         {79}, "User:        ++ (0012)  USER 250   Logon"},
      {"on the first page",  {},   "User:        ++ (0012)  USER 130   Logon"},
      {"a page down",        {81}, "User:        ++ (0012)  USER 170   Logon"},
  };
  // clang-format on
  for (const UserRowCase& c : cases) {
    const auto filtered = [&c](Following& v) {
      v.backend.AddKeys("!!\r");
      v.Press('f');
      v.backend.AddKeys("2\r");
      v.Press('c');
      for (uint16_t key : c.moves) v.Press(key);
    };
    Following followed(CallsAndErrors(0, 200));
    filtered(followed);
    followed.Append(kLog, CallsAndErrors(200, 260));
    ASSERT_TRUE(followed.Change()) << c.what;
    viewer::DrawStatusRows(followed.P());

    Following fresh(CallsAndErrors(0, 260));
    filtered(fresh);
    viewer::DrawStatusRows(fresh.P());
    EXPECT_EQ(followed.Window(), fresh.Window()) << c.what;
    EXPECT_EQ(followed.Row(2, 1, 40), c.userRow) << c.what;
    EXPECT_EQ(fresh.Row(2, 1, 40), c.userRow) << c.what;
  }
}

namespace {

constexpr const char* kJohnsCall = "++ (0012)  JOHN DOE                   Logon 1234 - 1\r\n";

// Today's log with one call of the watched user, opened with t as the
// viewer opens it (the alert answered no).
struct Watching : Following {
  Watching() : Following(100) {
    Append(kLog, kJohnsCall);
    P().scheme.UserWatchName = "JOHN DOE";
    backend.AddKey('n');
    documents::OpenDailyLog(P(), 0, false);
    documents::FollowShownDocument(P());
  }
  int Alerts() const {
    int n = 0;
    for (const auto& fr : backend.frames)
      for (int row = 1; row <= 25; ++row) n += fr.Text(row).find("User Watch Alert") != std::string::npos ? 1 : 0;
    return n;
  }
};

// A watched user's call that arrives while the log is followed: one bell and
// "JOHN DOE has called 2 times" on the first status row, until the next key,
// which then does its own command (Home: the first page).
// The pattern filter's pattern gives up on a line read on or reloaded: the
// line is left out, the matching lines after it come in, and the first status
// row tells the line once; a later such line is told in its turn.
TEST(FollowWithAFilter, ALineThePatternGivesUpOnIsToldOnceAndTheLinesAfterItStay) {
  const std::string costly = std::string(40, 'a') + "cb\r\n";  // (a|a)*\1b gives up on it
  Following f(300);
  ASSERT_TRUE(documents::ApplyFilter(f.P(), program::FilterKind::kPattern, "^(a|a)*\\1b|7$"));
  f.Press(79);  // End
  EXPECT_EQ(f.Row(25, 1, 10), "line 00297");
  f.Append(kLog, Lines(300, 310) + costly + Lines(311, 330));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 10), "line 00327");
  EXPECT_EQ(f.Row(24, 1, 10), "line 00317");
  EXPECT_EQ(f.Row(23, 1, 10), "line 00307");
  EXPECT_EQ(f.Row(2).rfind("The pattern is too costly at line 310.", 0), 0u) << f.Row(2);

  f.P().notice.text.clear();  // as the key loop does at the next key
  f.Append(kLog, Lines(330, 340));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 10), "line 00337");
  EXPECT_EQ(f.Row(2).find("costly"), std::string::npos) << "told once: " << f.Row(2);

  f.Append(kLog, costly + Lines(341, 350));
  ASSERT_TRUE(f.Change());
  EXPECT_EQ(f.Row(25, 1, 10), "line 00347");
  EXPECT_EQ(f.Row(2).rfind("The pattern is too costly at line 340.", 0), 0u) << f.Row(2);
}

TEST(FollowWatch, ACallThatArrivesGivesOneBellAndANoticeUntilTheNextKey) {
  Watching f;
  f.Press(79);
  f.backend.record = true;
  const size_t bells = f.backend.bellSeconds.size();
  const uint32_t start = f.backend.Clock();
  f.backend.ScheduleFileChange(start + 2, [&f] { f.Append(kLog, kJohnsCall); });
  // no new call
  f.backend.ScheduleFileChange(start + 3, [&f] { f.Append(kLog, Lines(200, 201)); });
  f.backend.AddExtended(HeadlessBackend::kHome, start + 5);
  // after the key
  f.backend.ScheduleFileChange(start + 6, [&f] { f.Append(kLog, Lines(201, 202)); });
  f.backend.AddExtended(HeadlessBackend::kF10, start + 8);
  app::KeyLoop(f.P());
  EXPECT_EQ(f.backend.bellSeconds.size(), bells + 1);
  for (const uint32_t s : {start + 2, start + 4}) {
    const auto* during = f.backend.LastAt(s);
    ASSERT_NE(during, nullptr) << s;
    EXPECT_EQ(during->Text(2, 1, 27), "JOHN DOE has called 2 times") << s;
    EXPECT_EQ(during->Attrs(2, 1, 1), "1C");    // light red on blue
    EXPECT_EQ(during->Attrs(2, 10, 10), "1E");  // yellow on blue
  }
  const auto* after = f.backend.LastAt(start + 7);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Text(2).find("has called"), std::string::npos) << after->Text(2);
  EXPECT_EQ(after->Text(4, 1, 10), "line 00000");  // Home did its own command
  EXPECT_EQ(f.Alerts(), 0);
  EXPECT_EQ(f.backend.KeysLeft(), 0u);
}

// The calls are counted once each as the log grows: a logon line the BBS
// has not finished is counted as it stands and not again once finished, and
// a log loaded whole again is counted afresh.
TEST(FollowWatch, EachCallIsCountedOnceAsTheLogGrowsAndAfreshAfterAReload) {
  Watching f;
  f.Press(79);
  struct Step {
    const char* what;
    std::string bytes;
    bool whole;  // the log written afresh instead of appended to
    int told;
  };
  const std::string call = kJohnsCall;
  const Step steps[] = {
      {"a logon line begun, the name not yet whole", call.substr(0, 16), false, 1},
      {"the same line finished", call.substr(16), false, 2},
      {"lines without a call", Lines(200, 230), false, 2},
      {"a logon line whose name is already there", call.substr(0, 30), false, 3},
      {"that line finished", call.substr(30), false, 3},
      // Longer than before, its last call past the lines counted before.
      {"the log rewritten with three calls", Lines(0, 100) + call + call + Lines(100, 200) + call, true, 3},
      {"and one more", call, false, 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.whole) {
      f.tree.Write(kLog, s.bytes);
    } else {
      f.Append(kLog, s.bytes);
    }
    ASSERT_TRUE(f.Change(&app::FollowChangesAndWatch));
    EXPECT_EQ(f.P().watch.told, s.told);
    EXPECT_EQ(f.FromWhole(), "");
  }
}

// t again raises the alert only when there are calls since the last alert
// or notice: none at first, then one after a new call.
TEST(FollowWatch, TodaysLogAgainAlertsOnlyForNewCalls) {
  Watching f;
  f.backend.record = true;
  f.Press('t');
  f.Press('0');
  EXPECT_EQ(f.Alerts(), 0);
  EXPECT_EQ(f.backend.KeysLeft(), 0u);
  f.Append(kLog, kJohnsCall);
  f.backend.AddKey('n');  // the answer to the alert
  f.Press('t');
  EXPECT_GT(f.Alerts(), 0);
  EXPECT_EQ(f.backend.KeysLeft(), 0u);
}

}  // namespace
