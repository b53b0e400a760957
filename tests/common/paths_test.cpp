/*
 * Checks the path helpers: extensions, equality that ignores case and separator kind, and the
 * conversion between absolute paths and stored links, which are relative and use backslashes. It
 * also checks resolving a link against a file whose case differs on disk, and the atomic write and
 * whole-file read. Most cases pair an input with the exact expected string, and resolving is
 * tested as the inverse of storing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {
// Writes one byte so the file exists for ResolveStoredPath to find.
void Touch(const std::string& p) { std::ofstream(p) << "x"; }
}  // namespace

TEST(Paths, ExtensionIsTheTextFromTheLastDot) {
  EXPECT_EQ(PathExtension("a/b.ACG"), ".ACG");
  EXPECT_TRUE(ExtensionIs("a/b.ACG", ".acg"));
  // The extension runs from the last dot anywhere in the path, even a dot in a folder name, so it
  // is ".v2/file".
  EXPECT_EQ(PathExtension("dir.v2/file"), ".v2/file");
  EXPECT_FALSE(ExtensionIs("dir.v2/file", ".acg"));
  EXPECT_EQ(PathExtension("noext"), "");
}

TEST(Paths, EqualityIgnoresCaseAndSeparatorKind) {
  EXPECT_TRUE(PathEqualNoCase("/Home/A\\b.ACL", "/home/a/B.acl"));
  EXPECT_FALSE(PathEqualNoCase("/home/a/b.acl", "/home/a/b.ac"));
}

TEST(Paths, StoredLinksAreRelativeWithBackslashes) {
  struct Case {
    const char* file;
    const char* target;
    const char* stored;
  };
  // Only the root shared gives a link starting with a backslash, and ".." and "." steps are folded
  // before the folders are compared: /w/chr/../pal becomes /w/pal, one level up.
  const Case cases[] = {
      {"/w/chr/a.acg", "a.acl", "a.acl"},                           // no folder: as it is
      {"/w/chr/a.acg", "/w/chr/a.acl", "a.acl"},                    // same folder
      {"/w/chr/a.acg", "/w/chr/pal/a.acl", "pal\\a.acl"},           // below
      {"/w/x/y/a.acg", "/w/pal/a.acl", "..\\..\\pal\\a.acl"},       // up to the common folder
      {"/W/Chr/a.acg", "/w/chr/PAL/a.acl", "PAL\\a.acl"},           // case differences
      {"/home/a.acg", "/tmp/p/a.acl", "\\tmp\\p\\a.acl"},           // only the root in common
      {"/w/chr/a.acg", "/w/chr/../pal/./a.acl", "..\\pal\\a.acl"},  // steps folded first
  };
  for (const Case& c : cases) EXPECT_EQ(MakeStoredPath(c.file, c.target), c.stored) << c.target;
}

TEST(Paths, StoredLinksResolveBackToAbsolutePaths) {
  EXPECT_EQ(ResolveStoredPath("/w/x/y/a.acg", "..\\..\\pal\\a.acl"), "/w/pal/a.acl");
  EXPECT_EQ(ResolveStoredPath("/w/chr/a.acg", "pal\\a.acl"), "/w/chr/pal/a.acl");
  EXPECT_EQ(ResolveStoredPath("/w/chr/a.acg", "\\tmp\\p\\a.acl"), "/tmp/p/a.acl");
  EXPECT_EQ(ResolveStoredPath("/w/chr/a.acg", "a.acl"), "/w/chr/a.acl");
}

TEST(Paths, ResolvingFindsAFileWhoseCaseDiffers) {
  test::TempFolder folder{"zqpaths"};
  std::string dir = folder.Path();
  ::mkdir((dir + "/Pal").c_str(), 0755);
  Touch(dir + "/Pal/Colours.ACL");
  // The link's lower-case "pal\colours.acl" matches Pal/Colours.ACL on disk, and the result keeps
  // the spelling on disk.
  EXPECT_EQ(ResolveStoredPath(dir + "/a.acg", "pal\\colours.acl"), dir + "/Pal/Colours.ACL");
  // Nothing similar on disk: the path as resolved.
  EXPECT_EQ(ResolveStoredPath(dir + "/a.acg", "none\\x.acl"), dir + "/none/x.acl");
}

TEST(AtomicFile, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  test::TempFolder folder{"zqpaths"};
  std::string dir = folder.Path();
  std::string p = dir + "/a.acg";
  ASSERT_TRUE(WriteFileAtomic(p, Bytes{1, 2, 3}));
  ASSERT_TRUE(WriteFileAtomic(p, Bytes{4, 5}));
  Bytes back;
  ASSERT_EQ(ReadWholeFile(p, back), ReadResult::Ok);
  EXPECT_EQ(back, (Bytes{4, 5}));
  int entries = 0;
  // Counts the folder's entries through the shell; exactly 1 means no temporary file stayed beside
  // a.acg.
  std::string cmd = "ls -A " + dir + " | wc -l";
  FILE* f = ::popen(cmd.c_str(), "r");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fscanf(f, "%d", &entries), 1);
  ::pclose(f);
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, AFailedSaveLeavesTheOldFileIntact) {
  test::TempFolder folder{"zqpaths"};
  std::string dir = folder.Path();
  std::string p = dir + "/a.acg";
  ASSERT_TRUE(WriteFileAtomic(p, Bytes{9, 9}));
  std::string err;
  // A save into a folder that does not exist fails with the system's text.
  EXPECT_FALSE(WriteFileAtomic(dir + "/missing/a.acg", Bytes{1}, &err));
  EXPECT_FALSE(err.empty());
  // Mode 0555 makes the folder unwritable, so the replacement cannot be written, and the old bytes
  // must still read back afterwards.
  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    ::chmod(dir.c_str(), 0555);
    EXPECT_FALSE(WriteFileAtomic(p, Bytes{1}, &err));
    ::chmod(dir.c_str(), 0755);
  }
  Bytes back;
  ASSERT_EQ(ReadWholeFile(p, back), ReadResult::Ok);
  EXPECT_EQ(back, (Bytes{9, 9}));
  // A file that is not there gives NotFound, which is kept apart from Failed.
  EXPECT_EQ(ReadWholeFile(dir + "/none", back), ReadResult::NotFound);
}

TEST(Paths, ABackslashInALocalPathIsACharacterOfTheName) {
  // In a local path only "/" separates folders, so "pal\a.acl" is one name inside /w.
  EXPECT_EQ(PathFolder("/w/pal\\a.acl"), "/w");
  EXPECT_EQ(PathFileName("/w/pal\\a.acl"), "pal\\a.acl");
  EXPECT_EQ(MakeAbsolutePath("/w/x/../pal\\a.acl"), "/w/pal\\a.acl");
  // Links stored inside files still take "\" as a separator.
  EXPECT_EQ(ResolveStoredPath("/w/a\\b.acg", "pal\\a.acl"), "/w/pal/a.acl");
  // The document's own path keeps its backslash as part of a name, so its folder is /w, while the
  // backslashes inside the link still separate folders.
  EXPECT_EQ(MakeStoredPath("/w/a\\b.acg", "/w/pal/a.acl"), "pal\\a.acl");
}
