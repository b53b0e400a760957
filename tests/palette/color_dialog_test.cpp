/*
 * Checks the HSV helpers and the colour edit dialog model on a hue scale of 0 to 1535, six sectors
 * of 256. The free tests build the dialog straight from the default palette with a black-to-white
 * gradient. The last test runs it through the bar's EditColors, where a queued dialog callback
 * drives the model and the returned button decides whether the edits reach the document.
 */
#include "PaletteFixture.h"
#include "palette/CColorHSVDlg.h"
#include "palette/ColorHsv.h"

using namespace zq;
using namespace zq::test;

namespace {

PaletteSet Defaults() {
  PaletteSet s;
  FillDefaultPalette(s);
  return s;
}

// After the cell come the gradient's left and right ends and the sync flag; cell 3 of the default
// palette is pure blue.
CColorHSVDlg Dialog(int cell = 3, bool sync = false) {
  return CColorHSVDlg(Defaults(), cell, 0x000000, 0xFFFFFF, sync, false);
}

TEST(ColorHsv, PrimaryAndSecondaryHues) {
  // Red comes out at hue 1 rather than 0, green at 511 and blue at 1023, and black reports hue 256
  // with zero saturation and value; the table pins these exact numbers.
  const struct {
    int r, g, b;
    Hsv hsv;
  } cases[] = {
      {255, 0, 0, {1, 255, 255}},     {255, 255, 0, {256, 255, 255}}, {0, 255, 0, {511, 255, 255}},
      {0, 255, 255, {768, 255, 255}}, {0, 0, 255, {1023, 255, 255}},  {255, 0, 255, {1280, 255, 255}},
      {0, 0, 0, {256, 0, 0}},         {128, 64, 64, {1, 127, 128}},
  };
  for (const auto& c : cases) {
    Hsv h = RgbToHsv(c.r, c.g, c.b);
    EXPECT_EQ(h.h, c.hsv.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(h.s, c.hsv.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(h.v, c.hsv.v) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(ColorHsv, BackToRgbBySector) {
  EXPECT_EQ(HsvToRgb(0, 0, 255), MakePaletteColor(255, 255, 255));
  EXPECT_EQ(HsvToRgb(0, 255, 255), MakePaletteColor(255, 0, 0));
  EXPECT_EQ(HsvToRgb(512, 255, 255), MakePaletteColor(0, 255, 0));
  EXPECT_EQ(HsvToRgb(768, 255, 255), MakePaletteColor(0, 255, 255));
  EXPECT_EQ(HsvToRgb(1024, 255, 255), MakePaletteColor(0, 0, 255));
  EXPECT_EQ(HsvToRgb(1280, 255, 255), MakePaletteColor(255, 0, 255));
  EXPECT_EQ(HsvToRgb(1535, 255, 255), MakePaletteColor(255, 0, 0));
  // Hue 128 is halfway through the red-to-yellow sector, so at value 127 green lands at 64, about
  // half of 127.
  EXPECT_EQ(HsvToRgb(128, 255, 127), MakePaletteColor(127, 64, 0));
  // Every hue stays in range and gives a colour of the asked value.
  for (int h = 0; h < 1536; h += 7) {
    PaletteColor c = HsvToRgb(h, 200, 180);
    EXPECT_EQ(std::max({RedOf(c), GreenOf(c), BlueOf(c)}), 180) << h;
  }
}

TEST(ColorHsv, GradientTruncatesItsStepFirst) {
  // Each channel moves by its difference divided by 31, truncated, times the step: 255 / 31 = 8
  // and 8 × 31 = 248; from white down, 255 − 248 = 7.
  EXPECT_EQ(GradientStep(0x000000, 0xFFFFFF, 31), MakePaletteColor(248, 248, 248));
  EXPECT_EQ(GradientStep(0x000000, 0xFFFFFF, 0), 0u);
  EXPECT_EQ(GradientStep(0xFFFFFF, 0x000000, 31), MakePaletteColor(7, 7, 7));
  EXPECT_EQ(GradientStep(MakePaletteColor(10, 0, 0), MakePaletteColor(40, 0, 0), 31), MakePaletteColor(10, 0, 0))
      << "a difference below 31 gives no step at all";
}

TEST(ColorEditDialog, OpensOnTheSelectedCell) {
  CColorHSVDlg d = Dialog(3);
  EXPECT_EQ(d.Caption(), "Color Edit");
  EXPECT_EQ(d.Current(), MakePaletteColor(0, 0, 255));
  EXPECT_EQ(d.Starting(), d.Current());
  // A channel value is its byte shifted right three, so 255 shows as 31; the swatch text is the
  // packed 15-bit word in lower-case hex.
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kBlue), 31);
  EXPECT_EQ(d.FieldHue(), 1023);
  EXPECT_EQ(d.FieldSaturation(), 255);
  EXPECT_EQ(d.Brightness(), 255);
  EXPECT_EQ(d.MiddleColor(), HsvToRgb(1023, 255, 255));
  EXPECT_EQ(d.SwatchText(), "7c00");
  // The hue bar has 64 steps: step 0 is black and step 63 is the 31st gradient step from the
  // middle colour toward white.
  EXPECT_EQ(d.HueBarColor(0), 0u);
  EXPECT_EQ(d.HueBarColor(63), GradientStep(d.MiddleColor(), 0xFFFFFF, 31));
}

TEST(ColorEditDialog, ChannelFieldsClampAndSetTheirByte) {
  CColorHSVDlg d = Dialog(0);
  // Values outside 0..31 clamp and the clamped number comes back; red 31 is stored as 248 with its
  // low bits clear.
  EXPECT_EQ(d.SetChannel(CColorHSVDlg::kRed, 40), 31);
  EXPECT_EQ(RedOf(d.Current()), 248);
  EXPECT_EQ(d.SetChannel(CColorHSVDlg::kGreen, 31), 31);
  EXPECT_EQ(GreenOf(d.Current()), 255);
  EXPECT_EQ(d.SetChannel(CColorHSVDlg::kBlue, 31), 31);
  EXPECT_EQ(BlueOf(d.Current()), 255);
  EXPECT_EQ(d.SetChannel(CColorHSVDlg::kRed, -3), 0);
  EXPECT_EQ(d.Current(), MakePaletteColor(0, 255, 255));
  EXPECT_EQ(d.FieldHue(), 768) << "the field follows";
  EXPECT_EQ(d.SwatchText(), "7fe0");
  d.SetChannel(CColorHSVDlg::kGreen, 16);
  EXPECT_EQ(GreenOf(d.Current()), 16 << 3 | 4);

  // Stepping all three by one stops blue at its ceiling of 31 while red and green move.
  d.StepAll(+1);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kRed), 1);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kGreen), 17);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kBlue), 31);
  d.StepChannel(CColorHSVDlg::kRed, -1);
  d.StepChannel(CColorHSVDlg::kRed, -1);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kRed), 0);
  // A click halfway along a 100-wide track gives 16; a click past the end clamps to 31.
  d.ClickChannelTrack(CColorHSVDlg::kRed, 50, 100);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kRed), 16);
  d.ClickChannelTrack(CColorHSVDlg::kRed, 500, 100);
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kRed), 31);
}

TEST(ColorEditDialog, FieldAndBrightnessSlider) {
  CColorHSVDlg d = Dialog(0);
  d.SetFieldSize(192, 128);
  d.ClickField(0, 127);  // hue 0, saturation 254
  EXPECT_EQ(d.FieldHue(), 0);
  EXPECT_EQ(d.FieldSaturation(), 254);
  // The slider has 64 steps of 8. Below step 32 the step sets the value; from 256 up the value
  // stays 255 and the field's saturation is scaled by (511 − brightness) / 256, so 256 keeps
  // 255/256 of it and 504 keeps 7/256.
  d.ClickBrightness(50, 100);  // step 32 of 64: the first whitened value
  EXPECT_EQ(d.Brightness(), 256);
  EXPECT_EQ(d.Current(), HsvToRgb(0, 255 * 254 / 256, 255));
  d.ClickBrightness(10, 100);  // step 6: value 48 at the field's saturation
  EXPECT_EQ(d.Brightness(), 48);
  EXPECT_EQ(d.Current(), HsvToRgb(0, 254, 48));
  EXPECT_EQ(d.ChannelValue(CColorHSVDlg::kRed), RedOf(d.Current()) >> 3);
  d.ClickBrightness(99, 100);
  EXPECT_EQ(d.Brightness(), 504);
  EXPECT_EQ(d.Current(), HsvToRgb(0, 7 * 254 / 256, 255));
}

TEST(ColorEditDialog, ABrightPaleColourReadsAsWhitenedUnderASaturatedCursor) {
  const PaletteColor pale = MakePaletteColor(255, 129, 129);  // s = 126, v = 255
  // Fresh dialog, cursor at the colour's own saturation: an ordinary colour.
  CColorHSVDlg fresh(Defaults(), 0, pale, pale, false, false);
  fresh.ClickGradient(0, 32);
  EXPECT_EQ(fresh.Current(), pale);
  EXPECT_EQ(fresh.Brightness(), 255);
  EXPECT_EQ(fresh.FieldSaturation(), 126);
  // Cursor on the full-saturation row: the slider goes into its upper half and the cursor stays.
  CColorHSVDlg d(Defaults(), 0, pale, pale, false, false);
  d.ClickField(0, 255);
  ASSERT_EQ(d.FieldSaturation(), 255);
  d.ClickGradient(0, 32);
  // 385 = 256 + 129, so 511 − 385 = 126 scales the cursor's 255 back to the colour's own
  // saturation while the cursor stays put.
  EXPECT_EQ(d.Brightness(), (255 - 126) * 255 / 255 + 256);
  EXPECT_EQ(d.FieldSaturation(), 255);
  EXPECT_EQ(d.FieldHue(), RgbToHsv(pale).h);
}

TEST(ColorEditDialog, GradientAndItsEnds) {
  CColorHSVDlg d = Dialog(0);
  EXPECT_EQ(d.GradientColor(31), MakePaletteColor(248, 248, 248));
  // A click at the far end of a 200-wide strip lands on the last step, 31, a grey of 248.
  d.ClickGradient(199, 200);
  EXPECT_EQ(d.Current(), MakePaletteColor(248, 248, 248));
  d.SetChannel(CColorHSVDlg::kRed, 0);
  // Both end setters copy the current colour, so with both ends the same every step is that
  // colour.
  d.SetRightEnd();
  EXPECT_EQ(d.GradientRight(), MakePaletteColor(0, 248, 248));
  d.SetLeftEnd();
  EXPECT_EQ(d.GradientColor(15), MakePaletteColor(0, 248, 248));
}

TEST(ColorEditDialog, WithoutSyncTheArrowsMoveColours) {
  CColorHSVDlg d = Dialog(0);
  d.SetChannel(CColorHSVDlg::kRed, 31);
  EXPECT_EQ(d.Colors()[0], 0u) << "nothing written before <<";
  // Without sync only PutCurrent writes, and it writes the current colour into the selected cell,
  // here cell 0.
  EXPECT_TRUE(d.PutCurrent());
  EXPECT_EQ(d.Colors()[0], MakePaletteColor(248, 0, 0));
  d.GridPress(3);  // a single click only selects
  EXPECT_EQ(d.SelectedCell(), 3);
  EXPECT_EQ(d.Current(), MakePaletteColor(248, 0, 0));
  // TakeSelected loads the selected cell's colour and makes it the new starting colour; a double
  // click does the same in one step.
  EXPECT_TRUE(d.TakeSelected());
  EXPECT_EQ(d.Current(), MakePaletteColor(0, 0, 255));
  EXPECT_EQ(d.Starting(), d.Current());
  d.GridDoubleClick(28);
  EXPECT_EQ(d.Current(), MakePaletteColor(0, 252, 0));
  EXPECT_FALSE(d.RestoreStarting());
}

TEST(ColorEditDialog, SyncModeWritesEveryChange) {
  CColorHSVDlg d = Dialog(3, true);
  d.SetChannel(CColorHSVDlg::kRed, 31);
  EXPECT_EQ(d.Colors()[3], MakePaletteColor(248, 0, 255));
  d.ClickGradient(0, 32);
  // The gradient's left end is black, so the click at step 0 writes black into cell 3 at once.
  EXPECT_EQ(d.Colors()[3], 0u);
  // In sync mode the explicit put and take report false, while RestoreStarting writes the starting
  // colour back.
  EXPECT_FALSE(d.PutCurrent());
  EXPECT_FALSE(d.TakeSelected());
  EXPECT_TRUE(d.RestoreStarting());
  EXPECT_EQ(d.Colors()[3], MakePaletteColor(0, 0, 255));
  d.GridPress(28);  // a single press takes the cell's colour
  EXPECT_EQ(d.Current(), MakePaletteColor(0, 252, 0));
  EXPECT_EQ(d.Starting(), d.Current());
  d.SetChannel(CColorHSVDlg::kBlue, 1);
  // After the press, changes go to cell 28 and cell 3 keeps its restored blue.
  EXPECT_EQ(d.Colors()[28], MakePaletteColor(0, 252, 8));
  EXPECT_EQ(d.Colors()[3], MakePaletteColor(0, 0, 255));
}

class ColorEditFromBar : public PaletteFixture {};

TEST_F(ColorEditFromBar, OkIsOneUndoStepAndCancelNone) {
  CDclTypeDoc* doc = bar.NewPalette();
  const PaletteSet before = doc->Colors();
  // The ends set here go into the dialog, and what it leaves comes back to the bar even after
  // Cancel.
  bar.SetGradientEnds(0x10, 0x20);

  platform->QueueDialog(IDCANCEL, [](CDialogModel& m) {
    auto& d = dynamic_cast<CColorHSVDlg&>(m);
    d.SetChannel(CColorHSVDlg::kRed, 31);
    d.PutCurrent();
    d.SetLeftEnd();
    d.SetSyncMode(true);
  });
  // Cancel drops every colour change: still the new document's single snapshot and no modified
  // mark.
  EXPECT_FALSE(bar.EditColors(doc, 5));
  EXPECT_EQ(doc->Colors(), before);
  EXPECT_EQ(doc->SnapshotCount(), 1);
  EXPECT_FALSE(doc->IsModified());
  // The gradient ends and the flags go back to the application either way.
  EXPECT_EQ(bar.GradientLeft(), (before[5] & ~0xFFu) | 248);
  // The left end checked above is cell 5's colour with red at 31, 248 in the low byte where red
  // lives; the sync mode chosen in the dialog is kept as well.
  EXPECT_TRUE(bar.SyncMode());

  platform->QueueDialog(IDOK, [](CDialogModel& m) {
    auto& d = dynamic_cast<CColorHSVDlg&>(m);
    // The sync mode from the cancelled session is in force, and the dialog opens on the cell
    // passed to EditColors.
    EXPECT_TRUE(d.SyncMode());
    EXPECT_EQ(d.SelectedCell(), 7);
    d.SetChannel(CColorHSVDlg::kRed, 31);
    d.SetChannel(CColorHSVDlg::kGreen, 0);
    d.GridPress(8);
    d.SetChannel(CColorHSVDlg::kBlue, 0);
  });
  EXPECT_TRUE(bar.EditColors(doc, 7));
  // Blue sits in bits 16 to 23, so before[7] >> 16 is cell 7's untouched blue; cell 8 loses only
  // its blue byte.
  EXPECT_EQ(doc->Color(7), MakePaletteColor(248, 0, before[7] >> 16));
  EXPECT_EQ(doc->Color(8), before[8] & 0x00FFFF);
  // Changes to two cells make one snapshot, so a single Undo restores both.
  EXPECT_EQ(doc->SnapshotCount(), 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->ColorTable()[7], ColorTableEntry(doc->Color(7)));
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->Colors(), before);
}

}  // namespace
