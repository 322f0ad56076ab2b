// Drawing a full page of the document window on a 50-row screen (47 rows):
// a daily log's events, and the logon list appended below it. Every scroll
// key redraws at least one line and PgUp/PgDn a whole page, so this is the
// line drawer's cost per key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "colouring/draw_line.h"
#include "console/headless.h"

namespace {

// Lines as the BBS writes them, each with its line feed.
const char* const kDailyLog[] = {
    "@  07:15p  Tue Mar 04 1997            Node   1  14400bps (14.4/ARQ)\n",
    "++ (0012)  JOHN DOE                   Logon 1234 - 1\n",
    "   E,ER,F,FD,D,Q,M,R,S,T\n",
    "P+ Posted on MAIN General Chat\n",
    "E+ E-mailed JANE ROE #57\n",
    "U+ Uploaded TEST.ZIP to MAIN Uploads\n",
    "   Estimated Time: 00:01:12  Transfer Time: 00:01:30\n",
    "D- Downloaded DOOM19S.ZIP from GAMES Shareware\n",
    "X- Ran external: Trade Wars 2002\n",
    "$+ Credit Adjustment: 1,000\n",
    "*+ Minute Adjustment: 30\n",
    "T- Read Text File: RULES.TXT\n",
    "C  Paged SYSOP on node 1 to private chat\n",
    "S+ Changed into JANE ROE #57\n",
    "   Hung up\n",
    "@- 07:45p  T: 30   R: 12   P:  1   E:  0   F:  0   U:  0k 0   D:120k 1\n",
    " \n",
    "!! NODE.DAB COLLISION - Count: 3\n",
    "      file: LOGON.C\n",
    "  doserrno: 2\n",
};

const char* const kLogonList[] = {
    "| JOHN DOE                  1  14.4/ARQ 19:15 19:45  30 12  1  0  0  0  1\n",
    "| JANE ROE                  2  2400     08:05 08:35  30  0  0  0  0  0  0\n",
    "| THE SYSOP                 1  Local    23:58 00:10  12  0  0  0  0  0  0\n",
    "| NIGHT OWL                 3  28800    02:11 02:40  29  4  0  1  0  0  2\n",
};

constexpr int kPageRows = 47;

template <size_t N>
void DrawPages(benchmark::State& state, const char* const (&lines)[N], bool logonList) {
  console::HeadlessBackend backend;
  backend.SetAvailableRows(50);
  console::Console con(backend);
  con.Window(1, 4, 80, 50);
  const config::ColorScheme scheme;
  store::Document doc;
  std::vector<std::string> page;
  for (int i = 0; i < kPageRows; ++i) {
    const std::string_view line = lines[static_cast<size_t>(i) % N];
    page.emplace_back(line.substr(0, line.find('\n')));
  }
  store::PutLines(doc, page);
  doc.Mem.LolLoaded = logonList ? 1 : 0;
  doc.Mem.LolStart = 0;
  store::DocKind kind;
  kind.Set(store::Kind::kDailyLog);
  store::Viewport view;
  view.DocRows = kPageRows;
  const colouring::LineContext ctx{con, scheme, doc, kind, view};
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    colouring::DrawWindowFrom(ctx, doc, 0);
    benchmark::DoNotOptimize(con.Screen().At(1, 50));
  }
  state.SetItemsProcessed(state.iterations() * kPageRows);
}

void BM_DrawDailyLogPage(benchmark::State& state) { DrawPages(state, kDailyLog, false); }
void BM_DrawAppendedLogonListPage(benchmark::State& state) { DrawPages(state, kLogonList, true); }

}  // namespace

BENCHMARK(BM_DrawDailyLogPage);
BENCHMARK(BM_DrawAppendedLogonListPage);
