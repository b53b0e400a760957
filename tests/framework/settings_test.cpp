/*
 * Exercises CSettingsStore, which keeps string and integer values under named sections and reads
 * and writes them as an INI-style file. The SettingsFile fixture gives every test a fresh
 * temporary folder and helpers to write, read and list files there. Tests write values, Flush them
 * and Load them into a second store to prove round trips. They check that names fold ASCII case
 * and that Flush writes only changed state, leaving no temporary files. A path the store cannot
 * read blocks writing until a later good Load or DeleteAll. The last test checks how the default
 * path follows XDG_CONFIG_HOME and HOME.
 */
#include "framework/CSettingsStore.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace zq {
namespace {

class SettingsFile : public ::testing::Test {
protected:
  // The default name is the store's usual relative file path, placed under the temporary folder.
  std::string Path(const std::string& name = "Corvalen/ZQ-ZTR-CHARACTER.ini") const { return m_dir + "/" + name; }
  void WriteText(const std::string& path, const std::string& text) {
    // Parent folders are created first, so a test can write into a path that does not exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps \r\n and every other byte exactly as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // Lists names in no promised order; the tests only compare it with a one-name list.
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
  }

  // Declared before m_dir, which is initialised from it; members initialise in declaration order.
  test::TempFolder m_folder{"zq-settings"};
  const std::string m_dir = m_folder.Path();
};

TEST_F(SettingsFile, AwkwardNamesAndValuesSurviveTheFile) {
  // Sections with brackets, padding, a newline and an empty name.
  const std::vector<std::string> sections = {"Settings",   "Document", "WindowStatus", "Se]c[t", " padded ",
                                             "two\nlines", ""};
  // Names and values that a plain INI line could not hold: =, [, ;, #, backslashes, line breaks,
  // surrounding spaces, control bytes, empty strings and UTF-8.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"/home/a/x.acg:CharViewPos0", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
      {"C:\\Data\\y.asc:ScrViewPos1", "a=b=c"},
      {"name=with=equals", "=leading equals"},
      {"[bracket", "[not a section]"},
      {";semicolon", ";not a comment"},
      {"#hash", "#not a comment"},
      {"back\\slash\\", "trailing backslash\\"},
      {"\\x41 is not A", "\\n is not a newline"},
      {"multi\nline\r\nname", "line1\nline2\r\n"},
      {" lead and trail ", "  spaced value  "},
      {"\ttab", "\x01\x7f control"},
      {"", "empty name"},
      {"empty value", ""},
      {"無題.acg:CharViewPos0", "日本語"},
  };
  {
    CSettingsStore store(Path());
    for (const auto& section : sections)
      for (const auto& [name, value] : values) store.WriteString(section, name, value);
    std::string error;
    // Flushed in its own scope, so the writing store is gone before the file is read back.
    ASSERT_TRUE(store.Flush(&error)) << error;
  }
  CSettingsStore back(Path());
  ASSERT_TRUE(back.Load());
  // Sections and names come back in the order they were first written.
  EXPECT_EQ(back.Sections(), sections);
  std::vector<std::string> names;
  for (const auto& nv : values) names.push_back(nv.first);
  for (const auto& section : sections) {
    EXPECT_EQ(back.ValueNames(section), names) << section;
    for (const auto& [name, value] : values)
      EXPECT_EQ(back.GetString(section, name, "missing"), value) << section << " / " << name;
  }
  // A freshly loaded store has nothing left to write.
  EXPECT_FALSE(back.Dirty());
}

TEST_F(SettingsFile, FileIsPlainIniForOrdinaryValues) {
  CSettingsStore store(Path());
  store.WriteInt("Settings", "Tools", 32776);
  store.WriteString("Settings", "GridSeting", "65280,32768,255,255,0,6,0,0,8");
  store.WriteString("Document", "CharFile0Path", "/home/a/x.acg");
  ASSERT_TRUE(store.Flush());
  // Ordinary values are written unescaped, with a blank line between sections and \n line ends.
  EXPECT_EQ(ReadText(Path()),
            "[Settings]\nTools=32776\nGridSeting=65280,32768,255,255,0,6,0,0,8\n\n"
            "[Document]\nCharFile0Path=/home/a/x.acg\n");
}

TEST_F(SettingsFile, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling) {
  CSettingsStore store(Path());
  store.WriteInt("Settings", "PenSize", 3);
  // Lookup folds ASCII case in both section and value names.
  EXPECT_EQ(store.GetInt("SETTINGS", "pensize", 1), 3);
  EXPECT_TRUE(store.HasValue("settings", "PENSIZE"));
  store.WriteInt("settings", "PENSIZE", 4);
  EXPECT_EQ(store.Sections(), std::vector<std::string>{"Settings"});
  // Rewriting under another spelling updates the value but keeps the first spelling.
  EXPECT_EQ(store.ValueNames("Settings"), std::vector<std::string>{"PenSize"});
  EXPECT_EQ(store.GetInt("Settings", "PenSize", 1), 4);
  // Only ASCII letters fold: other bytes compare exactly.
  store.WriteString("Document", "/a/ÄB.acg", "x");
  // Ä and ä are different UTF-8 bytes, so they do not match, while the ASCII letters around them
  // still fold.
  EXPECT_FALSE(store.HasValue("Document", "/A/äb.acg"));
  EXPECT_TRUE(store.HasValue("Document", "/A/Äb.acg"));

  // Two headers differing only in case merge into one section.
  WriteText(Path(), "[settings]\nPENSIZE=5\n[SETTINGS]\npensize=2\n");
  ASSERT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("Settings", "PenSize", 1), 2);  // the later line holds
  EXPECT_EQ(store.Sections().size(), 1u);
}

TEST_F(SettingsFile, GetIntTakesOnlyWholeDecimalNumbers) {
  // Surrounding spaces and one sign are accepted; anything beyond the int range, hex, trailing
  // text, commas, an empty string or a lone sign gives the default.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"42", 42},
      {" 42 ", 42},
      {"-7", -7},
      {"+5", 5},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", {}},
      {"99999999999", {}},
      {"abc", {}},
      {"", {}},
      {"12x", {}},
      {"0x10", {}},
      {"1,2", {}},
      {"-", {}},
  };
  CSettingsStore store;
  for (const auto& [text, expected] : cases) {
    store.WriteString("Settings", "V", text);
    // -99 is the default passed in, expected whenever the text is rejected.
    EXPECT_EQ(store.GetInt("Settings", "V", -99), expected.value_or(-99)) << '"' << text << '"';
  }
  EXPECT_EQ(store.GetInt("Settings", "Missing", 17), 17);
  EXPECT_EQ(store.GetInt("NoSection", "V", 18), 18);
  store.WriteInt("Settings", "N", -123);
  // WriteInt stores decimal text, which GetString returns.
  EXPECT_EQ(store.GetString("Settings", "N"), "-123");
}

TEST_F(SettingsFile, MalformedLinesAreSkippedAlone) {
  // Starts with a UTF-8 byte order mark and mixes \r\n and \n endings.
  WriteText(Path(),
            "\xEF\xBB\xBF"
            "orphan=before any section\r\n"
            "[Settings]\r\n"
            "Tools=32776\r\n"
            "no equals sign\r\n"
            "  PenSize = 3  \r\n"
            "; comment=1\r\n"
            "# comment=2\r\n"
            "Bad\\=end\\\r\n"
            "BadHex=\\xZZ\r\n"
            "\r\n"
            "MarkMode=1\r\n"
            "[Broken\r\n"
            "Lost=1\r\n"
            "[Also]broken\r\n"
            "Lost2=1\r\n"
            "[ Document ]\n"
            "CharFile0Path=/a b/c.acg\n"
            "Spaced=\\x20x\\x20\n"
            "Last=no newline");
  CSettingsStore store(Path());
  ASSERT_TRUE(store.Load());
  // The orphan line, the broken headers and the lines under them are dropped; [ Document ] is
  // trimmed to Document.
  EXPECT_EQ(store.Sections(), (std::vector<std::string>{"Settings", "Document"}));
  // Lines without =, comments and lines with broken escapes are left out, while the good lines
  // around them stay.
  EXPECT_EQ(store.ValueNames("Settings"), (std::vector<std::string>{"Tools", "PenSize", "MarkMode"}));
  EXPECT_EQ(store.GetInt("Settings", "PenSize", 1), 3);
  EXPECT_EQ(store.GetString("Document", "CharFile0Path"), "/a b/c.acg");
  // \x20 escapes keep the spaces that trimming would otherwise remove.
  EXPECT_EQ(store.GetString("Document", "Spaced"), " x ");
  EXPECT_EQ(store.GetString("Document", "Last"), "no newline");
  // Lines after a broken header do not fall back into the section before it.
  EXPECT_FALSE(store.HasValue("Settings", "Lost"));
  EXPECT_FALSE(store.HasValue("Settings", "Lost2"));
}

TEST_F(SettingsFile, MissingFileAndMemoryOnlyStores) {
  CSettingsStore missing(Path());
  // Load replaces the in-memory contents, so this unflushed write is gone once the missing file
  // loads as empty.
  missing.WriteInt("Settings", "Tools", 1);
  EXPECT_TRUE(missing.Load());
  EXPECT_TRUE(missing.Sections().empty());

  CSettingsStore memory;
  // A store without a path: Flush and Load succeed, and Load keeps the values in memory.
  memory.WriteInt("Settings", "Tools", 5);
  EXPECT_TRUE(memory.Flush());
  EXPECT_TRUE(memory.Load());
  EXPECT_EQ(memory.GetInt("Settings", "Tools", 0), 5);
  EXPECT_TRUE(memory.DeleteAll());
  EXPECT_FALSE(memory.HasValue("Settings", "Tools"));
}

TEST_F(SettingsFile, UnreadableOrUnwritablePathsReportErrors) {
  // A folder at the file's path makes Load fail with a message.
  std::filesystem::create_directories(Path("folder.ini"));
  CSettingsStore dir(Path("folder.ini"));
  std::string error;
  EXPECT_FALSE(dir.Load(&error));
  EXPECT_FALSE(error.empty());

  WriteText(Path("file"), "x");
  // Its parent is a regular file, so the folders cannot be created.
  CSettingsStore under(Path("file/sub/s.ini"));
  under.WriteInt("Settings", "Tools", 1);
  error.clear();
  EXPECT_FALSE(under.Flush(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(under.Dirty());  // still to be written
}

TEST_F(SettingsFile, FlushCreatesFoldersWritesOnlyChangesAndLeavesNoTempFiles) {
  const std::string path = Path("a/b/c/s.ini");
  CSettingsStore store(path);
  EXPECT_FALSE(store.Dirty());
  store.WriteInt("Settings", "Tools", 1);
  EXPECT_TRUE(store.Dirty());
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(store.Dirty());
  // Only s.ini remains, so any temporary file used while writing has been removed.
  EXPECT_EQ(Entries(m_dir + "/a/b/c"), std::vector<std::string>{"s.ini"});
  struct stat st;
  ASSERT_EQ(::stat((m_dir + "/a/b/c").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // a new settings folder is private

  // Writing the value it already has changes nothing; a flush then does not touch the file.
  store.WriteInt("Settings", "Tools", 1);
  EXPECT_FALSE(store.Dirty());
  // The file is removed before a clean Flush; it staying absent shows nothing was written.
  std::filesystem::remove(path);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(std::filesystem::exists(path));

  store.WriteInt("Settings", "Tools", 2);
  ASSERT_TRUE(store.Flush());
  store.DeleteValue("Settings", "Tools");
  store.WriteString("Other", "x", "y");
  // A section written and deleted before a Flush leaves no trace in the file.
  store.DeleteSection("Other");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Entries(m_dir + "/a/b/c"), std::vector<std::string>{"s.ini"});
  CSettingsStore back(path);
  ASSERT_TRUE(back.Load());
  EXPECT_FALSE(back.HasValue("Settings", "Tools"));
  // Settings survives with no values in it, while Other is gone.
  EXPECT_EQ(back.Sections(), std::vector<std::string>{"Settings"});
}

TEST_F(SettingsFile, DeleteAllRemovesTheFileAndEveryValue) {
  CSettingsStore store(Path());
  store.WriteInt("Settings", "Tools", 1);
  store.WriteString("Document", "CharFile0Path", "/x.acg");
  ASSERT_TRUE(store.Flush());
  ASSERT_TRUE(std::filesystem::exists(Path()));
  // DeleteAll removes the file as well as the values in memory.
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(std::filesystem::exists(Path()));
  EXPECT_TRUE(store.Sections().empty());
  EXPECT_TRUE(store.DeleteAll());  // no file is fine
  // A write after DeleteAll produces a fresh file holding only the new value.
  store.WriteInt("Settings", "Tools", 7);
  ASSERT_TRUE(store.Flush());
  CSettingsStore back(Path());
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.GetInt("Settings", "Tools", 0), 7);
  EXPECT_FALSE(back.HasValue("Document", "CharFile0Path"));
}

// Saves one environment variable and on destruction restores it, or unsets it if it was not set.
// Only the name pointer is kept, so it must outlive the object; the tests pass string literals.
class ScopedEnv {
public:
  explicit ScopedEnv(const char* name) : m_name(name) {
    if (const char* v = std::getenv(name)) m_old = v;
  }
  ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
  // A null value unsets the variable.
  void Set(const char* value) { value ? ::setenv(m_name, value, 1) : ::unsetenv(m_name); }

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// A settings file that is there but cannot be read: defaults for this run, and the file
// (with the stored palettes in it) stays exactly as it was. Unlike permissions, a folder or a
// pipe in the file's place stops the superuser too.
TEST_F(SettingsFile, AFileThatCannotBeReadIsNeverWritten) {
  // Palette content the store must not overwrite.
  const std::string stored = "[ColorPalette0]\nPaletteName=/w/a.acl\nPalette0=0 1 2\n";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    // make builds the unreadable object at the path; kept checks it is still there and unchanged.
    std::function<bool(const std::string&)> kept;
  };
  const Case cases[] = {
      {"a folder",
       [&](const std::string& p) {
         std::filesystem::create_directories(p);
         WriteText(p + "/inside", stored);
       },
       [&](const std::string& p) { return std::filesystem::is_directory(p) && ReadText(p + "/inside") == stored; }},
      {"a pipe",
       [&](const std::string& p) {
         std::filesystem::create_directories(std::filesystem::path(p).parent_path());
         // ASSERT inside the lambda returns only from the lambda; the failure is still recorded.
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       },
       [&](const std::string& p) { return std::filesystem::is_fifo(p); }},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE tags each failure with the case name.
    SCOPED_TRACE(c.what);
    const std::string path = Path(std::string("case-") + c.what + "/s.ini");
    c.make(path);
    CSettingsStore store(path);
    std::string error;
    EXPECT_FALSE(store.Load(&error));
    // The error begins with the path followed by ": ".
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_TRUE(store.LoadFailed());
    EXPECT_NE(store.LoadFailureMessage().find(path), std::string::npos);
    EXPECT_TRUE(store.Sections().empty());  // the defaults apply

    // Changes made after a failed Load, including deleting the stored palette section, must not
    // reach the file.
    store.WriteInt("Settings", "Tools", 7);
    store.DeleteSection("ColorPalette0");
    error.clear();
    EXPECT_FALSE(store.Flush(&error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_TRUE(c.kept(path));
    // No temporary file is left beside it either.
    EXPECT_EQ(Entries(std::filesystem::path(path).parent_path().string()), std::vector<std::string>{"s.ini"});
  }
}

TEST_F(SettingsFile, AFileWithoutReadPermissionIsKeptByteForByte) {
  // chmod cannot stop the superuser from reading, so the test is skipped there.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file; the folder and pipe cases cover the rule";
  const std::string path = Path();
  WriteText(path, "[ColorPalette0]\nPaletteName=/w/a.acl\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  CSettingsStore store(path);
  EXPECT_FALSE(store.Load());
  store.WriteString("Settings", "EnvFile", "/x.env");
  EXPECT_FALSE(store.Flush());
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  // The mode is restored first so the content can be read back.
  EXPECT_EQ(ReadText(path), "[ColorPalette0]\nPaletteName=/w/a.acl\n");
}

// A pipe in the file's place must not wait for a writer that never comes.
TEST_F(SettingsFile, APipeAsTheFileReturnsAtOnce) {
  const std::string path = Path("pipe.ini");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The promise lives in a shared_ptr and the path is copied, so a thread still stuck in Load
  // touches nothing freed when the test ends.
  auto done = std::make_shared<std::promise<bool>>();
  std::future<bool> result = done->get_future();
  // Load runs on a detached thread, so a blocking open fails the test after ten seconds instead of
  // hanging it.
  std::thread([path, done] {
    CSettingsStore store(path);
    done->set_value(store.Load());
  }).detach();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "Load waits on the pipe";
  EXPECT_FALSE(result.get());
}

TEST_F(SettingsFile, ALaterGoodLoadOrAResetAllowsWritingAgain) {
  const std::string path = Path();
  std::filesystem::create_directories(path);
  CSettingsStore store(path);
  // A folder in the path's place makes Load fail.
  EXPECT_FALSE(store.Load());
  std::filesystem::remove(path);
  EXPECT_TRUE(store.Load());  // now missing: an empty store that may be written
  EXPECT_FALSE(store.LoadFailed());
  EXPECT_TRUE(store.LoadFailureMessage().empty());
  store.WriteInt("Settings", "Tools", 1);
  EXPECT_TRUE(store.Flush());

  WriteText(Path("other.ini"), "");
  ASSERT_EQ(::mkfifo(Path("pipe.ini").c_str(), 0600), 0);
  CSettingsStore reset(Path("pipe.ini"));
  // A pipe also fails Load, but DeleteAll clears the failure and removes it, so Flush may create a
  // regular file in its place.
  EXPECT_FALSE(reset.Load());
  EXPECT_TRUE(reset.DeleteAll());  // the settings reset removes the pipe; a new file may follow
  reset.WriteInt("Settings", "Tools", 2);
  EXPECT_TRUE(reset.Flush());
  EXPECT_TRUE(std::filesystem::is_regular_file(Path("pipe.ini")));
}

// A settings file kept elsewhere and linked into place stays linked.
TEST_F(SettingsFile, FlushWritesThroughASymbolicLink) {
  const std::string real = Path("dotfiles/zq.ini");
  WriteText(real, "[Settings]\nTools=1\n");
  std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
  // Path() becomes a symbolic link to the real file.
  std::filesystem::create_symlink(real, Path());
  CSettingsStore store(Path());
  ASSERT_TRUE(store.Load());
  store.WriteInt("Settings", "Tools", 2);
  ASSERT_TRUE(store.Flush());
  // The link itself survives the Flush, and the new content lands in its target.
  EXPECT_TRUE(std::filesystem::is_symlink(Path()));
  EXPECT_EQ(ReadText(real), "[Settings]\nTools=2\n");
}

TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
  // Both variables are restored when the test ends, since DefaultPath reads the live environment.
  ScopedEnv xdg("XDG_CONFIG_HOME"), home("HOME");
  home.Set("/home/someone");
  // An absolute XDG_CONFIG_HOME wins, and its trailing slash does not double in the result.
  xdg.Set("/tmp/cfg/");
  EXPECT_EQ(CSettingsStore::DefaultPath(), "/tmp/cfg/Corvalen/ZQ-ZTR-CHARACTER.ini");
  // Unset, empty or relative XDG_CONFIG_HOME all fall back to HOME/.config.
  xdg.Set(nullptr);
  EXPECT_EQ(CSettingsStore::DefaultPath(), "/home/someone/.config/Corvalen/ZQ-ZTR-CHARACTER.ini");
  xdg.Set("");
  EXPECT_EQ(CSettingsStore::DefaultPath(), "/home/someone/.config/Corvalen/ZQ-ZTR-CHARACTER.ini");
  xdg.Set("relative/cfg");  // not an absolute path: ignored
  EXPECT_EQ(CSettingsStore::DefaultPath(), "/home/someone/.config/Corvalen/ZQ-ZTR-CHARACTER.ini");
}

}  // namespace
}  // namespace zq
