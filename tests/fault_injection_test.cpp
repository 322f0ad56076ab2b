// Every file the program writes, through every caller that writes it, against
// every way the write can fail: the file size limit reached part-way (as a
// full disk would stop it), the folder missing, a directory or a device
// standing where the file should be. Each case runs in a child process, so
// the size limit binds only it. Afterwards the whole BBS tree must be byte
// for byte as it was (the previous file kept, no temporary file left, no
// folder made) and the failure told with its message; the row without a
// fault shows that each caller does write the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/wfc_run.h"
#include "colouring/color_editor.h"
#include "config/ini_file.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "program/program.h"
#include "stats/user_watch.h"
#include "stats/wfc_builder.h"
#include "tests/test_program.h"
#include "viewer/document_window.h"
#include "viewer/ini_panel.h"

namespace {

namespace fs = std::filesystem;
using testing_program::BbsTree;
using testing_program::TestProgram;

// Who writes, and so which file.
enum class Writer { kStartup, kColourEditor, kUserWatch, kBuildWfc };
enum class Fault { kNone, kPartWay, kFolderMissing, kDirectoryInPlace, kDeviceInPlace };

const char* Name(Writer w) {
  constexpr const char* kNames[] = {"start-up creating a missing INI file", "colour editor saving with Enter",
                                    "user watch saving after Y", "BUILD.WFC writing WFC.ANS"};
  return kNames[static_cast<int>(w)];
}
const char* Name(Fault f) {
  constexpr const char* kNames[] = {"no fault", "size limit reached part-way", "folder missing",
                                    "a directory in the file's place", "/dev/full in the file's place"};
  return kNames[static_cast<int>(f)];
}

bool WritesWfc(Writer w) { return w == Writer::kBuildWfc; }
std::string TargetRel(Writer w) { return WritesWfc(w) ? "text/menu/WFC.ANS" : "exec/lomvik.ini"; }
std::string FolderRel(Writer w) { return WritesWfc(w) ? "text/menu" : "exec"; }

// The previous content: CP437 and CR LF, so a rewrite in any form would show.
const std::string kOldIni = "TimeOut=99\r\nChatFore=RED\r\n\xFE\xFE old \xFE\xFE\r\n";
const std::string kOldWfc = "\x1b[40m\x1b[1;33mLast night's screen\r\n\r\xC4\xC4\xC4";

// Every entry below the root: its kind and bytes (a link's target for a link).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_symlink()) {
      entries[rel] = "link to " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      entries[rel] = "folder";
    } else {
      FILE* f = std::fopen(e.path().c_str(), "rb");
      std::string bytes = "file ";
      for (int c; f && (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
      if (f) std::fclose(f);
      entries[rel] = bytes;
    }
  }
  return entries;
}

// Records each message as a line of standard error, where the child's
// output is collected; waits go to the program's own panels.
class RecordingDialogs : public console::Dialogs {
 public:
  explicit RecordingDialogs(console::Dialogs& inner) : inner_(inner) {}
  void ShowMessage(std::string_view text) override {
    std::fprintf(stderr, "[box] %.*s\n", static_cast<int>(text.size()), text.data());
  }
  uint16_t WaitKey(console::WaitMode mode) override { return inner_.WaitKey(mode); }

 private:
  console::Dialogs& inner_;
};

void PrepareTree(const BbsTree& tree, Writer w, Fault f) {
  tree.Write("data/logs/031596.log", "@  Node 1 9600bps\r\n++ (0012)  JOHN DOE   Logon 1 - 1\r\n");
  if (WritesWfc(w)) tree.Write(TargetRel(w), kOldWfc);
  if (w == Writer::kColourEditor || w == Writer::kUserWatch) tree.Write(TargetRel(w), kOldIni);
  const fs::path target = tree.Path(TargetRel(w));
  switch (f) {
    case Fault::kNone:
    case Fault::kPartWay: break;
    case Fault::kFolderMissing: fs::remove_all(tree.Path(FolderRel(w))); break;
    case Fault::kDirectoryInPlace:
      fs::remove(target);
      fs::create_directories(target);
      tree.Write(TargetRel(w) + "/keep.txt", "kept");
      break;
    case Fault::kDeviceInPlace:
      fs::remove(target);
      fs::create_symlink("/dev/full", target);
      break;
  }
}

// The lines of a top-of-window daily log for the colour editor.
const char* const kEditorLines[] = {"C  Paged SYSOP", "line 1", "line 2"};

// Runs the writer in this (child) process; returns its exit code.
int RunWriter(const BbsTree& tree, Writer w) {
  TestProgram tp;
  tp.UseTree(tree);
  program::Program& p = tp.P();
  RecordingDialogs dialogs(p.panels);
  switch (w) {
    case Writer::kStartup: viewer::ReadIniFileShown(p.con, dialogs, p.scheme, p.paths.BaseDir); return 0;
    case Writer::kColourEditor: {
      store::PutLines(p.doc, std::vector<std::string>(std::begin(kEditorLines), std::end(kEditorLines)));
      p.kind.Set(store::Kind::kDailyLog);
      p.view.KeyCode = 46;  // Alt-C
      p.view.DocRows = 22;
      p.con.Window(1, 4, 80, 25);
      colouring::DrawWindowFrom(viewer::LineCtx(p), p.doc, p.view.CurLine);
      for (const uint8_t k : {uint8_t{0}, uint8_t{77}, uint8_t{13}})
        tp.backend.AddKey(k);  // Right changes a colour, Enter saves
      viewer::IniSchemeKeeper keeper(p.con, dialogs, p.paths.BaseDir);
      colouring::EditColors(viewer::LineCtx(p), dialogs, p.scheme, p.doc, keeper);
      return 0;
    }
    case Writer::kUserWatch: {
      p.con.Window(1, 4, 80, 25);
      tp.backend.AddKeys("Jane Roe\rY");
      stats::EditWatchName(p.con, dialogs, p.scheme, p.paths.BaseDir);
      return 0;
    }
    case Writer::kBuildWfc:
      tp.backend.SetInteractive(false);  // as the BBS's timed event runs it
      return app::WfcRun(p);
  }
  return 99;
}

struct ChildResult {
  int exitCode = -1;
  std::string err;
};

ChildResult RunInChild(const BbsTree& tree, Writer w, Fault f) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::dup2(out[1], STDERR_FILENO);
    if (f == Fault::kPartWay) {
      // Every file of this process stops at 512 bytes; both files are
      // several kilobytes, so the write fails in the middle.
      const rlimit limit{512, 512};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    const int code = RunWriter(tree, w);
    std::fflush(stderr);
    ::_exit(code);
  }
  ::close(out[1]);
  ChildResult r;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

std::string Box(const std::string& utf8Text) { return "[box] " + console::Cp437(utf8Text) + "\n"; }

// What the writer tells for the fault.
std::string ExpectedMessages(const BbsTree& tree, Writer w, Fault f) {
  if (WritesWfc(w)) {
    if (f == Fault::kNone) return "";
    // Without a terminal the system's reason follows the message.
    constexpr int kReasons[] = {0, EFBIG, ENOENT, EISDIR, EINVAL};
    return "Error creating WFC.ANS\nTried to open: " + stats::WfcPath(tree.Base()) +
           " \nReason: " + std::strerror(kReasons[static_cast<int>(f)]) + "\n";
  }
  const std::string path = config::IniPath(tree.Base());
  const std::string notCreated = Box("Could not creat INI file:\n\r" + path);
  if (w != Writer::kStartup) return f == Fault::kNone ? "" : notCreated;
  // Start-up first says the file is missing; it makes the file only where a
  // file can be made, and otherwise says the defaults stay loaded.
  std::string told = Box("Can not open:\n\r" + path + "\n\rCreating INI file with defaults");
  if (f == Fault::kPartWay) told += notCreated;
  if (f == Fault::kFolderMissing || f == Fault::kDirectoryInPlace || f == Fault::kDeviceInPlace)
    told += Box("Could not create INI file:\n\r" + path + "\n\rDefaults Loaded");
  return told;
}

TEST(FaultInjection, AFailedWriteKeepsTheTreeByteForByteAndIsTold) {
  constexpr Writer kWriters[] = {Writer::kStartup, Writer::kColourEditor, Writer::kUserWatch, Writer::kBuildWfc};
  constexpr Fault kFaults[] = {Fault::kNone, Fault::kPartWay, Fault::kFolderMissing, Fault::kDirectoryInPlace,
                               Fault::kDeviceInPlace};
  for (Writer w : kWriters) {
    for (Fault f : kFaults) {
      SCOPED_TRACE(std::string(Name(w)) + ", " + Name(f));
      BbsTree tree;
      PrepareTree(tree, w, f);
      const auto before = Snapshot(tree.Path(""));
      const ChildResult r = RunInChild(tree, w, f);
      EXPECT_EQ(r.exitCode, WritesWfc(w) && f != Fault::kNone ? 1 : 0);
      EXPECT_EQ(r.err, ExpectedMessages(tree, w, f));
      auto after = Snapshot(tree.Path(""));
      if (f == Fault::kNone) {
        // Only the file itself changed: new content, written in DOS text.
        const std::string written = after[TargetRel(w)];
        EXPECT_NE(written, before.count(TargetRel(w)) ? before.at(TargetRel(w)) : "") << "nothing was written";
        EXPECT_EQ(written.rfind(WritesWfc(w) ? "file \x1b[40m" : "file \xFE\xFE\xFE", 0), 0u);
        EXPECT_NE(written.find("\r\n"), std::string::npos);
        after.erase(TargetRel(w));
        auto rest = before;
        rest.erase(TargetRel(w));
        EXPECT_EQ(after, rest);
      } else {
        EXPECT_EQ(after, before);
      }
    }
  }
}

}  // namespace
