// The character view: pixels it paints (bank, grids, frames, the transparent floating
// selection) and what each update hint repaints.
#include <gtest/gtest.h>

#include "support/RecordingWindow.h"

#include <vector>

#include "CadTestServices.h"
#include "chardata/CCharPainter.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CadCommands.h"
#include "framework/CDrawContext.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

// kUnpainted fills the surface before drawing, so a pixel the view never wrote can be told apart
// from every colour it paints.
constexpr uint32_t kGreen = 0x00FF00, kDarkGreen = 0x008000, kFace = 0xF0F0F0, kWhite = 0xFFFFFF, kLight = 0xAAAAAA,
                   kBlack = 0x000000, kUnpainted = 0xFF00FF;

// Every test gets a four-bit bank document attached to a view whose host window is 300 by 300.
// Members are built in declaration order and destroyed in reverse, so platform outlives all the
// members after it.
struct View : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  CCadDoc doc{app.Services()};
  CCadView view;
  test::RecordingWindow host{CSize(300, 300)};

  void SetUp() override {
    // In SetUp an ASSERT stops the test before any drawing if the bank cannot be created.
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    // Character (0, 0) white, the rest black (the default greys).
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) doc.Bank().SetPixelEx(x, y, 3, false);
    view.SetHost(&host);
    view.AttachDocument(&doc);
  }
  // Runs while doc and view both still exist; the members are only destroyed after TearDown
  // returns.
  void TearDown() override { view.DetachDocument(); }

  // Paints the view into a surface of the host's size at its scroll position.
  CSurface Paint(const CRect* clip = nullptr) {
    CSurface s(host.client.cx, host.client.cy, kUnpainted);
    CDrawContext dc(s);
    CPoint scroll = view.GetScrollPosition();
    // A negative origin maps the scroll position to surface (0, 0). At zoom 16 with scroll x 3697,
    // document x 4096 paints at surface x 399.
    dc.SetViewportOrg(-scroll.x, -scroll.y);
    if (clip) dc.SetClipRect(*clip);
    view.OnDraw(dc);
    return s;
  }
};

// At zoom 1 a character is 8 pixels between grid lines at multiples of 8. Thirty-two characters
// put the bank's closing line at x 256. (1, 1) lies in character 0, which is white, and (9, 3)
// lies in character 1, which is black.
TEST_F(View, ZoomOneHasTheCharacterGridOnly) {
  view.SetZoom(1);
  CSurface s = Paint();
  EXPECT_EQ(s.Pixel(0, 0), kGreen);
  EXPECT_EQ(s.Pixel(1, 1), kWhite);
  EXPECT_EQ(s.Pixel(8, 3), kGreen);
  EXPECT_EQ(s.Pixel(9, 3), kBlack);
  EXPECT_EQ(s.Pixel(256, 5), kGreen);  // the bank's right edge
  EXPECT_EQ(s.Pixel(257, 5), kFace);
  EXPECT_EQ(s.Pixel(100, 257), kFace);
  EXPECT_EQ(s.Pixel(299, 299), kFace);
}

// At zoom 5 character lines are 40 apart and no pixel grid is drawn. At zoom 6 pixel lines fall on
// multiples of 6 and character lines on multiples of 48.
TEST_F(View, ThePixelGridStartsAtZoomSix) {
  view.SetZoom(5);
  CSurface five = Paint();
  EXPECT_EQ(five.Pixel(5, 3), kWhite);
  EXPECT_EQ(five.Pixel(40, 3), kGreen);
  view.SetZoom(6);
  view.ScrollToPosition(CPoint(0, 0));  // zooming keeps the window's centre in view
  CSurface six = Paint();
  EXPECT_EQ(six.Pixel(6, 3), kDarkGreen);
  EXPECT_EQ(six.Pixel(3, 6), kDarkGreen);
  EXPECT_EQ(six.Pixel(7, 3), kWhite);
  EXPECT_EQ(six.Pixel(48, 3), kGreen);  // the character grid wins
  // The settings decide the colours and the first zoom with a pixel grid.
  platform->Settings().WriteString("Settings", "GridSeting", "255,16711680,255,255,0,7,0,0,8");
  CSurface custom = Paint();
  EXPECT_EQ(custom.Pixel(48, 3), 0xFF0000u);
  EXPECT_EQ(custom.Pixel(6, 3), kWhite);
}

TEST_F(View, AtZoomSixteenTheViewIs4097Wide) {
  host.client = CSize(400, 300);
  view.OnCommand(ID_VIEW_ZOOM_X16);
  EXPECT_EQ(view.Zoom(), 16);
  // 256 pixels times 16 is 4096, plus one closing grid line.
  EXPECT_EQ(view.Scroll().total, CSize(4097, 4097));
  // The request past the end is held to total minus client width: 4097 - 400 = 3697.
  view.ScrollToPosition(CPoint(5000, 0));
  const int sx = view.GetScrollPosition().x;
  EXPECT_EQ(sx, 4097 - 400);
  CSurface s = Paint();
  // Document x 4096 is the closing line. 4095 lies inside the last character of row 0, which is
  // black. 4080 = 255 * 16 is a pixel-grid line.
  EXPECT_EQ(s.Pixel(4096 - sx, 10), kGreen);
  EXPECT_EQ(s.Pixel(4095 - sx, 10), kBlack);
  EXPECT_EQ(s.Pixel(4080 - sx, 10), kDarkGreen);
  // With sx unchanged, surface x 400 shows document x 4097, one past the closing line, so it has
  // the face colour.
  host.client = CSize(500, 300);
  EXPECT_EQ(Paint().Pixel(4097 - sx, 10), kFace);
}

// At zoom 2 the bank is 512 wide. A clip that starts exactly at x 512 must still receive column
// 31's closing grid line.
TEST_F(View, AClipBesideTheBankStillPaintsColumn31) {
  view.SetZoom(2);
  host.client = CSize(600, 100);
  CRect clip(512, 0, 530, 100);
  CSurface s = Paint(&clip);
  EXPECT_EQ(s.Pixel(512, 50), kGreen);  // column 31's right grid line
  EXPECT_EQ(s.Pixel(513, 50), kFace);
  EXPECT_EQ(s.Pixel(511, 50), kUnpainted);  // outside the clip nothing is written
}

TEST_F(View, WithoutTheGridTheEdgeLinesGo) {
  view.SetZoom(1);
  // The grid starts on, and this command turns it off, so character 0's white begins at (0, 0).
  view.OnCommand(ID_VIEW_GRID);
  EXPECT_FALSE(view.GridOn());
  CSurface s = Paint();
  EXPECT_EQ(s.Pixel(0, 0), kWhite);
  EXPECT_EQ(s.Pixel(8, 3), kBlack);
  EXPECT_EQ(s.Pixel(256, 5), kFace);
}

// The selection is character (1, 1). At zoom 4 its frame runs from 33 to 64. The handles reach 7
// pixels past the frame, which covers (30, 30) and (66, 66), while (20, 20) inside character 0
// stays white.
TEST_F(View, TheSelectionFrameHasItsHandlesOutside) {
  view.SetZoom(4);
  doc.SelectRect(8, 8, 15, 15);
  CSurface s = Paint();
  // Frame from (8 * 4 + 1, 8 * 4 + 1) to (16 * 4, 16 * 4), handles 7 pixels outside.
  EXPECT_EQ(s.Pixel(33, 33), kBlack);
  EXPECT_EQ(s.Pixel(30, 30), kBlack);  // top-left handle
  EXPECT_EQ(s.Pixel(66, 66), kBlack);  // bottom-right handle
  EXPECT_EQ(s.Pixel(40, 40), kBlack);  // inside: the black character
  EXPECT_EQ(s.Pixel(20, 20), kWhite);
}

TEST_F(View, TheFloatingSelectionIsTransparentWhileDataIsDropped) {
  view.SetZoom(2);
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) doc.Bank().SetPixelEx(x, y, 2, false);
  auto image = std::make_unique<CCharCanvas>();
  ASSERT_TRUE(image->Create(8, 8, 1, 8, 0));
  for (int x = 0; x < 8; ++x) image->SetPixel(x, 1, 3);
  // The 8 by 8 image has colour 3 on row 1 and colour 0 elsewhere. It lands on character 1 and is
  // drawn into the bank at once.
  doc.PasteImage(std::move(image), 8, 0, 7, 7, true);
  EXPECT_EQ(doc.Bank().GetPixel(9, 3), 0);  // drawn in: colour 0 is opaque
  // Colour 0 is marked only after the paste, so the first draw-in still wrote 0 at (9, 3).
  app.marked = {0};
  view.SetDropping(true);
  CSurface s = Paint();
  // While dropping, painting lifts the floating image out of the bank and draws it on top, with
  // marked colours left transparent.
  EXPECT_EQ(doc.Bank().GetPixel(9, 3), 2);  // out of the bank while shown on top
  EXPECT_EQ(doc.Bank().GetPixel(9, 1), 2);
  // At zoom 2 document (9, 1) is surface (19, 3) and document (9, 3) is surface (19, 7). kLight
  // there is the bank's colour 2 showing through.
  EXPECT_EQ(s.Pixel(19, 3), kWhite);  // opaque colour 3 (image row 1)
  EXPECT_EQ(s.Pixel(19, 7), kLight);  // marked colour 0: the bank shows through
  view.SetDropping(false);
  Paint();
  // The next paint draws the image back in, now with colour 0 marked, so (9, 3) keeps the bank's
  // 2.
  EXPECT_EQ(doc.Bank().GetPixel(9, 1), 3);  // drawn in again
  EXPECT_EQ(doc.Bank().GetPixel(9, 3), 2);
}

TEST_F(View, ASelectionCarriedAwayIsNotShownAtItsSource) {
  view.SetZoom(1);
  doc.SelectRect(0, 0, 7, 7);
  CDataObject data;
  // Dragging the selection: while the data is moving, its source is shown as colour 0. With Ctrl
  // held the drag copies, so the white source reappears. Ending with no effect shows it again.
  doc.BeginDrag(data, CPoint(0, 0), &view);
  CSurface moving = Paint();
  EXPECT_EQ(moving.Pixel(3, 3), kBlack);  // the fresh selection left colour 0 behind
  platform->SetKeyDown(VK_CONTROL, true);
  CSurface copying = Paint();
  EXPECT_EQ(copying.Pixel(3, 3), kWhite);
  platform->SetKeyDown(VK_CONTROL, false);
  doc.EndDrag(DROPEFFECT_NONE, kToolMark);
  EXPECT_EQ(Paint().Pixel(3, 3), kWhite);
}

TEST_F(View, APenDotRepaintsOnlyItsCharacter) {
  view.SetZoom(5);
  host.invalidated.clear();
  host.all = 0;
  // At zoom 5 a character is 40 pixels. The dot at (100, 100) lies in character (12, 12), so only
  // 480-520 is invalidated and the whole window is not.
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(100, 100)));
  ASSERT_EQ(host.invalidated.size(), 1u);
  EXPECT_EQ(host.all, 0);
  EXPECT_EQ(host.invalidated[0], CRect(480, 480, 520, 520));
}

TEST_F(View, SelectionHintsReachTheFrameHandles) {
  view.SetZoom(2);
  host.invalidated.clear();
  // Pixels 10-20 cover characters 1-2, which span 16 to 48 at zoom 2. The rect grows by 8 on each
  // side so the 7-pixel handles repaint too.
  doc.SelectRect(10, 10, 20, 20);
  ASSERT_FALSE(host.invalidated.empty());
  CRect r = host.invalidated.front();
  // Cells 1-2 scaled, widened past the 7-pixel handles.
  EXPECT_EQ(r, CRect(16 - 8, 16 - 8, 48 + 8, 48 + 8));
  host.all = 0;
  doc.Undo();
  EXPECT_GT(host.all, 0);  // hint 0
}

TEST_F(View, TheMarqueeIsShownOrdered) {
  view.SetZoom(2);
  // The marquee is given with its corners reversed, yet the frame still starts at 10 * 2 + 1 = 21.
  view.SetMarquee(true, PixelRect(20, 20, 10, 10));
  CSurface s = Paint();
  EXPECT_EQ(s.Pixel(21, 21), kBlack);  // frame from (10 * 2 + 1, 10 * 2 + 1)
  // With true the rect grows to whole characters: 7..16 touches characters 0 to 2, giving 0..23.
  // With false only the corners are swapped.
  EXPECT_EQ(CCharPainter::OrderedMarquee(PixelRect(16, 16, 7, 7), true), PixelRect(0, 0, 23, 23));
  EXPECT_EQ(CCharPainter::OrderedMarquee(PixelRect(16, 16, 7, 7), false), PixelRect(7, 7, 16, 16));
}

TEST_F(View, PasteGoesToTheLastPressPoint) {
  doc.SelectRect(0, 0, 7, 7);
  doc.OnCommand(ID_EDIT_COPY);
  CCmdUI paste(ID_EDIT_PASTE);
  view.OnUpdateCommand(paste);
  EXPECT_TRUE(paste.Enabled());
  // The 8 by 8 copy lands at the press point as 40..47 by 48..55. (41, 49) receives the copied (1,
  // 1), which is colour 3.
  view.SetLastPressPoint(CPoint(40, 48));
  EXPECT_TRUE(view.OnCommand(ID_EDIT_PASTE));
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(40, 48, 47, 55));
  EXPECT_EQ(doc.Bank().GetPixel(41, 49), 3);
}

TEST_F(View, ZoomCommandsKeepToTheirRange) {
  view.SetZoom(16);
  CCmdUI in(ID_VIEW_ZOOM_IN), x16(ID_VIEW_ZOOM_X16);
  view.OnUpdateCommand(in);
  view.OnUpdateCommand(x16);
  EXPECT_FALSE(in.Enabled());
  EXPECT_TRUE(x16.Checked());
  // 17 is held to the top zoom of 16.
  view.SetZoom(17);
  EXPECT_EQ(view.Zoom(), 16);
  view.OnCommand(ID_VIEW_ZOOM_OUT);
  EXPECT_EQ(view.Zoom(), 15);
  // The page step the test expects at zoom 15 is 64 * 15 in each direction.
  EXPECT_EQ(view.Scroll().page, CSize(64 * 15, 64 * 15));
}

}  // namespace

namespace {

TEST_F(View, DroppedDataLandsWhereTheFrameShowedIt) {
  view.SetZoom(2);
  CCadDoc source{app.Services()};
  ASSERT_TRUE(source.CreateNew(kBankFourBit));
  for (int x = 0; x < 8; ++x) source.Bank().SetPixelEx(x, 0, 2, false);
  source.SelectRect(0, 0, 7, 7);
  CDataObject data;
  // The drag is grabbed at (2, 2) inside the selection, and that offset is kept while dropping.
  ASSERT_TRUE(source.BeginDrag(data, CPoint(2, 2)));
  EXPECT_EQ(view.OnDragEnter(data, 0, CPoint(40, 40)), DROPEFFECT_COPY);
  EXPECT_TRUE(view.HasDropFrame());
  // At zoom 2, point (60, 40) is document (30, 20). Subtracting the grab offset (2, 2) puts the
  // frame at (28, 18), which paints from surface (57, 37).
  EXPECT_EQ(view.OnDragOver(data, 0, CPoint(60, 40)), DROPEFFECT_COPY);
  CSurface s = Paint();
  EXPECT_EQ(s.Pixel(57, 37), kBlack);  // the drop frame from (28 * 2 + 1, 18 * 2 + 1)
  EXPECT_TRUE(view.OnDrop(data, DROPEFFECT_COPY, CPoint(60, 40)));
  source.EndDrag(DROPEFFECT_COPY, kToolMark);
  EXPECT_FALSE(view.HasDropFrame());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(28, 18, 35, 25));
  EXPECT_EQ(doc.Bank().GetPixel(30, 18), 2);
  // The drop copies into another document, so the source keeps its pixels.
  EXPECT_EQ(source.Bank().GetPixel(3, 0), 2);  // another document's drop leaves the source
  CDataObject junk;
  // Ten zero bytes in the packed-bitmap format are refused as drop data.
  junk.SetData(kFormatPackedBitmap, Bytes(10, 0));
  EXPECT_EQ(view.OnDragEnter(junk, 0, CPoint(0, 0)), DROPEFFECT_NONE);
  view.OnDragLeave();
  EXPECT_FALSE(view.Dropping());
}

}  // namespace
