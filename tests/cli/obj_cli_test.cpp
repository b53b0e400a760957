// zqcad with OBJ files: info, convert (".aob" and the older ".obj") and render.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// A character file whose character 1 has colour 3 at (0, 0), and an OBJ file linked to it with
// that character at the origin of sequence 1.
void MakeFiles(const std::string& dir) {
  ScopedScriptedPlatform platform;
  CCadDoc chars;
  ASSERT_TRUE(chars.CreateNew(2));
  // Characters are 8 pixels wide, so (8, 0) is the first pixel of character 1.
  chars.Bank().SetPixelEx(8, 0, 3, false);
  ASSERT_TRUE(chars.OnSaveDocument(dir + "/chars.acg"));
  CObjDoc doc;
  doc.SetBankPath(0, dir + "/chars.acg");
  doc.AddSequence();
  ObjEntry e;
  e.charNo = 1;
  // Sequence 1 gets two entries of character 1, one at the origin and one at (-128, -128).
  doc.AppendEntry(1, e, 0, 0);
  doc.AppendEntry(1, e, -128, -128);
  ASSERT_TRUE(doc.OnSaveDocument(dir + "/sprites.aob"));
}

}  // namespace

TEST(ZqcadObj, InfoDescribesSequencesAndAnimations) {
  test::TempFolder folder{"zqobjcli"};
  std::string dir = folder.Path();
  MakeFiles(dir);
  CliResult r = RunZqcad({"info", dir + "/sprites.aob"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sequences: 2\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("entries: 2\n"), std::string::npos);
  // The bounds run from the far entry's corner to 8,8, where the origin entry's 8 by 8 character
  // ends.
  EXPECT_NE(r.out.find("OBJ1: 2 entries, bounds -128,-128 - 8,8"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Anime0: 1 frames, offset 64,64"), std::string::npos);
  EXPECT_NE(r.out.find("character file: " + dir + "/chars.acg"), std::string::npos);
}

TEST(ZqcadObj, RenderDrawsTheSequenceWithItsLinkedCharacters) {
  test::TempFolder folder{"zqobjcli"};
  std::string dir = folder.Path();
  MakeFiles(dir);
  // Sequence 1 at zoom 2 renders as 512 by 512 with the origin at (256, 256). The entry at -128
  // lands at -128 * 2 + 256 = 0.
  CliResult r = RunZqcad({"render", dir + "/sprites.aob", dir + "/out.png", "--seq", "1", "--zoom", "2"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes png;
  ASSERT_EQ(ReadWholeFile(dir + "/out.png", png), ReadResult::Ok);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(DecodePng(png, w, h, px));
  ASSERT_EQ(w, 512);
  ASSERT_EQ(h, 512);
  ScopedScriptedPlatform platform;
  CCadDoc chars;
  ASSERT_TRUE(chars.OnOpenDocument(dir + "/chars.acg"));
  // Colours are read back from the character file instead of fixed, and must differ for the checks
  // to mean anything.
  uint32_t drawn = chars.Bank().GetColor(3), background = chars.Bank().GetColor(0);
  ASSERT_NE(drawn, background);
  EXPECT_EQ(px[size_t(256) * 512 + 256], drawn);  // the origin, doubled
  EXPECT_EQ(px[size_t(257) * 512 + 257], drawn);
  EXPECT_EQ(px[0], drawn);  // the entry at (-128, -128)
  // (258, 256) is document (1, 0) of character 1, which still has colour 0.
  EXPECT_EQ(px[size_t(256) * 512 + 258], background);

  CliResult bad = RunZqcad({"render", dir + "/sprites.aob", dir + "/x.png", "--seq", "7"}, dir);
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("no sequence 7"), std::string::npos) << bad.err;

  ::unlink((dir + "/chars.acg").c_str());
  CliResult missing = RunZqcad({"render", dir + "/sprites.aob", dir + "/y.png", "--seq", "1"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("[" + dir + "/chars.acg] is not found.\n"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("cannot be drawn"), std::string::npos) << missing.err;
}

TEST(ZqcadObj, ConvertReadsLegacyFilesAndRewritesAob) {
  test::TempFolder folder{"zqobjcli"};
  std::string dir = folder.Path();
  // The legacy file is 9232 zero bytes with one entry set.
  Bytes legacy(9232, 0);
  legacy[256 * 1 + 0] = 0x21;  // legacy sequence 1, cell 0: character 0x21, used, palette 3
  legacy[256 * 1 + 1] = 0x83;
  ASSERT_TRUE(WriteFileAtomic(dir + "/old.obj", legacy));
  // --link sets the character path written into the .aob.
  CliResult r = RunZqcad({"convert", dir + "/old.obj", dir + "/new.aob", "--link=" + dir + "/c.acg"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  ScopedScriptedPlatform platform;
  CObjDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(dir + "/new.aob"));
  // The single legacy entry comes back as the only sequence, at index 0.
  ASSERT_EQ(doc.SequenceCount(), 1);
  EXPECT_EQ(doc.Sequence(0)[0].charNo, 0x21);
  EXPECT_EQ(doc.Sequence(0)[0].palette, 3);
  EXPECT_EQ(doc.GetCharacterPath(), dir + "/c.acg");

  CliResult info = RunZqcad({"info", dir + "/old.obj"}, dir);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("legacy"), std::string::npos);

  // 64 bytes of 7 are refused as an .aob, and .obj is refused as an output.
  ASSERT_TRUE(WriteFileAtomic(dir + "/junk.aob", Bytes(64, 7)));
  CliResult junk = RunZqcad({"convert", dir + "/junk.aob", dir + "/j2.aob"}, dir);
  EXPECT_NE(junk.status, 0);
  CliResult wrongOut = RunZqcad({"convert", dir + "/new.aob", dir + "/x.obj"}, dir);
  EXPECT_NE(wrongOut.status, 0);
  EXPECT_NE(wrongOut.err.find("not supported"), std::string::npos);
}
