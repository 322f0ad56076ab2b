// A viewer over a document built in memory, on a headless screen whose
// back end also records what was shown at each refresh, the seconds of its
// bells and resizes on request. The lines are indexed as the loader indexes
// them and the first page is drawn as after a load.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_loop.h"
#include "colouring/draw_line.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "program/program.h"
#include "tests/screen_text.h"
#include "viewer/document_window.h"

namespace testing_viewer {

class RecordingBackend : public console::HeadlessBackend {
 public:
  struct Frame {
    uint32_t second;
    std::vector<std::string> rows;   // CP437, rows 1 to the last
    std::vector<std::string> attrs;  // the attribute of each cell as two hex digits and a blank
    // Columns left to right of a row, as UTF-8 and as attributes.
    std::string Text(int row, int left = 1, int right = 80) const {
      return console::Cp437ToUtf8(rows[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(left - 1),
                                                                            static_cast<size_t>(right - left + 1)));
    }
    std::string Attrs(int row, int left = 1, int right = 80) const {
      return attrs[static_cast<size_t>(row - 1)].substr(3 * static_cast<size_t>(left - 1),
                                                        static_cast<size_t>(3 * (right - left + 1) - 1));
    }
  };
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    if (!record) return;
    Frame f{Clock(), {}, {}};
    static const char* hex = "0123456789ABCDEF";
    for (int r = 1; r <= s.Rows(); ++r) {
      f.rows.push_back(s.ReadChars(r, 1, 80));
      std::string a;
      for (int x = 1; x <= 80; ++x) {
        a += hex[s.At(x, r).attr >> 4];
        a += hex[s.At(x, r).attr & 15];
        if (x < 80) a += ' ';
      }
      f.attrs.push_back(std::move(a));
    }
    frames.push_back(std::move(f));
  }
  void Bell() override {
    HeadlessBackend::Bell();
    bellSeconds.push_back(Clock());
  }
  bool TakeResize() override {
    if (resizeAt != 0 && Clock() >= resizeAt) {
      resizeAt = 0;
      SetAvailableRows(resizeRows);
      resized = true;
    }
    const bool r = resized;
    resized = false;
    return r;
  }
  // Long work asks whether it was given up: whileWorking, when set, runs
  // first, once (keys typed while the work runs).
  console::GiveUpKey TakeGiveUpKey(size_t after) override {
    if (whileWorking) {
      const std::function<void(RecordingBackend&)> typing = std::move(whileWorking);
      whileWorking = nullptr;
      typing(*this);
    }
    return HeadlessBackend::TakeGiveUpKey(after);
  }
  // The last frame shown at a second, or null.
  const Frame* LastAt(uint32_t second) const {
    const Frame* found = nullptr;
    for (const Frame& f : frames)
      if (f.second == second) found = &f;
    return found;
  }

  bool record = false;
  std::function<void(RecordingBackend&)> whileWorking;
  bool resized = false;
  uint32_t resizeAt = 0;  // a second at which the display takes resizeRows rows
  int resizeRows = 25;
  std::vector<Frame> frames;
  std::vector<uint32_t> bellSeconds;
};

struct Viewer {
  explicit Viewer(int rows = 25, int columns = 80) {
    backend.SetAvailableRows(rows);
    backend.SetAvailableColumns(columns);
    program = std::make_unique<program::Program>(backend);
    P().paths.CurrentPath = "/SBBS/DATA/LOGS/031596.LOG";
  }
  program::Program& P() { return *program; }
  console::Console& Con() { return program->con; }
  store::Viewport& View() { return program->view; }

  // Gives the document the lines (an empty line reads as the loader's " ")
  // under the kind given and draws lines 0 on, CurLine on the bottom row.
  void Load(const std::vector<std::string>& lines, store::Kind kind = store::Kind::kDailyLog) {
    program::Program& p = P();
    p.kind.ClearAll();
    p.kind.Set(kind);
    text.clear();
    for (const std::string& l : lines) text += l + '\n';
    store::PutLines(p.doc, lines);
    p.doc.LastLine = static_cast<int32_t>(lines.size()) - 1;
    p.doc.Mem.FileLength = text.size();
    p.view.UserLine = 0;
    p.view.KeyCode = 32;
    p.view.DocRows = static_cast<uint16_t>(Con().Rows() - 3);
    Con().DocumentWindow();
    Con().ClearWindow();
    colouring::DrawWindowFrom(viewer::LineCtx(p), p.doc, 0);
  }
  // Lines "line 00000" to "line <count - 1>"; those numbered in plus begin with "+".
  void LoadNumbered(int count, store::Kind kind = store::Kind::kDailyLog, const std::vector<int>& plus = {}) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(Numbered(i));
    for (int i : plus) lines[static_cast<size_t>(i)] = "++ user " + std::to_string(i);
    Load(lines, kind);
  }
  static std::string Numbered(int i) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "line %05d", i);
    return buf;
  }

  // Runs one command as the key loop does.
  void Press(uint16_t code) {
    View().KeyCode = code;
    app::RunCommand(P(), code);
  }
  std::string Row(int row, int left = 1, int right = 80) { return testing_screen::RowText(Con(), row, left, right); }
  // The document window's rows, each cut to its first 10 characters.
  std::vector<std::string> Window() {
    std::vector<std::string> out;
    for (int r = 4; r <= Con().Rows(); ++r) out.push_back(Row(r, 1, 10));
    return out;
  }
  // What the window shows for lines first to first + rows - 1 ("_" past the end).
  std::vector<std::string> Expected(int first, int lastLine) {
    std::vector<std::string> out;
    for (int n = first; n < first + Con().Rows() - 3; ++n)
      out.push_back(n <= lastLine ? Numbered(n) : std::string("_") + std::string(9, ' '));
    return out;
  }

  RecordingBackend backend;
  std::unique_ptr<program::Program> program;
  std::string text;
};

}  // namespace testing_viewer
