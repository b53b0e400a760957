#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharBank.h"
#include "chardata/CgxFile.h"
#include "chardata/CharacterFile.h"
#include "common/AtomicFile.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Byte of plane l of pixel row y inside one character, written out rather than computed so
// that the test does not share the reader's arithmetic.
const int kPlaneByte[8][8] = {
    {0, 2, 4, 6, 8, 10, 12, 14},      {1, 3, 5, 7, 9, 11, 13, 15},      {16, 18, 20, 22, 24, 26, 28, 30},
    {17, 19, 21, 23, 25, 27, 29, 31}, {32, 34, 36, 38, 40, 42, 44, 46}, {33, 35, 37, 39, 41, 43, 45, 47},
    {48, 50, 52, 54, 56, 58, 60, 62}, {49, 51, 53, 55, 57, 59, 61, 63},
};

struct CgxLayout {
  int bits;
  size_t length;
  int characters;
};
const CgxLayout kLayouts[] = {{2, 0x4500, 1024}, {4, 0x8500, 1024}, {8, 0x10100, 1008}};

// A CGX file whose file character f has colour number colour(f, x, y) at (x, y) and attribute
// byte attribute(f).
Bytes MakeCgx(const CgxLayout& s, const std::function<int(int, int, int)>& colour,
              const std::function<uint8_t(int)>& attribute, const std::string& footer) {
  Bytes file(s.length, 0);
  size_t perChar = size_t(s.bits) * 8;
  for (int f = 0; f < s.characters; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int n = colour(f, x, y);
        for (int l = 0; l < s.bits; ++l)
          if ((n >> l) & 1) file[f * perChar + kPlaneByte[l][y]] |= uint8_t(0x80 >> x);
      }
  size_t footerAt = s.length - 1280;
  std::memcpy(file.data() + footerAt, footer.data(), std::min<size_t>(footer.size(), 256));
  for (int f = 0; f < 1024; ++f) file[footerAt + 256 + f] = attribute(f);
  return file;
}

int Pattern(int bits, int f, int x, int y) { return (f * 7 + x + 3 * y) & ((1 << bits) - 1); }

// Cell of file character f, spelled out: the left half of the grid first, top to bottom.
CPoint CellOf(int f) { return f < 512 ? CPoint(f % 16, f / 16) : CPoint(16 + (f - 512) % 16, (f - 512) / 16); }

const std::string kSigned = std::string("VOR1990 PIXFORGEVer1.10 920616 F") + '\0' + "kept text";

class CgxFileTest : public ::testing::Test {
protected:
  std::string PathOf(const std::string& name) const { return m_folder.PathOf(name); }
  std::string Put(const std::string& name, const Bytes& data) const { return m_folder.Put(name, data); }
  Bytes Get(const std::string& path) const { return m_folder.Get(path); }

  ScopedScriptedPlatform m_platform;
  test::TempFolder m_folder{"zq-cgx"};
};

TEST_F(CgxFileTest, EachDepthFillsTheCellsWithItsPalettes) {
  for (const CgxLayout& s : kLayouts) {
    // Attribute bits above the palette are set on purpose: the reader must ignore them.
    auto attribute = [&](int f) {
      return uint8_t(s.bits == 2 ? 0xF0 | (f & 3) : s.bits == 4 ? 0x20 | (f & 15) : 0x5A);
    };
    Bytes file = MakeCgx(
        s, [&](int f, int x, int y) { return Pattern(s.bits, f, x, y); }, attribute, kSigned);
    CCharBank bank;
    ASSERT_EQ(LoadCharacterFile(bank, Put("a.cgx", file)), s.bits == 8 ? 6 : 2) << s.bits;
    EXPECT_EQ(bank.Kind(), s.bits == 2 ? 1 : s.bits == 4 ? 2 : 6);
    EXPECT_EQ(std::memcmp(bank.LegacyFooter(), kSigned.data(), kSigned.size()), 0);

    for (int f = 0; f < 1024; ++f) {
      CPoint c = CellOf(f);
      const CharAttr& a = bank.Attr(c.x, c.y);
      int palette = s.bits == 4 ? f & 15 : 0;
      ASSERT_EQ(a.palette, palette) << s.bits << " f=" << f;
      ASSERT_EQ(a.bitMode, s.bits == 8 ? 3 : 2);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          int n = Pattern(s.bits, f, x, y);
          int want = s.bits == 2 ? (f & 3) * 4 + n : s.bits == 4 ? palette * 16 + n : f < 1008 ? n : 0;
          ASSERT_EQ(bank.GetPixel(c.x * 8 + x, c.y * 8 + y), want) << s.bits << " f=" << f << " " << x << "," << y;
        }
    }
  }
}

TEST_F(CgxFileTest, DocumentedCellsAndValues) {
  // 4-bit attribute 0x25: palette 5, pixels 0x50 + colour.
  Bytes file = MakeCgx(
      kLayouts[1], [](int f, int x, int /*y*/) { return f == 0     ? x
                                                        : f == 512 ? 9
                                                        : f == 511 ? 4
                                                                   : 0; },
      [](int f) { return uint8_t(f == 0 ? 0x25 : 0); }, "");
  CCharBank bank;
  ASSERT_EQ(ReadCgxFile(bank, Put("b.cgx", file)), 2);
  EXPECT_EQ(bank.GetCharPalette(0, 0), 5);
  EXPECT_EQ(bank.GetPixel(3, 0), 0x53);
  EXPECT_EQ(bank.GetPixel(16 * 8, 0), 9);       // file character 512 is cell (16, 0)
  EXPECT_EQ(bank.GetPixel(15 * 8, 31 * 8), 4);  // file character 511 is cell (15, 31)
  EXPECT_EQ(bank.GetPixel(16 * 8, 31 * 8), 0);
}

TEST_F(CgxFileTest, UnchangedFilesAreWrittenBackByteForByte) {
  for (const CgxLayout& s : kLayouts) {
    // Attribute bytes as the writer produces them: the 2-bit palette, the 4-bit palette, and 0
    // for 8-bit files, which keep no palette.
    auto attribute = [&](int f) { return uint8_t(s.bits == 2 ? (f * 5) & 3 : s.bits == 4 ? (f * 3) & 15 : 0); };
    Bytes file = MakeCgx(
        s, [&](int f, int x, int y) { return Pattern(s.bits, f, x, y); }, attribute, kSigned);
    CCharBank bank;
    ASSERT_NE(LoadCharacterFile(bank, Put("in.cgx", file)), 0) << s.bits;
    std::string out = PathOf("OUT.CGX");  // the extension counts without regard to case
    ASSERT_EQ(SaveCharacterFile(bank, out), 1) << s.bits;
    EXPECT_TRUE(Get(out) == file) << s.bits;
  }
  EXPECT_TRUE(m_platform->Messages().empty());
}

TEST_F(CgxFileTest, TwoBitCharactersEditedWithOtherHighBits) {
  Bytes file = MakeCgx(
      kLayouts[0], [](int, int, int) { return 2; }, [](int f) { return uint8_t(f == 0 ? 3 : 1); }, "");
  CCharBank bank;
  ASSERT_EQ(LoadCharacterFile(bank, Put("c.cgx", file)), 2);
  ASSERT_EQ(bank.GetPixel(0, 0), 14);
  // One pixel of character 0 drawn with colour 5 (bits 2-3 = 1): the character keeps its
  // majority value 3, and the pixel keeps its low bits.
  bank.SetPixel(1, 0, 5);
  ASSERT_EQ(SaveCharacterFile(bank, PathOf("c2.cgx")), 1);
  Bytes saved = Get(PathOf("c2.cgx"));
  EXPECT_EQ(saved[0x4100], 3);
  EXPECT_EQ(saved[0x4101], 1);
  CCharBank back;
  ASSERT_EQ(LoadCharacterFile(back, PathOf("c2.cgx")), 2);
  EXPECT_EQ(back.GetPixel(1, 0), 13);
  EXPECT_EQ(back.GetPixel(0, 0), 14);
}

TEST_F(CgxFileTest, FooterGetsTheSignatureOnlyWhenItLacksIt) {
  struct Case {
    const char* name;
    std::string footer;
    bool signedAfter;  // the footer is written back unchanged
  };
  std::string late = "0123456789VOR1990 PIXFORGE rest";
  std::string hidden = std::string("abc") + '\0' + "VOR1990 PIXFORGE";  // after the terminator
  const Case cases[] = {
      {"signed at its start", kSigned, true},
      {"signed further on", late, true},
      {"signature after the zero", hidden, false},
      {"other text", "SOME OTHER TOOL", false},
  };
  for (const Case& k : cases) {
    std::string footer = k.footer;
    footer.resize(256, '\0');
    footer[200] = 'Z';
    Bytes file = MakeCgx(
        kLayouts[1], [](int, int, int) { return 0; }, [](int) { return uint8_t(0); }, footer);
    CCharBank bank;
    ASSERT_EQ(LoadCharacterFile(bank, Put("f.cgx", file)), 2) << k.name;
    ASSERT_EQ(SaveCharacterFile(bank, PathOf("g.cgx")), 1) << k.name;
    Bytes saved = Get(PathOf("g.cgx"));
    std::string written(saved.begin() + 0x8000, saved.begin() + 0x8100);
    if (k.signedAfter) {
      EXPECT_EQ(written, footer) << k.name;
    } else {
      EXPECT_EQ(written.substr(0, 33), std::string("VOR1990 PIXFORGEVer1.10 920616 F") + '\0') << k.name;
      EXPECT_EQ(written.substr(33), footer.substr(33)) << k.name;  // byte 200 included
    }
  }
  // A bank that never came from a CGX file starts from a zero footer.
  CCharBank fresh;
  fresh.CreateBank(32, 32, 8, kBankFourBit);
  ASSERT_EQ(SaveCharacterFile(fresh, PathOf("new.cgx")), 1);
  Bytes saved = Get(PathOf("new.cgx"));
  ASSERT_EQ(saved.size(), 0x8500u);
  EXPECT_EQ(std::string(saved.begin() + 0x8000, saved.begin() + 0x8021),
            std::string("VOR1990 PIXFORGEVer1.10 920616 F") + '\0');
  EXPECT_TRUE(std::all_of(saved.begin() + 0x8021, saved.begin() + 0x8100, [](uint8_t b) { return b == 0; }));
}

TEST_F(CgxFileTest, FilesOfOtherLengthsAreRefusedAndLeaveTheBank) {
  const size_t lengths[] = {0, 1, 0x44FF, 0x4501, 0x8400, 0x84FF, 0x8501, 0x10000, 0x10101, 0x20000};
  for (size_t n : lengths) {
    CCharBank bank;
    bank.CreateBank(32, 32, 8, kBankFourBit);
    bank.PenDot(5, 5, 3, 3);
    m_platform->ClearMessages();
    const std::string path = Put("bad.cgx", Bytes(n, 0x11));
    EXPECT_EQ(LoadCharacterFile(bank, path), 0) << n;
    EXPECT_EQ(bank.GetPixel(5, 5), 0x33) << n;
    // Refused with the message that names the file.
    ASSERT_EQ(m_platform->Messages().size(), 1u) << n;
    EXPECT_EQ(m_platform->LastMessage(), path + "\n\n" + kMsgUnknownFormat) << n;
  }
  CCharBank bank;
  std::string missing = PathOf("none.cgx");
  EXPECT_EQ(LoadCharacterFile(bank, missing), 0);
  EXPECT_EQ(m_platform->LastMessage(), "[" + missing + "] is not found.\n");
}

TEST_F(CgxFileTest, BanksOfOtherKindsAreWrittenInTheLayoutTheyFit) {
  // A new 4-bit document (kind field 0) is written in 4 bits and reads back the same.
  CCharBank four;
  four.CreateBank(32, 32, 8, kBankFourBit);
  four.PenDot(8 * 20 + 1, 8 * 3 + 2, 7, 9);
  ASSERT_EQ(SaveCharacterFile(four, PathOf("four.cgx")), 1);
  EXPECT_EQ(Get(PathOf("four.cgx")).size(), 0x8500u);
  CCharBank back;
  ASSERT_EQ(LoadCharacterFile(back, PathOf("four.cgx")), 2);
  EXPECT_EQ(back.GetPixel(8 * 20 + 1, 8 * 3 + 2), 0x79);
  EXPECT_EQ(back.GetCharPalette(20, 3), 7);

  // An 8-bit bank (columns 16-31 empty) goes to the 8-bit layout; its empty slots come back
  // as blank 8-bit characters.
  CCharBank eight;
  eight.CreateBank(32, 32, 8, kBankEightBit);
  eight.SetPixel(8 * 15 + 7, 8 * 31 + 7, 0xC4);
  ASSERT_EQ(SaveCharacterFile(eight, PathOf("eight.cgx")), 1);
  ASSERT_EQ(LoadCharacterFile(back, PathOf("eight.cgx")), 6);
  EXPECT_EQ(back.GetPixel(8 * 15 + 7, 8 * 31 + 7), 0xC4);
  EXPECT_EQ(back.Attr(20, 0).bitMode, 3);

  // A full 8-bit bank with something drawn where the 8-bit layout has no room is refused,
  // and so is a bank mixing 4-bit and 8-bit characters; the old file stays.
  Bytes before = Get(PathOf("eight.cgx"));
  CCharBank full;
  full.CreateBank(32, 32, 8, kBankFullEightBit);
  full.SetPixel(8 * 16, 8 * 31, 1);
  m_platform->ClearMessages();
  EXPECT_EQ(SaveCharacterFile(full, PathOf("eight.cgx")), 0);
  EXPECT_NE(m_platform->LastMessage().find("row 31, columns 16 to 31"), std::string::npos);
  full.SetPixel(8 * 16, 8 * 31, 0);
  full.SetPixel(8 * 15, 8 * 31, 1);
  EXPECT_EQ(SaveCharacterFile(full, PathOf("full.cgx")), 1);

  CCharBank mixed;
  mixed.CreateBank(32, 32, 8, kBankFourBit);
  ASSERT_FALSE(mixed.ConvertCharacter(0, 0, 0).IsEmpty());
  m_platform->ClearMessages();
  EXPECT_EQ(SaveCharacterFile(mixed, PathOf("eight.cgx")), 0);
  EXPECT_NE(m_platform->LastMessage().find("not both"), std::string::npos);
  EXPECT_TRUE(Get(PathOf("eight.cgx")) == before);
}

TEST_F(CgxFileTest, ATrailerAfterTheDataIsSkippedAndItsLinkFound) {
  Bytes file = MakeCgx(
      kLayouts[0], [](int f, int, int) { return f & 3; }, [](int) { return uint8_t(2); }, kSigned);
  Bytes withTrailer = file;
  ASSERT_TRUE(AppendAcgTrailer(withTrailer, "pal\\a.acl"));
  CCharBank bank;
  ASSERT_EQ(LoadCharacterFile(bank, Put("t.cgx", withTrailer)), 2);
  EXPECT_EQ(bank.GetPixel(8, 0), 9);  // file character 1: 2 x 4 + 1
  std::string link;
  ASSERT_TRUE(ReadCgxTrailer(withTrailer, link));
  EXPECT_EQ(link, "pal\\a.acl");
  EXPECT_FALSE(ReadCgxTrailer(file, link));

  // Anything else after the data is not a trailer.
  Bytes junk = file;
  junk.insert(junk.end(), 40, 0x41);
  Bytes noEnd = withTrailer;
  noEnd.resize(noEnd.size() - 8);
  Bytes lyingLength = withTrailer;
  PutLE32(lyingLength.data() + file.size() + 4, 0x7FFFFFFF);  // "LINK" claims more than there is
  for (const Bytes* bad : {&junk, &noEnd, &lyingLength}) {
    EXPECT_EQ(LoadCharacterFile(bank, Put("u.cgx", *bad)), 0);
    EXPECT_FALSE(ReadCgxTrailer(*bad, link));
  }
}

}  // namespace
}  // namespace zq
