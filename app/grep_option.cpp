#include "app/grep_option.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/log_days.h"
#include "app/parallel_days.h"
#include "app/stats_option.h"
#include "console/charset.h"
#include "console/cp437.h"
#include "console/invariants.h"
#include "console/shown_text.h"
#include "documents/doc_select.h"
#include "store/document.h"
#include "store/line_runs.h"
#include "store/parallel_jobs.h"
#include "store/text_file.h"

namespace app {
namespace {

constexpr std::string_view kGrepUsage = "usage: lomvik --grep PATTERN [--days N] [--raw]   (N from 1)\n";
constexpr int kUsageCode = 2;

struct GrepRequest {
  std::string_view pattern;
  int days = 1;
  bool raw = false;  // the lines' bytes as they are, on a terminal too
};

// The pattern is the one argument that is not "--days N" or "--raw"; one
// that begins with "-" is taken as the pattern only after "--".
std::optional<GrepRequest> ParseGrepArguments(std::span<const std::string_view> args) {
  GrepRequest r;
  bool havePattern = false, endOfOptions = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!endOfOptions && a == "--days" && i + 1 < args.size()) {
      const std::optional<int> n = DayCountArgument(args[++i]);
      if (!n) return std::nullopt;
      r.days = *n;
    } else if (!endOfOptions && a == "--raw") {
      r.raw = true;
    } else if (!endOfOptions && a == "--") {
      endOfOptions = true;
    } else if (!havePattern && (endOfOptions || !a.starts_with('-'))) {
      r.pattern = a;
      havePattern = true;
    } else {
      return std::nullopt;
    }
  }
  if (!havePattern) return std::nullopt;
  return r;
}

// "MMDDYY" of the day `back` days before today.
std::string DayStamp(console::Date today, int back) {
  const console::Date d = documents::DaysBefore(today, back);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", d.month % 100, d.day % 100, d.year % 100);
  return stamp;
}

// The days' printed lines passed on in day order while the days are read,
// on whichever threads: the text of the first day not yet done goes on as it
// comes, that of a later day waits until every day before it is done, and a
// later day that has kMostWaiting bytes waiting waits itself for its turn.
class DayOrder {
 public:
  static constexpr size_t kMostWaiting = 1024 * 1024;

  DayOrder(int days, const GrepSink& sink) : waiting_(static_cast<size_t>(days)), sink_(sink) {}

  // Day `day`'s next text, taken from `text` (left empty). The first day not
  // done is always running (the days are taken in order), so a day that
  // waits here always gets its turn.
  void Put(int day, std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    Waiting& w = waiting_[static_cast<size_t>(day)];
    turn_.wait(lock, [&] { return day == head_ || day > stopAt_ || w.text.size() + text.size() <= kMostWaiting; });
    if (day > stopAt_) {
      w.text = std::string();
    } else if (day == head_) {
      sink_(text);
    } else {
      w.text += text;
    }
    text.clear();
  }

  // The run stops in day `day`: no later day's text is passed on.
  void Stop(int day) {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopAt_ = std::min(stopAt_, day);
    turn_.notify_all();
  }

  // Whether the run stopped in a day before `day`.
  bool StoppedBefore(int day) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return stopAt_ < day;
  }

  // Day `day` has put all its text (or will put no more: it failed).
  void Done(int day) {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_[static_cast<size_t>(day)].done = true;
    while (head_ < static_cast<int>(waiting_.size()) && waiting_[static_cast<size_t>(head_)].done) {
      ++head_;
      if (head_ < static_cast<int>(waiting_.size()) && head_ <= stopAt_) Flush(waiting_[static_cast<size_t>(head_)]);
    }
    turn_.notify_all();
  }

 private:
  struct Waiting {
    std::string text;
    bool done = false;
  };

  void Flush(Waiting& w) {
    if (!w.text.empty()) sink_(w.text);
    w.text = std::string();
  }

  std::mutex mutex_;
  std::condition_variable turn_;  // the head moved on
  std::vector<Waiting> waiting_;
  int head_ = 0;                                  // the first day not done
  int stopAt_ = std::numeric_limits<int>::max();  // the first day that stopped the run
  const GrepSink& sink_;
};

// A day's printed text is passed on once it holds this much (and its
// buffer, never longer than this and a line, is kept for the next).
constexpr size_t kPassOnBytes = 64 * 1024;
constexpr size_t kLongestPrinted = 512;  // "MMDDYY:", a number, ":", a piece and its line feed

// One day's log as it is read: the lines that match printed into the
// day's text, each numbered by the loader's pieces before it, and passed on
// in parts.
class DayGrep {
 public:
  DayGrep(pattern::LineSearch& search, std::string_view stamp, DayOrder& order, int day, GrepResult& r)
      : search_(search),
        stamp_(stamp),
        order_(order),
        day_(day),
        r_(r),
        emptyMatches_(search.Line().Matches(store::kEmptyFileLine)) {
    out_.reserve(kPassOnBytes + kLongestPrinted);
  }

  // Passes on what is left of the day's text.
  void Finish() { order_.Put(day_, out_); }

  // The number of the line the pattern gave up on, which ends the day.
  std::optional<uint64_t> Costly() const { return costly_; }
  // Whether the day reads on: no line of it, nor of a day before, stopped the run.
  bool ReadsOn() { return !costly_ && !order_.StoppedBefore(day_); }

  void Take(const store::LineRun& run) {
    if (run.wholeLines) {
      WholeLines(run.bytes);
    } else {
      Piecewise(run.bytes, false);
    }
  }

 private:
  // A run of lines, each ending with its line feed: searched through, and
  // only the lines the search cannot judge (empty, or longer than a piece)
  // and the line of each hit looked at alone.
  void WholeLines(std::string_view run) {
    size_t from = 0;
    while (from < run.size() && !costly_) {
      const pattern::LineSearch::Hit hit = search_.Next(run, from);
      if (hit.begin >= run.size()) {
        PassOver(run, from, run.size());
        return;
      }
      const auto* lf = static_cast<const char*>(std::memchr(run.data() + hit.begin, '\n', run.size() - hit.begin));
      LOMVIK_INVARIANT(lf != nullptr);
      const size_t lineEnd = static_cast<size_t>(lf - run.data());
      const auto* before = static_cast<const char*>(::memrchr(run.data() + from, '\n', hit.begin - from));
      const size_t lineStart = before == nullptr ? from : static_cast<size_t>(before - run.data()) + 1;
      PassOver(run, from, lineStart);
      HitLine(run.substr(lineStart, lineEnd - lineStart), hit, lineStart);
      from = lineEnd + 1;
    }
  }

  // The lines of run[from, to), none of which holds a hit.
  void PassOver(std::string_view run, size_t from, size_t to) {
    while (from < to && !costly_) {
      const auto* lf = static_cast<const char*>(std::memchr(run.data() + from, '\n', to - from));
      LOMVIK_INVARIANT(lf != nullptr);
      const size_t end = static_cast<size_t>(lf - run.data());
      const std::string_view line = run.substr(from, end - from);
      if (Judged(line)) {
        ++line_;
      } else {
        Piecewise(line, true);
      }
      from = end + 1;
    }
  }

  // The line (without its line feed) where a hit begins at `at` in the run.
  void HitLine(std::string_view line, const pattern::LineSearch::Hit& hit, size_t at) {
    if (!Judged(line)) {
      Piecewise(line, true);
      return;
    }
    const std::string_view text = WithoutReturn(line);
    const bool within = hit.proven && hit.end <= at + text.size();
    if (within) {
      Print(text);
      ++line_;
    } else {
      LineAlone(text);
    }
  }

  // A line's text (or a piece of it) matched alone: printed, passed over,
  // or where the pattern gave up, which ends the day.
  void LineAlone(std::string_view text) {
    switch (search_.Line().Test(text)) {
      case pattern::Regex::Outcome::kFound: Print(text); break;
      case pattern::Regex::Outcome::kNone: break;
      case pattern::Regex::Outcome::kGaveUp: costly_ = line_; return;
    }
    ++line_;
  }

  // Whether the search through a run answers for the line: its text is the
  // loader's one piece of it, not the empty line's stand-in nor pieces.
  static bool Judged(std::string_view line) {
    const size_t chars = WithoutReturn(line).size();
    return chars > 0 && chars < store::kPieceChars;
  }

  static std::string_view WithoutReturn(std::string_view line) {
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
  }

  // A line (or the part of one a run gives) matched a piece at a time.
  void Piecewise(std::string_view line, bool ended) {
    store::ForEachPiece(line, ended, [this](std::string_view piece) {
      if (costly_) return;
      if (piece.data() != store::kEmptyFileLine) {
        LineAlone(piece);
        return;
      }
      if (emptyMatches_) Print(piece);
      ++line_;
    });
  }

  void Print(std::string_view text) {
    char number[24];
    const std::to_chars_result n = std::to_chars(number, number + sizeof number, line_);
    out_ += stamp_;
    out_.append(number, n.ptr);
    out_ += ':';
    out_ += text;
    out_ += '\n';
    r_.matched = true;
    if (out_.size() >= kPassOnBytes) order_.Put(day_, out_);
  }

  pattern::LineSearch& search_;
  std::string_view stamp_;  // "MMDDYY:"
  DayOrder& order_;
  const int day_;
  std::string out_;  // printed, not passed on yet
  GrepResult& r_;
  const bool emptyMatches_;         // the empty line's " " matches
  uint64_t line_ = 0;               // the number of the next piece
  std::optional<uint64_t> costly_;  // the piece the pattern gave up on
};

// The file name of a log's path: "MMDDYY.log".
std::string_view LogName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// One day's log at `path`: its matching lines put in `order`, the rest of
// what it gave in r.
void GrepDay(pattern::LineSearch& search, const std::string& path, console::Date today, int back, DayOrder& order,
             GrepResult& r) {
  int reason = 0;
  try {
    store::LineRuns runs;
    if (runs.Open(path)) {
      r.anyRead = true;
      const std::string stamp = DayStamp(today, back) + ":";
      DayGrep day(search, stamp, order, back, r);
      for (store::LineRun run = runs.Next(); !run.bytes.empty() && day.ReadsOn(); run = runs.Next()) day.Take(run);
      if (const std::optional<uint64_t> n = day.Costly()) {
        order.Stop(back);
        r.costly = "Lomvik: the pattern is too costly at line " + std::to_string(*n) + " of " +
                   std::string(LogName(store::ResolvePath(path, store::Unmatched::kLowerCase))) + ".\n";
      }
      day.Finish();
      return;
    }
    reason = runs.Error() != 0 ? runs.Error() : ENOENT;
  } catch (const std::bad_alloc&) {
    r = GrepResult{};  // the day as one that could not be read at all, but what it passed on
    reason = ENOMEM;
  }
  if (reason != ENOENT) {
    r.problems += "Lomvik: cannot read " + store::ResolvePath(path, store::Unmatched::kLowerCase) + ": " +
                  store::ReadReason(reason) + ".\n";
  }
}

// Threads for the days: one for each kBytesPerThread of their logs, up to
// what JobThreads allows; a thread's start and memory cost more than a
// smaller share of reading saves.
constexpr uint64_t kBytesPerThread = 16 * 1024 * 1024;
unsigned GrepThreads(const std::vector<std::string>& paths) {
  store::PathResolver files;  // a folder listed once, and only for a name not found as spelt
  uint64_t bytes = 0;
  for (const std::string& path : paths) {
    struct stat st;
    const std::string found = files.Resolve(path);
    if (::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes += static_cast<uint64_t>(st.st_size);
  }
  const uint64_t wanted = 1 + bytes / kBytesPerThread;
  return static_cast<unsigned>(std::min<uint64_t>(wanted, store::JobThreads(kMostDayThreads)));
}

// How the run speaks the terminal's characters: the encoding of the lines
// printed, whether their controls are shown (on a terminal, unless --raw) or
// written as they are, and whether the pattern comes in UTF-8, as typed
// keys do (console::TypesUtf8), to be made CP437 like the logs.
struct GrepEncoding {
  console::Charset charset = console::Charset::kCp437;
  bool showControls = false;
  bool patternUtf8 = false;
};

GrepEncoding EncodingOfRun(bool raw) {
  const char* term = std::getenv("TERM");
  const std::string_view type = term != nullptr ? term : "";
  const bool utf8Locale = console::LoadedLocaleIsUtf8();
  const bool onTerminal = ::isatty(STDOUT_FILENO) != 0;
  GrepEncoding e;
  e.charset = console::LineOptionCharset(type, utf8Locale, std::getenv("LOMVIK_CHARSET"), onTerminal && !raw);
  e.showControls = onTerminal && !raw;
  e.patternUtf8 = console::TypesUtf8(type, utf8Locale, e.charset);
  return e;
}

// The pattern as the logs' CP437 bytes; nothing, told on standard error,
// where it holds a character CP437 has not or is not UTF-8.
std::optional<std::string> PatternInCp437(std::string_view pattern, const GrepEncoding& e) {
  if (!e.patternUtf8) return std::string(pattern);
  std::variant<std::string, console::NotCp437> cp = console::Cp437Exact(pattern);
  if (auto* bytes = std::get_if<std::string>(&cp)) return std::move(*bytes);
  const console::NotCp437& no = std::get<console::NotCp437>(cp);
  if (no.character == 0) {
    console::Tell("Lomvik: the pattern is not UTF-8 (the locale's character set) at byte %zu.\n", no.offset + 1);
  } else {
    console::Tell("Lomvik: the pattern's character U+%04X has no CP437 form; the logs are CP437.\n",
                  static_cast<unsigned>(no.character));
  }
  return std::nullopt;
}

void PrintLines(std::string_view text, const GrepEncoding& e) {
  const std::string out =
      e.showControls ? console::ShownText(text, e.charset, true) : console::WrittenText(text, e.charset);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

// Marks a day done however its job ends, so the days after it get their turn.
struct DoneAtEnd {
  DayOrder& order;
  int day;
  ~DoneAtEnd() { order.Done(day); }
};

}  // namespace

GrepResult GrepDayLogs(const pattern::LineSearch& search, std::string_view logsDir, console::Date today, int days,
                       const GrepSink& sink) {
  const std::string folder = store::ResolvePath(logsDir);
  GrepResult all;
  const GrepSink gather = [&all](std::string_view text) { all.out += text; };
  DayOrder order(std::max(days, 0), sink ? sink : gather);
  std::vector<GrepResult> runs(static_cast<size_t>(std::max(days, 0)));
  std::vector<std::string> paths;
  paths.reserve(runs.size());
  for (int back = 0; back < days; ++back) paths.push_back(documents::DayLogOnDisk(folder, today, back));
  store::RunJobs(days, GrepThreads(paths), [&](int back) {
    const DoneAtEnd done{order, back};
    // A copy: match data of its own over the one compiled code, as the days
    // run on several threads at once.
    pattern::LineSearch mine = search;
    GrepDay(mine, paths[static_cast<size_t>(back)], today, back, order, runs[static_cast<size_t>(back)]);
  });
  // The days after one that stopped the run are not told of.
  for (GrepResult& r : runs) {
    all.matched = all.matched || r.matched;
    all.anyRead = all.anyRead || r.anyRead;
    all.problems += r.problems;
    all.costly = r.costly;
    if (!r.costly.empty()) break;
  }
  return all;
}

int RunGrepOption(std::span<const std::string_view> args, const char* sbbsnode) {
  const std::optional<GrepRequest> request = ParseGrepArguments(args);
  if (!request) {
    std::fwrite(kGrepUsage.data(), 1, kGrepUsage.size(), stderr);
    return kUsageCode;
  }
  const GrepEncoding encoding = EncodingOfRun(request->raw);
  const std::optional<std::string> cp437 = PatternInCp437(request->pattern, encoding);
  if (!cp437) return kUsageCode;
  std::variant<pattern::LineSearch, pattern::CompileError> compiled = pattern::LineSearch::Compile(*cp437);
  if (const auto* e = std::get_if<pattern::CompileError>(&compiled)) {
    console::Tell("Lomvik: bad pattern: %s.\n", pattern::DescribeError(*e).c_str());
    return kUsageCode;
  }
  const std::optional<OptionDays> run = DaysOfOption(sbbsnode, request->days);
  if (!run) return kUsageCode;
  const std::string& logsDir = run->logsDir;
  const GrepResult r = GrepDayLogs(std::get<pattern::LineSearch>(compiled), logsDir, run->today, run->days,
                                   [&encoding](std::string_view text) { PrintLines(text, encoding); });
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  console::TellText(r.problems);
  if (!r.costly.empty()) {
    console::TellText(r.costly);
    return kUsageCode;
  }
  if (!r.anyRead) {
    console::Tell("Lomvik: no daily log %s in %s.\n", r.problems.empty() ? "found" : "could be read",
                  store::ResolvePath(logsDir).c_str());
    return kUsageCode;
  }
  if (!written) return kUsageCode;
  return r.matched ? 0 : 1;
}

}  // namespace app
