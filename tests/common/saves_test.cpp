// What a save keeps: links, read-only files, long names, "\" in names, no stray temporaries.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Turns a string into the byte buffer the save functions take.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Sorted names of a folder, so a test can compare them with a fixed list whatever the directory
// order; used to see that no temporary is left behind.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Saves, ThroughASymbolicLinkTheTargetIsWrittenAndTheLinkStays) {
  test::TempFolder dir;
  fs::create_directory(dir.Dir() / "real");
  const std::string target = dir.Put("real/a.acl", Text("old"));
  struct Case {
    const char* link;
    std::string points;
  };
  // Three kinds of link to the same target: relative, absolute, and one that resolves through
  // another link.
  const Case cases[] = {
      {"relative.acl", "real/a.acl"}, {"absolute.acl", target}, {"chain.acl", "relative.acl"},  // a link to a link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = dir.PathOf(c.link);
    // The links are made in turn, so chain.acl points at relative.acl, which the earlier case
    // already created.
    fs::create_symlink(c.points, link);
    const std::string body = std::string("through ") + c.link;
    std::string error;
    // The save must write through the link to the file it resolves to.
    ASSERT_TRUE(WriteFileAtomic(link, Text(body), &error)) << error;
    // The link itself must not be replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dir.Get(target), Text(body));
  }
  // Only the target remains in real: no temporary was left beside it.
  EXPECT_EQ(Entries(dir.Dir() / "real"), std::vector<std::string>{"a.acl"});
}

TEST(Saves, ALinkToAFileNotYetThereCreatesTheTarget) {
  test::TempFolder dir;
  const std::string link = dir.PathOf("new.acg");
  // A dangling relative link; the save must create made.acg next to it.
  fs::create_symlink("made.acg", link);
  ASSERT_TRUE(WriteFileAtomic(link, Text("x")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(dir.Get(dir.PathOf("made.acg")), Text("x"));
}

TEST(Saves, ALinkLoopFailsWithTheSystemsText) {
  test::TempFolder dir;
  // Two links that point at each other can never resolve.
  fs::create_symlink("b.acg", dir.PathOf("a.acg"));
  fs::create_symlink("a.acg", dir.PathOf("b.acg"));
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir.PathOf("a.acg"), Text("x"), &error));
  // The error text must be exactly what strerror gives for ELOOP.
  EXPECT_EQ(error, std::strerror(ELOOP));
  EXPECT_TRUE(fs::is_symlink(dir.PathOf("a.acg")));
}

// A file without any write permission is refused for every user, the superuser included.
TEST(Saves, AReadOnlyFileIsNotReplaced) {
  test::TempFolder dir;
  const std::string path = dir.Put("locked.acg", Text("keep me"));
  // 0444 grants read to all and write to nobody.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(path, Text("lost"), &error));
  EXPECT_EQ(error, std::strerror(EACCES));
  EXPECT_EQ(dir.Get(path), Text("keep me"));
  // No temporary remains after the refused save.
  EXPECT_EQ(Entries(dir.Dir()), std::vector<std::string>{"locked.acg"});
}

TEST(Saves, AFileWritableOnlyForOthersIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file that has a write permission";
  test::TempFolder dir;
  const std::string path = dir.Put("others.acg", Text("keep me"));
  ASSERT_EQ(::chmod(path.c_str(), 0466), 0);  // group and others may write, the owner not
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(path, Text("lost"), &error));
  EXPECT_EQ(error, std::strerror(EACCES));
  EXPECT_EQ(dir.Get(path), Text("keep me"));
}

TEST(Saves, PermissionsOfTheOldFileAreKept) {
  test::TempFolder dir;
  const std::string path = dir.Put("a.acg", Text("1"));
  // 0640 is not the usual creation mode, so a save that made a fresh file with default permissions
  // would show here.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(path, Text("2")));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Masking with 07777 drops the file type bits and keeps the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Saves, LongLegalNamesSave) {
  test::TempFolder dir;
  // Lengths near and at the name limit, where a temporary named after the file could overflow it.
  for (size_t length : {240u, 241u, 250u, 255u}) {
    SCOPED_TRACE(length);
    // length - 4 characters plus ".acg" gives exactly length bytes, e.g. 236 + 4 = 240.
    std::string name = std::string(length - 4, 'n') + ".acg";
    const std::string path = dir.PathOf(name);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, Text("first"), &error)) << error;
    // The second save replaces an existing file, a different path from the first one, which
    // creates it.
    ASSERT_TRUE(WriteFileAtomic(path, Text("second"), &error)) << error;
    EXPECT_EQ(dir.Get(path), Text("second"));
    // The leftover temporaries further down show six characters following the prefix; the prefix
    // plus those six must fit in one name.
    EXPECT_LE(SaveTemporaryPrefix(path).size() + 6, size_t(NAME_MAX));
    fs::remove(path);
  }
  // Each pass removed its file, so an empty folder means no temporary was left.
  EXPECT_TRUE(Entries(dir.Dir()).empty());
}

TEST(Saves, LongNamesThatShareTheirStartKeepTheirOwnTemporaries) {
  // Two names that differ only in their last byte after 250 shared ones: a prefix that has been
  // cut must still tell them apart.
  const std::string a = "/w/" + std::string(250, 'n') + "a";
  const std::string b = "/w/" + std::string(250, 'n') + "b";
  EXPECT_NE(SaveTemporaryPrefix(a), SaveTemporaryPrefix(b));
  // A cut name never splits a character: "é" is two bytes.
  std::string accents;
  while (accents.size() < 252) accents += "é";
  const std::string prefix = SaveTemporaryPrefix("/w/" + accents);
  EXPECT_LE(prefix.size() + 6, size_t(NAME_MAX));
  // A whole "é" must sit right before the "~", so the cut fell between characters.
  EXPECT_NE(prefix.find("é~"), std::string::npos);
}

TEST(Saves, ABackslashInALocalNameIsPartOfTheName) {
  test::TempFolder dir;
  // On POSIX the backslash is an ordinary name byte, so this names one file in the folder, not a
  // subfolder.
  const std::string path = dir.PathOf("pal\\a.acl");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, Text("x"), &error)) << error;
  EXPECT_EQ(Entries(dir.Dir()), std::vector<std::string>{"pal\\a.acl"});
  EXPECT_EQ(dir.Get(path), Text("x"));
}

TEST(Saves, TemporariesLeftByAnInterruptedSaveGoWithTheNextSave) {
  test::TempFolder dir;
  const std::string path = dir.Put("a.acg", Text("old"));
  const std::string other = dir.Put("b.acg", Text("other"));
  // A temporary left by an interrupted save: the file's prefix plus six characters.
  const std::string leftA = dir.Dir() / (SaveTemporaryPrefix(path) + "Ab3xYz");
  const std::string leftB = dir.Dir() / (SaveTemporaryPrefix(other) + "Qw12Er");
  dir.Put(fs::path(leftA).filename(), Text("half"));
  dir.Put(fs::path(leftB).filename(), Text("half"));
  // Names that merely look alike are the user's and stay.
  const std::vector<std::string> kept = {".a.acg.backup", ".a.acg.zqsave-toolong1", "a.acg.zqsave-Ab3xYz"};
  for (const auto& k : kept) dir.Put(k, Text("mine"));

  // Saving a.acg clears only its own leftover temporaries.
  ASSERT_TRUE(WriteFileAtomic(path, Text("new")));
  EXPECT_FALSE(fs::exists(leftA));
  EXPECT_TRUE(fs::exists(leftB));  // another document's: its own next save removes it
  for (const auto& k : kept) EXPECT_TRUE(fs::exists(dir.PathOf(k))) << k;
  EXPECT_EQ(dir.Get(path), Text("new"));
}

TEST(Saves, AFolderOrPipeInTheFilesPlaceIsNotReplaced) {
  test::TempFolder dir;
  fs::create_directory(dir.PathOf("folder.acg"));
  // Opening a FIFO for writing blocks until a reader appears, so the save must refuse it rather
  // than hang or replace it.
  ASSERT_EQ(::mkfifo(dir.PathOf("pipe.acg").c_str(), 0600), 0);
  for (const char* name : {"folder.acg", "pipe.acg"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.PathOf(name), Text("x"), &error));
    EXPECT_FALSE(error.empty());
  }
  // Neither the folder nor the pipe was swapped for a regular file.
  EXPECT_TRUE(fs::is_directory(dir.PathOf("folder.acg")));
  EXPECT_TRUE(fs::is_fifo(dir.PathOf("pipe.acg")));
}

TEST(Reads, APipeOrFolderInTheFilesPlaceFailsAtOnce) {
  test::TempFolder dir;
  fs::create_directory(dir.PathOf("folder"));
  ASSERT_EQ(::mkfifo(dir.PathOf("pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "pipe"}) {
    SCOPED_TRACE(name);
    Bytes data;
    std::string error;
    // Opening a FIFO for reading blocks until a writer appears, so failing at once means the read
    // must not wait on it.
    EXPECT_EQ(ReadWholeFile(dir.PathOf(name), data, &error), ReadResult::Failed);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zq
