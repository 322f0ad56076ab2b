// Lomvik's entry: chooses the back end, builds the program and runs it.
// --help and --version answer on standard output and end before anything
// else is looked at. A BUILD.WFC run without a terminal needs none;
// everything else runs full screen on the terminal, which is put back on
// every way out.
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "console/batch.h"
#include "console/terminal.h"
#include "frame/frame.h"
#include "frame/program.h"

namespace {

constexpr int kNeededColumns = 80;
constexpr std::string_view kUsage =
    "usage: lomvik [FILE]\n"
    "       lomvik BUILD.WFC\n"
    "       lomvik --help | --version\n"
    "\n"
    "Full-screen viewer for the logs and data files of a Synchronet BBS.\n"
    "SBBSNODE must name the node directory (for example /sbbs/node1/).\n"
    "Without FILE it shows today's daily log, data/logs/MMDDYY.log; with FILE\n"
    "it shows that file with the daily-log colours. An argument holding\n"
    "BUILD.WFC (in any case) writes text/menu/WFC.ANS and ends.\n"
    "Keys: F1 help panel, F2 help file, F10 quit. See lomvik(1) and Install.doc.\n";
constexpr int kNeededRows = 25;

bool IsWfcArgument(std::optional<std::string_view> argument) {
  if (!argument) return false;
  std::string upper(*argument);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper.find("BUILD.WFC") != std::string::npos;
}

// --help and --version, answered without a terminal; nothing for any other
// argument, which is a file to view or BUILD.WFC.
std::optional<int> AnswerOption(std::optional<std::string_view> argument) {
  if (argument == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (argument == "--version") {
    std::printf("Lomvik %s\n", frame::kVersion);
    return 0;
  }
  return std::nullopt;
}

bool FitsOnScreen(int columns, int rows) { return columns >= kNeededColumns && rows >= kNeededRows; }

void TellTooSmall(int columns, int rows) {
  std::fprintf(stderr, "Lomvik needs a terminal of at least %d x %d; this one is %d x %d.\n",
               kNeededColumns, kNeededRows, columns, rows);
}

int RunWithoutTerminal(std::optional<std::string_view> argument, const char* sbbsnode) {
  console::BatchBackend batch;
  auto program = std::make_unique<frame::Program>(batch);
  return frame::RunLomvik(*program, argument, sbbsnode);
}

int RunOnTerminal(std::optional<std::string_view> argument, const char* sbbsnode) {
  if (const auto size = console::QueryTerminalSize(STDOUT_FILENO);
      size && !FitsOnScreen(size->columns, size->rows)) {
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
  auto program = std::make_unique<frame::Program>(terminal);
  const int code = frame::RunLomvik(*program, argument, sbbsnode);
  terminal.LeaveShowing(program->con.Screen());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // A write over the file-size limit fails with EFBIG into the checked write
  // paths (message, old file kept) instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::optional<std::string_view> argument;
  if (argc > 1) argument = argv[1];
  if (const std::optional<int> code = AnswerOption(argument)) return std::fflush(stdout) == 0 ? *code : 1;
  const char* sbbsnode = std::getenv("SBBSNODE");
  try {
    if (IsWfcArgument(argument) && (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)))
      return RunWithoutTerminal(argument, sbbsnode);
    return RunOnTerminal(argument, sbbsnode);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Lomvik: out of memory.\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Lomvik: %s\n", e.what());
  }
  return 1;
}
