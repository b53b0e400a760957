// zqcad on files it cannot take: every refusal exits non-zero, prints nothing on standard
// output, and names the refused file on standard error with the fixed text.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CObjDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Saves an empty OBJ document under the scripted platform and returns its bytes. The saved file
// stays in the folder.
Bytes SavedObj(const std::string& path) {
  ScopedScriptedPlatform platform;
  CObjDoc doc;
  EXPECT_TRUE(doc.OnSaveDocument(path));
  Bytes b;
  EXPECT_EQ(ReadWholeFile(path, b), ReadResult::Ok);
  return b;
}

// Returns the bytes of a new kind 2 character file, saved and read back.
Bytes SavedAcg(const std::string& path) {
  ScopedScriptedPlatform platform;
  CCadDoc doc;
  EXPECT_TRUE(doc.CreateNew(2));
  EXPECT_TRUE(doc.OnSaveDocument(path));
  Bytes b;
  EXPECT_EQ(ReadWholeFile(path, b), ReadResult::Ok);
  return b;
}

}  // namespace

TEST(ZqcadRefusals, EveryRefusedFileIsNamedWithTheFixedText) {
  test::TempFolder folder{"zqrefuse"};
  const std::string dir = folder.Path();
  Bytes aob = SavedObj(dir + "/good.aob");
  Bytes newer = aob;
  // Raising this version digit must make the reader report the newer-version text rather than the
  // unknown-format one.
  newer[newer.size() - 9] = '3';  // "ZQ-AOB03" at the end
  Bytes acg = SavedAcg(dir + "/good.acg");
  // Dropping the first 100 bytes leaves a file that must still be refused with the unknown-format
  // text.
  Bytes cutAcg(acg.begin() + 100, acg.end());  // version 2 with a short pixel stream

  struct Case {
    const char* name;
    Bytes bytes;
    const char* text;
    const char* convertTo;
  };
  const Case cases[] = {
      {"garbage.cgx", Bytes(100, 0x11), kMsgUnknownFormat, "out.acg"},
      {"empty.cgx", Bytes{}, kMsgUnknownFormat, "out.cgx"},
      {"cut.acg", cutAcg, kMsgUnknownFormat, "out.acg"},
      {"empty.aob", Bytes{}, kMsgUnknownFormat, "out.aob"},
      {"garbage.aob", Bytes(300, 0x5A), kMsgUnknownFormat, "out.aob"},
      {"newer.aob", newer, kMsgNewerVersion, "out.aob"},
      {"odd.obj", Bytes(77, 0xFF), kMsgUnknownFormat, "out.aob"},
  };
  // Each case is refused both by info and by convert. Standard output stays empty, and standard
  // error holds the path, a blank line and the case's text.
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
    for (const char* command : {"info", "convert"}) {
      std::vector<std::string> args{command, path};
      if (std::string(command) == "convert") args.push_back(dir + "/" + c.convertTo);
      CliResult r = RunZqcad(args, dir);
      EXPECT_NE(r.status, 0) << command << " " << c.name;
      EXPECT_TRUE(r.out.empty()) << command << " " << c.name << ": " << r.out;
      EXPECT_EQ(r.err, path + "\n\n" + c.text + "\n") << command << " " << c.name;
    }
  }
  // After all the refusals, none of the conversion targets may exist.
  for (const char* out : {"out.acg", "out.cgx", "out.aob"}) EXPECT_FALSE(FileExists(dir + "/" + out)) << out;
}
