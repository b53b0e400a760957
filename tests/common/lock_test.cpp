// The single-instance lock: taken by one holder; a lock file that cannot be opened is a
// failure with its own text, never "another copy is running".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/InstanceLock.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Points XDG_RUNTIME_DIR at a temporary folder, so the lock file is made there; the test below
// checks the path as folder/name.lock.
struct Lock : ::testing::Test {
  test::TempFolder dir{"zq-lock"};
  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.Dir().c_str(), 1); }
};

TEST_F(Lock, OneHolderAtATime) {
  InstanceLock first("Corvalen CharacterEditer");
  InstanceLock second("Corvalen CharacterEditer");
  EXPECT_EQ(first.FilePath(), dir.PathOf("Corvalen CharacterEditer.lock"));
  EXPECT_EQ(first.Acquire(), InstanceLock::Result::Acquired);
  std::string error;
  // A lock that another holder has is not an error: the result is HeldElsewhere and the error text
  // stays empty.
  EXPECT_EQ(second.Acquire(&error), InstanceLock::Result::HeldElsewhere);
  EXPECT_TRUE(error.empty());
  first.Release();
  EXPECT_EQ(second.Acquire(), InstanceLock::Result::Acquired);
  EXPECT_TRUE(second.Held());
}

TEST_F(Lock, ALockFileThatCannotBeOpenedIsReported) {
  struct Case {
    const char* what;
    std::string runtimeDir;
    int error;
  };
  const Case cases[] = {
      {"a folder in the lock file's place", dir.PathOf("folder"), EISDIR},
      {"a runtime folder that is gone", dir.PathOf("gone"), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("XDG_RUNTIME_DIR", c.runtimeDir.c_str(), 1);
    InstanceLock lock("Corvalen CharacterEditer");
    // The EISDIR case puts a folder where the lock file goes; the ENOENT case points the runtime
    // folder at a path that is never created.
    if (c.error == EISDIR) fs::create_directories(lock.FilePath());
    std::string error;
    EXPECT_EQ(lock.Acquire(&error), InstanceLock::Result::Failed);
    // The text is the lock path, ": ", and the system's message for that errno.
    EXPECT_EQ(error, lock.FilePath() + ": " + std::strerror(c.error));
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.TryAcquire());
  }
}

TEST_F(Lock, AForeignLockFileIsReportedNotTakenForAnotherCopy) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser opens any file; the folder case covers the rule";
  InstanceLock lock("Corvalen CharacterEditer");
  dir.Put(fs::path(lock.FilePath()).filename(), Bytes{});
  // A read-only file cannot be opened for locking, so the result must be Failed with EACCES and
  // not HeldElsewhere.
  ASSERT_EQ(::chmod(lock.FilePath().c_str(), 0400), 0);  // as another user's file appears to us
  std::string error;
  EXPECT_EQ(lock.Acquire(&error), InstanceLock::Result::Failed);
  EXPECT_EQ(error, lock.FilePath() + ": " + std::strerror(EACCES));
}

}  // namespace
}  // namespace zq
