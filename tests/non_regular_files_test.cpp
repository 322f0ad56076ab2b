// Files that are not what they seem: a FIFO, a device or a folder where a
// file the program reads should be. Nothing waits on one (every open is
// non-blocking, the type is that of the descriptor opened) and each is told
// as "not a regular file". And an ending signal in the middle of a whole
// write: the temporary file goes with the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/wfc_run.h"
#include "config/ini_file.h"
#include "console/terminal.h"
#include "documents/doc_select.h"
#include "documents/error_log_notice.h"
#include "documents/read_file.h"
#include "store/pending_temp.h"
#include "store/quiet_load.h"
#include "store/text_file.h"
#include "store/whole_write.h"
#include "tests/test_program.h"
#include "viewer/ini_panel.h"

namespace {

namespace fs = std::filesystem;
using testing_program::BbsTree;
using testing_program::TestProgram;

// Runs the action in a child with a deadline: its exit code, or -1 when it
// hung (ended by the alarm) or died.
int InChildWithin(unsigned seconds, const std::function<int()>& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(action());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void MakeFifo(const BbsTree& tree, const std::string& rel) {
  fs::create_directories(fs::path(tree.Path(rel)).parent_path());
  ASSERT_EQ(::mkfifo(tree.Path(rel).c_str(), 0644), 0);
}

TEST(NonRegularFiles, TheProbeOpensWithoutWaitingAndTakesTheTypeOfWhatItOpened) {
  BbsTree tree;
  tree.Write("data/plain.log", "x");
  MakeFifo(tree, "data/fifo.log");
  fs::create_symlink("/dev/zero", tree.Path("data/zero.log"));
  const struct {
    const char* rel;
    int reason;
  } cases[] = {{"data/plain.log", 0},
               {"data/fifo.log", EINVAL},
               {"data/zero.log", EINVAL},
               {"data", EINVAL},
               {"data/none.log", ENOENT}};
  for (const auto& c : cases) {
    const std::string path = tree.Path(c.rel);
    EXPECT_EQ(InChildWithin(5, [&] { return store::ProbeRegularFile(path); }), c.reason) << c.rel;
  }
  EXPECT_EQ(store::ReadReason(EINVAL), "not a regular file");
  EXPECT_EQ(store::ReadReason(ENOMEM), "out of memory");
}

// Each reader of the program with a FIFO in its file's place: it goes on at
// once (the child's exit code is the reader's verdict), and the ones that
// tell say "not a regular file".
TEST(NonRegularFiles, AFifoInAFilesPlaceHoldsUpNoReader) {
  enum class Reader { kErrorLogNotice, kWfcErrorLog, kDayLog, kQuietLoad, kIni, kLogonList };
  const struct {
    Reader reader;
    const char* fifo;
    const char* what;
  } cases[] = {
      {Reader::kErrorLogNotice, "data/error.log", "the error-log notice at start-up"},
      {Reader::kWfcErrorLog, "data/error.log", "BUILD.WFC's look for the error log"},
      {Reader::kDayLog, "data/logs/031596.log", "the viewer's load"},
      {Reader::kQuietLoad, "data/logs/031596.log", "the quiet load (search, --stats)"},
      {Reader::kIni, "exec/lomvik.ini", "the INI file"},
      {Reader::kLogonList, "data/logs/031596.lol", "the logon list beside a log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BbsTree tree;
    if (c.reader == Reader::kLogonList) tree.Write("data/logs/031596.log", "a line\r\n");
    tree.Write("exec/lomvik.ini", "");
    if (c.reader == Reader::kIni) fs::remove(tree.Path("exec/lomvik.ini"));
    MakeFifo(tree, c.fifo);
    const int code = InChildWithin(5, [&] {
      TestProgram t;
      t.UseTree(tree);
      t.backend.SetInteractive(false);
      program::Program& p = t.P();
      switch (c.reader) {
        case Reader::kErrorLogNotice: documents::CheckErrorLog(p); return p.run.ErrorLogFound == 0 ? 0 : 2;
        case Reader::kWfcErrorLog: return app::WfcRun(p) == 0 && !tree.Read("text/menu/WFC.ANS").empty() ? 0 : 2;
        case Reader::kDayLog: {
          testing::internal::CaptureStderr();
          p.paths.CurrentPath = tree.Path(c.fifo);
          documents::SetDocKind(p, store::Kind::kDailyLog);
          documents::ReadFile(p);
          const std::string told = testing::internal::GetCapturedStderr();
          return told.find("not a regular file") != std::string::npos ? 0 : 3;
        }
        case Reader::kQuietLoad: {
          store::Document doc;
          return store::LoadQuietly(tree.Path(c.fifo), true, doc) != 0 ? 0 : 2;
        }
        case Reader::kIni: viewer::ReadIniFileShown(p.con, p.panels, p.scheme, tree.Base()); return 0;
        case Reader::kLogonList: {
          store::Document doc;
          return store::LoadQuietly(tree.Path("data/logs/031596.log"), true, doc) == 0 && doc.LastLine >= 0 ? 0 : 2;
        }
      }
      return 9;
    });
    EXPECT_EQ(code, 0) << "-1: it waited on the FIFO";
  }
}

// An ending signal that lands while a whole write is under way: the
// temporary file is removed and the old file stays. The child is stopped
// where a temporary file exists, then sent the signal.
TEST(NonRegularFiles, AnEndingSignalDuringAWholeWriteRemovesTheTemporaryFile) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    BbsTree tree;
    tree.Write("text/menu/WFC.ANS", "old");
    const fs::path menu = tree.Path("text/menu");
    auto temporaryFiles = [&] {
      int n = 0;
      for (const auto& e : fs::directory_iterator(menu)) n += e.path().filename().string().starts_with(".lomvik-");
      return n;
    };
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
      const pid_t child = ::fork();
      if (child == 0) {
        console::InstallSignalHandlers(store::RemovePendingTemp);
        const std::string big(size_t{128} << 20, 'x');
        for (;;)
          if (!store::WriteFileWhole(tree.Base(), tree.Path("text/menu/WFC.ANS"), big)) ::_exit(3);
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < until) {
        if (temporaryFiles() > 0) {
          ::kill(child, SIGSTOP);
          ::waitpid(child, nullptr, WUNTRACED);
          caught = temporaryFiles() > 0;
          if (caught) break;
          ::kill(child, SIGCONT);
        }
      }
      ::kill(child, sig);
      ::kill(child, SIGCONT);
      int status = 0;
      ::waitpid(child, &status, 0);
      if (caught) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
      }
    }
    ASSERT_TRUE(caught) << "no moment with a temporary file was found";
    EXPECT_EQ(temporaryFiles(), 0);
    const std::string now = tree.Read("text/menu/WFC.ANS");
    EXPECT_TRUE(now == "old" || now.size() == (size_t{128} << 20));
  }
}

}  // namespace
