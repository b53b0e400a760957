// OBJs: sizes, character layout, flips, positions off the top and left edges, 256 colours,
// rotation boxes, priorities against backgrounds and each other, and mosaic.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DisplayTestScene.h"

namespace zq::console::test {
namespace {

// Bit of displayControl that turns OBJs on. The other constants are bits of the attribute words,
// so values repeat across words: bit 12 is mosaic in attribute 0 and horizontal flip in attribute
// 1.
constexpr uint16_t kObjOn = 1 << 12;
// Rotation flag in attribute 0. Without it, kDoubleSize on its own hides the OBJ (see the rotation
// cases).
constexpr uint16_t kRotation = 1 << 8;
constexpr uint16_t kDoubleSize = 1 << 9;
constexpr uint16_t kObjMosaic = 1 << 12;
// Attribute-0 flag that makes the OBJ 256-colour: pixels are whole bytes, and characters are still
// counted in 32-byte units.
constexpr uint16_t kObj256 = 1 << 13;
// Flip bits of attribute 1. Once kRotation is set, these bits stop flipping the picture.
constexpr uint16_t kHFlip = 1 << 12;
constexpr uint16_t kVFlip = 1 << 13;

// y is masked to 8 bits, so -8 is stored as 0xF8. The height code goes in bits 14-15 and flags are
// OR'd in; for example, A0(16, 1) is 0x4010.
uint16_t A0(int y, int heightCode, uint16_t flags = 0) { return uint16_t((y & 0xFF) | (heightCode << 14) | flags); }
// x is masked to 9 bits and the width code goes in bits 14-15; for example, A1(20, 1) is 0x4014
// and A1(-8, 1) is 0x41F8.
uint16_t A1(int x, int widthCode, uint16_t flags = 0) { return uint16_t((x & 0x1FF) | (widthCode << 14) | flags); }
// Character in the low bits (not masked), priority in bits 10-11 and palette row in bits 12-15;
// for example, A2(0, 1, 5) is 0x5400.
uint16_t A2(int ch, int priority = 0, int palette = 0) { return uint16_t(ch | (priority << 10) | (palette << 12)); }

// Result is always 1..15, never 0, so every pixel of the test picture is drawn. For example,
// Pattern(1, 2) = (3 + 10) % 15 + 1 = 14.
int Pattern(int x, int y) { return (x * 3 + y * 5) % 15 + 1; }

// A 16 x 16 picture in characters 0, 1, 32, 33 (rows of 32): nibble Pattern(x, y).
void PatternObjChars(DisplayTestScene& s) {
  // i is the cell row and j the cell column. Under 2-D mapping a row of characters is 32 long, so
  // cell (j, i) is character 32 * i + j and holds picture pixels from (8j, 8i).
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      s.Char16(kObjChars, 32 * i + j, [i, j](int x, int y) { return Pattern(8 * j + x, 8 * i + y); });
}

// Every screen pixel: the OBJ's picture where (u, v) = picture(x, y) says so, else the backdrop.
void ExpectFrame(const DisplayTestScene& s, const std::function<int(int, int)>& objIndex) {
  // ASSERT_EQ ends the scan at the first wrong pixel. A non-negative index is an OBJ palette
  // entry, which starts at colour 256.
  for (int y = 0; y < kDisplayHeight; ++y)
    for (int x = 0; x < kDisplayWidth; ++x) {
      const int index = objIndex(x, y);
      ASSERT_EQ(s.At(x, y), index < 0 ? s.Backdrop() : Tint(256 + index)) << x << "," << y;
    }
}

// All 16 width and height codes are tried; each dimension is 8 << code, so code 3 gives 64 pixels.
TEST(ObjSizes, WidthAndHeightCodesAsTheEditorStoresThem) {
  for (int wc = 0; wc < 4; ++wc)
    for (int hc = 0; hc < 4; ++hc) {
      SCOPED_TRACE(testing::Message() << "width code " << wc << " height code " << hc);
      DisplayTestScene s;
      // Every 4-bit pixel of every OBJ character becomes 1, so the size alone decides the drawn
      // area. With palette row 2 that shows colour 2 * 16 + 1.
      std::fill(s.vram.begin() + kObjChars, s.vram.end(), uint8_t(0x11));
      s.Obj(A0(16, hc), A1(20, wc), A2(0, 0, 2));
      s.in.displayControl = kObjOn;
      s.Render();
      // For example, width code 2 and height code 1 give a 32 x 16 box from (20, 16).
      const int w = 8 << wc, h = 8 << hc;
      ExpectFrame(s, [&](int x, int y) { return x >= 20 && x < 20 + w && y >= 16 && y < 16 + h ? 2 * 16 + 1 : -1; });
    }
}

struct LayoutCase {
  bool colour256;
  int widthCode, heightCode;
  int ch;
  bool oneDimensional;
  std::vector<int> cells;  // the characters of the cells, row after row
};

class ObjLayout : public ::testing::TestWithParam<LayoutCase> {};

// Each listed character is painted a solid colour k + 1, and the centre of cell k must show that
// colour. All other OBJ bytes are 0xFF, so picking a wrong character shows 15 (or 255) instead.
TEST_P(ObjLayout, CellsComeFromTheEditorsCharacterRows) {
  const LayoutCase& c = GetParam();
  DisplayTestScene s;
  std::fill(s.vram.begin() + kObjChars, s.vram.end(), uint8_t(0xFF));
  for (size_t k = 0; k < c.cells.size(); ++k) {
    const int index = int(k) + 1;
    // Solid256 takes a byte address, with the character number in 32-byte units; Solid16 takes the
    // character index.
    if (c.colour256)
      s.Solid256(kObjChars + uint32_t(c.cells[k]) * 32, index);
    else
      s.Solid16(kObjChars, c.cells[k], index);
  }
  s.Obj(A0(0, c.heightCode, c.colour256 ? kObj256 : 0), A1(0, c.widthCode), A2(c.ch));
  s.in.displayControl = kObjOn;
  s.in.objOneDimensional = c.oneDimensional;
  s.Render();
  const int cellsWide = 1 << c.widthCode;
  for (size_t k = 0; k < c.cells.size(); ++k) {
    // Cell k in raster order: for example, k = 5 with 4 cells a row sits at (8, 8).
    const int x = int(k) % cellsWide * 8, y = int(k) / cellsWide * 8;
    EXPECT_EQ(s.At(x + 4, y + 4), Tint(256 + int(k) + 1)) << "cell " << k << " character " << c.cells[k];
  }
}

// In the first case, 4 cells wide from character 30 in 2-D mapping, the row reads 30, 31, 0, 1:
// the column wraps inside the row of 32 characters, and the next row adds 32. In the fifth case,
// 1000 + 32 wraps past 1023 to 8. In 256-colour cases the cells step by 2.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ObjLayout,
    ::testing::Values(LayoutCase{false, 2, 1, 30, false, {30, 31, 0, 1, 62, 63, 32, 33}},
                      LayoutCase{false, 3, 0, 1020, false, {1020, 1021, 1022, 1023, 992, 993, 994, 995}},
                      LayoutCase{false, 1, 1, 5, false, {5, 6, 37, 38}}, LayoutCase{false, 1, 1, 5, true, {5, 6, 7, 8}},
                      LayoutCase{false, 1, 1, 1000, false, {1000, 1001, 8, 9}},
                      LayoutCase{true, 1, 1, 30, false, {30, 0, 62, 32}},
                      LayoutCase{true, 1, 1, 4, true, {4, 6, 8, 10}},
                      LayoutCase{true, 2, 0, 26, true, {26, 28, 30, 0}}));

// Flipping mirrors the whole 16 x 16 picture, cell order included. For example, an H-flipped pixel
// at u = 0 shows Pattern(15, v). Palette row 3 adds 48.
TEST(ObjFlips, MirrorTheWholePictureNotEachCell) {
  const struct {
    uint16_t flags;
    bool h, v;
  } cases[] = {{0, false, false}, {kHFlip, true, false}, {kVFlip, false, true}, {kHFlip | kVFlip, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    DisplayTestScene s;
    PatternObjChars(s);
    s.Obj(A0(40, 1), A1(30, 1, c.flags), A2(0, 0, 3));
    s.in.displayControl = kObjOn;
    s.Render();
    ExpectFrame(s, [&](int x, int y) {
      const int u = x - 30, v = y - 40;
      if (u < 0 || u >= 16 || v < 0 || v >= 16) return -1;
      return 3 * 16 + Pattern(c.h ? 15 - u : u, c.v ? 15 - v : v);
    });
  }
}

// As the cases show, x is a signed 9-bit field (0x100 → -256, 0x1F8 → -8). For y, 160 (0xA0) and
// above is placed 256 lower, so 0xF8 → -8, while 159 stays at 159.
TEST(ObjPosition, CoordinatesWrapToTheTopAndLeft) {
  const struct {
    int xField, yField, left, top;
  } cases[] = {{0x1F8, 0xF8, -8, -8}, {0x1FF, 0x00, -1, 0}, {0x100, 0x20, -256, 32},
               {239, 159, 239, 159},  {0, 0xA0, 0, -96},    {0xF4, 0x10, 244, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xField << "," << c.yField);
    DisplayTestScene s;
    PatternObjChars(s);
    s.Obj(A0(c.yField, 1), A1(c.xField, 1), A2(0));
    s.in.displayControl = kObjOn;
    s.Render();
    ExpectFrame(s, [&](int x, int y) {
      const int u = x - c.left, v = y - c.top;
      return u >= 0 && u < 16 && v >= 0 && v < 16 ? Pattern(u, v) : -1;
    });
  }
}

// In 256-colour mode the byte value is the colour itself (256 + value), palette row 9 in attribute
// 2 has no effect, and value 0 leaves the backdrop.
TEST(ObjColours, Colour256UsesWholeBytesAndNoPaletteRow) {
  DisplayTestScene s;
  // Values run 64..127 so each pixel is distinct. Only (0, 0) is 0, to check that it is drawn as
  // transparent.
  auto pixel = [](int x, int y) { return y == 0 && x == 0 ? 0 : 64 + y * 8 + x; };
  s.Char256(kObjChars + 6 * 32, pixel);
  s.Obj(A0(10, 0, kObj256), A1(10, 0), A2(6, 0, 9));
  s.in.displayControl = kObjOn;
  s.Render();
  ExpectFrame(s, [&](int x, int y) {
    const int u = x - 10, v = y - 10;
    if (u < 0 || u >= 8 || v < 0 || v >= 8 || pixel(u, v) == 0) return -1;
    return pixel(u, v);
  });
}

// An 8-bit box offset: with kDoubleSize the box is 32 x 32 from (20, 30) and the 16 x 16 picture
// sits 8 in, at (28, 38). The picture is expected unchanged, which means the default rotation
// parameter is the identity.
TEST(ObjRotation, IdentityPictureAndTheDoubledBoxCentresIt) {
  const struct {
    uint16_t a0Flags, a1Flags;
    int left, top;  // where the picture shows, or -1000 for nowhere
    uint16_t displayControl;
  } cases[] = {{kRotation, 0, 20, 30, kObjOn},
               {kRotation | kDoubleSize, kHFlip, 28, 38, kObjOn},  // the flip bits belong to the parameter
               {kDoubleSize, 0, -1000, -1000, kObjOn},             // switched off
               {0, 0, -1000, -1000, 0}};                           // OBJs not shown at all
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a0Flags << " " << c.a1Flags);
    DisplayTestScene s;
    PatternObjChars(s);
    s.Obj(A0(30, 1, c.a0Flags), A1(20, 1, c.a1Flags), A2(0));
    s.in.displayControl = c.displayControl;
    s.Render();
    ExpectFrame(s, [&](int x, int y) {
      const int u = x - c.left, v = y - c.top;
      return u >= 0 && u < 16 && v >= 0 && v < 16 ? Pattern(u, v) : -1;
    });
  }
}

// The box starts at (-8, -8) and is doubled to 32 wide, so the centred picture starts exactly at
// (0, 0) and is cut only by the bottom and right of the box.
TEST(ObjRotation, PictureCutByTheDoubledBoxAtTheScreenEdge) {
  DisplayTestScene s;
  PatternObjChars(s);
  s.Obj(A0(0xF8, 1, kRotation | kDoubleSize), A1(0x1F8, 1), A2(0));  // box from -8, picture from 0
  s.in.displayControl = kObjOn;
  s.Render();
  ExpectFrame(s, [&](int x, int y) { return x < 16 && y < 16 ? Pattern(x, y) : -1; });
}

// Values index expected[] in the priority test, so their order must match that array.
enum Top { kBg0, kBg1, kObj, kBackdrop };

struct PriorityCase {
  // For -1 the display bit stays off, even though -1 & 3 puts 3 into the control word.
  int bg0, bg1, obj;  // priorities; -1 = layer absent
  Top top;
};

class LayerPriorities : public ::testing::TestWithParam<PriorityCase> {};

// The cases cover these rules: the lower priority number is in front; at equal numbers the OBJ
// beats the backgrounds; and BG0 beats BG1. For example, {2, 3, 1} shows the OBJ, while {3, 2, 3}
// shows BG1.
TEST_P(LayerPriorities, LowerNumberInFrontThenObjThenLowerBackground) {
  const PriorityCase& c = GetParam();
  DisplayTestScene s;
  // Background character 1 is solid colour 1. Map entries 0x1001 and 0x2001 select that character
  // with palette rows 1 and 2.
  s.Solid16(0, 1, 1);
  s.FillTextMap(8, 0x1001);  // BG0: palette row 1
  s.FillTextMap(9, 0x2001);  // BG1: palette row 2
  s.Solid16(kObjChars, 0, 5);
  // Map block in bits 8 and up, priority in the low two bits.
  s.in.bgControl[0] = uint16_t((8 << 8) | (c.bg0 & 3));
  s.in.bgControl[1] = uint16_t((9 << 8) | (c.bg1 & 3));
  // 0x100 and 0x200 turn BG0 and BG1 on.
  s.in.displayControl = uint16_t((c.bg0 >= 0 ? 0x100 : 0) | (c.bg1 >= 0 ? 0x200 : 0) | kObjOn);
  if (c.obj >= 0) s.Obj(A0(0, 0), A1(0, 0), A2(0, c.obj, 4));
  s.Render();
  // BG colour 1 in rows 1 and 2 gives 17 and 33; the OBJ's colour 5 in row 4 gives 256 + 69. Pixel
  // (3, 3) lies inside every layer.
  const uint16_t expected[] = {Tint(16 + 1), Tint(32 + 1), Tint(256 + 4 * 16 + 5), s.Backdrop()};
  EXPECT_EQ(s.At(3, 3), expected[c.top]);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerPriorities,
                         ::testing::Values(PriorityCase{0, 0, 0, kObj}, PriorityCase{0, 1, 1, kBg0},
                                           PriorityCase{1, 0, 1, kBg1}, PriorityCase{2, 3, 1, kObj},
                                           PriorityCase{1, 1, 1, kObj}, PriorityCase{3, 2, 3, kBg1},
                                           PriorityCase{1, 1, -1, kBg0}, PriorityCase{2, 1, -1, kBg1},
                                           PriorityCase{-1, 3, 2, kObj}, PriorityCase{-1, -1, -1, kBackdrop}));

// a and b overlap at x 4..7 with equal priority, so (6, 2) shows a, the earlier record. Between c
// and d, d's lower number wins at (6, 22), even though d comes later.
TEST(ObjOrder, EarlierRecordsAndListsLieAboveAtEqualPriority) {
  DisplayTestScene s;
  s.Solid16(kObjChars, 0, 1);
  s.Obj(A0(0, 0), A1(0, 0), A2(0, 1, 1));                     // a: front of the equal-priority pair
  s.Obj(A0(0, 0), A1(4, 0), A2(0, 1, 2));                     // b: behind a
  s.Obj(A0(20, 0), A1(0, 0), A2(0, 2, 3));                    // c: lower priority than d
  s.Obj(A0(20, 0), A1(4, 0), A2(0, 1, 4));                    // d: later but in front of c
  // Six bytes, low byte first: attribute 0 and 1 are 0 and attribute 2 is 0x5400 (character 0,
  // priority 1, palette 5). The list covers the same 8 x 8 as a, and (2, 2) still shows a, so list
  // 0 lies above list 1.
  const std::vector<uint8_t> second = {0, 0, 0, 0, 0, 0x54};  // list 1: at (0, 0), priority 1, palette 5: below a
  s.in.objLists[1] = second;
  s.in.displayControl = kObjOn;
  s.Render();
  EXPECT_EQ(s.At(2, 2), Tint(256 + 16 + 1));
  EXPECT_EQ(s.At(6, 2), Tint(256 + 16 + 1));
  EXPECT_EQ(s.At(9, 2), Tint(256 + 32 + 1));
  EXPECT_EQ(s.At(2, 22), Tint(256 + 48 + 1));
  EXPECT_EQ(s.At(6, 22), Tint(256 + 64 + 1));
  EXPECT_EQ(s.At(9, 22), Tint(256 + 64 + 1));
}

// Mosaic blocks are aligned to the screen grid, not to the OBJ. The OBJ at x 50 starts mid-block,
// so its first block is clipped to columns 50-51. The OBJ at 100 has no flag and is drawn
// unchanged.
TEST(ObjMosaic, BlocksFromTheScreenGridClippedToTheObj) {
  DisplayTestScene s;
  PatternObjChars(s);
  s.Obj(A0(8, 1, kObjMosaic), A1(8, 1), A2(0));
  s.Obj(A0(8, 1, kObjMosaic), A1(50, 1), A2(0));
  s.Obj(A0(8, 1), A1(100, 1), A2(0));  // no mosaic flag
  s.in.effects[6] = 0x1355;            // OBJ blocks 4 wide, 2 high
  s.in.displayControl = kObjOn;
  s.Render();
  ExpectFrame(s, [&](int x, int y) {
    for (int left : {8, 50}) {
      if (x < left || x >= left + 16 || y < 8 || y >= 24) continue;
      // Worked example for x = 53 on the OBJ at 50: max(52, 50) - 50 = picture column 2. For y =
      // 11: 10 - 8 = row 2.
      return Pattern(std::max(x - x % 4, left) - left, y - y % 2 - 8);
    }
    return x >= 100 && x < 116 && y >= 8 && y < 24 ? Pattern(x - 100, y - 8) : -1;
  });
}

}  // namespace
}  // namespace zq::console::test
