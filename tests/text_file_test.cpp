// The file layer: paths found without regard to case, DOS text reading, and
// files replaced whole, keeping a link to them and their permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "store/text_file.h"
#include "tests/test_program.h"

namespace {

using testing_program::BbsTree;

TEST(TextFile, PathsResolveOneComponentAtATimeWithoutRegardToCase) {
  BbsTree tree;
  tree.Write("data/logs/122226.log", "x");
  const std::string upper = tree.Base() + "DATA/LOGS/122226.LOG";
  EXPECT_EQ(store::ResolvePath(upper), tree.Path("data/logs/122226.log"));
  EXPECT_TRUE(store::IsRegularFile(upper));
  // A name that matches nothing keeps its spelling, so a new file gets it.
  EXPECT_EQ(store::ResolvePath(tree.Base() + "TEXT/MENU/WFC.ANS"), tree.Path("text/menu/WFC.ANS"));
  EXPECT_FALSE(store::IsRegularFile(tree.Base() + "DATA/LOGS"));
}

TEST(TextFile, ReadingDropsOnlyTheCarriageReturnBeforeALineFeed) {
  BbsTree tree;
  tree.Write("f.txt", "ab\r\ncd\ref\r\r\n" + std::string(300, 'x') + "\nend");
  store::TextReader r;
  ASSERT_TRUE(r.Open(tree.Path("F.TXT")));
  EXPECT_EQ(r.Length(), 316u);  // as the file system reports it, carriage returns included
  EXPECT_EQ(r.ReadLine(255), "ab\n");
  EXPECT_EQ(r.ReadLine(255), "cd\ref\r\n");
  EXPECT_EQ(r.ReadLine(255), std::string(255, 'x'));
  EXPECT_EQ(r.ReadLine(255), std::string(45, 'x') + "\n");
  EXPECT_EQ(r.ReadLine(255), "end");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(255), "");
}

TEST(TextFile, OnlyRegularFilesOpen) {
  BbsTree tree;
  store::TextReader r;
  EXPECT_FALSE(r.Open(tree.Path("data")));
  EXPECT_FALSE(r.Open("/dev/zero"));
  EXPECT_FALSE(r.Open(tree.Path("missing.log")));
}

TEST(TextFile, AWholeWriteReplacesTheFileItFindsWithoutRegardToCase) {
  BbsTree tree;
  tree.Write("exec/LOMVIK.INI", "old");
  ASSERT_TRUE(store::WriteFileWhole(tree.Base() + "exec/lomvik.ini", "new"));
  EXPECT_EQ(tree.Read("exec/LOMVIK.INI"), "new");
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(tree.Path("exec"))) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);  // no second file, no temporary file left
}

TEST(TextFile, AWholeWriteKeepsALinkAndThePermissions) {
  BbsTree tree;
  tree.Write("shared/lomvik.ini", "old");
  ::chmod(tree.Path("shared/lomvik.ini").c_str(), 0640);
  std::filesystem::create_symlink(tree.Path("shared/lomvik.ini"), tree.Path("exec/lomvik.ini"));
  ASSERT_TRUE(store::WriteFileWhole(tree.Path("exec/lomvik.ini"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("exec/lomvik.ini")));
  EXPECT_EQ(tree.Read("shared/lomvik.ini"), "new");
  struct stat st;
  ASSERT_EQ(::stat(tree.Path("shared/lomvik.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TextFile, AWholeWriteNeverReplacesADirectoryOrADevice) {
  BbsTree tree;
  std::filesystem::create_directories(tree.Path("exec/lomvik.ini"));
  EXPECT_FALSE(store::WriteFileWhole(tree.Path("exec/lomvik.ini"), "new"));
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("exec/lomvik.ini")));
  std::filesystem::create_symlink("/dev/full", tree.Path("text/menu/WFC.ANS"));
  EXPECT_FALSE(store::WriteFileWhole(tree.Path("text/menu/WFC.ANS"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("text/menu/WFC.ANS")));
  EXPECT_FALSE(store::WriteFileWhole(tree.Path("no/such/folder/file"), "new"));
}

TEST(TextFile, DosTextWritesEveryLineFeedAsCarriageReturnAndLineFeed) {
  EXPECT_EQ(store::ToDosText("a\nb\n\n"), "a\r\nb\r\n\r\n");
}

}  // namespace
