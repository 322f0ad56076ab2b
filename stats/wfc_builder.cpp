// WFC.ANS: 19 rows of counts in two columns, a rule that can carry an
// error-log notice, three rows of the BBS's waiting-screen commands with
// their key letters in yellow, a second rule, and a row with the program's
// name and version and the user watch's result. The file is built in memory
// and written whole, so a failed write leaves the old screen in place.
#include "stats/wfc_builder.h"

#include <cstdio>
#include <cstring>

#include "console/cp437.h"
#include "stats/ansi_color.h"
#include "stats/line_view.h"
#include "stats/shown_figure.h"
#include "stats/stat_rows.h"
#include "stats/user_watch.h"
#include "store/text_file.h"
#include "store/whole_write.h"

namespace stats {
namespace {

constexpr int kRuleWidth = 79;

struct Item {
  int color;  // kNoColour: written without a colour sequence
  std::string_view text;
};
// Lies outside the colours, so CommandRows can tell it apart; the text then keeps the colour of
// the item before it, as the "e" before the yellow "X" stays cyan.
constexpr int kNoColour = -1;
constexpr int kKey = console::kYellow;  // a command's key letter
constexpr int kWords = console::kCyan;

// The BBS's waiting-for-caller commands; "singnal" is as the BBS's sysops know it.
// clang-format off
constexpr Item kCommandRows[] = {
    {kWords, "today's "}, {kKey, "L"}, {kWords, "og ■ "}, {kKey, "Y"}, {kWords, "esterday's log ■ "}, {kKey, "S"},
    {kWords, "ystem stats ■ "}, {kKey, "N"}, {kWords, "ode stats   ■ "}, {kKey, "C"}, {kWords, "onfigure Bbs\n\r"},
    {kKey, "U"}, {kWords, "ser Editor ■ "}, {kKey, "R"}, {kWords, "ead feedback   ■ "}, {kWords, "read "}, {kKey, "M"},
    {kWords, "ail ■ "}, {kKey, "D"}, {kWords, "os ■ "}, {kKey, "F"}, {kWords, "orce qwk ■ "}, {kKey, "T"},
    {kWords, "erminal ■ "}, {kKey, "A"}, {kWords, "nswer\n\r"},
    {kWords, "s"}, {kKey, "E"}, {kWords, "nd mail   ■ "}, {kNoColour, "e"}, {kKey, "X"},
    {kWords, "it (caller hears phone ring) ■ "}, {kKey, "Q"}, {kWords, "uit (caller hears busy singnal)"},
};
// clang-format on

void Color(std::string& out, int fore, int back = console::kBlack) {
  WriteAnsiColor(out, static_cast<uint8_t>(fore), static_cast<uint8_t>(back));
}

void Rule(std::string& out, int n) {
  for (int i = 0; i < n; ++i) out += console::Cp437("─");
}

// A count left-aligned in six columns: its at most five characters keep a
// blank before the right cell's label.
std::string Number(uint32_t n, bool lineEnd) {
  // The blanks pad the figure to six columns, so a left cell is equally wide whatever its count
  // and the right column lines up; a right cell ends the row instead.
  char buf[16];
  std::snprintf(buf, sizeof buf, lineEnd ? "%-6s\n\r" : "%-6s", ShownFigure(n).c_str());
  return buf;
}

// Writes one label and its count. The row holds pointers to members of the scheme, so the colours
// are looked up in the scheme passed in, and only a left cell is indented.
void Cell(std::string& out, const config::ColorScheme& scheme, const EventCounts& counts, const StatRow& row,
          bool right) {
  WriteAnsiColor(out, scheme.*row.labelPair);
  if (!right) out += "   ";
  out += console::Cp437(row.label);
  const uint32_t n = counts[row.event];
  // Logons that do not match the modem connections stand out in QwikSpe: 12 logons against 15
  // connections do, 15 against 15 take the row's own colour.
  const bool logonsDiffer = row.event == Event::UserLogons && n != counts[Event::ModemConnectionEstablished];
  if (logonsDiffer) WriteAnsiColor(out, scheme.QwikSpe);
  if (n == 0) {
    // Written after QwikSpe, so a zero looks the same in every row, even when the logons differ.
    // The dash and its five blanks fill the six columns Number would.
    WriteAnsiColor(out, scheme.QwikZero);
    out += right ? "-\n\r" : "-     ";
    return;
  }
  if (!logonsDiffer) WriteAnsiColor(out, scheme.*row.countPair);
  out += Number(n, right);
}

void CountRows(std::string& out, const config::ColorScheme& scheme, const EventCounts& counts) {
  for (int r = 0; r < kStatRows; ++r) {
    const size_t i = static_cast<size_t>(r);
    // The left cell goes first because the right one carries the line end. At
    // kRemovedMessageRowIndex the left column's own entry gives way to kRemovedMessageRow.
    Cell(out, scheme, counts, r == kRemovedMessageRowIndex ? kRemovedMessageRow : kLeftColumn[i], false);
    Cell(out, scheme, counts, kRightColumn[i], true);
  }
}

void FirstRule(std::string& out, bool errorLogFound) {
  Color(out, console::kGreen);
  if (errorLogFound) {
    // The notice is 23 characters long, so 28 + 23 + 28 gives the 79 columns of the plain rule; a
    // change to its text needs other lengths here.
    Rule(out, 28);
    Color(out, console::kLightRed);
    out += " SBBS  Error.Log found ";
    Color(out, console::kGreen);
    Rule(out, 28);
  } else {
    Rule(out, kRuleWidth);
  }
  out += "\n\r";
}

void CommandRows(std::string& out) {
  for (const Item& item : kCommandRows) {
    if (item.color != kNoColour) Color(out, item.color);
    out += console::Cp437(item.text);
  }
  // The last command row has no line end of its own, unlike the two above it, so it is closed here
  // before the rule is drawn.
  Color(out, console::kGreen);
  out += "\n\r";
  Rule(out, kRuleWidth);
  out += "\n\r";
}

void SignatureRow(std::string& out, const WfcFacts& facts) {
  Color(out, console::kLightCyan);
  out += "L";
  Color(out, console::kCyan);
  out += "o";
  Color(out, console::kLightCyan);
  out += "m";
  Color(out, console::kCyan);
  out += "vik  Version " LOMVIK_VERSION;
  Color(out, console::kMagenta);
  out += "    User : ";
  Color(out, console::kLightMagenta);
  // nothing of lomvik.ini acts in the BBS's screen
  out += console::WithoutControls(facts.userName);
  // The wording follows the count: 0 gives "has NOT called.", 1 "has called 1 time." and 3 "has
  // called 3 times."
  if (facts.userLogons == 0) {
    Color(out, console::kMagenta);
    out += " has";
    Color(out, console::kYellow);
    out += " NOT ";
    Color(out, console::kMagenta);
    out += "called.";
  } else {
    Color(out, console::kMagenta);
    out += " has called";
    Color(out, console::kYellow);
    out.append(" ").append(std::to_string(facts.userLogons)).append(" ");
    Color(out, console::kMagenta);
    out += facts.userLogons == 1 ? "time." : "times.";
  }
  Color(out, console::kCyan);
  out += "     ";
}

// The probe answers 0 for success, so any other result counts as no file and the screen simply
// carries no notice.
bool CanRead(const std::string& path) { return store::ProbeRegularFile(store::ResolvePath(path)) == 0; }

// Without a terminal the message goes to standard error, so an unattended run still tells why the
// screen is not there. `reason` is an errno value, as strerror expects.
void TellNotWritten(console::Console& con, const std::string& path, int reason) {
  if (!con.Interactive()) {
    std::fprintf(stderr, "Error creating WFC.ANS\nTried to open: %s \nReason: %s\n", path.c_str(),
                 std::strerror(reason));
    return;
  }
  con.Text("Error creating WFC.ANS\n");
  con.Print("Tried to open: %s \n", path.c_str());
  con.Print("Reason: %s\n", std::strerror(reason));
}

}  // namespace

// The parts are simply joined, so baseDir must end with its separator; an empty one gives a path
// relative to the current directory.
std::string WfcPath(std::string_view baseDir) { return std::string(baseDir) + "text/menu/WFC.ANS"; }

// The parts are appended from top to bottom, and the line ends are converted once over the
// finished text. The reserved 4096 bytes only save reallocations and are no limit.
std::string BuildWfcText(const config::ColorScheme& scheme, const WfcFacts& facts) {
  std::string out;
  out.reserve(4096);
  CountRows(out, scheme, facts.counts);
  FirstRule(out, facts.errorLogFound);
  CommandRows(out);
  SignatureRow(out, facts);
  return store::ToDosText(out);
}

int BuildWfcScreen(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                   const store::Document& doc, std::string_view baseDir) {
  // Any dialect other than kV3 is counted by the DOS format.
  const store::LogFormat format =
      doc.Dialect == store::LogDialect::kV3 ? store::LogFormat::kV3 : store::LogFormat::kDos;
  DayCounter counter(format, scheme.UserWatchName);
  store::ForEachFileLine(doc, [&counter](std::string_view line) { counter.Add(line); });
  return BuildWfcScreen(con, dialogs, scheme, counter.Counts(), baseDir);
}

int BuildWfcScreen(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme, const DayCounts& day,
                   std::string_view baseDir) {
  WfcFacts facts;
  facts.errorLogFound = CanRead(std::string(baseDir) + "data/error.log");
  facts.counts = day.events;
  // Capitals are made in the scheme itself, before the alert and the signature row use the name,
  // so both show it alike.
  ToCapitals(scheme.UserWatchName);
  facts.userLogons = day.watchedCalls;
  // A quiet alert returns without waiting for a key, and its answer of 0 never reaches the empty
  // findUser. toldBefore stays 0, so a single call is enough to raise it.
  AlertWatchedCalls(con, dialogs, scheme, facts.userLogons, WatchOptions{.quiet = true}, {});
  // A view, not a copy: the scheme's name must stay unchanged until BuildWfcText has run.
  facts.userName = scheme.UserWatchName;
  const std::string path = WfcPath(baseDir);
  if (const store::FileResult written = store::WriteFileWhole(baseDir, path, BuildWfcText(scheme, facts)); !written) {
    TellNotWritten(con, store::ResolvePath(path), written.error);
    return -1;
  }
  return 0;
}

}  // namespace stats
