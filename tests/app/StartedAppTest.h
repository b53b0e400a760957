#pragma once
// An application started without windows in a fresh folder, which is also the working folder
// and the lock folder of the test; the working folder is restored afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/CCadApp.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

namespace zq::test {

struct StartedAppTest : ::testing::Test {
  explicit StartedAppTest(const std::string& prefix) : folder(prefix) {}

  ScopedScriptedPlatform platform;
  TempFolder folder;
  std::unique_ptr<CCadApp> app;
  std::string oldCwd;

  void SetUp() override {
    char buf[4096];
    oldCwd = ::getcwd(buf, sizeof buf) ? buf : "/";
    ASSERT_EQ(::chdir(folder.Dir().c_str()), 0);
    ::setenv("XDG_RUNTIME_DIR", folder.Dir().c_str(), 1);
    app = std::make_unique<CCadApp>();
    app->SetProgramFolder(folder.Dir().string());
    app->SetCommandLine({});
    ASSERT_TRUE(app->InitInstance());
  }
  void TearDown() override {
    app.reset();
    (void)::chdir(oldCwd.c_str());
  }
};

}  // namespace zq::test
