// How a count is shown on Quick Stats and in WFC.ANS: as it is up to 99,999,
// then in whole thousands, then in whole millions, never in more than five
// characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "stats/shown_figure.h"

namespace {

TEST(ShownFigure, WholeUpTo99999ThenThousandsThenMillionsRoundedDown) {
  const struct {
    uint32_t count;
    std::string shown;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {99'999, "99999"},
      {100'000, "100k"},
      {100'999, "100k"},
      {999'999, "999k"},
      {1'000'000, "1M"},
      {1'999'999, "1M"},
      {12'345'678, "12M"},
      {123'456'789, "123M"},
      {UINT32_MAX, "4294M"},
  };
  for (const auto& c : cases) EXPECT_EQ(stats::ShownFigure(c.count), c.shown) << c.count;
}

}  // namespace
