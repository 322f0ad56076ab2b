#include "stats/shown_figure.h"

#include "console/invariants.h"

namespace stats {
namespace {

constexpr uint32_t kMostShownWhole = 99'999;

struct Scale {
  uint32_t unit;
  char suffix;
};
// The largest unit first: a count is shown in the first unit it reaches.
constexpr Scale kScales[] = {{1'000'000, 'M'}, {1'000, 'k'}};

}  // namespace

std::string ShownFigure(uint32_t count) {
  std::string text;
  if (count <= kMostShownWhole) {
    text = std::to_string(count);
  } else {
    for (const Scale& s : kScales) {
      if (count < s.unit) continue;
      text = std::to_string(count / s.unit) + s.suffix;
      break;
    }
  }
  LOMVIK_INVARIANT(!text.empty() && text.size() <= kMostFigureChars);
  return text;
}

}  // namespace stats
