// Every sample line of the daily log walked through every table that knows
// the codes: the colour rows, the colour editor's fields, the event counts,
// the hourly series, the 3.x codes and the problem filter. A code that one
// table lost, or answers for differently, fails naming the code, the dialect
// and the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "colouring/daily_log.h"
#include "colouring/sub_fields.h"
#include "stats/event_counts.h"
#include "stats/hourly_counts.h"
#include "store/log_dialect.h"
#include "tests/counts_text.h"
#include "tests/daily_log_samples.h"
#include "tests/line_colour_fixture.h"

namespace {

using log_samples::In;
using log_samples::LogSample;
using log_samples::Look;
using store::LogDialect;

// Each table name is a plural subject that Where puts last, so the text a check streams after it
// has to start with a verb, as in "the counting rules (stats/event_counts.cpp) count ...".
constexpr std::string_view kColourRows = "the colour rows (colouring/daily_log.cpp)";
constexpr std::string_view kEditorRows = "the colour editor's rows (colouring/sub_fields.cpp)";
constexpr std::string_view kCountRules = "the counting rules (stats/event_counts.cpp)";
constexpr std::string_view kHourSeries = "the hourly series (stats/hourly_counts.cpp)";
constexpr std::string_view kV3Codes = "the 3.x codes (store/log_dialect.cpp)";
constexpr std::string_view kProblemRows = "the problem lines (colouring/daily_log.cpp)";

// A kBoth sample leaves the switch by its break and reaches the last return, so it is checked once
// under each dialect and must give the same answers in both. A code that is answered differently
// needs a kDos and a kV3 sample.
std::vector<LogDialect> DialectsOf(In in) {
  switch (in) {
    case In::kDos: return {LogDialect::kDos};
    case In::kV3: return {LogDialect::kV3};
    case In::kBoth: break;
  }
  return {LogDialect::kDos, LogDialect::kV3};
}

std::string Where(const LogSample& s, LogDialect dialect, std::string_view table) {
  return "code \"" + std::string(s.code) + "\" in a " + (dialect == LogDialect::kV3 ? "3.x" : "DOS") + " log (line \"" +
         std::string(s.line) + "\"): " + std::string(table);
}

// --- colours ---

uint8_t AttrOf(const Look& look, const config::ColorScheme& scheme) {
  // A null pair stands for the normal text colours.
  config::ColorPair p = look.pair ? scheme.*look.pair : config::ColorPair{scheme.ForeGround, scheme.BackGround};
  // A negative fore or back keeps the pair's own colour; 0 is a real colour and replaces it.
  if (look.fore >= 0) p.Fore = static_cast<uint8_t>(look.fore);
  if (look.back >= 0) p.Back = static_cast<uint8_t>(look.back);
  // Done after the overrides, so a replaced foreground can blink too. A foreground of 16 or more
  // is left as it is.
  if (look.blink && p.Fore < 16) p.Fore = static_cast<uint8_t>(p.Fore + console::kBlink);
  return console::MakeAttr(p.Fore, p.Back);
}

// An attribute as a failure names it: the pair of the distinct scheme that
// has it, or its foreground and background.
std::string NameOf(uint8_t attr, const config::ColorScheme& scheme) {
  // Normal is tried first, then the pairs in kPairKeys order; the first match gives the name.
  if (attr == console::MakeAttr(scheme.ForeGround, scheme.BackGround)) return "normal";
  for (const config::PairKey& key : config::kPairKeys)
    if (attr == console::MakeAttr((scheme.*key.pair).Fore, (scheme.*key.pair).Back)) return std::string(key.stem);
  char buf[32];
  // Bit 7 of the attribute is ORed into the foreground number, so an attribute with that bit set
  // prints a foreground of 128 or more.
  std::snprintf(buf, sizeof buf, "fore %u on %u", console::AttrFore(attr) | (attr & 0x80u), console::AttrBack(attr));
  return buf;
}

std::string Names(const std::vector<uint8_t>& attrs, const config::ColorScheme& scheme) {
  std::string out;
  for (uint8_t a : attrs) out += (out.empty() ? "" : ", ") + NameOf(a, scheme);
  return "{" + out + "}";
}

// The attributes the drawn line shows, each once, in the order it first shows them.
std::vector<uint8_t> AttrsShown(const LogSample& s, LogDialect dialect) {
  line_colour::LineDrawing d;
  d.doc.Dialect = dialect;
  if (s.listed) {
    d.doc.Mem.LolLoaded = 1;
    d.doc.Mem.LolStart = 0;
  }
  d.Draw(s.line);
  std::vector<uint8_t> seen;
  // Only the columns the sample's text covers are looked at. Colours running A, B, A give {A, B}:
  // a return to an earlier colour adds nothing.
  for (int i = 0; i < static_cast<int>(s.line.size()); ++i)
    if (std::ranges::find(seen, d.AttrAt(i)) == seen.end()) seen.push_back(d.AttrAt(i));
  return seen;
}

void CheckColours(const LogSample& s, LogDialect dialect) {
  const config::ColorScheme scheme = line_colour::DistinctScheme();
  std::vector<uint8_t> want;
  // The looks must stand in the order their colours first appear from the left, since the two
  // vectors are compared element by element.
  for (const Look& look : s.colours) want.push_back(AttrOf(look, scheme));
  const std::vector<uint8_t> got = AttrsShown(s, dialect);
  EXPECT_EQ(got, want) << Where(s, dialect, kColourRows) << " draw it in " << Names(got, scheme) << ", the sample says "
                       << Names(want, scheme);
}

// --- the colour editor ---

std::string StemOf(colouring::PairRef pair) {
  if (pair == nullptr) return "ForeGround";
  for (const config::PairKey& key : config::kPairKeys)
    if (key.pair == pair) return std::string(key.stem);
  // Reached only by a pair that kPairKeys does not hold; it affects the failure text, not the
  // result.
  return "?";
}

// Compares addresses, not colours: each field must point at the very member of this scheme that
// the sample names. A default scheme is therefore enough, even where two pairs hold equal colours.
void CheckEditor(const LogSample& s, LogDialect dialect) {
  config::ColorScheme scheme;
  const colouring::SubFields got = colouring::FindSubFields(s.line, scheme, dialect);
  std::string gotNames, wantNames;
  // A differing count already fails the check; the loops still run so that the message can list
  // both sides in full.
  bool same = got.count == s.editor.size();
  for (size_t i = 0; i < got.count; ++i) gotNames += std::string(got.fields[i].name) + "; ";
  for (size_t i = 0; i < s.editor.size(); ++i) {
    const colouring::PairRef pair = s.editor[i];
    wantNames += StemOf(pair) + "; ";
    // Past the fields found there is nothing to compare, but the wanted name has been added to the
    // message by now.
    if (i >= got.count) continue;
    same = same && got.fields[i].fore == (pair ? &(scheme.*pair).Fore : &scheme.ForeGround) &&
           got.fields[i].back == (pair ? &(scheme.*pair).Back : &scheme.BackGround);
  }
  EXPECT_TRUE(same) << Where(s, dialect, kEditorRows) << " offer " << gotNames << "the sample says " << wantNames;
}

// --- counts ---

void CheckCounts(const LogSample& s, LogDialect dialect) {
  stats::EventCounts want;
  // An event listed twice in the sample is expected to count twice. The comparison covers the
  // whole EventCounts, so an event the sample leaves out must not be counted either.
  for (stats::Event e : s.events) ++want[e];
  stats::EventCounter counter(dialect);
  counter.Add(s.line);
  const stats::EventCounts got = counter.Finish();
  EXPECT_EQ(got, want) << Where(s, dialect, kCountRules) << " count " << testing_counts::Describe(got)
                       << ", the sample says " << testing_counts::Describe(want);
}

void CheckHours(const LogSample& s, LogDialect dialect) {
  stats::HourCounter counter(dialect);
  counter.Add(s.line);
  for (size_t i = 0; i < stats::kSeriesCount; ++i) {
    // The index serves as the enum value and as the place in kSeriesNames, so both must keep the
    // same order.
    const auto series = static_cast<stats::HourSeries>(i);
    const stats::HourRow& row = counter.Counts()[series];
    uint32_t got = 0;
    // The row is summed over its hours, so the check is on how much the line adds, not on which
    // hour receives it.
    for (uint32_t n : row) got += n;
    const bool named = std::ranges::find(s.hours, series) != s.hours.end();
    // Errors are expected from the sample's problem flag, and naming kErrors in hours has no
    // effect. Any other series is expected to gain 1 if named and 0 if not, however often it is
    // named.
    const uint32_t want = series == stats::HourSeries::kErrors ? (s.problem ? 1 : 0) : (named ? 1 : 0);
    EXPECT_EQ(got, want) << Where(s, dialect, kHourSeries) << " add " << got << " to " << stats::kSeriesNames[i]
                         << ", the sample says " << want;
  }
}

// --- the dialect and the problem filter ---

void CheckDialectAndProblem(const LogSample& s, LogDialect dialect) {
  // HasV3Code sees only the line, so its answer cannot depend on the dialect being walked; the
  // dialect here only words the message.
  EXPECT_EQ(store::HasV3Code(s.line), s.v3Code)
      << Where(s, dialect, kV3Codes) << (s.v3Code ? " miss the code" : " take it for one only 3.x writes");
  EXPECT_EQ(colouring::IsProblemLine(s.line, dialect), s.problem)
      << Where(s, dialect, kProblemRows) << (s.problem ? " leave out a problem line" : " take it for a problem");
}

// The checks use EXPECT and build their own counters and documents, so one failing sample neither
// stops the walk nor affects the next.
TEST(DailyLogSamples, EveryTableAnswersForEveryCodeAsItsSampleSays) {
  for (const LogSample& s : log_samples::kLogSamples) {
    for (LogDialect dialect : DialectsOf(s.in)) {
      CheckColours(s, dialect);
      CheckEditor(s, dialect);
      CheckCounts(s, dialect);
      CheckHours(s, dialect);
      CheckDialectAndProblem(s, dialect);
    }
  }
}

// Every code that only 3.x writes has a sample in each dialect, and so has
// every code of the older dialect in the 3.x one, so no table can lose a
// code without a sample seeing it.
TEST(DailyLogSamples, EachCodeHasASampleInBothDialects) {
  // Holds one entry for each sample and dialect, so a kBoth sample adds two. A kDos sample and a
  // kV3 sample with the same code cover it just as well.
  std::vector<std::pair<std::string_view, LogDialect>> seen;
  for (const LogSample& s : log_samples::kLogSamples)
    for (LogDialect dialect : DialectsOf(s.in)) seen.emplace_back(s.code, dialect);
  for (const LogSample& s : log_samples::kLogSamples) {
    for (LogDialect dialect : {LogDialect::kDos, LogDialect::kV3}) {
      // The codes are compared by their text, so samples with different lines can cover for each
      // other. A code whose samples are all kDos fails here for 3.x, once for each of those
      // samples.
      EXPECT_NE(std::ranges::find(seen, std::pair{s.code, dialect}), seen.end())
          << "code \"" << s.code << "\" has no sample in a " << (dialect == LogDialect::kV3 ? "3.x" : "DOS") << " log";
    }
  }
}

}  // namespace
