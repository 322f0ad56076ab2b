// ReadFile: loads CurrentPath into the document store behind a small loading
// panel (the sizes involved and a progress bar), then draws the first screen.
// The new document is built beside the one shown and put in its place only
// once it is complete, so any failure - the file cannot be opened, does not
// fit, its blocks cannot be had, or memory runs out on the way - leaves the
// previous document, path and kind as they were.
#include "documents/read_file.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "documents/day_figures.h"
#include "documents/doc_select.h"
#include "documents/follow.h"
#include "program/program.h"
#include "store/file_loader.h"
#include "store/lol_loader.h"
#include "store/text_file.h"
#include "viewer/document_window.h"
#include "viewer/shown_path.h"
#include "viewer/snapshot.h"

namespace documents {
namespace {

constexpr console::Rect kPanelFrame{3, 4, 61, 17};
constexpr console::Rect kPanelInside{4, 5, 60, 16};
constexpr console::Rect kPanelText{5, 6, 60, 16};
constexpr uint8_t kBarCell = 219;  // "█"
constexpr std::string_view kLargerThanFreeMemory =
    "File size larger than free memory.\n\rTry placing Lomvik in the Global\n\rSwap List.";
constexpr std::string_view kBlocksNotHad = "Memory Class>SizeIndex:\n\r Failed to allocate Memory Indexs";

// What ReadFile needs to put the screen back when a load goes wrong.
struct PanelState {
  console::Rect window;              // the output window found on entry
  std::vector<console::Cell> under;  // the cells under the panel
};

// After a file that could not be opened: the document still loaded is shown
// again as it was before the switch (a switch may have cleared the window
// first), from the snapshot taken of it.
void ShowPreviousDocument(program::Program& p) {
  if (viewer::SnapshotShowsDocument(p)) viewer::RestoreScreen(p);
}

void Fail(program::Program& p, std::string_view message, int reason = 0) {
  p.panels.ShowFailure(message, reason);
  p.doc.Mem.MemFree = p.con.FreeMemory();
  SetDocKind(p, store::Kind::kNone);
  ShowPreviousDocument(p);
}

// Takes the panel away and puts the screen of the snapshot back.
void AbandonLoad(program::Program& p, const PanelState& panel) {
  p.con.Restore(kPanelFrame, panel.under);
  p.con.Window(panel.window);
  p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  viewer::RestoreScreen(p);
  SetDocKind(p, store::Kind::kNone);
}

void OpenPanel(program::Program& p, PanelState& panel) {
  console::Console& con = p.con;
  const console::TextInfo info = con.Info();
  panel.window = console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom};
  panel.under = con.Save(kPanelFrame);
  con.Window(kPanelFrame);
  con.TextBackground(console::kLightGray);
  con.ClearWindow();
  con.Window(kPanelInside);
  con.TextBackground(console::kBlack);
  con.ClearWindow();
  con.Window(kPanelText);
}

void DrawBarFrame(program::Program& p) {
  console::Console& con = p.con;
  con.SetColors(console::kBlink | console::kGreen, console::kBlack);
  con.Text("\n\rLoading ");
  con.SetColors(console::kWhite, console::kBlack);
  con.Print("  %s\n\r", viewer::ShownPath(p).c_str());
  con.SetColors(console::kLightGreen, console::kBlack);
  con.Text("[");
  con.Repeat(" ", store::kBarCells);
  con.Text("]");
  con.GotoXY(2, con.WhereY());
  con.SetColors(console::kMagenta, console::kBlack);
}

}  // namespace

void PutInPlace(store::Document& doc, store::Document& next) {
  // The new document whole; only what belongs to the run stays.
  const uint64_t atStart = doc.Mem.MemAtStart;
  const uint32_t serial = doc.Serial;
  doc = std::move(next);
  doc.Mem.MemAtStart = atStart;
  doc.Mem.HeapLimit = UINT64_MAX;
  doc.Serial = serial + 1;
  doc.LineBuffer[0] = '\0';
  store::CheckDocument(doc);
}

namespace {

// The loaders' consistency messages never reach the terminal that shows the
// screen: they go to standard error only when that is something else.
void ReportIndex(const store::Document& doc) {
  if (::isatty(2)) return;
  try {
    for (const std::string& m : store::CheckIndex(doc)) std::fprintf(stderr, "%s\n", m.c_str());
  } catch (const std::bad_alloc&) {
    // The document is in place; only the messages are lost.
  }
}

// The first screen: the document window filled from line 0. CurLine ends
// on the bottom row's line, or at LastLine + 1 for a shorter document.
void DrawFirstScreen(program::Program& p, const PanelState& panel) {
  console::Console& con = p.con;
  con.GotoXY(1, 1);
  p.view.DocRows = static_cast<uint16_t>(con.Rows() - 3);
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.Restore(kPanelFrame, panel.under);
  con.Window(1, 4, con.Columns(), panel.window.bottom);  // the document window spans the screen
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.ClearWindow();
  viewer::DrawWindowFrom(p, p.view.CurLine);
  // A shorter document leaves CurLine just past its last line.
  if (p.view.CurLine > p.doc.LastLine + 1) p.view.CurLine = p.doc.LastLine + 1;
}

// Everything of a load from the memory check to the first screen: the new
// document is built in `next` and put in place once it is complete. False
// when the load was abandoned (the previous document stays).
bool LoadBeside(program::Program& p, store::TextReader& reader, const std::string& disk, const PanelState& panel,
                const std::function<void()>& panelDone) {
  console::Console& con = p.con;
  const uint64_t length = reader.Length();
  con.SetColors(console::kCyan, console::kBlack);
  con.Print("File length                : %ld bytes\n\r", static_cast<long>(length));

  // One reading of the free memory serves the check and the panel's
  // "Memory availible" figure: the old document is still held, so nothing
  // has changed between the two. What is weighed is what the document will
  // hold (its index and its cache), not the file: its text stays in it.
  store::MemoryClass& old = p.doc.Mem;
  old.MemFree = con.FreeMemory();
  const uint64_t needed = store::ModelBytesFor(length);
  if (old.MemFree + old.MemAllocated < needed) {
    con.SetColors(console::kCyan, console::kBlack);
    con.Print("Memory at run time         : %lu bytes\n\r", static_cast<unsigned long>(old.MemAtStart));
    p.panels.ShowMessage(kLargerThanFreeMemory);
    AbandonLoad(p, panel);
    return false;
  }

  store::Document next;
  next.Format = p.run.LogFormat;
  next.MostLines = p.doc.MostLines;
  store::MemoryClass& mem = next.Mem;
  mem.FileLength = length;
  mem.MemFree = old.MemFree;
  // The new index is had before the old one goes, within what the check
  // above counted: the free memory and what the old document releases.
  mem.HeapLimit = mem.MemFree + old.MemAllocated;
  con.Print("Memory availible           : %lu bytes\n\r", static_cast<unsigned long>(mem.MemFree));
  con.SetColors(console::kLightCyan, console::kBlack);
  con.Print("Allocating memory...       : %lu bytes\n\r", static_cast<unsigned long>(needed));
  con.SetColors(console::kCyan, console::kBlack);
  mem.MemFree = con.FreeMemory();
  con.Print("Memory allocated. MEM left : %lu bytes\n\r", static_cast<unsigned long>(mem.MemFree));

  DrawBarFrame(p);
  con.PresentPaced();
  // A slow load shows its panel and bar as they grow, at a person's pace.
  const auto onCell = [&con] {
    con.PutChar(kBarCell);
    con.PresentPaced();
  };
  std::optional<stats::DayCounter> counter = CounterFor(p);
  if (store::LoadLines(reader, next, onCell, CountingSink(counter)) < 0) {
    p.panels.ShowMessage(kBlocksNotHad);
    AbandonLoad(p, panel);
    return false;
  }
  reader.Close();

  con.SetColors(console::kGreen, console::kBlack);
  con.Print("\n\r\n\rEnd of file is %lu Lines", static_cast<unsigned long>(next.LastLine) + 1);
  if (next.Truncated) {
    con.SetColors(console::kYellow, console::kBlack);
    con.Print("\n\rOnly the first %s lines are shown.", store::GroupedDigits(next.FileLines).c_str());
  }
  if (p.kind.Is(store::Kind::kDailyLog)) {
    // The logon list is looked for beside the log as found on disk (so by
    // its exact name first); CurrentPath ends in upper case as it would.
    store::LolProgress progress;
    progress.allocating = [&con](size_t room) {
      con.SetColors(console::kGreen, console::kBlack);
      con.Print("\n\rAllocating memory for Lol: %lu bytes", static_cast<unsigned long>(room));
    };
    progress.freeMemory = [&con] { return con.FreeMemory(); };
    store::AppendLogonList(next, disk, progress);
  }
  PutInPlace(p.doc, next);
  KeepTally(p, p.doc, std::move(counter));
  if (p.kind.Is(store::Kind::kDailyLog)) {
    for (char& c : p.paths.CurrentPath) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  p.view.CurLine = 0;
  p.view.Column = 0;  // another document starts at column 1
  viewer::RememberShownPath(p, disk);
  ReportIndex(p.doc);
  if (panelDone) panelDone();
  DrawFirstScreen(p, panel);
  return true;
}

}  // namespace

void ReadFile(program::Program& p) { ReadFile(p, {}); }

void ReadFile(program::Program& p, const std::function<void()>& panelDone) {
  console::Console& con = p.con;
  const std::string& path = p.paths.CurrentPath;
  con.SetColors(console::kLightGray, console::kBlack);
  // The file is looked for afresh by the spelling remembered for this path
  // (the daily log's real name), else by the path itself; messages name it
  // as found on disk. A failed load puts the previous document's back.
  const std::string shownBefore = p.paths.Shown, shownForBefore = p.paths.ShownFor;
  const std::string disk = p.files.Resolve(viewer::KnownSpelling(p));
  viewer::RememberShownPath(p, disk);
  const auto restoreShown = [&p, &shownBefore, &shownForBefore] {
    p.paths.Shown = shownBefore;
    p.paths.ShownFor = shownForBefore;
  };
  store::TextReader reader(store::kLoadChunk);
  if (!reader.Open(disk, p.files)) {
    const int reason = reader.Error();
    if (path.find("lomvik.hlp") != std::string::npos) {
      con.SetColors(console::kRed, console::kBlack);
      // A missing help file is told by the pointer to Install.doc; any
      // other reason is told beside it.
      const std::string text = "ERROR: Failed to open:\n\r" + disk + "\n\rPlease read the Install.doc file";
      if (reason == ENOENT) {
        p.panels.ShowMessage(text);
        p.panels.TellReason(reason);
        p.doc.Mem.MemFree = p.con.FreeMemory();
        SetDocKind(p, store::Kind::kNone);
        ShowPreviousDocument(p);
      } else {
        Fail(p, text, reason);
      }
    } else {
      // The system's reason follows the path: missing, no permission, or a
      // FIFO, a device or a folder in a file's place ("not a regular file").
      Fail(p, "Can not open:\n\r" + disk, reason);
    }
    restoreShown();
    return;
  }

  PanelState panel;
  OpenPanel(p, panel);
  bool loaded = false;
  try {
    loaded = LoadBeside(p, reader, disk, panel, panelDone);
  } catch (const std::bad_alloc&) {
    // Memory ran out while the new document was built beside the old one,
    // which stays as it was.
    p.panels.ShowMessage(kLargerThanFreeMemory);
    AbandonLoad(p, panel);
  }
  if (!loaded) restoreShown();
}

}  // namespace documents
