// A document as plain values, everything a reader of it sees (its lines and
// their text, its counts, dialect, logon list and where its reading ended), and the first ways two
// of them differ:
// for tests that compare a document with a whole load of the same file.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "stats/event_counts.h"
#include "store/document.h"
#include "tests/counts_text.h"

namespace testing_shape {

struct Shape {
  int32_t fileLines = 0, lastLine = 0, lolStart = 0;
  bool truncated = false, resumable = false, open = false;
  store::LogDialect dialect = store::LogDialect::kDos;
  uint64_t fileLength = 0;
  uint64_t loaded = 0;
  std::string tail;
  std::vector<std::string> index;     // lines 0 to LastLine
  std::vector<std::string> fileText;  // every line the file supplied
  stats::EventCounts counts;
};

inline Shape ShapeOf(const store::Document& d) {
  Shape s{d.FileLines, d.LastLine, d.Mem.LolStart,       d.Truncated,  d.End.resumable,
          d.End.open,  d.Dialect,  d.Mem.FileLength,     d.End.length, d.End.tail,
          {},          {},         stats::CountEvents(d)};
  for (int32_t n = 0; n <= d.LastLine; ++n) s.index.emplace_back(store::LineText(d, n));
  store::ForEachFileLine(d, [&s](std::string_view text) { s.fileText.emplace_back(text); });
  return s;
}

// The first way two shapes differ, or "" when they do not.
inline std::string Difference(const Shape& got, const Shape& want) {
  const auto differs = [](const char* what, const auto& g, const auto& w) {
    return "\n  " + std::string(what) + ": " + std::to_string(g) + ", a whole load " + std::to_string(w);
  };
  std::string out;
  if (got.fileLines != want.fileLines) out += differs("FileLines", got.fileLines, want.fileLines);
  if (got.lastLine != want.lastLine) out += differs("LastLine", got.lastLine, want.lastLine);
  if (got.lolStart != want.lolStart) out += differs("LolStart", got.lolStart, want.lolStart);
  if (got.truncated != want.truncated) out += differs("Truncated", got.truncated, want.truncated);
  if (got.dialect != want.dialect) out += differs("Dialect", int(got.dialect), int(want.dialect));
  if (got.fileLength != want.fileLength) out += differs("FileLength", got.fileLength, want.fileLength);
  if (got.resumable != want.resumable) out += differs("End.resumable", got.resumable, want.resumable);
  if (got.loaded != want.loaded) out += differs("End.length", got.loaded, want.loaded);
  if (got.open != want.open) out += differs("End.open", got.open, want.open);
  if (got.tail != want.tail) out += "\n  End.tail differs";
  for (size_t i = 0; i < std::max(got.index.size(), want.index.size()); ++i) {
    const std::string g = i < got.index.size() ? got.index[i] : "(none)";
    const std::string w = i < want.index.size() ? want.index[i] : "(none)";
    if (g != w) {
      out.append("\n  line ").append(std::to_string(i)).append(": \"").append(g);
      out.append("\", a whole load \"").append(w).append("\"");
      break;
    }
  }
  if (got.fileText != want.fileText) out += "\n  the file's lines (the left-out ones first) differ";
  if (!(got.counts == want.counts))
    out += "\n  counts: " + testing_counts::Describe(got.counts) + "; a whole load " +
           testing_counts::Describe(want.counts);
  return out;
}

}  // namespace testing_shape
