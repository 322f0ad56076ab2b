// The program frame's routines: start-up, document selection, loading, the
// viewer's key loop and its panels. Each takes the Program it works on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colouring/draw_line.h"
#include "frame/program.h"

namespace frame {

// The line drawer's view of the program.
inline colouring::LineContext LineCtx(Program& p) {
  return colouring::LineContext{p.con, p.scheme, p.doc, p.kind, p.view};
}
// The viewer's ShowLine: FetchLine, then DrawLine, the line ended as the
// command being handled calls for (LineEndDuring).
inline void ShowLine(Program& p, uint16_t n) {
  colouring::ShowLine(LineCtx(p), p.doc, n, colouring::LineEndDuring(p.view.KeyCode));
}
// Fills the document window from line `top` (colouring::DrawWindowFrom).
inline void DrawWindowFrom(Program& p, uint16_t top) { colouring::DrawWindowFrom(LineCtx(p), p.doc, top); }

// --- start-up (startup.cpp) ---
// The whole run: the argument (if any) and the value of SBBSNODE (null when
// unset). Returns the exit code.
int RunLomvik(Program& p, std::optional<std::string_view> argument, const char* sbbsnode);
// BaseDir from SBBSNODE: a relative value made absolute against cwd, the
// node directory cut off (found in upper case, the text keeps its case),
// ending in "/"; nothing when the value holds no "NODE".
std::optional<std::string> DeriveBaseDir(std::string_view sbbsnode, std::string_view cwd = {});
void DrawWallpaper(console::Console& con);
void DrawBanner(console::Console& con);

// --- document kinds and selection (doc_select.cpp) ---
// A letter switches to that kind; 0 puts the previous kind and path back.
void SetDocKind(Program& p, char letter);
// The daily log's path for today's date minus daysBack (0-9), upper case.
std::string DayLogName(std::string_view logsDir, console::Date today, int daysBack);
void LoadDayLog(Program& p, int daysBack);
// The key loop's document commands.
void OpenDocument(Program& p, char kind);           // E, G, L, O, H, N
void OpenTelixOrNewFiles(Program& p, bool newFiles);  // v (false) and n (true)
void OpenDailyLog(Program& p, int daysBack, bool recordPrevious);

// --- loading (read_file.cpp) ---
void ReadFile(Program& p);

// --- paths as shown (shown_path.cpp) ---
// CurrentPath as it is found on disk, in its real case (a missing file: the
// real names of the folders that exist, then the name looked for).
const std::string& ShownPath(Program& p);
// Records where CurrentPath is on disk (the file just opened, or the real
// spelling to look for it by).
void RememberShownPath(Program& p, std::string disk);

// --- the viewer (key_loop.cpp and its neighbours) ---
void KeyLoop(Program& p);
void DrawStatusRows(Program& p);
void ShowHelp(Program& p);
void CheckErrorLog(Program& p);
void ToggleZoom(Program& p);

// --- find and jump (find_jump.cpp) ---
// How find gets its text: by the user watch's name, from line 0 (0), or
// asked for with the line to start from (1).
enum class FindMode : uint8_t { kWatchedUser = 0, kAsk = 1 };
void FindText(Program& p, FindMode mode);
void JumpToLine(Program& p);

}  // namespace frame
