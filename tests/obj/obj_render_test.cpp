// Drawing sequences from the linked character document: transparency, palettes, flips,
// drawing order, the character image cache and the preview pictures.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"

using namespace zq;
using namespace zq::test;

namespace {

constexpr const char* kChars = "/c/chars.acg";

struct RenderTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CCadDoc& chars = link.AddCharacters(kChars);
  CObjDoc doc{link.Services()};

  RenderTest() { doc.SetBankPath(0, kChars); }
  // Pixel (x, y) of 4-bit character n (palette 0) of the test bank.
  void Put(int n, int x, int y, int value) {
    chars.Bank().SetPixelEx((n % 32) * 8 + x, (n / 32) * 8 + y, value, false);
  }
  static void Prepare(CCharCanvas& c, int w, int h, int fill) {
    c.Create(w, h, 1, 8, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) c.SetPixelRaw(x, y, fill);
  }
};

}  // namespace

TEST_F(RenderTest, ColourZeroIsTransparentAndThePaletteRowIsTheEntrys) {
  Put(0, 0, 0, 1);
  Put(0, 7, 0, 2);
  Put(0, 0, 7, 3);
  ObjEntry e = Entry(0, 0, 0);
  e.palette = 2;
  doc.AppendEntry(0, e, 0, 0);
  CCharCanvas target;
  Prepare(target, 16, 16, 0x55);
  ASSERT_TRUE(doc.RenderSequence(0, target, 4, 4));
  EXPECT_EQ(target.GetPixel(4, 4), 0x21);
  EXPECT_EQ(target.GetPixel(11, 4), 0x22);
  EXPECT_EQ(target.GetPixel(4, 11), 0x23);
  EXPECT_EQ(target.GetPixel(5, 5), 0x55);
  EXPECT_EQ(target.GetPixel(3, 3), 0x55);
  EXPECT_EQ(target.GetColor(0x23), chars.Bank().GetColor(0x23));

  struct Flip {
    int h, v;
    int x1, y1;  // where pixel (0, 0) of the character lands
  };
  for (Flip f : {Flip{1, 0, 11, 4}, Flip{0, 1, 4, 11}, Flip{1, 1, 11, 11}}) {
    doc.Sequence(0)[0].hFlip = uint8_t(f.h);
    doc.Sequence(0)[0].vFlip = uint8_t(f.v);
    CCharCanvas t;
    Prepare(t, 16, 16, 0);
    ASSERT_TRUE(doc.RenderSequence(0, t, 4, 4));
    EXPECT_EQ(t.GetPixel(f.x1, f.y1), 0x21) << f.h << f.v;
  }
}

TEST_F(RenderTest, WideObjsMirrorAsAWholeAndEntryZeroLiesOnTop) {
  Put(0, 0, 0, 1);
  Put(1, 0, 0, 5);
  Put(1, 1, 0, 6);
  ObjEntry wide = Entry(0, 0, 0, 1, 0);
  wide.hFlip = 1;
  doc.AppendEntry(0, wide, 0, 0);
  CCharCanvas t;
  Prepare(t, 16, 8, 0);
  ASSERT_TRUE(doc.RenderSequence(0, t, 0, 0));
  EXPECT_EQ(t.GetPixel(15, 0), 0x01);  // character 0 now on the right
  EXPECT_EQ(t.GetPixel(7, 0), 0x05);
  EXPECT_EQ(t.GetPixel(6, 0), 0x06);
  // Cut by the image's left edge.
  CCharCanvas cut;
  Prepare(cut, 16, 8, 0);
  ASSERT_TRUE(doc.RenderSequence(0, cut, -4, 0));
  EXPECT_EQ(cut.GetPixel(3, 0), 0x05);
  EXPECT_EQ(cut.GetPixel(2, 0), 0x06);
  EXPECT_EQ(cut.GetPixel(11, 0), 0x01);
  EXPECT_EQ(cut.GetPixel(12, 0), 0x00);

  CObjDoc stack{link.Services()};
  stack.SetBankPath(0, kChars);
  stack.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  stack.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  CCharCanvas s;
  Prepare(s, 8, 8, 0);
  ASSERT_TRUE(stack.RenderSequence(0, s, 0, 0));
  EXPECT_EQ(s.GetPixel(0, 0), 0x01);  // entry 0 over entry 1
  EXPECT_EQ(s.GetPixel(1, 0), 0x06);  // entry 1 shows through its transparent pixels
}

TEST_F(RenderTest, TwoHundredFiftySixColourObjsUseEightBitCharactersApart) {
  CCadDoc& eight = link.AddCharacters("/c/eight.acg", 3);  // columns 0-15 are 8-bit
  doc.SetBankPath(0, "/c/eight.acg");
  eight.Bank().SetPixelEx(8, 0, 0x80, false);  // 8-bit character numbered 2 and 3
  eight.Bank().SetPixelEx(9, 0, 0x10, false);
  ObjEntry e = Entry(2, 0, 0);
  e.colorMode = 3;
  doc.AppendEntry(0, e, 0, 0);
  doc.AppendEntry(0, Entry(2, 8, 0), 0, 0);  // the same number in 16 colours: its first half
  CCharCanvas t;
  Prepare(t, 16, 8, 0xEE);
  ASSERT_TRUE(doc.RenderSequence(0, t, 0, 0));
  EXPECT_EQ(t.GetPixel(0, 0), 0x80);
  EXPECT_EQ(t.GetPixel(1, 0), 0x10);  // low nibble 0 is not transparent in 256 colours
  EXPECT_EQ(t.GetPixel(2, 0), 0xEE);
  // 16 colours read bytes 0x80, 0x10 as nibbles 0, 8, 0, 1.
  EXPECT_EQ(t.GetPixel(8, 0), 0xEE);
  EXPECT_EQ(t.GetPixel(9, 0), 0x08);
  EXPECT_EQ(t.GetPixel(11, 0), 0x01);
}

TEST_F(RenderTest, CharacterImagesAreCachedUntilTheCharacterChanges) {
  Put(3, 0, 0, 4);
  doc.AppendEntry(0, Entry(3, 0, 0), 0, 0);
  CCharCanvas t;
  Prepare(t, 8, 8, 0);
  ASSERT_TRUE(doc.RenderSequence(0, t, 0, 0));
  int fetched = link.renders;
  EXPECT_EQ(fetched, 1);
  Put(3, 0, 0, 9);
  ASSERT_TRUE(doc.RenderSequence(0, t, 0, 0));
  EXPECT_EQ(link.renders, fetched);
  EXPECT_EQ(t.GetPixel(0, 0), 0x04);
  doc.CharacterChanged("/C/CHARS.ACG", 3);
  ASSERT_TRUE(doc.RenderSequence(0, t, 0, 0));
  EXPECT_EQ(t.GetPixel(0, 0), 0x09);
  EXPECT_EQ(link.renders, fetched + 1);
}

TEST_F(RenderTest, AMissingCharacterDocumentDrawsNothing) {
  doc.SetBankPath(0, "/c/absent.acg");
  doc.AppendEntry(0, Entry(3, 0, 0), 0, 0);
  CCharCanvas t;
  Prepare(t, 8, 8, 0);
  EXPECT_FALSE(doc.RenderSequence(0, t, 0, 0));
  EXPECT_EQ(doc.PreviewImage(0), nullptr);
  // An empty sequence draws fine without characters.
  doc.AddSequence();
  EXPECT_TRUE(doc.RenderSequence(1, t, 0, 0));
}

TEST_F(RenderTest, PreviewPicturesShowColoursOnTheCheckerAndFollowChanges) {
  Put(0, 0, 0, 3);
  ObjEntry e = Entry(0, 0, 0);
  e.palette = 1;
  doc.AppendEntry(0, e, 0, 0);
  const CCharCanvas* p = doc.PreviewImage(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 256);
  EXPECT_EQ(p->BitCount(), 24);
  EXPECT_EQ(uint32_t(p->GetPixel(128, 128)), chars.Bank().GetColor(0x13));
  EXPECT_EQ(uint32_t(p->GetPixel(129, 128)), 0xC0C0C0u);  // transparent: the button face
  EXPECT_EQ(uint32_t(p->GetPixel(10, 0)), 0xFFFFFFu);     // the checker's other colour
  EXPECT_EQ(doc.PreviewImage(0), p);

  doc.Sequence(0)[0].x = 10;
  doc.Record(0);
  const CCharCanvas* q = doc.PreviewImage(0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(uint32_t(q->GetPixel(138, 128)), chars.Bank().GetColor(0x13));
}
