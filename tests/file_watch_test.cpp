// The file watch on a real file in a temporary folder: writes, truncation,
// replacement and a new file beside it are changes, each reported once; an
// unchanged file is none. Without inotify, the stat comparison once a second.
#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/file_watch.h"
#include "tests/test_program.h"

namespace {

using console::FileWatch;

void Write(const std::string& path, const std::string& text, bool append = false) {
  std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
}

// Whether the descriptor is readable now, as the key wait's poll sees it.
bool Readable(const FileWatch& w) {
  pollfd p{w.Fd(), POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
}

TEST(FileWatch, InotifySeesEveryKindOfChangeOnce) {
  testing_program::BbsTree tree;
  const std::string log = tree.Path("data/logs/031596.log");
  Write(log, "one\r\n");
  FileWatch w;
  ASSERT_TRUE(w.UsesInotify());
  w.Watch(log);
  EXPECT_FALSE(Readable(w));
  EXPECT_FALSE(w.TakeChange(0));

  const struct {
    const char* name;
    void (*make)(const std::string& log, const testing_program::BbsTree& tree);
    // clang-format off
  } changes[] = {
      {"appended", [](const std::string& l, const auto&) { Write(l, "two\r\n", true); }},
      {"truncated", [](const std::string& l, const auto&) { Write(l, ""); }},
      {"replaced", [](const std::string& l, const auto& t) {
         Write(t.Path("data/logs/new.tmp"), "new\r\n");
         std::filesystem::rename(t.Path("data/logs/new.tmp"), l);
       }},
      {"written after the replacement", [](const std::string& l, const auto&) { Write(l, "more\r\n", true); }},
      {"the next day's log created", [](const std::string&, const auto& t) {
         Write(t.Path("data/logs/031696.log"), "x\r\n");
       }},
      {"removed", [](const std::string& l, const auto&) { std::filesystem::remove(l); }},
      {"created again", [](const std::string& l, const auto&) { Write(l, "back\r\n"); }},
  };
  // clang-format on
  for (const auto& c : changes) {
    c.make(log, tree);
    EXPECT_TRUE(Readable(w)) << c.name;
    EXPECT_TRUE(w.Drain()) << c.name;
    EXPECT_TRUE(w.TakeChange(0)) << c.name;
    EXPECT_FALSE(w.TakeChange(0)) << c.name;  // once
    EXPECT_FALSE(Readable(w)) << c.name;
  }
  w.Watch("");  // stopped: nothing to poll
  EXPECT_EQ(w.Fd(), -1);
  Write(log, "ignored\r\n", true);
  EXPECT_FALSE(w.TakeChange(0));
}

TEST(FileWatch, WithoutInotifyAStatAtMostOnceASecond) {
  testing_program::BbsTree tree;
  const std::string log = tree.Path("data/logs/031596.log");
  Write(log, "one\r\n");
  FileWatch w(FileWatch::Means::kStat);
  EXPECT_FALSE(w.UsesInotify());
  w.Watch(log);
  EXPECT_EQ(w.Fd(), -1);
  EXPECT_FALSE(w.TakeChange(10'000));
  Write(log, "two\r\n", true);
  EXPECT_FALSE(w.TakeChange(10'500));  // not yet a second since the last look
  EXPECT_TRUE(w.TakeChange(11'000));
  EXPECT_FALSE(w.TakeChange(12'000));
  std::filesystem::remove(log);
  EXPECT_TRUE(w.TakeChange(13'000));
}

// The watched folder removed and made again: its watch dies with it, the
// stat stands in (once a second) until the folder is back, then the folder
// and the new log are watched by inotify again.
TEST(FileWatch, AFolderRemovedAndMadeAgainIsWatchedAgain) {
  testing_program::BbsTree tree;
  const std::string log = tree.Path("data/logs/031596.log");
  Write(log, "one\r\n");
  FileWatch w;
  ASSERT_TRUE(w.UsesInotify());
  w.Watch(log);
  EXPECT_FALSE(w.NeedsStat());

  std::filesystem::remove_all(tree.Path("data/logs"));
  EXPECT_TRUE(w.TakeChange(1'000));  // the log went
  EXPECT_TRUE(w.NeedsStat()) << "the folder's watch is gone";
  EXPECT_FALSE(w.TakeChange(2'500));

  std::filesystem::create_directories(tree.Path("data/logs"));
  Write(log, "new day\r\n");
  EXPECT_FALSE(w.TakeChange(3'000)) << "not yet a second since the last look";
  EXPECT_TRUE(w.TakeChange(3'500)) << "the folder and the log are back";
  EXPECT_FALSE(w.NeedsStat());
  EXPECT_FALSE(w.TakeChange(5'000));

  Write(log, "more\r\n", true);
  EXPECT_TRUE(Readable(w)) << "the new log is watched by inotify";
  EXPECT_TRUE(w.TakeChange(5'000));
  Write(tree.Path("data/logs/031596.lol"), "x\r\n");
  EXPECT_TRUE(Readable(w)) << "and so is its folder";
  EXPECT_TRUE(w.TakeChange(5'000));
}

}  // namespace
