// DrawLine on every document kind: any line, any kind (none at all, as in a
// BUILD.WFC run, and V on top of another, as the n command sets it), any
// position relative to the document's end and the appended logon list.
#include "colouring/draw_line.h"
#include "console/headless.h"

namespace {

// The kinds a byte picks: each of the nine alone, none, and V over F.
void SetKind(store::DocKind& kind, uint8_t pick) {
  const size_t n = pick % (store::kKinds.size() + 2);
  if (n < store::kKinds.size()) {
    kind.Set(store::kKinds[n]);
  } else if (n == store::kKinds.size() + 1) {
    kind.Set(store::Kind::kNewFiles);
    kind.Set(store::Kind::kTelixLog);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static console::HeadlessBackend backend;
  static console::Console con(backend);
  static config::ColorScheme scheme;
  store::Document doc;
  store::DocKind kind;
  store::Viewport view;
  SetKind(kind, data[0]);
  doc.LastLine = data[1] & 0x0F;
  doc.Mem.LolLoaded = (data[1] >> 4) & 1;
  doc.Mem.LolStart = (data[1] >> 5) & 7;
  view.CurLine = data[2] & 0x1F;
  const colouring::LineEnd end = (data[2] & 0xC0) == 0x40 ? colouring::LineEnd::kBreak : colouring::LineEnd::kNone;
  // A fetched line: at most LineBuffer's 78 characters, ending before its
  // line feed or terminating zero.
  std::string_view line(reinterpret_cast<const char*>(data) + 3, size - 3);
  line = line.substr(0, std::min(line.find_first_of(std::string_view("\n\0", 2)), store::kLineBufferSize));
  con.Window(1, 4, 80, 25);
  con.GotoXY(1 + (data[0] >> 4) * 5, 1 + (data[1] % 22));
  colouring::DrawLine(colouring::LineContext{con, scheme, doc, kind, view}, line, end);
  return 0;
}
