// Opening a character or screen file that cannot be taken: the document is not opened and the
// one message names the file, with the fixed text after it.
#include <gtest/gtest.h>

#include "../charedit/CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// A valid version-2 character file of a new 4-bit document.
Bytes GoodAcg(const std::string& dir) {
  CCadDoc doc;
  EXPECT_TRUE(doc.CreateNew(2));
  EXPECT_TRUE(doc.OnSaveDocument(dir + "/good.acg"));
  Bytes b;
  EXPECT_EQ(ReadWholeFile(dir + "/good.acg", b), ReadResult::Ok);
  return b;
}

Bytes GoodAsc(const std::string& dir) {
  CScrDoc doc;
  EXPECT_TRUE(doc.SetModes(32, 32, false, 2));
  EXPECT_TRUE(doc.WriteScreenFile(dir + "/good.asc"));
  Bytes b;
  EXPECT_EQ(ReadWholeFile(dir + "/good.asc", b), ReadResult::Ok);
  return b;
}

// The last eight bytes of the "VER " text replaced (the text sits 16 bytes before the end).
Bytes WithVersionText(Bytes file, const char* text) {
  std::copy(text, text + 8, file.end() - 16);
  return file;
}

}  // namespace

TEST(NamedRefusals, CharacterAndScreenFilesNameTheFileTheyRefuse) {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  test::TempFolder folder("zq-named");
  const std::string dir = folder.Path();
  const Bytes acg = GoodAcg(dir);
  const Bytes asc = GoodAsc(dir);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* text;
  };
  const Case cases[] = {
      {"empty.acg", Bytes{}, kMsgUnknownFormat},
      {"garbage.acg", Bytes(5000, 0x11), kMsgUnknownFormat},
      {"cut.acg", Bytes(acg.begin() + 100, acg.end()), kMsgUnknownFormat},  // version 2, wrong size
      {"newer.acg", WithVersionText(acg, "ZQ-ACG03"), kMsgNewerVersion},
      {"empty.cgx", Bytes{}, kMsgUnknownFormat},
      {"garbage.cgx", Bytes(100, 0x11), kMsgUnknownFormat},
      {"huge.cgx", Bytes(0x10100 + 5000, 0), kMsgUnknownFormat},
      {"empty.asc", Bytes{}, kMsgUnknownFormat},
      {"garbage.asc", Bytes(300, 0x5A), kMsgUnknownFormat},
      {"newer.asc", WithVersionText(asc, "ZQ-ASC04"), kMsgNewerVersion},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    ASSERT_TRUE(WriteFileAtomic(path, c.bytes));
    platform->ClearMessages();
    bool opened;
    if (ExtensionIs(path, ".asc")) {
      CScrDoc doc;
      opened = doc.ReadScreenFile(path);
    } else {
      CCadDoc doc;
      opened = doc.OnOpenDocument(path);
    }
    EXPECT_FALSE(opened) << c.name;
    ASSERT_EQ(platform->Messages().size(), 1u) << c.name;
    EXPECT_EQ(platform->LastMessage(), path + "\n\n" + c.text) << c.name;
  }
}
