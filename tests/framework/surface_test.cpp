/*
 * Checks the colour helpers' byte orders and CSurface's pixel buffer. It covers sizes, row
 * addressing, resizing that keeps the overlapping block, reads and writes outside the surface, and
 * equality. The checks use 4-byte pixels and a stride counted in pixels.
 */
#include "framework/CSurface.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Colours, ColorRefAndPixelOrders) {
  // RGB puts red in the low byte, so 0x12, 0x34, 0x56 packs to 0x00563412. ColorRefToPixel swaps
  // red and blue to give 0x00123456.
  static_assert(RGB(0x12, 0x34, 0x56) == 0x00563412u);
  static_assert(ColorRefToPixel(RGB(0x12, 0x34, 0x56)) == 0x00123456u);
  static_assert(PixelToColorRef(0x00123456u) == RGB(0x12, 0x34, 0x56));
  static_assert(GetRValue(RGB(1, 2, 3)) == 1 && GetGValue(RGB(1, 2, 3)) == 2 && GetBValue(RGB(1, 2, 3)) == 3);
  // Red 0xFF moves up to bits 16 to 23 and blue 0 comes down to the low byte, which gives
  // 0x00FF0000.
  EXPECT_EQ(ColorRefToPixel(0xFF0000FFu), 0x00FF0000u);  // the top byte never reaches a pixel
}

TEST(Surface, ResizeKeepsTheSharedPartAndFillsTheRest) {
  CSurface s(3, 2, 0x111111);
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.Stride(), 3);
  // 3 × 2 pixels of 4 bytes each give 24 bytes.
  EXPECT_EQ(s.ByteSize(), 24u);
  s.SetPixel(2, 1, 0xABCDEF);
  // Growing to 5 × 4 keeps the old 3 × 2 block at the same coordinates. Only new pixels take
  // 0x222222, such as (3, 1) right of the old width and (0, 3) below it.
  s.Resize(5, 4, 0x222222);
  EXPECT_EQ(s.Stride(), 5);
  EXPECT_EQ(s.Pixel(2, 1), 0xABCDEFu);
  EXPECT_EQ(s.Pixel(0, 0), 0x111111u);
  EXPECT_EQ(s.Pixel(3, 1), 0x222222u);
  EXPECT_EQ(s.Pixel(0, 3), 0x222222u);
  EXPECT_EQ(s.Row(1)[2], 0xABCDEFu);
  // Rows lie Stride() pixels apart, so row 1 starts 5 pixels after Data().
  EXPECT_EQ(s.Data() + 5, s.Row(1));

  // Shrinking with no fill given still keeps (1, 1) from the original fill.
  s.Resize(2, 2);
  EXPECT_EQ(s.Pixel(1, 1), 0x111111u);
  // A negative width leaves the surface empty, with no bytes.
  s.Resize(-4, 3);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(s.ByteSize(), 0u);
}

TEST(Surface, OutsideAccessIsHarmless) {
  CSurface s(2, 2, 7);
  s.SetPixel(-1, 0, 1);
  s.SetPixel(2, 0, 1);
  s.SetPixel(0, 2, 1);
  EXPECT_EQ(s.Pixel(-1, 0), 0u);
  EXPECT_EQ(s.Pixel(0, 5), 0u);
  EXPECT_EQ(s, CSurface(2, 2, 7));
  s.Fill(9);
  EXPECT_EQ(s, CSurface(2, 2, 9));
  EXPECT_FALSE(s == CSurface(2, 3, 9));
}

}  // namespace
}  // namespace zq
