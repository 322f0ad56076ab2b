// A headless back end that keeps every screen it was asked to show, with the
// time of the test clock at each, for tests of what long work shows while it
// lasts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/cells.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "console/text_screen.h"

namespace testing_frames {

struct FrameRecorder : console::HeadlessBackend {
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    frames.push_back(s.Cells());
    atMs.push_back(ClockMs());
  }
  // Row y, columns left to right, of frame i, as UTF-8.
  std::string Text(size_t i, int y, int left = 1, int right = 80) const {
    std::string bytes;
    for (int x = left; x <= right; ++x) bytes += static_cast<char>(frames[i].At(x, y).ch);
    return console::Cp437ToUtf8(bytes);
  }
  // How many cells of frame i, rows top to bottom, hold the CP437 character.
  int Count(size_t i, uint8_t ch, int top, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 1; x <= 80; ++x) n += frames[i].At(x, y).ch == ch;
    return n;
  }
  std::vector<console::CellBuffer> frames;
  std::vector<uint64_t> atMs;
};

// The frames from `first` on were shown at least the console's pace apart,
// and there were at least `least` of them.
inline void ExpectPaced(const FrameRecorder& r, size_t first, size_t least) {
  ASSERT_GE(r.frames.size(), first + least);
  for (size_t i = first + 1; i < r.atMs.size(); ++i)
    EXPECT_GE(r.atMs[i] - r.atMs[i - 1], 50u) << "frames " << i - 1 << " and " << i;
}

}  // namespace testing_frames
