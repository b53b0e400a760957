// A file opened from the desktop while the editor runs: the second copy hands it to the running
// one and ends; the running one opens it through its open-by-extension dispatch.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "framework/CDocTemplate.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

struct HandedFiles : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-handed"};
  std::string dir = folder.Path();
  std::unique_ptr<CCadApp> running;

  // The lock folder is taken when the application is made, so this one comes after it is set.
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    running = std::make_unique<CCadApp>();
    running->SetProgramFolder(dir);
    running->SetCommandLine({});
    ASSERT_TRUE(running->InitInstance());
    ASSERT_GE(running->OpenRequestHandle(), 0) << "the running copy listens";
  }
  void TearDown() override {
    if (running) running->ExitInstance();
  }

  // A second copy of the program, started in `cwd` with `args`, in its own process.
  pid_t SecondCopy(const std::vector<std::string>& args, const std::string& cwd) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(3);
      CCadApp second;
      second.SetProgramFolder(dir);
      second.SetCommandLine(args);
      ::_exit(second.InitInstance() ? 1 : 0);
    }
    return child;
  }
  // Its InitInstance result: 0 when it ended at start-up.
  static int Ended(pid_t child) {
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool RequestWaiting(int timeoutMs) {
    pollfd p{running->OpenRequestHandle(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
  }
};

}  // namespace

TEST_F(HandedFiles, ASecondCopyHandsItsFileToTheRunningOne) {
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(2));
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/Hill.ACG"));

  // Named relative to the folder the second copy was started in.
  pid_t second = SecondCopy({"Hill.ACG"}, dir);
  ASSERT_TRUE(RequestWaiting(5000));
  EXPECT_EQ(running->OpenHandedFiles(), 1);
  EXPECT_EQ(Ended(second), 0) << "the second copy ends";
  ASSERT_EQ(running->CharacterTemplate()->Documents().size(), 1u);
  EXPECT_EQ(running->CharacterTemplate()->Documents()[0]->GetPathName(), dir + "/Hill.ACG");
  EXPECT_EQ(running->GetMainFrame()->Frames().size(), 1u);

  // Handed again: the open document is activated, not opened twice.
  second = SecondCopy({dir + "/hill.acg"}, "/");
  ASSERT_TRUE(RequestWaiting(5000));
  EXPECT_EQ(running->OpenHandedFiles(), 1);
  EXPECT_EQ(Ended(second), 0);
  EXPECT_EQ(running->CharacterTemplate()->Documents().size(), 1u);
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(HandedFiles, ASecondCopyWithoutAFileSendsNothing) {
  EXPECT_EQ(Ended(SecondCopy({}, dir)), 0);
  EXPECT_FALSE(RequestWaiting(200));
  EXPECT_EQ(running->OpenHandedFiles(), 0);
  EXPECT_TRUE(running->CharacterTemplate()->Documents().empty());
}

TEST_F(HandedFiles, AHandedFileThatCannotBeOpenedShowsTheReadersMessage) {
  const pid_t second = SecondCopy({dir + "/gone.acg"}, dir);
  ASSERT_TRUE(RequestWaiting(5000));
  EXPECT_EQ(running->OpenHandedFiles(), 0);
  EXPECT_EQ(Ended(second), 0);
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/gone.acg] is not found.\n");
  EXPECT_TRUE(running->CharacterTemplate()->Documents().empty());
}
