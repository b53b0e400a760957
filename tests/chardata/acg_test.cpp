/*
 * Tests for saving and loading a character bank file. EncodeAcgFile writes the pixel stream and
 * then one attribute byte per cell. AppendAcgTrailer adds a LINK chunk, then the VER and END
 * chunks. LoadCharacterFile picks a layout from the file size and the version text, and returns
 * the kind it read. ReadAcgTrailer scans those chunks on its own. The fixture gives each test a
 * scripted platform, whose message log is checked after loads and writes, and a temporary folder.
 * The helpers build files chunk by chunk, so the tests can reach version 1 layouts, odd sizes and
 * broken trailers that the encoder never writes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chardata/AcgFile.h"
#include "chardata/AcgTrailer.h"
#include "chardata/CCharBank.h"
#include "chardata/CharacterFile.h"
#include "common/AtomicFile.h"
#include "common/Chunk.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The 24 bytes that close every file: "VER " with its text, then "END ".
void AppendVersion(Bytes& out, const std::string& text) {
  // Each chunk is a four-letter tag, a little-endian 32-bit length and its content. An 8-byte
  // version text gives 4 + 4 + 8 = 16 bytes, and the empty END chunk adds 8, for 24.
  ChunkWriter w(out);
  w.WriteText("VER ", text);
  w.Write("END ", nullptr, 0);
}

void AppendLink(Bytes& out, const std::string& path) {
  // The content is a count byte of 1, a length byte, then the path. A 5-character path gives 7
  // content bytes, or 15 with the chunk header.
  Bytes content{1, uint8_t(path.size())};
  content.insert(content.end(), path.begin(), path.end());
  ChunkWriter(out).Write("LINK", content);
}

class AcgFile : public ::testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }
  std::string Put(const std::string& name, const Bytes& data) const { return m_folder.Put(name, data); }
  Bytes Get(const std::string& path) const { return m_folder.Get(path); }
  // What the character document saves: the bank's bytes and the trailer.
  std::string SaveDocument(CCharBank& bank, const std::string& name, const std::string& link) {
    Bytes data;
    EXPECT_EQ(EncodeAcgFile(bank, data), 1);
    EXPECT_TRUE(AppendAcgTrailer(data, link));
    return Put(name, data);
  }

  // Records every message the code under test shows. Tests clear it and read it back through
  // Messages and LastMessage.
  ScopedScriptedPlatform m_platform;
  test::TempFolder m_folder{"zq-acg"};
};

TEST_F(AcgFile, NewFourBitDocumentHasTheDocumentedSizeAndTrailer) {
  CCharBank bank;
  ASSERT_EQ(bank.CreateBank(32, 32, 8, kBankFourBit), 1);
  Bytes data;
  ASSERT_EQ(EncodeAcgFile(bank, data), 1);
  // The palette sits in the document's folder, so only its file name is stored.
  ASSERT_TRUE(AppendAcgTrailer(data, PathOf("doc.acg"), PathOf("a.acl")));
  // 32 × 32 cells at 32 bytes each give 32768 pixel bytes, plus 1024 attribute bytes. The trailer
  // is a 15-byte LINK chunk plus the 24-byte VER and END chunks.
  ASSERT_EQ(data.size(), 33831u);  // 32 768 + 1024 + 34 + 5

  // The trailer starts right after the 32768 + 1024 bytes of data.
  const uint8_t* t = data.data() + 33792;
  EXPECT_EQ(std::string(t, t + 4), "LINK");
  // 1 count byte + 1 length byte + 5 path bytes.
  EXPECT_EQ(GetLE32(t + 4), 7u);
  EXPECT_EQ(t[8], 0x01);  // one path
  EXPECT_EQ(t[9], 5);
  EXPECT_EQ(std::string(t + 10, t + 15), "a.acl");
  EXPECT_EQ(std::string(t + 15, t + 19), "VER ");
  EXPECT_EQ(GetLE32(t + 19), 8u);
  EXPECT_EQ(std::string(t + 23, t + 31), "ZQ-ACG02");
  EXPECT_EQ(std::string(t + 31, t + 35), "END ");
  EXPECT_EQ(GetLE32(t + 35), 0u);
  EXPECT_EQ(data[32768], 0x20);  // attribute bytes: 4-bit, palette 0

  std::string path = Put("doc.acg", data);
  CCharBank back;
  // A 32768-byte pixel stream loads as kind 2.
  EXPECT_EQ(LoadCharacterFile(back, path), 2);
  EXPECT_EQ(back.Kind(), 2);
  std::string link;
  int version = -1;
  ASSERT_TRUE(ReadAcgTrailer(Get(path), link, version));
  EXPECT_EQ(link, "a.acl");
  EXPECT_EQ(version, 2);
  EXPECT_TRUE(m_platform->Messages().empty());
}

TEST_F(AcgFile, EightBitCharacterComesFirstWithItsSixtyFourBytes) {
  CCharBank bank;
  bank.CreateBank(32, 32, 8, kBankFourBit);
  // (0, 0) takes over the storage of the next slot. The following characters move one cell right,
  // and the last slot of the row is left empty.
  bank.ConvertCharacter(0, 0, 0);  // (0, 0) 8-bit, (1, 0) 4-bit
  bank.Attr(0, 0).palette = 3;
  for (int k = 0; k < 64; ++k) bank.SetPixelEx(k % 8, k / 8, 0xC0 + k % 64, false);
  // Character (1, 0) gets palette 9, so its pixels below are written as palette 9 values.
  bank.SetPaletteRect(8, 0, 15, 7, 9);
  bank.SetPixelEx(8, 0, 0x91, false);
  bank.SetPixelEx(9, 0, 0x9E, false);
  Bytes data;
  ASSERT_EQ(EncodeAcgFile(bank, data), 1);
  // An 8-bit character fills two 32-byte slots and frees one at the row's end, so the stream keeps
  // its 32768 bytes.
  ASSERT_EQ(data.size(), 32768u + 1024u);
  EXPECT_EQ(data[0], 0xC0);
  EXPECT_EQ(data[63], 0xC0 + 63);
  // Pixel (8, 0) is 0x91 and pixel (9, 0) is 0x9E, so the byte is 0xE1.
  EXPECT_EQ(data[64], 0xE1);  // next character: pixel 1 high nibble, pixel 0 low nibble
  EXPECT_EQ(data[65], 0x00);
  // The attribute bytes in these tests read as bit mode in the high nibble and palette in the low
  // nibble. So 0x33 is 8-bit with palette 3, and 0x29 is 4-bit with palette 9.
  EXPECT_EQ(data[32768], 0x33);
  EXPECT_EQ(data[32769], 0x29);
  EXPECT_EQ(data[32768 + 31], 0x00);  // the slot freed at the row's end
  EXPECT_EQ(bank.AttributeBytes()[0], 0x33);
}

TEST_F(AcgFile, EveryBankKindRoundTrips) {
  struct Case {
    int kind, readKind;
    size_t size;
  };
  // A full 8-bit bank needs 1024 × 64 pixel bytes and reads back as kind 6. The 8-bit kind leaves
  // half of each row empty, so it fits the 32768-byte stream and reads as kind 2.
  for (Case k :
       {Case{kBankFourBit, 2, 33831}, Case{kBankEightBit, 2, 33831}, Case{kBankFullEightBit, 6, 65536 + 1024 + 39}}) {
    CCharBank bank;
    bank.CreateBank(32, 32, 8, k.kind);
    bank.SetPenWidth(2);
    bank.DrawLine(0, 0, 255, 200, 4, 5);
    bank.FillEllipse(30, 30, 90, 60, 7, 2);
    // Only when cell (0, 31) is 8-bit does it get palette 11. This checks that the palette nibble
    // is stored for 8-bit cells too.
    bank.Attr(0, 31).palette = bank.Attr(0, 31).bitMode == 3 ? 11 : bank.Attr(0, 31).palette;
    std::string path = SaveDocument(bank, "k.acg", "a.acl");
    EXPECT_EQ(Get(path).size(), k.size) << k.kind;

    CCharBank back;
    ASSERT_EQ(LoadCharacterFile(back, path), k.readKind) << k.kind;
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c) {
        ASSERT_EQ(back.Attr(c, r).bitMode, bank.Attr(c, r).bitMode) << k.kind;
        ASSERT_EQ(back.Attr(c, r).palette, bank.Attr(c, r).palette) << k.kind;
      }
    Bytes a, b;
    bank.ReadCharacters(a, 0, 0, 31, 31);
    back.ReadCharacters(b, 0, 0, 31, 31);
    EXPECT_EQ(a, b) << k.kind;
    EXPECT_FALSE(back.IsChanged(0, 0));  // reading leaves no changed flags
  }
  EXPECT_TRUE(m_platform->Messages().empty());
}

// Raw file data with no trailer: 32768 equal pixel bytes, then 1024 equal attribute bytes.
Bytes SmallImage(uint8_t attributeByte, uint8_t pixelByte) {
  Bytes f(32768, pixelByte);
  f.resize(32768 + 1024, attributeByte);
  return f;
}

TEST_F(AcgFile, BitModeAboveThreeReadsAsFourBit) {
  // 0x57 means bit mode 5 with palette 7. Each pixel byte 0xA3 gives pixel 0 the value 3 and pixel
  // 1 the value 0xA under that palette.
  Bytes f = SmallImage(0x57, 0xA3);
  f[32768 + 1] = 0x17;  // bit mode 1: no bytes, pixels stay 0
  AppendVersion(f, "ZQ-ACG02");
  CCharBank bank;
  ASSERT_EQ(LoadCharacterFile(bank, Put("m.acg", f)), 2);
  EXPECT_EQ(bank.Attr(0, 0).bitMode, 2);
  EXPECT_EQ(bank.Attr(0, 0).palette, 7);
  EXPECT_EQ(bank.Attr(0, 0).colorCount, 16);
  EXPECT_EQ(bank.GetPixel(0, 0), 0x73);
  EXPECT_EQ(bank.GetPixel(1, 0), 0x7A);
  EXPECT_EQ(bank.Attr(1, 0).bitMode, 1);
  EXPECT_EQ(bank.GetPixel(8, 0), 0);
  EXPECT_EQ(bank.GetPixel(16, 0), 0x73);  // (2, 0) takes the second 32 bytes
  EXPECT_EQ(bank.AttributeBytes()[0], 0x57);
}

TEST_F(AcgFile, SizeThresholdPicksThePixelStream) {
  // 36 864 bytes: a 32 768-byte stream, read as kind 2.
  Bytes small = SmallImage(0x20, 0x11);
  // Zero padding up to 24 bytes short of the size, which leaves room for the VER and END chunks.
  small.resize(36864 - 24, 0);
  AppendVersion(small, "ZQ-ACG02");
  ASSERT_EQ(small.size(), 36864u);
  CCharBank a;
  EXPECT_EQ(LoadCharacterFile(a, Put("s.acg", small)), 2);
  // Pixel byte 0x11, low nibble 1 with palette 0.
  EXPECT_EQ(a.GetPixel(0, 0), 0x01);

  // 36 865 bytes: a 65 536-byte stream is wanted, which this file cannot give.
  Bytes large = SmallImage(0x20, 0x11);
  large.resize(36865 - 24, 0);
  AppendVersion(large, "ZQ-ACG02");
  CCharBank b;
  const std::string l = Put("l.acg", large);
  EXPECT_EQ(LoadCharacterFile(b, l), 0);
  // A wrong size is refused, and the message names the file.
  EXPECT_EQ(m_platform->LastMessage(), l + "\n\n" + kMsgUnknownFormat);

  // A full 8-bit file with an odd trailer length still reads as kind 6.
  Bytes full(65536, 0x42);
  full.resize(65536 + 1024, 0x30);
  // An 8-character path makes an 18-byte LINK chunk, so the file is 65536 + 1024 + 42 bytes.
  AppendLink(full, "x\\y.acl");
  AppendVersion(full, "ZQ-ACG02");
  CCharBank c;
  EXPECT_EQ(LoadCharacterFile(c, Put("f.acg", full)), 6);
  EXPECT_EQ(c.GetPixel(255, 255), 0x42);
  std::string link;
  int version;
  ASSERT_TRUE(ReadAcgTrailer(full, link, version));  // chunks from 0x10400
  EXPECT_EQ(link, "x\\y.acl");
}

TEST_F(AcgFile, VersionOneWithAndWithoutLink) {
  // With "LINK" at 0x8400: the attribute bytes follow the pixels directly.
  Bytes linked = SmallImage(0x25, 0x12);
  // The LINK chunk lands at 32768 + 1024.
  AppendLink(linked, "p.acl");
  AppendVersion(linked, "ZQ-ACG01");
  CCharBank a;
  ASSERT_EQ(LoadCharacterFile(a, Put("v1.acg", linked)), 2);
  // Attribute 0x25 gives palette 5, and the low nibble of 0x12 gives colour 2.
  EXPECT_EQ(a.GetPixel(0, 0), 0x52);
  EXPECT_EQ(a.LegacyFooter()[0], 0);
  std::string link;
  int version = 0;
  EXPECT_TRUE(ReadAcgTrailer(linked, link, version));
  EXPECT_EQ(version, 1);
  EXPECT_EQ(link, "p.acl");

  // Without it: a 256-byte text block at 0x8000, the attribute bytes at 0x8100.
  Bytes plain(32768, 0x34);
  Bytes text(256, 'T');
  plain.insert(plain.end(), text.begin(), text.end());
  plain.resize(32768 + 256 + 1024, 0x26);
  AppendVersion(plain, "ZQ-ACG01");
  CCharBank b;
  ASSERT_EQ(LoadCharacterFile(b, Put("v1b.acg", plain)), 2);
  // Attribute 0x26 gives palette 6, and the low nibble of 0x34 gives colour 4.
  EXPECT_EQ(b.GetPixel(0, 0), 0x64);
  EXPECT_EQ(b.Attr(5, 5).palette, 6);
  EXPECT_EQ(b.LegacyFooter()[255], 'T');
  link.clear();
  EXPECT_FALSE(ReadAcgTrailer(plain, link, version));  // the current palette is used
  EXPECT_EQ(link, "");

  // The same layout with a link after the attribute bytes, at 0x8500.
  Bytes both = plain;
  // This drops the 24-byte VER and END chunks so the link can go before a new version chunk.
  both.resize(both.size() - 24);
  AppendLink(both, "q.acl");
  AppendVersion(both, "ZQ-ACG01");
  EXPECT_TRUE(ReadAcgTrailer(both, link, version));
  EXPECT_EQ(link, "q.acl");
  EXPECT_TRUE(m_platform->Messages().empty());
}

TEST_F(AcgFile, NewerVersionsAreRefusedWithTheirMessage) {
  // Any version text above 2 fails the load with a message of its own.
  for (const char* text : {"ZQ-ACG03", "ZQ-ACG10", "ZQ-ACG77"}) {
    m_platform->ClearMessages();
    Bytes f = SmallImage(0x20, 0);
    AppendLink(f, "a.acl");
    AppendVersion(f, text);
    CCharBank bank;
    const std::string path = Put("n.acg", f);
    EXPECT_EQ(LoadCharacterFile(bank, path), 0) << text;
    EXPECT_EQ(m_platform->LastMessage(),
              path +
                  "\n\nThis file was created using anewer version of ZQ-ZTR-CHARACTER.  Therefore it cannot be read.");
  }
}

TEST_F(AcgFile, MalformedFilesAreRefusedAndLeaveTheBankAlone) {
  const std::string unknown = "This file is in an unknown format and cannot be read.";
  auto withVersion = [](Bytes f, const std::string& text) {
    AppendVersion(f, text);
    return f;
  };
  Bytes hugeVer = SmallImage(0x20, 0);
  hugeVer.resize(hugeVer.size() + 24, 0);
  // Overwrites the last 24 zero bytes with a VER tag whose length runs far past the end of the
  // file.
  std::memcpy(hugeVer.data() + hugeVer.size() - 24, "VER ", 4);
  PutLE32(hugeVer.data() + hugeVer.size() - 20, 0xFFFFFFF0u);
  Bytes noEnd = SmallImage(0x20, 0);
  // 8 header bytes + 13 text bytes = 21, so no END chunk can follow.
  ChunkWriter(noEnd).WriteText("VER ", "ZQ-ACG02ZQ-AC");              // 13 bytes: the END tag is cut off
  // Attribute 0x30 marks every cell 8-bit. That needs 1024 × 64 bytes, but the file's size selects
  // the 32768-byte stream.
  Bytes tooManyEight = withVersion(SmallImage(0x30, 0), "ZQ-ACG02");  // asks for 65 536 bytes
  Bytes cutV1 = withVersion(Bytes(33000, 0x20), "ZQ-ACG01");

  struct Case {
    const char* name;
    Bytes data;
    std::string message;
  };
  const Case cases[] = {
      {"empty", Bytes(), unknown},
      {"shorter than the trailer", Bytes(23, 0), unknown},
      {"no version chunk", SmallImage(0x20, 0), unknown},
      {"version length past the end", hugeVer, unknown},
      {"no end tag", noEnd, unknown},
      {"attributes ask for too much", tooManyEight, unknown},
      {"version 1 cut short", cutV1, unknown},
      {"version 2 cut short", withVersion(Bytes(20000, 0x20), "ZQ-ACG02"), unknown},
      {"version 2 attributes cut", withVersion(Bytes(33000, 0x20), "ZQ-ACG02"), unknown},
  };
  for (const Case& k : cases) {
    m_platform->ClearMessages();
    CCharBank bank;
    bank.CreateBank(32, 32, 8, kBankFourBit);
    // Puts 0x33 at (5, 5). The check below shows that a failed load does not touch the bank.
    bank.PenDot(5, 5, 3, 3);
    const std::string path = Put("bad.acg", k.data);
    EXPECT_EQ(LoadCharacterFile(bank, path), 0) << k.name;
    EXPECT_EQ(m_platform->LastMessage(), path + "\n\n" + k.message) << k.name;
    EXPECT_EQ(bank.GetPixel(5, 5), 0x33) << k.name;
    std::string link;
    int version;
    EXPECT_FALSE(ReadAcgTrailer(k.data, link, version)) << k.name;  // and no crash
  }
}

TEST_F(AcgFile, MissingFilesUnknownExtensionsAndFailedWrites) {
  CCharBank bank;
  std::string missing = PathOf("none.acg");
  EXPECT_EQ(LoadCharacterFile(bank, missing), 0);
  EXPECT_EQ(m_platform->LastMessage(), "[" + missing + "] is not found.\n");

  m_platform->ClearMessages();
  // An unknown extension returns 0 and shows no message.
  EXPECT_EQ(LoadCharacterFile(bank, PathOf("x.bmp")), 0);
  EXPECT_TRUE(m_platform->Messages().empty());
  EXPECT_EQ(LoadCharacterFile(bank, PathOf("x.cgx")), 0);  // the legacy reader has the same rule
  EXPECT_EQ(m_platform->LastMessage(), "[" + PathOf("x.cgx") + "] is not found.\n");

  bank.CreateBank(32, 32, 8, kBankFourBit);
  std::string upper = PathOf("UPPER.ACG");
  EXPECT_EQ(SaveCharacterFile(bank, upper), 1);  // the extension is compared without case
  EXPECT_EQ(Get(upper).size(), 33792u);          // the bank alone writes no trailer

  m_platform->ClearMessages();
  std::string nowhere = PathOf("no-such-folder/x.acg");
  // The folder does not exist, so the write fails with one message. It holds the file name and the
  // system's error text.
  EXPECT_EQ(WriteAcgFile(bank, nowhere), 0);
  ASSERT_EQ(m_platform->Messages().size(), 1u);
  EXPECT_NE(m_platform->LastMessage().find("x.acg"), std::string::npos);
  EXPECT_NE(m_platform->LastMessage().find("No such file"), std::string::npos);
}

TEST_F(AcgFile, BanksThatCannotBeStoredAreNotWritten) {
  CCharBank bank;
  bank.CreateBank(32, 32, 8, kBankFourBit);
  // Every other cell in row 4 is still 4-bit, so the row would need 33 slots of 32 bytes.
  bank.Attr(4, 4).SetEightBit();  // a row with more storage than the file allows
  std::string path = PathOf("keep.acg");
  Put("keep.acg", Bytes{1, 2, 3});
  EXPECT_EQ(WriteAcgFile(bank, path), 0);
  EXPECT_FALSE(m_platform->Messages().empty());
  EXPECT_EQ(Get(path), (Bytes{1, 2, 3}));  // the old file stays

  CCharBank small;
  // Only a 32 × 32 bank can be encoded. Anything else returns 0 and leaves the output empty.
  small.CreateBank(4, 4, 8, kBankFourBit);
  Bytes out;
  EXPECT_EQ(EncodeAcgFile(small, out), 0);
  EXPECT_TRUE(out.empty());
}

TEST(AcgTrailer, VersionTextAndChunkScan) {
  // The number is read from the digits after the prefix. A wrong prefix, or text that is not
  // digits, gives 0.
  EXPECT_EQ(AcgVersionFromText("ZQ-ACG02"), 2);
  EXPECT_EQ(AcgVersionFromText("ZQ-ACG1"), 1);
  EXPECT_EQ(AcgVersionFromText("ZQ-ACGxx"), 0);
  EXPECT_EQ(AcgVersionFromText("ZQ-ACB02"), 0);
  EXPECT_EQ(AcgVersionFromText(""), 0);

  // After "VER " the version text is read as the next tag, so a LINK behind it is not seen.
  Bytes f = SmallImage(0x20, 0);
  ChunkWriter(f).WriteText("VER ", "ZQ-ACG02");
  AppendLink(f, "late.acl");
  AppendVersion(f, "ZQ-ACG02");
  std::string link;
  int version = 0;
  EXPECT_FALSE(ReadAcgTrailer(f, link, version));
  // The scan fails, but the version it has already read is still reported.
  EXPECT_EQ(version, 2);

  // Several links: the last one counts.
  Bytes g = SmallImage(0x20, 0);
  AppendLink(g, "one.acl");
  AppendLink(g, "two.acl");
  AppendVersion(g, "ZQ-ACG02");
  EXPECT_TRUE(ReadAcgTrailer(g, link, version));
  EXPECT_EQ(link, "two.acl");

  // A link whose path runs past the end is not taken.
  Bytes h = SmallImage(0x20, 0);
  // The length byte says 200, but only one path byte follows. There is no version chunk either, so
  // the version is 0.
  ChunkWriter(h).Write("LINK", Bytes{1, 200, 'a'});
  link.clear();
  EXPECT_FALSE(ReadAcgTrailer(h, link, version));
  EXPECT_EQ(version, 0);
}

TEST(AcgTrailer, LinkPathsLongerThanTheLengthByte) {
  Bytes out;
  EXPECT_TRUE(AppendAcgTrailer(out, std::string(255, 'p')));
  EXPECT_EQ(out.size(), 34u + 255u);
  // The length byte holds 255. At 256 the trailer is refused and nothing is appended.
  EXPECT_EQ(out[9], 255);
  Bytes none;
  EXPECT_FALSE(AppendAcgTrailer(none, std::string(256, 'p')));
  EXPECT_TRUE(none.empty());

  std::string deep = "/c/";
  for (int i = 0; i < 100; ++i) deep += "d/";
  std::string stored;
  // The palette path is stored with backslash separators. It is relative when that is short, and
  // absolute when the relative form would climb too many folders.
  ASSERT_TRUE(MakeAcgLinkPath(deep + "x.acg", "/c/pal/a.acl", stored));
  EXPECT_EQ(stored, "\\c\\pal\\a.acl");  // the relative form would need 100 steps up
  ASSERT_TRUE(MakeAcgLinkPath("/c/x.acg", "/c/pal/a.acl", stored));
  EXPECT_EQ(stored, "pal\\a.acl");
  ASSERT_TRUE(MakeAcgLinkPath("/c/d/x.acg", "/c/pal/a.acl", stored));
  EXPECT_EQ(stored, "..\\pal\\a.acl");
  // A link longer than the trailer can hold is refused, both here and in the three-argument
  // AppendAcgTrailer below.
  EXPECT_FALSE(MakeAcgLinkPath("/c/x.acg", "/c/" + std::string(260, 'a'), stored));
  Bytes refused;
  EXPECT_FALSE(AppendAcgTrailer(refused, "/c/x.acg", "/c/" + std::string(260, 'a')));
  EXPECT_TRUE(refused.empty());
}

}  // namespace
}  // namespace zq
