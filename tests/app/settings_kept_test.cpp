// A run of the program over a settings file it cannot read leaves that file alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CCadApp.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSettingsStore.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// One stored palette, complete, as an earlier run left it.
const std::string kStored = [] {
  std::string s = "[ColorPalette0]\nPaletteName=/w/a.acl\n";
  for (int n = 0; n < 16; ++n) s += "Palette" + std::to_string(n) + "=0 1 2 3 4 5 6 7 8 9 a b c d e f\n";
  return s + "PaletteFlag=0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
}();

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct KeptSettings : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder dir{"zq-kept"};
  std::string path = dir.PathOf("ZQ-ZTR-CHARACTER.ini");

  void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.Dir().c_str(), 1); }
  // One start and exit of the program with the settings store at `path`.
  void Run() {
    platform->Settings() = CSettingsStore(path);
    CCadApp app;
    app.SetProgramFolder(dir.Dir().string());
    EXPECT_TRUE(app.InitInstance());
    app.ExitInstance();
  }
};

TEST_F(KeptSettings, AFileWithoutReadPermissionIsKeptByteForByte) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file; the folder and pipe cases cover the rule";
  std::ofstream(path, std::ios::binary) << kStored;
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  Run();
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadText(path), kStored);
}

TEST_F(KeptSettings, AFolderOrPipeInTheFilesPlaceStays) {
  fs::create_directory(path);
  std::ofstream(path + "/inside", std::ios::binary) << kStored;
  Run();
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(ReadText(path + "/inside"), kStored);

  fs::remove_all(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Run();  // returns: a pipe is not waited on
  EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(KeptSettings, AReadableFileIsWrittenBackWithItsPalettes) {
  std::ofstream(path, std::ios::binary) << kStored;
  Run();
  CSettingsStore back(path);
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.GetString("ColorPalette0", "PaletteName"), "/w/a.acl");
  EXPECT_TRUE(back.HasValue("Settings", "Tools"));  // the exit did write
}

// What the user is told: once at start-up for a store that cannot be read (and nothing at
// exit), and at exit for a store that cannot be written.
TEST_F(KeptSettings, AnUnreadableStoreIsReportedOnceAndAFailedWriteAtExit) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  platform->ClearMessages();
  Run();
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_NE(platform->Messages()[0].text.find(path), std::string::npos);

  // A store whose folder is a file: read as missing, then the write at exit fails.
  const std::string blocked = dir.PathOf("file");
  std::ofstream(blocked, std::ios::binary) << "x";
  path = blocked + "/sub/ZQ-ZTR-CHARACTER.ini";
  platform->ClearMessages();
  Run();
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->Messages()[0].text.rfind("The settings could not be saved.", 0), 0u);
}

TEST_F(KeptSettings, ALockFileThatCannotBeOpenedIsReportedNotTakenForAnotherCopy) {
  // A folder where the lock file belongs: no other copy holds it, and it cannot be opened.
  const std::string lock = dir.PathOf("Corvalen CharacterEditer.lock");
  fs::create_directory(lock);
  platform->Settings() = CSettingsStore(path);
  platform->ClearMessages();
  CCadApp app;
  app.SetProgramFolder(dir.Dir().string());
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_NE(platform->Messages()[0].text.find(lock), std::string::npos);
  app.ExitInstance();
  EXPECT_FALSE(fs::exists(path));  // a copy that never started writes no settings
}

}  // namespace
}  // namespace zq
