// Prints, as a Markdown table, the engine each of a set of patterns gets
// (pattern::Regex's choice, from pattern/engine_choice) and the time it
// takes to answer 9,000 long lines, the lines of the viewer's costliest
// search: each 250 bytes, 120 a's, a Q, 128 a's and "!", which send a
// backtracking matcher down every path of ^(.+)+Q$ and (a|aa)+$ and
// match neither.
//
//   build/lomvik_engine_table [RUNS]     (default 5; the median is shown)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pattern/engine_choice.h"
#include "pattern/regex.h"

namespace {

struct Row {
  std::string_view pattern;
  std::string_view what;
};

// clang-format off
constexpr Row kRows[] = {
    {"Logon", "literal"},
    {"[0-9]+ bps", "class"},
    {"Hung up|Logon|^!!", "alternation"},
    {"^(.+)+Q$", "nested quantifier"},
    {"(a|aa)+$", "nested alternation"},
    {"^@- ", "anchored"},
    {"dark knight", "caseless (smart case)"},
    {"[0-9]{2}:[0-9]{2}[ap]", "bounded repeat"},
    {"Node\\h+1", "\\h (horizontal space)"},
    {"bj\x94rn", "caseless, a CP437 letter"},
    {"(\\w+) \\1", "back reference"},
    {"Logon(?! 0)", "look-ahead"},
    {"(?<=Node )\\d+", "look-behind"},
    {"\\d++", "possessive"},
};
// clang-format on

constexpr int kLines = 9000;

std::vector<std::string> LongLines() {
  const std::string line = std::string(120, 'a') + "Q" + std::string(128, 'a') + "!";
  return std::vector<std::string>(kLines, line);
}

// The milliseconds to test every line, and how many matched or gave up.
struct Timing {
  double ms = 0;
  int found = 0;
  int gaveUp = 0;
};

Timing TimeOnce(const pattern::Regex& r, const std::vector<std::string>& lines) {
  Timing t;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& line : lines) {
    switch (r.Test(line)) {
      case pattern::Regex::Outcome::kFound: ++t.found; break;
      case pattern::Regex::Outcome::kNone: break;
      case pattern::Regex::Outcome::kGaveUp: ++t.gaveUp; break;
    }
  }
  t.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return t;
}

// The pattern as a Markdown cell shows it: "|" escaped, bytes above 0x7F as \xHH.
std::string Cell(std::string_view p) {
  std::string out;
  for (const char c : p) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '|') {
      out += "\\|";
    } else if (b >= 0x80) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// The table for `runs` timings of each pattern (their median shown).
int PrintTable(int runs) {
  const std::vector<std::string> lines = LongLines();
  std::printf("| pattern | what it shows | engine | caseless | 9,000 long lines (ms) | lines matched / given up |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& row : kRows) {
    auto compiled = pattern::Regex::Compile(row.pattern);
    if (const auto* e = std::get_if<pattern::CompileError>(&compiled)) {
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(row.pattern.size()), row.pattern.data(),
                   pattern::DescribeError(*e).c_str());
      return 1;
    }
    const pattern::Regex& r = std::get<pattern::Regex>(compiled);
    std::vector<Timing> timings;
    timings.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) timings.push_back(TimeOnce(r, lines));
    std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.ms < b.ms; });
    const Timing& median = timings[timings.size() / 2];
    const std::string_view engine = pattern::EngineName(r.ChosenEngine());
    std::printf("| `%s` | %.*s | %.*s | %s | %.2f | %d / %d |\n", Cell(row.pattern).c_str(),
                static_cast<int>(row.what.size()), row.what.data(), static_cast<int>(engine.size()), engine.data(),
                r.Caseless() ? "yes" : "no", median.ms, median.found, median.gaveUp);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5;
  try {
    return PrintTable(static_cast<int>(std::clamp<long>(runs, 1, INT32_MAX)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "engine_table: %s\n", e.what());
    return 1;
  }
}
