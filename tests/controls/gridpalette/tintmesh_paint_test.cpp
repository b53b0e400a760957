// What the control paints, pixel by pixel.
#include <gtest/gtest.h>

#include "TintmeshTestSupport.h"
#include "framework/CDrawContext.h"
#include "framework/CSurface.h"
#include "framework/ITextRenderer.h"

namespace zq::test {
namespace {

// Packs red, green and blue as 0xRRGGBB, the form in which surface pixels are compared.
constexpr uint32_t Px(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF, kGrey = 0xC0C0C0;

class TintmeshPaint : public TintmeshTest {
protected:
  TintmeshPaint() {
    // Cell (1, 1) is (12, 12)-(22, 22) in the 164 x 164 client.
    ctrl.SetWindowsPalette(17, int32_t(RGB(90, 150, 30)));
    // Cursor 0 is hidden, so its frame covers none of the pixels being checked.
    ctrl.SetSelection(0, -2);
  }
  // Repaints into the same surface each time, so every call shows the control's current state.
  const CSurface& Painted() {
    ctrl.Paint(surface);
    return surface;
  }
  CSurface surface;
};

TEST_F(TintmeshPaint, CellShowsItsDisplayColourWithABevel) {
  const CSurface& s = Painted();
  ASSERT_EQ(s.Width(), 164);
  EXPECT_EQ(s.Pixel(16, 16), Px(90, 150, 30));
  // The top and left edges are lightened: (90 × 2 + 255) / 3 = 145, (150 × 2 + 255) / 3 = 185 and
  // (30 × 2 + 255) / 3 = 105.
  EXPECT_EQ(s.Pixel(12, 16), Px(145, 185, 105));  // (c * 2 + 255) / 3
  EXPECT_EQ(s.Pixel(16, 12), Px(145, 185, 105));
  // The bottom and right edges, at 21, are halved to 45, 75 and 15.
  EXPECT_EQ(s.Pixel(21, 16), Px(45, 75, 15));  // halved
  EXPECT_EQ(s.Pixel(16, 21), Px(45, 75, 15));
  // Only the display colour is drawn.
  EXPECT_EQ(uint32_t(ctrl.GetPalette(17)), ColourOf(17));
}

TEST_F(TintmeshPaint, WithoutShadowOrOnAPaletteDisplayCellsAreFlat) {
  ctrl.SetEnableShadowPalette(false);
  EXPECT_EQ(Painted().Pixel(12, 12), Px(90, 150, 30));
  ctrl.SetEnableShadowPalette(true);
  // An 8-bit palette display also draws cells without the bevel.
  ctrl.SetDisplayBitsPerPixel(8);
  EXPECT_EQ(Painted().Pixel(21, 21), Px(90, 150, 30));
}

TEST_F(TintmeshPaint, OnlyTheLow24BitsAreDrawnAndCellsPastTheCountAreBlack) {
  // The top byte 0xAB does not show in the pixel.
  ctrl.SetWindowsPalette(17, int32_t(0xAB000000u | RGB(90, 150, 30)));
  EXPECT_EQ(Painted().Pixel(16, 16), Px(90, 150, 30));
  ctrl.SetPaletteSize(18);  // cells 0-17 only
  ctrl.SetWindowsPalette(17, int32_t(RGB(90, 150, 30)));
  EXPECT_EQ(Painted().Pixel(16, 16), Px(90, 150, 30));
  // Cell 18 spans x 22–32. It is past the count of 18 colours, so it is painted black.
  EXPECT_EQ(Painted().Pixel(26, 16), kBlack);  // cell 18's inside
}

TEST_F(TintmeshPaint, BorderRingsBlackInsideShadowAndLightOutside) {
  const CSurface& s = Painted();
  const TintmeshSystemColors sys;
  // Inside the 164-pixel client, columns 1 and 162 form the black inner ring.
  EXPECT_EQ(s.Pixel(1, 50), kBlack);
  EXPECT_EQ(s.Pixel(162, 50), kBlack);
  // The outer ring has the shadow colour at the top and left, and the light colour at the bottom
  // and right.
  EXPECT_EQ(s.Pixel(0, 50), ColorRefToPixel(sys.shadow));
  EXPECT_EQ(s.Pixel(50, 0), ColorRefToPixel(sys.shadow));
  EXPECT_EQ(s.Pixel(163, 50), ColorRefToPixel(sys.light));
  EXPECT_EQ(s.Pixel(50, 163), ColorRefToPixel(sys.light));
}

TEST_F(TintmeshPaint, CursorFrameIsBlackWhiteWhiteBlackAndHiddenCursorsDrawNothing) {
  const uint32_t before = Painted().Pixel(11, 16);
  // Cursor 2 frames cell 17 just as cursor 0 would.
  ASSERT_TRUE(ctrl.SetSelection(2, 17));  // any cursor draws its frame
  const CSurface& s = Painted();
  EXPECT_NE(before, kBlack);
  // Going right from x 11, the frame reads black, white, white, black, then the cell colour at 15.
  // X 11 is the neighbouring cell's last column.
  EXPECT_EQ(s.Pixel(11, 16), kBlack);  // on the edge shared with the left neighbour
  EXPECT_EQ(s.Pixel(12, 16), kWhite);
  EXPECT_EQ(s.Pixel(13, 16), kWhite);
  EXPECT_EQ(s.Pixel(14, 16), kBlack);
  EXPECT_EQ(s.Pixel(15, 16), Px(90, 150, 30));
  EXPECT_EQ(s.Pixel(22, 16), kBlack);
  // The inner ring's bottom lies at 22 − 3 = 19.
  EXPECT_EQ(s.Pixel(16, 19), kBlack);  // the inner ring's bottom
  // A hidden cursor at -2 restores the pixel it had before.
  ASSERT_TRUE(ctrl.SetSelection(2, -2));
  EXPECT_EQ(Painted().Pixel(11, 16), before);
}

TEST_F(TintmeshPaint, LineDrawFramesTheRowOfCursorZeroInLightGrey) {
  ASSERT_TRUE(ctrl.SetSelection(0, 17));
  EXPECT_NE(Painted().Pixel(100, 12), kGrey);
  ctrl.SetEnableLineDraw(true);
  const CSurface& s = Painted();
  // Row 1 spans y 12–22. Its top line at 12 and bottom line at 21 are light grey along its whole
  // length.
  EXPECT_EQ(s.Pixel(100, 12), kGrey);  // top of row 1, far from the cursor
  EXPECT_EQ(s.Pixel(100, 21), kGrey);
  // The grey line ends at 161, the last column of the cell area, which ends at 162.
  EXPECT_EQ(s.Pixel(161, 16), kGrey);  // the right end of the cell area
  EXPECT_NE(s.Pixel(100, 22), kGrey);  // row 2 untouched
  // The cursor frame is drawn after the grey line.
  EXPECT_EQ(s.Pixel(11, 16), kBlack);  // the cursor frame stays on top
}

TEST_F(TintmeshPaint, SelectionOutlineIsWhiteAroundTheRange) {
  ASSERT_TRUE(ctrl.SetSelections(2, 2, 3, 3));  // (22, 22)-(42, 42)
  const CSurface& s = Painted();
  // Cells (2, 2) to (3, 3) cover pixels 22 to 42, so the outline runs on 22 and 41.
  EXPECT_EQ(s.Pixel(22, 30), kWhite);
  EXPECT_EQ(s.Pixel(41, 30), kWhite);
  EXPECT_EQ(s.Pixel(30, 22), kWhite);
  // The boundary between the two columns, at x 32, stays unlined.
  EXPECT_NE(s.Pixel(32, 30), kWhite);  // no line between cells of the range
  EXPECT_NE(s.Pixel(31, 30), kWhite);
}

TEST_F(TintmeshPaint, DropPositionIsOutlinedInDarkRedWhileDragging) {
  CColorDragBlock d;
  // The block is 2 wide and 1 high, so a drop on (4, 4) covers (4, 4) and (5, 4), pixels 42 to 62.
  d.block = CColorBlock(2, 1);
  CDataObject data;
  data.SetData("ZQ.Colors2", d.ToBytes());
  // With no key state, the drop effect is a move.
  ASSERT_EQ(ctrl.OnDragOver(data, 0, CellCentre(ctrl, 4, 4)), DROPEFFECT_MOVE);
  const CSurface& s = Painted();
  EXPECT_EQ(s.Pixel(42, 46), Px(192, 0, 0));  // left edge of (4, 4)
  EXPECT_EQ(s.Pixel(61, 46), Px(192, 0, 0));  // right edge of (5, 4)
  // Leaving the drag clears the outline.
  ctrl.OnDragLeave();
  EXPECT_NE(Painted().Pixel(42, 46), Px(192, 0, 0));
}

TEST_F(TintmeshPaint, MarkedCellShowsAMarkThatStandsOut) {
  ctrl.SetWindowsPalette(17, 0);
  ctrl.SetWindowsPalette(18, int32_t(RGB(250, 250, 250)));
  // Bit 0 marks a cell. The mark is drawn white on the black cell 17 and black on the near-white
  // cell 18.
  ctrl.SetFlag(17, 1);
  ctrl.SetFlag(18, 3);
  const CSurface& s = Painted();
  EXPECT_EQ(s.Pixel(17, 17), kWhite);
  EXPECT_EQ(s.Pixel(27, 17), kBlack);
  // A flag of 2 has bit 0 clear, so cell 17 shows no mark.
  ctrl.SetFlag(17, 2);  // bit 0 clear: no mark
  EXPECT_EQ(Painted().Pixel(17, 17), kBlack);
}

TEST(TintmeshPaintEmpty, NoColoursOrNoSizeDrawACrossInAFrame) {
  CTintmeshCtrl c;
  c.SetClientSize(CSize(40, 40));
  const TintmeshSystemColors sys;
  // Step 0 has no colours at all. Step 1 has 16 colours but zero rows.
  for (int step = 0; step < 2; ++step) {
    if (step == 1) {
      c.SetPaletteSize(16);  // colours but no rows and columns
      c.SetViewPort(4, 0, 0);
    }
    CSurface s;
    c.Paint(s);
    EXPECT_EQ(s.Pixel(0, 20), ColorRefToPixel(sys.buttonText));   // frame
    // On the 40-pixel client, (20, 20) lies on one diagonal and (10, 29) on the other, since 10 +
    // 29 = 39. (20, 10) lies on neither and shows the button face.
    EXPECT_EQ(s.Pixel(20, 20), ColorRefToPixel(sys.buttonText));  // diagonals
    EXPECT_EQ(s.Pixel(10, 29), ColorRefToPixel(sys.buttonText));
    EXPECT_EQ(s.Pixel(20, 10), ColorRefToPixel(sys.buttonFace));
  }
}

// Records the texts drawn instead of drawing them.
struct TextLog : ITextRenderer {
  // This is mutable because DrawText is const, yet it must still record every string.
  mutable std::vector<std::string> texts;
  // A fixed 1 × 1 size keeps measuring from depending on a real font.
  CSize MeasureText(std::string_view) const override { return CSize(1, 1); }
  int LineHeight() const override { return 1; }
  void DrawText(CSurface&, int, int, std::string_view text, uint32_t, const CRect&) const override {
    texts.emplace_back(text);
  }
};

TEST(TintmeshPaintLabels, NumbersAreHexWithTwoDigitsAboveSixteen) {
  TextLog log;
  CTintmeshCtrl c;
  c.SetTextRenderer(&log);
  // 320 colours on 16 columns gives 20 rows.
  c.SetPaletteSize(16 * 20);
  c.SetViewPort(16, 20, 0);
  c.SetStyle(kStyleLeftLabels | kStyleTopLabels);
  c.SetClientSize(CSize(400, 400));
  CSurface s;
  c.Paint(s);
  // 20 row labels plus 16 column labels gives 36 strings.
  ASSERT_EQ(log.texts.size(), 36u);
  EXPECT_EQ(log.texts[0], "00");  // row labels first
  // Rows go past 16, so they use two hex digits: 19 = 0x13.
  EXPECT_EQ(log.texts[19], "13");
  EXPECT_EQ(log.texts[20], "0");  // then 16 column labels
  // Exactly 16 columns need only one digit each, from 0 to F.
  EXPECT_EQ(log.texts[35], "F");
}

class TintmeshPaintMarkers : public TintmeshPaint {
protected:
  TintmeshPaintMarkers() {
    // Style 255 on a 300 × 300 client puts the cells at 24 to 276.
    ctrl.SetStyle(255);
    ctrl.SetClientSize(CSize(300, 300));
  }
};

TEST_F(TintmeshPaintMarkers, MarkerPointsAtCursorZeroAndTurnsRedOrangeWhileDragged) {
  const TintmeshSystemColors sys;
  // Cursor 0 at 5 + 7 × 16 = 117 puts row 7 at y 24 + 7 × 15.75 = 134.25, so the row covers 134 to
  // 149.
  ASSERT_TRUE(ctrl.SetSelection(0, 5 + 7 * 16));
  // Right row marker strip (278, 24)-(286, 276); row 7 spans y 134-149, its tip at x 278.
  const CPoint inside(281, 141);
  EXPECT_EQ(Painted().Pixel(inside.x, inside.y), ColorRefToPixel(sys.buttonText));
  // Y 120 is in row 6, so the marker strip there shows only the button face.
  EXPECT_EQ(Painted().Pixel(281, 120), ColorRefToPixel(sys.buttonFace));
  // Pressing on the marker starts dragging it, which turns it red-orange.
  ctrl.OnLButtonDown(MK_LBUTTON, inside);
  EXPECT_EQ(Painted().Pixel(inside.x, inside.y), Px(255, 64, 64));
  // Only the marker being dragged: the left one keeps the text colour.
  EXPECT_EQ(Painted().Pixel(18, 141), ColorRefToPixel(sys.buttonText));
  ctrl.OnLButtonUp(0, inside);
  // Releasing brings back the text colour.
  EXPECT_EQ(Painted().Pixel(inside.x, inside.y), ColorRefToPixel(sys.buttonText));
}

}  // namespace
}  // namespace zq::test
