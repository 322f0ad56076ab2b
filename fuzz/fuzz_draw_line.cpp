// DrawLine on every document kind: any line, any kind, any position relative
// to the document's end and the appended logon list.
#include "colouring/draw_line.h"
#include "console/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static console::HeadlessBackend backend;
  static console::Console con(backend);
  static config::ColorScheme scheme;
  store::Document doc;
  store::DocKind kind;
  store::Viewport view;
  kind.Set(store::kKindLetters[data[0] % store::kKindLetters.size()]);
  doc.LastLine = data[1] & 0x0F;
  doc.Mem.LolLoaded = (data[1] >> 4) & 1;
  doc.Mem.LolStart = (data[1] >> 5) & 7;
  view.CurLine = data[2] & 0x1F;
  view.KeyCode = (data[2] & 0x80) ? 81 : 32;
  view.DrawLineEnd = (data[2] >> 6) & 1;
  std::string_view line(reinterpret_cast<const char*>(data) + 3, size - 3);
  if (line.size() > store::kLineBufferSize) line = line.substr(0, store::kLineBufferSize);
  con.Window(1, 4, 80, 25);
  con.GotoXY(1, 1 + (data[1] % 22));
  colouring::DrawLine(colouring::LineContext{con, scheme, doc, kind, view}, line);
  return 0;
}
