// The waits of an idle viewer ask the back end for no wake-up before the
// next moment the screen must change: the countdown panel's first second,
// then each of its steps, then the time-out.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/viewer_fixture.h"

namespace {

TEST(IdleWait, TheWaitAsksOnlyForTheMomentsTheCountdownChanges) {
  testing_viewer::Viewer v;
  v.Load({"a line"});
  v.P().scheme.TimeOut = 180;
  const uint32_t start = v.backend.Clock();
  EXPECT_EQ(v.P().panels.WaitKey(console::WaitMode::kPeek), 68);
  std::vector<uint32_t> moments;
  for (const std::optional<uint32_t>& m : v.backend.WaitMoments()) {
    ASSERT_TRUE(m.has_value()) << "a wait of the countdown without its moment";
    if (moments.empty() || moments.back() != *m - start) moments.push_back(*m - start);
  }
  std::vector<uint32_t> expected;
  for (uint32_t s = 169; s <= 180; ++s) expected.push_back(s);
  EXPECT_EQ(moments, expected);
}

}  // namespace
