// The file layer: paths found without regard to case, DOS text reading, and
// files replaced whole, keeping a link to them and their permissions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>

#include "store/text_file.h"
#include "store/whole_write.h"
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

// The exact name wins over a case-blind match; a missing file is named by
// the real names of the folders that exist and then the name looked for.
TEST(TextFile, ExactNameFirstAndMissingFilesNamedByTheFoldersThatExist) {
  BbsTree tree;
  tree.Write("data/twin.log", "lower");
  tree.Write("data/TWIN.LOG", "upper");
  tree.Write("data/qnet/VERT.in/NEWFILES.DAT", "x");
  const struct {
    const char* asked;  // below the tree's root
    const char* found;
  } cases[] = {
      {"data/twin.log", "data/twin.log"},
      {"DATA/TWIN.LOG", "data/TWIN.LOG"},
      {"data/Twin.Log", "data/TWIN.LOG"},  // of two case-blind matches, always the same
      {"data/qnet/Vert.in/newfiles.dat", "data/qnet/VERT.in/NEWFILES.DAT"},
      {"DATA/LOGS/010101.LOG", "data/logs/010101.LOG"},
      {"Data/Nope/X/y.log", "data/Nope/X/y.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(store::ResolvePath(tree.Path(c.asked)), tree.Path(c.found)) << c.asked;
  store::TextReader r;
  ASSERT_TRUE(r.Open(tree.Path("data/twin.log")));
  EXPECT_EQ(r.ReadLine(80), "lower");
}

// A folder is listed once for any number of lookups in it; a name missing
// from the listing lists it again, so a file made since is found.
TEST(TextFile, EachFolderIsListedOnceUntilALookupMisses) {
  BbsTree tree;
  tree.Write("data/logs/122226.log", "x");
  store::PathResolver paths;
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(paths.Resolve(tree.Path("data/logs/122226.LOG")), tree.Path("data/logs/122226.log"));
  EXPECT_EQ(paths.Listings(), 1u);
  EXPECT_EQ(paths.Resolve(tree.Path("data/logs/122226.log")), tree.Path("data/logs/122226.log"));
  EXPECT_EQ(paths.Listings(), 1u) << "an exact name needs no listing";
  tree.Write("data/logs/122126.log", "made by the BBS");
  EXPECT_EQ(paths.Resolve(tree.Path("data/logs/122126.LOG")), tree.Path("data/logs/122126.log"));
  EXPECT_EQ(paths.Listings(), 2u);
  EXPECT_EQ(paths.Resolve(tree.Path("data/logs/NONE.LOG")), tree.Path("data/logs/NONE.LOG"));
  EXPECT_EQ(paths.Listings(), 3u) << "a miss lists the folder again, once";

  // In a folder found as written only that folder is listed, for a name in
  // another case and for one that is missing.
  store::PathResolver fresh;
  EXPECT_EQ(fresh.Resolve(tree.Path("data/logs/122226.LOG")), tree.Path("data/logs/122226.log"));
  EXPECT_EQ(fresh.Resolve(tree.Path("data/logs/122226.lol")), tree.Path("data/logs/122226.lol"));
  EXPECT_EQ(fresh.Listings(), 2u);
}

// A settled resolver (a run over many days) lists a folder once for every
// name in it, found or missing; and --stats over days whose logon lists are
// missing names each day's missing list as before.
TEST(TextFile, ASettledResolverListsAFolderOnceForMissingNamesToo) {
  BbsTree tree;
  tree.Write("data/logs/122226.log", "x");
  store::PathResolver paths;
  paths.Settle();
  EXPECT_EQ(paths.Resolve(tree.Path("data/logs/122226.LOG")), tree.Path("data/logs/122226.log"));
  for (const char* missing : {"122226.LOL", "122126.LOL", "122026.LOL"})
    EXPECT_EQ(paths.Resolve(tree.Path(std::string("data/logs/") + missing), store::Unmatched::kLowerCase),
              tree.Path("data/logs/" + std::string(missing, 6) + ".lol"));
  EXPECT_EQ(paths.Listings(), 1u);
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
  ASSERT_TRUE(store::WriteFileWhole(tree.Base(), tree.Base() + "exec/lomvik.ini", "new"));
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
  ASSERT_TRUE(store::WriteFileWhole(tree.Base(), tree.Path("exec/lomvik.ini"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("exec/lomvik.ini")));
  EXPECT_EQ(tree.Read("shared/lomvik.ini"), "new");
  struct stat st;
  ASSERT_EQ(::stat(tree.Path("shared/lomvik.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TextFile, AWholeWriteNeverReplacesADirectoryOrADevice) {
  BbsTree tree;
  std::filesystem::create_directories(tree.Path("exec/lomvik.ini"));
  EXPECT_FALSE(store::WriteFileWhole(tree.Base(), tree.Path("exec/lomvik.ini"), "new"));
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("exec/lomvik.ini")));
  std::filesystem::create_symlink("/dev/full", tree.Path("text/menu/WFC.ANS"));
  EXPECT_FALSE(store::WriteFileWhole(tree.Base(), tree.Path("text/menu/WFC.ANS"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("text/menu/WFC.ANS")));
  EXPECT_FALSE(store::WriteFileWhole(tree.Base(), tree.Path("no/such/folder/file"), "new"));
}

// Whom a write trusts, with the permission test given: the link's owner and
// its folder decide whether a link is followed; the writer's own real
// permission whether a file is replaced.
TEST(TextFile, TheWriteTargetIsChosenByOwnerFolderAndRealPermission) {
  BbsTree tree;
  tree.Write("shared/wfc.ans", "old");
  std::filesystem::create_directories(tree.Path("open"));
  ::chmod(tree.Path("open").c_str(), 0777);
  std::filesystem::create_symlink(tree.Path("shared/wfc.ans"), tree.Path("text/menu/own"));
  std::filesystem::create_symlink(tree.Path("shared/wfc.ans"), tree.Path("text/menu/theirs"));
  ASSERT_EQ(::lchown(tree.Path("text/menu/theirs").c_str(), 65534, 65534), 0);
  std::filesystem::create_symlink(tree.Path("shared/wfc.ans"), tree.Path("open/planted"));
  std::filesystem::create_symlink(tree.Path("text/menu/theirs"), tree.Path("text/menu/chain"));
  const store::WriterIdentity anyone{::getuid(), [](int, const char*) { return true; }};
  const store::WriterIdentity readOnly{::getuid(),
                                       [](int, const char* p) { return !std::string_view(p).ends_with(".ans"); }};
  const struct {
    const char* rel;
    const store::WriterIdentity& who;
    const char* file;  // what is replaced, "" when refused
    int error;
  } cases[] = {
      {"text/menu/new", anyone, "text/menu/new", 0},
      {"shared/wfc.ans", anyone, "shared/wfc.ans", 0},
      {"text/menu/own", anyone, "shared/wfc.ans", 0},
      {"text/menu/theirs", anyone, "", EPERM},
      {"open/planted", anyone, "", EPERM},
      {"text/menu/chain", anyone, "", EPERM},  // every link on the way is checked
      {"shared/wfc.ans", readOnly, "", EACCES},
      {"text/menu/own", readOnly, "", EACCES},
      {"text", anyone, "", EISDIR},
      {"no/such/file", anyone, "", ENOENT},
  };
  for (const auto& c : cases) {
    const store::WriteTarget t = store::ChooseWriteTarget(tree.Base(), tree.Path(c.rel), c.who);
    EXPECT_EQ(t.error, c.error) << c.rel;
    if (c.error == 0) {
      EXPECT_EQ(t.file, tree.Path(c.file)) << c.rel;
    }
  }
  EXPECT_EQ(tree.Read("shared/wfc.ans"), "old");
}

// The final link's rule, where only one check keeps each case refused: a
// folder others in its group may write, a folder of another user's when the
// writer is not root, a link to nothing.
TEST(TextFile, AFinalLinkIsFollowedOnlyFromAFolderNobodyElseControls) {
  BbsTree tree;
  tree.Write("shared/wfc.ans", "old");
  constexpr uid_t kWriter = 1000, kOther = 65534;
  const store::WriterIdentity writer{kWriter, [](int, const char*) { return true; }};
  const store::WriterIdentity root{0, [](int, const char*) { return true; }};
  auto linkIn = [&](const char* folder, mode_t mode, uid_t folderOwner, uid_t linkOwner, const char* to) {
    std::filesystem::create_directories(tree.Path(folder));
    ::chmod(tree.Path(folder).c_str(), mode);
    ASSERT_EQ(::chown(tree.Path(folder).c_str(), folderOwner, folderOwner), 0);
    const std::string link = tree.Path(std::string(folder) + "/WFC.ANS");
    std::filesystem::create_symlink(tree.Path(to), link);
    ASSERT_EQ(::lchown(link.c_str(), linkOwner, linkOwner), 0);
  };
  linkIn("group", 0775, 0, kWriter, "shared/wfc.ans");
  linkIn("theirs", 0755, kOther, kWriter, "shared/wfc.ans");
  linkIn("mine", 0755, kWriter, kWriter, "shared/wfc.ans");
  linkIn("rootfolder", 0755, 0, kWriter, "shared/wfc.ans");
  linkIn("dangling", 0755, 0, kWriter, "shared/none.ans");
  const struct {
    const char* rel;
    const store::WriterIdentity& who;
    int error;
  } cases[] = {
      {"group/WFC.ANS", writer, EPERM},  {"theirs/WFC.ANS", writer, EPERM},    {"mine/WFC.ANS", writer, 0},
      {"rootfolder/WFC.ANS", writer, 0}, {"dangling/WFC.ANS", writer, ENOENT}, {"dangling/WFC.ANS", root, EPERM},
  };
  for (const auto& c : cases) {
    const store::WriteTarget t = store::ChooseWriteTarget(tree.Base(), tree.Path(c.rel), c.who);
    EXPECT_EQ(t.error, c.error) << c.rel << " by " << c.who.uid;
    if (c.error == 0) {
      EXPECT_EQ(t.file, tree.Path("shared/wfc.ans")) << c.rel;
    }
  }
}

// A folder on the way that is a link: followed under the final link's rule,
// so a link another user planted for text, text/menu or exec leads nowhere,
// and a link to nothing is not followed; nothing is made outside the tree.
TEST(TextFile, AFolderLinkOnTheWayIsFollowedOnlyWhenTrusted) {
  enum class Owner { kWriter, kOther };
  const struct {
    const char* folder;  // replaced by a link
    const char* file;    // written through it
    Owner owner;
    bool dangling;
    int error;
  } cases[] = {
      {"text/menu", "text/menu/WFC.ANS", Owner::kWriter, false, 0},
      {"text/menu", "text/menu/WFC.ANS", Owner::kOther, false, EPERM},
      {"text/menu", "text/menu/WFC.ANS", Owner::kWriter, true, ENOENT},
      {"text/menu", "text/menu/WFC.ANS", Owner::kOther, true, EPERM},
      {"text", "text/menu/WFC.ANS", Owner::kWriter, false, 0},
      {"text", "text/menu/WFC.ANS", Owner::kOther, false, EPERM},
      {"text", "text/menu/WFC.ANS", Owner::kWriter, true, ENOENT},
      {"exec", "exec/lomvik.ini", Owner::kWriter, false, 0},
      {"exec", "exec/lomvik.ini", Owner::kOther, false, EPERM},
      {"exec", "exec/lomvik.ini", Owner::kOther, true, EPERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.owner == Owner::kOther ? " of another user" : " of the writer") +
                 (c.dangling ? ", dangling" : ""));
    BbsTree tree, outside;
    std::filesystem::remove_all(tree.Path(c.folder));
    const std::string away = c.dangling ? outside.Path("gone/away") : outside.Path("away");
    if (!c.dangling) std::filesystem::create_directories(outside.Path("away/menu"));
    std::filesystem::create_symlink(away, tree.Path(c.folder));
    if (c.owner == Owner::kOther) {
      ASSERT_EQ(::lchown(tree.Path(c.folder).c_str(), 65534, 65534), 0);
    }

    const store::FileResult r = store::WriteFileWhole(tree.Base(), tree.Path(c.file), "new");
    EXPECT_EQ(r.error, c.error);
    size_t madeOutside = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(outside.Path("")))
      madeOutside += e.is_regular_file();
    EXPECT_EQ(madeOutside, c.error == 0 ? 1u : 0u);
  }
}

// The base folder's own links are resolved once: a tree reached through a
// link (as /sbbs often is) is written as any other.
TEST(TextFile, TheBaseFolderMayItselfBeALink) {
  BbsTree tree, links;
  std::filesystem::create_symlink(tree.Path(""), links.Path("sbbs"));
  const std::string base = links.Path("sbbs/");
  ASSERT_TRUE(store::WriteFileWhole(base, base + "text/menu/WFC.ANS", "new"));
  EXPECT_EQ(tree.Read("text/menu/WFC.ANS"), "new");
}

// A path outside the base folder is walked as one below it: a link another
// user could have planted (theirs, or anyone's in a folder of theirs) is
// refused at any depth, whether the path is absolute or relative to the
// current folder; nothing reaches the folder it points at. A link of the
// writer's in a folder of root's is followed.
TEST(TextFile, ALinkAnywhereOnAPathOutsideTheBaseIsFollowedOnlyWhenTrusted) {
  constexpr uid_t kOther = 65534;
  enum class Link { kTheirs, kInTheirFolder, kTrusted };
  const struct {
    const char* link;  // the component made a link to the victim's folder
    Link kind;
    int error;
  } cases[] = {
      {"a", Link::kTheirs, EPERM},          {"a/b", Link::kTheirs, EPERM},          {"a/b/c", Link::kTheirs, EPERM},
      {"a/b", Link::kInTheirFolder, EPERM}, {"a/b/c", Link::kInTheirFolder, EPERM}, {"a/b", Link::kTrusted, 0},
  };
  BbsTree base;
  for (const bool relative : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.link) + (relative ? ", relative" : ", absolute"));
      BbsTree outside, victim;
      victim.Write("v/b/c/stats.html", "uid 1000's page");
      std::filesystem::create_directories(outside.Path("a/b/c"));
      const std::string link = outside.Path(c.link);
      std::filesystem::remove_all(link);
      const std::string folder = std::filesystem::path(link).parent_path().string();
      std::filesystem::create_symlink(victim.Path("v" + std::string(c.link).substr(1)), link);
      if (c.kind == Link::kTheirs) {
        ASSERT_EQ(::lchown(link.c_str(), kOther, kOther), 0);
      }
      if (c.kind == Link::kInTheirFolder) {
        ASSERT_EQ(::chown(folder.c_str(), kOther, kOther), 0);
      }
      const std::filesystem::path was = std::filesystem::current_path();
      std::filesystem::current_path(outside.Path(""));
      const std::string target = relative ? "a/b/c/stats.html" : outside.Path("a/b/c/stats.html");
      const store::FileResult r = store::WriteFileWhole(base.Base(), target, "root's page");
      std::filesystem::current_path(was);
      EXPECT_EQ(r.error, c.error);
      EXPECT_EQ(victim.Read("v/b/c/stats.html"), c.error == 0 ? "root's page" : "uid 1000's page");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(victim.Path("v/b/c")), {}), 1);
    }
  }
}

// A folder swapped for another user's link while writes go on: no write ever
// lands outside the tree, whichever moment the swap hits.
TEST(TextFile, AFolderSwappedForALinkDuringWritesNeverLeadsOutside) {
  BbsTree tree, outside;
  std::filesystem::create_directories(outside.Path("menu"));
  std::filesystem::create_symlink(outside.Path("menu"), tree.Path("text/swap"));
  ASSERT_EQ(::lchown(tree.Path("text/swap").c_str(), 65534, 65534), 0);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop)
      ::renameat2(AT_FDCWD, tree.Path("text/menu").c_str(), AT_FDCWD, tree.Path("text/swap").c_str(), RENAME_EXCHANGE);
  });
  int written = 0;
  for (int i = 0; i < 2000; ++i)
    written += store::WriteFileWhole(tree.Base(), tree.Path("text/menu/WFC.ANS"), "x") ? 1 : 0;
  stop = true;
  swapper.join();
  EXPECT_GT(written, 0);
  EXPECT_TRUE(std::filesystem::is_empty(outside.Path("menu")));
}

// A new file the user names takes the umask, and nobody else may write it
// whatever the umask or the folder; a new file of the BBS keeps its folder's
// rule.
TEST(TextFile, ANewFileOfTheUsersTakesTheUmaskAndAtMost0644) {
  using store::WriteKind;
  const struct {
    mode_t umask;
    mode_t folder;
    WriteKind kind;
    mode_t mode;
  } cases[] = {
      {022, 0755, WriteKind::kUserFile, 0644},  {077, 0755, WriteKind::kUserFile, 0600},
      {027, 0755, WriteKind::kUserFile, 0640},  {002, 0775, WriteKind::kUserFile, 0644},
      {000, 01777, WriteKind::kUserFile, 0644}, {077, 0775, WriteKind::kBbsFile, 0664},
      {000, 0755, WriteKind::kBbsFile, 0644},
  };
  const mode_t before = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.umask) + " in " + std::to_string(c.folder));
    BbsTree tree;
    std::filesystem::create_directories(tree.Path("out"));
    ASSERT_EQ(::chmod(tree.Path("out").c_str(), c.folder), 0);
    ::umask(c.umask);
    EXPECT_TRUE(store::WriteFileWhole(tree.Base(), tree.Path("out/page.html"), "new", {c.kind}));
    ::umask(022);
    struct stat st {};
    ASSERT_EQ(::stat(tree.Path("out/page.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  ::umask(before);
}

// A file the user names is the path exactly as given: another case is a new
// file beside the old one, which keeps its bytes; the same name replaces it.
TEST(TextFile, AUsersFileIsNamedExactly) {
  BbsTree tree;
  tree.Write("www/index.html", "old");
  const store::WriteRule user{store::WriteKind::kUserFile};
  ASSERT_TRUE(store::WriteFileWhole(tree.Base(), tree.Path("www/INDEX.HTML"), "new", user));
  EXPECT_EQ(tree.Read("www/index.html"), "old");
  EXPECT_EQ(tree.Read("www/INDEX.HTML"), "new");
  ASSERT_TRUE(store::WriteFileWhole(tree.Base(), tree.Path("www/index.html"), "newer", user));
  EXPECT_EQ(tree.Read("www/index.html"), "newer");
  // Only a new file: an entry already there is kept.
  const store::WriteRule onlyNew{store::WriteKind::kUserFile, false};
  EXPECT_EQ(store::WriteFileWhole(tree.Base(), tree.Path("www/index.html"), "x", onlyNew).error, EEXIST);
  EXPECT_EQ(tree.Read("www/index.html"), "newer");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("www")), {}), 2);
}

// A temporary file of a write that never finished (the program killed
// mid-save) goes at the next write in its folder once it is over a minute
// old; a younger one may be another run's write in progress and stays, as
// does anything else: another name, a folder, a link, and files elsewhere.
TEST(TextFile, AWholeWriteRemovesTheStaleTemporaryFilesOfItsFolder) {
  enum class Kind { kFile, kFolder, kLink };
  struct Case {
    const char* entry;
    Kind kind;
    int ageSeconds;
    bool removed;
  };
  const Case cases[] = {
      {"exec/.lomvik-0123456789abcdef.tmp", Kind::kFile, 61, true},
      {"exec/.lomvik-fedcba9876543210.tmp", Kind::kFile, 3600, true},
      {"exec/.lomvik-00112233aabbccdd.tmp", Kind::kFile, 50, false},
      {"exec/.lomvik-0123456789abcdef.tmp.old", Kind::kFile, 3600, false},
      {"exec/lomvik-0123456789abcdef.tmp", Kind::kFile, 3600, false},
      {"exec/.lomvik-.tmp", Kind::kFile, 3600, false},
      {"exec/.lomvik-1111111111111111.tmp", Kind::kFolder, 3600, false},
      {"exec/.lomvik-2222222222222222.tmp", Kind::kLink, 3600, false},
      {"text/menu/.lomvik-3333333333333333.tmp", Kind::kFile, 3600, false},
  };
  BbsTree tree;
  tree.Write("exec/lomvik.ini", "old");
  tree.Write("text/menu/keep", "x");
  const std::time_t now = std::time(nullptr);
  for (const Case& c : cases) {
    const std::string path = tree.Path(c.entry);
    if (c.kind == Kind::kFile) tree.Write(c.entry, "partial");
    if (c.kind == Kind::kFolder) std::filesystem::create_directory(path);
    if (c.kind == Kind::kLink) std::filesystem::create_symlink(tree.Path("text/menu/keep"), path);
    const timespec times[2] = {{now - c.ageSeconds, 0}, {now - c.ageSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.entry;
  }
  ASSERT_TRUE(store::WriteFileWhole(tree.Base(), tree.Path("exec/lomvik.ini"), "new"));
  EXPECT_EQ(tree.Read("exec/lomvik.ini"), "new");
  for (const Case& c : cases) {
    std::error_code ec;
    const bool present =
        std::filesystem::symlink_status(tree.Path(c.entry), ec).type() != std::filesystem::file_type::not_found;
    EXPECT_EQ(present, !c.removed) << c.entry;
  }
  EXPECT_EQ(tree.Read("text/menu/keep"), "x");
}

TEST(TextFile, DosTextWritesEveryLineFeedAsCarriageReturnAndLineFeed) {
  EXPECT_EQ(store::ToDosText("a\nb\n\n"), "a\r\nb\r\n\r\n");
}

}  // namespace
