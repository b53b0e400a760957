#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "charedit/CCadDoc.h"
#include "framework/CScriptedPlatform.h"
#include "common/AtomicFile.h"

using namespace zq;

namespace {
std::string TempDir() {
  char t[] = "/tmp/zqcliXXXXXX";
  return ::mkdtemp(t);
}
}  // namespace

TEST(ZqcadCharacters, InfoCountsTheKindsOfCharacters) {
  std::string dir = TempDir();
  ScopedScriptedPlatform platform;
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(3));  // columns 0-15 8-bit, the rest empty
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/e.acg"));
  CliResult r = RunZqcad({"info", dir + "/e.acg"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("characters: 0 4-bit, 512 8-bit, 512 empty"), std::string::npos) << r.out;
}

TEST(ZqcadCharacters, ConvertWritesTheTrailerAndKeepsTheCharacters) {
  std::string dir = TempDir();
  ScopedScriptedPlatform platform;
  CCadDoc doc;
  ASSERT_TRUE(doc.CreateNew(2));
  doc.Bank().SetPixelEx(3, 4, 0x53, false);
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/in.acg"));
  CliResult r = RunZqcad({"convert", dir + "/in.acg", dir + "/out.acg"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes out;
  ASSERT_EQ(ReadWholeFile(dir + "/out.acg", out), ReadResult::Ok);
  // 32 768 pixel bytes, 1024 attributes, LINK with an empty path, VER and END.
  EXPECT_EQ(out.size(), 32768u + 1024u + 10u + 16u + 8u);
  CCharBank back;
  ASSERT_EQ(back.Load(dir + "/out.acg"), 2);
  EXPECT_EQ(back.GetPixel(3, 4), 0x53);
}

TEST(ZqcadCharacters, ErrorsGoToStandardErrorWithTheFixedTexts) {
  std::string dir = TempDir();
  CliResult missing = RunZqcad({"info", dir + "/none.acg"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.err, "[" + dir + "/none.acg] is not found.\n");

  ASSERT_TRUE(WriteFileAtomic(dir + "/junk.acg", Bytes(100, 0x11)));
  CliResult junk = RunZqcad({"info", dir + "/junk.acg"}, dir);
  EXPECT_NE(junk.status, 0);
  EXPECT_EQ(junk.err, "This file is in an unknown format and cannot be read.\n");

  CliResult ext = RunZqcad({"info", dir + "/x.bmp"}, dir);
  EXPECT_NE(ext.status, 0);
  EXPECT_NE(ext.err.find("not supported"), std::string::npos);

  EXPECT_EQ(RunZqcad({}, dir).status, 2);
}
