// The program's entry and exit: the argument, BaseDir from SBBSNODE, the
// wallpaper and banner, the configuration, then either the BUILD.WFC run or
// the viewer; and the two handlers that release the document memory, one at
// the ordinary end and one for a break request.
#include "app/startup.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/key_loop.h"
#include "app/wfc_run.h"
#include "config/attr_ini.h"
#include "config/ini_file.h"
#include "console/pc_keys.h"
#include "console/shown_text.h"
#include "documents/doc_select.h"
#include "documents/error_log_notice.h"
#include "documents/read_file.h"
#include "documents/watch_notice.h"
#include "program/program.h"
#include "store/text_file.h"
#include "viewer/banner.h"
#include "viewer/find_jump.h"
#include "viewer/ini_panel.h"

namespace app {
namespace {

constexpr std::string_view kPlaceholderLog = "data/logs/000000.log";

void ToUpper(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// DOS paths use "\"; the host's separator is "/".
void ToHostSeparators(std::string& s) {
  for (char& c : s)
    if (c == '\\') c = '/';
}

// The ordinary end of a break request: the display is given back first (the
// terminal keeps the last screen), then the text is written below it, where
// it stays when control returns to the BBS.
void EndOnBreak(console::Console& con, std::string_view message) {
  con.EndSession();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(0);
}

// Tells a start-up failure with ordinary console output and waits for a key
// (left unread) or the time-out; the run then ends with exit code 1.
// Without a terminal (a BUILD.WFC run from a timed event) nothing is shown,
// so the text goes to standard error, where the BBS's event log keeps it.
int FailStart(program::Program& p, std::string_view text) {
  if (!p.con.Interactive()) {
    std::string plain;
    for (char c : text)
      if (c != '\r') plain += c;
    while (!plain.empty() && (plain.front() == '\n' || plain.front() == ' ')) plain.erase(0, 1);
    if (plain.empty() || plain.back() != '\n') plain += '\n';
    console::TellText(plain);
    return 1;
  }
  p.con.Text(text);
  p.panels.WaitKey(console::WaitMode::kPeek);
  return 1;
}

// The value is shown as it was set, so that it can be compared with the
// BBS's configuration.
int FailNoNode(program::Program& p, std::string_view sbbsnode) {
  const std::string found(sbbsnode);
  std::string text = "\n\rSBBSNODE environment variable Error.\n\r";
  text += "Could not find NODE in variable.\n\r";
  text += "This is what was found: SBBSNODE=" + found + "\n\r";
  text += "\n\r              Touch a key\n\r";
  return FailStart(p, text);
}

std::string CurrentFolder() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string() : cwd.string();
}

// The whole width cleared; the window left at the layout's 80 columns, where
// the wallpaper and the start-up messages are drawn.
void ClearWholeScreen(console::Console& con) {
  con.Window(con.WholeRect());
  con.ClearWindow();
  con.Window(1, 1, console::kScreenWidth, con.Rows());
}

// Steps 9 to 15 of a viewer run: banner, first document, user watch, keys.
void ViewerRun(program::Program& p, const AbortRun& abort) {
  console::Console& con = p.con;
  con.SetColors(console::kBlack, console::kBlack);
  ClearWholeScreen(con);
  p.doc.Mem.MemAtStart = con.FreeMemory();
  con.SetBreakHandler([&p, abort] { OnBreak(p, abort); });

  con.GotoXY(1, 1);
  viewer::DrawBanner(con);
  con.Window(1, 2, console::kScreenWidth, con.Rows());
  documents::SetDocKind(p, store::Kind::kDailyLog);
  if (p.scheme.DispErrorLog == 1) documents::CheckErrorLog(p);
  if (!p.run.ArgumentGiven) {
    p.paths.CurrentPath = p.paths.BaseDir + std::string(kPlaceholderLog);
    p.paths.LogsDir = p.paths.BaseDir + "data/logs/";
    documents::LoadDayLog(p, 0);
  } else {
    documents::ReadFile(p);
  }
  documents::WatchDayLog(p);
  // The key loop's first command: End, unless a start-up wait timed out.
  if (p.run.StartAtEnd && p.view.KeyCode != store::kQuitCode) p.view.KeyCode = console::kScanEnd;
  KeyLoop(p);
  OnExit(p);
}

}  // namespace

std::optional<std::string> DeriveBaseDir(std::string_view sbbsnode, std::string_view cwd) {
  std::string base(sbbsnode);
  ToHostSeparators(base);
  // A relative value names a folder from the current one: made absolute
  // (and its "." and ".." taken out) before it is looked at, so that "."
  // in a node's folder names that node.
  if (!base.empty() && base.front() != '/' && !cwd.empty())
    base = (std::filesystem::path(std::string(cwd)) / base).lexically_normal().string();
  std::string upper = base;
  ToUpper(upper);
  if (upper.find("NODE") == std::string::npos) return std::nullopt;
  // The node directory and all after it go, keeping at least five
  // characters. The test is made in upper case; the text keeps its case, so
  // that the folder is looked for on disk as it was written.
  size_t cut = 5;
  for (size_t i = upper.size(); i-- > 5;) {
    if (upper[i] == 'N') {
      cut = i;
      break;
    }
  }
  if (base.size() > cut) base.resize(cut);
  if (base.empty() || base.back() != '/') base += '/';
  return base;
}

std::optional<std::string> FindBaseDir(std::string_view sbbsnode, store::PathResolver& files) {
  const std::optional<std::string> base = DeriveBaseDir(sbbsnode, CurrentFolder());
  if (!base) return std::nullopt;
  return files.Resolve(*base);
}

std::optional<std::string> MissingTree(const std::string& base, std::string_view sbbsnode) {
  struct stat st {};
  int reason = 0;
  if (::stat(base.c_str(), &st) != 0) {
    reason = errno;
  } else if (!S_ISDIR(st.st_mode)) {
    reason = ENOTDIR;
  }
  if (reason == 0) return std::nullopt;
  return "No BBS tree at " + base + " (SBBSNODE=" + std::string(sbbsnode) + "): " + std::strerror(reason) + ".";
}

void OnExit(program::Program& p) {
  store::FreeLines(p.doc);
  p.con.Text("----= DONE! =----");
  p.con.SetCursorShape(console::CursorShape::kNormal);
}

void OnBreak(program::Program& p, const AbortRun& abort) {
  store::FreeLines(p.doc);
  p.con.SetCursorShape(console::CursorShape::kNormal);
  abort(kBreakMessage);
}

int RunLomvik(program::Program& p, std::optional<std::string_view> argument, const char* sbbsnode) {
  return RunLomvik(p, argument, sbbsnode, [&p](std::string_view message) { EndOnBreak(p.con, message); });
}

int RunLomvik(program::Program& p, std::optional<std::string_view> argument, const char* sbbsnode,
              const AbortRun& abort) {
  console::Console& con = p.con;
  if (argument) {
    p.paths.CurrentPath = std::string(*argument);
    ToHostSeparators(p.paths.CurrentPath);
    p.run.ArgumentGiven = true;
  }
  store::TrimLine(p.paths.CurrentPath);

  if (sbbsnode == nullptr) return FailStart(p, "SBBSNODE environment variable not found.");
  // The base as it is on disk, so that every path built on it is found by
  // its exact name and shown in its real case.
  const std::optional<std::string> base = FindBaseDir(sbbsnode, p.files);
  if (!base) return FailNoNode(p, sbbsnode);
  if (const std::optional<std::string> missing = MissingTree(*base, sbbsnode)) return FailStart(p, *missing);
  p.paths.BaseDir = *base;

  p.run.StartTextMode = con.Mode();
  con.SetCursorShape(console::CursorShape::kHidden);
  p.doc.Mem.LolLoaded = 0;
  ClearWholeScreen(con);
  viewer::DrawWallpaper(con);

  viewer::ReadIniFileShown(con, p.panels, p.scheme, p.paths.BaseDir);
  p.scheme.Theme = config::ReadAttrIni(p.paths.BaseDir, p.files);
  if (p.scheme.StartUpMode == 1) con.SetTextMode(console::kModeC80);
  if (p.scheme.StartUpMode == 2) con.SetTextMode(console::kModeC4350);
  con.SetCursorShape(console::CursorShape::kHidden);

  p.paths.LogsDir = p.paths.BaseDir + "DATA/LOGS/";
  store::TrimLine(p.paths.LogsDir);
  // The argument keeps its case: the test for BUILD.WFC is made on an upper
  // case copy, and the file is opened by its exact name first.
  std::string upperArgument = p.paths.CurrentPath;
  ToUpper(upperArgument);

  if (upperArgument.find("BUILD.WFC") != std::string::npos) {
    const int code = WfcRun(p);
    OnExit(p);
    return code;
  }

  ViewerRun(p, abort);

  con.SetTextMode(p.run.StartTextMode);
  ClearWholeScreen(con);
  viewer::DrawWallpaper(con);
  con.SetCursorShape(console::CursorShape::kNormal);
  return 0;
}

}  // namespace app
