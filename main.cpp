// Lomvik's entry: chooses the back end, builds the program and runs it.
// Options (-h, --help, --version) answer on standard output, and an unknown
// one is refused with the usage on standard error (exit code 2), before any
// terminal or file is touched. A BUILD.WFC run without a terminal needs
// none; everything else runs full screen on the terminal, which is put back
// on every way out, and is refused when standard input or output is not one.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/grep_option.h"
#include "app/history_option.h"
#include "app/log_format_setting.h"
#include "app/nodes_option.h"
#include "app/report_option.h"
#include "app/startup.h"
#include "app/stats_option.h"
#include "console/batch.h"
#include "console/shown_text.h"
#include "console/terminal.h"
#include "program/program.h"
#include "store/pending_temp.h"

namespace {

constexpr int kNeededColumns = 80;
constexpr const char* kLogFormatVariable = "LOMVIK_LOG_FORMAT";
constexpr std::string_view kUsage =
    "usage: lomvik [+G] [FILE]\n"
    "       lomvik BUILD.WFC\n"
    "       lomvik --stats [--days N] [--json]\n"
    "       lomvik --report html [--days N] [-o FILE]\n"
    "       lomvik --grep PATTERN [--days N] [--raw]\n"
    "       lomvik --history [--by day|week|month] [--json] [--node N]\n"
    "       lomvik --nodes [--json]\n"
    "       lomvik -h | --help | --version\n"
    "\n"
    "Full-screen viewer for the logs and data files of a Synchronet BBS.\n"
    "SBBSNODE must name the node directory (for example /sbbs/node1/).\n"
    "Without FILE it shows today's daily log, data/logs/MMDDYY.log; with FILE\n"
    "it shows that file with the daily-log colours. An argument holding\n"
    "BUILD.WFC (in any case) writes text/menu/WFC.ANS and ends. +G (as in\n"
    "less) opens the log or FILE at its end, as End shows it, following it.\n"
    "A FILE whose name begins with \"-\" or \"+\" is given as ./-name, ./+name.\n"
    "--stats prints the Quick Stats figures of today's log (and of the N - 1\n"
    "days before, as far back as logs exist) as a table, or with --json one\n"
    "object a day with the day's events hour by hour;\n"
    "no terminal is needed. Exit 0, or 1 when no day could be read.\n"
    "--report html writes the BBS's statistics page for its web site (the\n"
    "day's calls per hour, calls and logons per day over N days, default 10,\n"
    "Quick Stats, top callers and downloads) to standard output or FILE.\n"
    "--grep prints the lines of today's log (and of the N - 1 days before)\n"
    "that match PATTERN, a PCRE2 regular expression (caseless unless it holds\n"
    "a capital), each as MMDDYY:LINE:text. PATTERN is taken in the locale's\n"
    "character set and matched on the logs' CP437; the lines are written in\n"
    "that set (UTF-8 in a UTF-8 locale; the logs' bytes in the C locale or\n"
    "with LOMVIK_CHARSET=cp437). To a terminal their control bytes are shown\n"
    "as the viewer shows them (--raw writes them as they are). Exit 0 when a\n"
    "line matched, 1 when none did, 2 on a bad pattern (or a character CP437\n"
    "has not), no SBBSNODE or no readable log.\n"
    "--history prints the BBS's own history, ctrl/csts.tab (with --node, that\n"
    "node's), a line a day, week (from Sunday) or month, with totals, means\n"
    "and the busiest days; --json one object a period. Exit 1 without it.\n"
    "--nodes prints who is on each node now (ctrl/node.dab, the aliases from\n"
    "data/user/name.dat) as the BBS's node listing words it, or with --json\n"
    "one object a node. Exit 1 when node.dab cannot be read.\n"
    "Keys: F1 help panel, F2 help file, F10 quit; f filter by a text, p quick\n"
    "filters (problems, logons, watched user), s search the last ten days,\n"
    "a activity by hour, r regular-expression search (] next, [ previous),\n"
    "b the BBS's counters and history, u who is on each node now;\n"
    "Ctrl-Z stops the viewer as a job of the shell (fg brings it back).\n"
    "See lomvik(1) and Install.doc.\n";
constexpr int kNeededRows = 24;
// Before the file, as less has it: the viewer opens at the document's end.
constexpr std::string_view kAtEndOption = "+G";

bool IsWfcArgument(std::optional<std::string_view> argument) {
  if (!argument) return false;
  std::string upper(*argument);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find("BUILD.WFC") != std::string::npos;
}

int PrintUsage() {
  std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
  return 0;
}

int PrintVersion() {
  std::printf("Lomvik %s\n", program::kVersion);
  return 0;
}

// The options, each answered without a terminal and without a file.
struct Option {
  std::string_view name;
  int (*answer)();
};
constexpr Option kOptions[] = {
    {"-h", PrintUsage},
    {"--help", PrintUsage},
    {"--version", PrintVersion},
};

// An option's answer and exit code; nothing for an argument that is a file
// to view or BUILD.WFC. Any other argument that begins with "-" or "+" (but
// "-" and "+" themselves) is an unknown option.
std::optional<int> AnswerOption(std::optional<std::string_view> argument) {
  if (!argument || argument->size() < 2 || (argument->front() != '-' && argument->front() != '+')) return std::nullopt;
  for (const Option& o : kOptions)
    if (*argument == o.name) return o.answer();
  console::Tell("lomvik: unknown option %.*s\n", static_cast<int>(argument->size()), argument->data());
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return 2;
}

// The viewer needs a terminal on both standard input and output; the name of
// the one that is not, else nothing.
std::optional<std::string_view> NotATerminal() {
  if (!::isatty(STDIN_FILENO)) return "standard input";
  if (!::isatty(STDOUT_FILENO)) return "standard output";
  return std::nullopt;
}

bool FitsOnScreen(int columns, int rows) { return columns >= kNeededColumns && rows >= kNeededRows; }

void TellTooSmall(int columns, int rows) {
  std::fprintf(stderr, "Lomvik needs a terminal of at least %d x %d; this one is %d x %d.\n", kNeededColumns,
               kNeededRows, columns, rows);
}

int RunWithoutTerminal(std::optional<std::string_view> argument, const char* sbbsnode, store::LogFormat format) {
  console::BatchBackend batch;
  auto program = std::make_unique<program::Program>(batch);
  program->run.LogFormat = format;
  return app::RunLomvik(*program, argument, sbbsnode);
}

int RunOnTerminal(std::optional<std::string_view> argument, const char* sbbsnode, store::LogFormat format, bool atEnd) {
  if (const auto size = console::QueryTerminalSize(STDOUT_FILENO); size && !FitsOnScreen(size->columns, size->rows)) {
    TellTooSmall(size->columns, size->rows);
    return 1;
  }
  console::TerminalBackend terminal;
  if (!FitsOnScreen(terminal.Columns(), terminal.AvailableRows())) {
    const int columns = terminal.Columns(), rows = terminal.AvailableRows();
    terminal.Leave();
    TellTooSmall(columns, rows);
    return 1;
  }
  // The program lives on the heap and is never destroyed by std::exit (the
  // break path), so the terminal can still show its last screen then.
  auto program = std::make_unique<program::Program>(terminal);
  program->run.LogFormat = format;
  program->run.StartAtEnd = atEnd;
  const int code = app::RunLomvik(*program, argument, sbbsnode);
  terminal.LeaveShowing(program->con.Screen());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // A write over the file-size limit fails with EFBIG into the checked write
  // paths (message, old file kept) instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every run, BUILD.WFC and --stats included, ends on a signal the same
  // way: a write in progress loses its temporary file.
  console::InstallSignalHandlers(store::RemovePendingTemp);
  std::optional<std::string_view> argument;
  if (argc > 1) argument = argv[1];
  if (argument == "--stats") {
    const std::vector<std::string_view> rest(argv + 2, argv + argc);
    return app::RunStatsOption(rest, std::getenv("SBBSNODE"), app::LogFormatSetting(std::getenv(kLogFormatVariable)));
  }
  if (argument == "--history") {
    const std::vector<std::string_view> rest(argv + 2, argv + argc);
    return app::RunHistoryOption(rest, std::getenv("SBBSNODE"));
  }
  if (argument == "--grep") {
    const std::vector<std::string_view> rest(argv + 2, argv + argc);
    return app::RunGrepOption(rest, std::getenv("SBBSNODE"));
  }
  if (argument == "--nodes") {
    const std::vector<std::string_view> rest(argv + 2, argv + argc);
    return app::RunNodesOption(rest, std::getenv("SBBSNODE"));
  }
  if (argument == "--report") {
    const std::vector<std::string_view> rest(argv + 2, argv + argc);
    return app::RunReportOption(rest, std::getenv("SBBSNODE"), app::LogFormatSetting(std::getenv(kLogFormatVariable)));
  }
  const bool atEnd = argument == kAtEndOption;
  if (atEnd) argument = argc > 2 ? std::optional<std::string_view>(argv[2]) : std::nullopt;
  if (const std::optional<int> code = AnswerOption(argument)) return std::fflush(stdout) == 0 ? *code : 1;
  const store::LogFormat format = app::LogFormatSetting(std::getenv(kLogFormatVariable));
  const char* sbbsnode = std::getenv("SBBSNODE");
  try {
    const std::optional<std::string_view> missing = NotATerminal();
    if (IsWfcArgument(argument) && missing) return RunWithoutTerminal(argument, sbbsnode, format);
    if (missing) {
      std::fprintf(stderr,
                   "Lomvik: %.*s is not a terminal; the viewer needs one (BUILD.WFC and --stats run without).\n",
                   static_cast<int>(missing->size()), missing->data());
      return 1;
    }
    return RunOnTerminal(argument, sbbsnode, format, atEnd);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Lomvik: out of memory.\n");
  } catch (const std::exception& e) {
    console::Tell("Lomvik: %s\n", e.what());
  }
  return 1;
}
