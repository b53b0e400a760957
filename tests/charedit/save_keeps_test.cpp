// Saving a character document keeps what the user has on disk: a read-only file stays, a
// symbolic link stays a link, a name with "\" is saved in its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scripted platform, test services, temporary folder and a document created
// as a new four-bit bank in SetUp, so a failing save in one test cannot leave files or messages
// for the next.
struct SaveKeeps : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  test::TempFolder dir{"zq-savekeeps"};
  CCadDoc doc{app.Services()};
  void SetUp() override { ASSERT_TRUE(doc.CreateNew(kBankFourBit)); }
};

TEST_F(SaveKeeps, AReadOnlyFileIsNotReplacedAndTheDocumentStaysModified) {
  const std::string path = dir.PathOf("locked.acg");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const Bytes before = dir.Get(path);
  // Mode 0444 takes away write permission, so the second save has to fail with EACCES; the bytes
  // read before are what the file must still hold afterwards.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  doc.SetModifiedFlag(true);
  EXPECT_FALSE(doc.OnSaveDocument(path));
  EXPECT_EQ(platform->LastMessage(), "Cannot save the file " + path + ".\n" + std::strerror(EACCES));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(dir.Get(path), before);
}

TEST_F(SaveKeeps, SavingThroughALinkWritesItsTarget) {
  fs::create_directory(dir.Dir() / "work");
  // The link's target is relative, so it is resolved against the link's own folder; the save must
  // write work/real.acg and leave link.acg a symbolic link that opens again.
  fs::create_symlink("work/real.acg", dir.PathOf("link.acg"));
  ASSERT_TRUE(doc.OnSaveDocument(dir.PathOf("link.acg")));
  EXPECT_TRUE(fs::is_symlink(dir.PathOf("link.acg")));
  EXPECT_TRUE(fs::is_regular_file(dir.PathOf("work/real.acg")));
  CCadDoc back{app.Services()};
  EXPECT_TRUE(back.OnOpenDocument(dir.PathOf("link.acg")));
}

TEST_F(SaveKeeps, ANameWithABackslashIsSavedInItsFolder) {
  // On POSIX the backslash is an ordinary name character, so the checks expect one file with that
  // literal name in the temporary folder.
  const std::string path = dir.PathOf("tiles\\hero.acg");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_TRUE(fs::is_regular_file(path));
  CCadDoc back{app.Services()};
  EXPECT_TRUE(back.OnOpenDocument(path));
}

}  // namespace
}  // namespace zq
