// The screen window's view as a controller: zoom, scrolling, tools, keys, status, hints,
// drag and drop, and the pixels it paints.
#include <gtest/gtest.h>

#include "support/RecordingWindow.h"

#include "ScreenTestLink.h"
#include "framework/CDrawContext.h"
#include "framework/CFrameWnd.h"
#include "framework/CSurface.h"
#include "screen/CScrDoc.h"
#include "screen/CScrView.h"
#include "screen/ScrClipboard.h"
#include "screen/ScrCommandIds.h"

using namespace zq;
using namespace zq::test;

namespace {

constexpr const char* kChars = "/work/chars.acg";

struct ScreenView : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  CScrDoc doc{link.Services()};
  RecordingWindow host;
  CFrameWnd frame;
  CScrView view;

  void SetUp() override {
    link.options.buttonFace = RGB(1, 2, 3);
    link.options.thickGrid = RGB(0, 255, 0);
    link.options.thinGrid = RGB(0, 128, 0);
    view.SetHost(&host);
    view.SetParentFrame(&frame);
    view.AttachDocument(&doc);
    view.OnInitialUpdate();
  }
  void TearDown() override { view.DetachDocument(); }

  // Client point of the middle of a cell.
  CPoint At(int x, int y) const {
    const int c = 8 * view.Zoom();
    return CPoint(x * c + c / 2 - view.GetScrollPosition().x, y * c + c / 2 - view.GetScrollPosition().y);
  }
  void Click(CPoint from, CPoint to, unsigned flags = 0) {
    view.OnLButtonDown(flags | MK_LBUTTON, from);
    view.OnMouseMove(flags | MK_LBUTTON, to);
    view.OnLButtonUp(flags, to);
  }
  CSurface Paint(CRect logical) {
    CSurface s(logical.Width(), logical.Height(), 0xABCDEF);
    CDrawContext dc(s);
    dc.SetViewportOrg(-logical.left, -logical.top);
    view.OnDraw(dc);
    return s;
  }
  static ScrCell Cell(int character, int palette = 0) {
    ScrCell c;
    c.character = uint16_t(character);
    c.palette = uint8_t(palette);
    return c;
  }
};

}  // namespace

TEST_F(ScreenView, NewViewTakesTheDefaultWindowAndScrollSizes) {
  EXPECT_EQ(view.Zoom(), 3);
  EXPECT_TRUE(view.Grid());
  EXPECT_EQ(view.Scroll().total, CSize(64 * 24 + 1, 64 * 24 + 1));
  EXPECT_EQ(view.Scroll().page, CSize(192, 192));
  EXPECT_EQ(view.Scroll().line, CSize(24, 24));
  EXPECT_EQ(frame.Placement().right - frame.Placement().left, 20 * 24);
  EXPECT_EQ(frame.Placement().bottom - frame.Placement().top, 18 * 24);
  const CPlacement p = view.CurrentPlacement();
  EXPECT_EQ(p.zoom, 3);
  EXPECT_EQ(p.grid, 1);
}

TEST_F(ScreenView, ZoomStaysWithinOneToSixteen) {
  view.OnCommand(kCmdScrZoomX1 + 15);
  EXPECT_EQ(view.Zoom(), 16);
  view.OnCommand(kCmdScrZoomIn);
  EXPECT_EQ(view.Zoom(), 16);
  CCmdUI in(kCmdScrZoomIn), x16(kCmdScrZoomX1 + 15);
  view.OnUpdateCommand(in);
  view.OnUpdateCommand(x16);
  EXPECT_FALSE(in.Enabled());
  EXPECT_TRUE(x16.Checked());
  view.SetZoom(0);
  EXPECT_EQ(view.Zoom(), 16);
  // Zooming about the floating block keeps it in the middle of the view.
  doc.Lift(PixelRect(40, 40, 41, 41));
  view.SetZoom(4);
  EXPECT_EQ(view.GetScrollPosition(), CPoint(41 * 32 - 200, 41 * 32 - 150));
}

TEST_F(ScreenView, HandToolScrollsAndStopsAtTheMapEdge) {
  link.tool = kToolHand;
  view.OnLButtonDown(MK_LBUTTON, CPoint(200, 150));
  view.OnMouseMove(MK_LBUTTON, CPoint(150, 130));
  EXPECT_EQ(view.GetScrollPosition(), CPoint(50, 20));
  EXPECT_EQ(host.cursor, CScrView::kCursorClosedHand);
  view.OnMouseMove(MK_LBUTTON, CPoint(-5000, 150));
  EXPECT_EQ(view.GetScrollPosition(), CPoint(64 * 24 + 1 - 400, 0));
  view.OnLButtonUp(0, CPoint(-5000, 150));
  // The space bar scrolls with any tool.
  link.tool = kToolMark;
  platform->SetKeyDown(VK_SPACE, true);
  view.OnLButtonDown(MK_LBUTTON, CPoint(100, 100));
  view.OnMouseMove(MK_LBUTTON, CPoint(110, 100));
  view.OnLButtonUp(0, CPoint(110, 100));
  EXPECT_EQ(view.GetScrollPosition().x, 64 * 24 + 1 - 400 - 10);
  EXPECT_FALSE(doc.HasSelection());
}

TEST_F(ScreenView, StatusShowsTheShownCellClampedToTheMap) {
  doc.SetClearCode(Cell(0x1F, 0xA));
  doc.SetCell(2, 1, Cell(0x105, 3));
  view.OnMouseMove(0, At(2, 1));
  EXPECT_EQ(link.status, "CharNo. = 105, Palette = 3");
  view.OnMouseMove(0, At(3, 1));
  EXPECT_EQ(link.status, "CharNo. = 1f, Palette = a");  // a clear cell: the clear code
  EXPECT_EQ(view.StatusText(CPoint(-50, -50)), "CharNo. = 1f, Palette = a");
}

TEST_F(ScreenView, SelectToolLiftsTheBandAndPastesAtThePress) {
  doc.SetCell(1, 1, Cell(7));
  Click(At(2, 2), At(1, 1));
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating()->target, PixelRect(1, 1, 2, 2));
  EXPECT_EQ(view.PasteCell(), CPoint(2, 2));
  view.OnCommand(ID_EDIT_COPY);  // not the view's: the document's
  doc.OnCommand(ID_EDIT_COPY);
  // A press outside the tracker commits the block and starts a new band.
  Click(At(10, 10), At(10, 10));
  EXPECT_EQ(doc.Floating()->target, PixelRect(10, 10, 10, 10));
  CCmdUI paste(ID_EDIT_PASTE);
  view.OnUpdateCommand(paste);
  EXPECT_TRUE(paste.Enabled());
  view.OnCommand(ID_EDIT_PASTE);
  EXPECT_EQ(doc.Floating()->target, PixelRect(10, 10, 11, 11));
  doc.CommitFloating();
  EXPECT_EQ(doc.Cell(10, 10).character, 7);  // the copied block's corner cell
}

TEST_F(ScreenView, HandlesResizeAndTheInsideStartsADrag) {
  doc.SetCell(0, 0, Cell(3));
  doc.Lift(PixelRect(4, 4, 5, 5));
  // The right handle sits just outside the right edge, at the middle of its height.
  const int c = 24;
  const CPoint right(6 * c + 3 - view.GetScrollPosition().x, 5 * c - view.GetScrollPosition().y);
  view.OnLButtonDown(MK_LBUTTON, right);
  view.OnMouseMove(MK_LBUTTON, At(8, 5));
  view.OnLButtonUp(0, At(8, 5));
  EXPECT_EQ(doc.Floating()->target, PixelRect(4, 4, 8, 5));
  CDataObject data;
  EXPECT_FALSE(view.TakePendingDrag(data));
  view.OnLButtonDown(MK_LBUTTON, At(5, 5));
  view.OnLButtonUp(0, At(5, 5));
  ASSERT_TRUE(view.TakePendingDrag(data));
  EXPECT_TRUE(doc.IsBeingDragged());
  EXPECT_TRUE(data.HasFormat(kFormatScrData));
  // The window system drops it back onto the view, moved.
  EXPECT_EQ(view.OnDragEnter(data, 0, At(20, 20)), DROPEFFECT_MOVE);
  EXPECT_EQ(view.OnDragOver(data, MK_CONTROL, At(20, 20)), DROPEFFECT_COPY);
  EXPECT_EQ(view.DragTarget(), PixelRect(19, 19, 20, 20));
  ASSERT_TRUE(view.OnDrop(data, DROPEFFECT_MOVE, At(20, 20)));
  view.EndDrag(DROPEFFECT_MOVE);
  EXPECT_EQ(doc.Floating()->target, PixelRect(19, 19, 20, 20));
  EXPECT_TRUE(view.DragTarget().IsEmpty());
  EXPECT_FALSE(doc.IsBeingDragged());
  // Data without the rectangle or the block is refused.
  CDataObject other;
  other.SetData(kFormatScrData, Bytes(600, 0));
  EXPECT_EQ(view.OnDragEnter(other, 0, At(1, 1)), DROPEFFECT_NONE);
}

TEST_F(ScreenView, PaletteAndStampTools) {
  link.tool = kToolPalette;
  link.paletteRow = 6;
  Click(At(1, 1), At(3, 2));
  EXPECT_EQ(doc.Cell(3, 2).palette, 6);
  EXPECT_EQ(doc.Cell(4, 2).palette, 0);
  EXPECT_FALSE(doc.HasSelection());

  link.tool = kToolStamp;
  link.stamp = EncodeScrBlock(ScrBlock{1, 2, "", "", {ScrBlockRecord{8, 2}, ScrBlockRecord{9, 2}}});
  // Without the stamp-drag setting the pattern's own size follows the pointer.
  view.OnLButtonDown(MK_LBUTTON, At(5, 5));
  view.OnMouseMove(MK_LBUTTON, At(7, 6));
  EXPECT_EQ(view.StampTarget(), PixelRect(7, 6, 7, 7));
  view.OnLButtonUp(0, At(7, 6));
  EXPECT_EQ(doc.Cell(7, 6).character, 8);
  EXPECT_EQ(doc.Cell(7, 7).character, 9);
  EXPECT_TRUE(doc.Cell(5, 5).clear);
  link.options.stampDrag = true;
  Click(At(12, 12), At(10, 14));
  EXPECT_EQ(doc.Cell(10, 12).character, 8);
  EXPECT_EQ(doc.Cell(12, 14).character, 8);
  EXPECT_EQ(doc.Cell(11, 13).character, 9);
}

TEST_F(ScreenView, ZoomToolAndKeys) {
  link.tool = kToolZoom;
  Click(At(10, 10), At(10, 10));
  EXPECT_EQ(view.Zoom(), 4);
  Click(At(10, 10), At(10, 10), MK_CONTROL);
  EXPECT_EQ(view.Zoom(), 3);
  link.options.rightButtonZoom = true;
  view.OnRButtonDown(MK_RBUTTON, At(1, 1));
  view.OnRButtonUp(0, At(1, 1));
  EXPECT_EQ(view.Zoom(), 2);
  EXPECT_EQ(link.menus, 0);

  link.tool = kToolMark;
  view.OnKeyDown('Z', 0);
  EXPECT_EQ(view.Zoom(), 3);
  view.OnKeyDown('X', 0);
  EXPECT_EQ(view.Zoom(), 2);
  link.options.zKeyZooms = false;
  view.OnKeyDown('Z', 0);
  EXPECT_EQ(link.tool, kToolZoom);
  view.OnKeyDown('M', 0);
  EXPECT_EQ(link.tool, kToolMark);
  view.OnKeyDown('F', 0);
  EXPECT_FALSE(view.Grid());

  doc.SetCell(3, 3, Cell(4));
  doc.Lift(PixelRect(3, 3, 3, 3));
  view.OnKeyDown(0x27, 0);  // right
  view.OnKeyDown(0x28, 0);  // down
  EXPECT_EQ(doc.Floating()->target, PixelRect(4, 4, 4, 4));
  view.OnKeyDown(0x1B, 0);  // Esc commits
  EXPECT_EQ(doc.Cell(4, 4).character, 4);
  view.OnKeyDown('R', 0);  // undo
  EXPECT_TRUE(doc.Cell(4, 4).clear);

  // Away from the zoom tool the right button opens the context menu and sets the paste cell.
  view.OnRButtonDown(MK_RBUTTON, At(9, 8));
  EXPECT_EQ(link.menus, 1);
  EXPECT_EQ(view.PasteCell(), CPoint(9, 8));
}

TEST_F(ScreenView, HintsInvalidateOnlyTheCellsThatChanged) {
  link.AddCharacters(kChars);
  doc.SetLinkPath(0, kChars);
  doc.SetCell(10, 10, Cell(0x12));
  host.Reset();
  doc.OnCharacterChanged(kChars, 0x12);
  ASSERT_EQ(host.invalidated.size(), 1u);
  EXPECT_EQ(host.all, 0);
  EXPECT_EQ(host.invalidated[0], CRect(240 - 5, 240 - 5, 264 + 5, 264 + 5));
  // A character shown far apart: each place repaints alone, not the span between them.
  doc.SetCell(2, 3, Cell(0x12));
  host.Reset();
  doc.OnCharacterChanged(kChars, 0x12);
  ASSERT_EQ(host.invalidated.size(), 2u);
  EXPECT_EQ(host.invalidated[0], CRect(2 * 24 - 5, 3 * 24 - 5, 3 * 24 + 5, 4 * 24 + 5));
  EXPECT_EQ(host.invalidated[1], CRect(240 - 5, 240 - 5, 264 + 5, 264 + 5));
  host.Reset();
  doc.SetModes(32, 32, false, 2);
  EXPECT_EQ(view.Scroll().total, CSize(32 * 24 + 1, 32 * 24 + 1));
  EXPECT_GT(host.all, 0);
}

TEST_F(ScreenView, PaintsThePictureGridRegionAndBackground) {
  std::array<uint32_t, 256> colours{};
  colours[0x25] = RGB(200, 100, 50);
  link.palettes["/work/p.acl"] = colours;
  CCadDoc& chars = link.AddCharacters(kChars, 2, "/work/p.acl");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) chars.Bank().SetPixelEx(8 + x, y, 5, true);  // character 1, colour 5
  doc.SetLinkPath(0, kChars);
  doc.SetModes(32, 32, false, 2);
  doc.SetCell(1, 1, Cell(1, 2));
  link.options.showRegion = true;
  link.options.regionX = 2;
  link.options.regionY = 1;
  link.options.regionColor = RGB(9, 9, 9);
  const int c = 24;  // zoom 3
  CSurface s = Paint(CRect(0, 0, 32 * c + 40, 32 * c + 20));
  auto at = [&](int x, int y) { return PixelToColorRef(s.Pixel(x, y)); };
  EXPECT_EQ(at(c + 5, c + 5), RGB(200, 100, 50));   // cell (1, 1), palette 2 colour 5
  EXPECT_EQ(at(0, 5), RGB(0, 255, 0));              // line 0: thick
  EXPECT_EQ(at(c, 5), RGB(0, 128, 0));              // line 1: thin
  EXPECT_EQ(at(8 * c, 5 * c + 3), RGB(0, 255, 0));  // line 8: thick
  EXPECT_EQ(at(32 * c, 5), RGB(0, 255, 0));         // the map's last edge
  EXPECT_EQ(at(32 * c + 10, 5), RGB(1, 2, 3));      // beyond the map
  EXPECT_EQ(at(5, 32 * c + 10), RGB(1, 2, 3));
  EXPECT_EQ(at(2 * c + 3, c), RGB(9, 9, 9));        // the region's top edge
  EXPECT_EQ(at(32 * c, 10 * c + 3), RGB(9, 9, 9));  // its right edge, column 32
  // Grid off: only the right and bottom edge of the map, in the button face colour.
  view.SetGrid(false);
  s = Paint(CRect(0, 0, 32 * c + 40, 32 * c + 20));
  EXPECT_EQ(at(c, 5), RGB(0, 0, 0));
  EXPECT_EQ(at(32 * c, 5), RGB(1, 2, 3));
  // A clip of one cell paints that cell and nothing else.
  CSurface part(c, c, 0xABCDEF);
  CDrawContext dc(part);
  dc.SetViewportOrg(-c, -c);
  view.OnDraw(dc);
  EXPECT_EQ(PixelToColorRef(part.Pixel(5, 5)), RGB(200, 100, 50));
}

TEST_F(ScreenView, CellsWithoutTheirCharacterAreLabelled) {
  view.SetZoomAt(8, CPoint(0, 0));
  doc.SetCell(0, 0, Cell(0x205, 3));
  const int c = 64;
  // No character document is open: every cell is labelled in white.
  CSurface s = Paint(CRect(0, 0, 2 * c, c));
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += s.Pixel(x, y) == 0xFFFFFF;
    return n;
  };
  EXPECT_GT(whiteIn(1, 1, c, 9), 0);
  // The same label as a picture drawn with the built-in font, inside the cell's grid lines:
  // "005" over "3", and "CLR" over "0".
  CSurface expected(c, 2 * 9 + 1, 0);
  CDrawContext dc(expected);
  dc.DrawText(1, 1, "005", RGB(255, 255, 255));
  dc.DrawText(1, 10, "3", RGB(255, 255, 255));
  for (int y = 1; y < 19; ++y)
    for (int x = 1; x < 19; ++x)
      EXPECT_EQ(s.Pixel(x, y) == 0xFFFFFF, expected.Pixel(x, y) == 0xFFFFFF) << x << "," << y;
  CSurface clr(c, 10, 0);
  CDrawContext dc2(clr);
  dc2.DrawText(1, 1, "CLR", RGB(255, 255, 255));
  for (int x = 1; x < 19; ++x)
    for (int y = 1; y < 10; ++y) EXPECT_EQ(s.Pixel(c + x, y) == 0xFFFFFF, clr.Pixel(x, y) == 0xFFFFFF);
  // With the character available, no label.
  link.AddCharacters(kChars);
  doc.SetLinkPath(0, kChars);
  doc.ComposeAll();
  doc.SetCell(0, 0, Cell(0x005, 3));
  s = Paint(CRect(0, 0, 2 * c, c));
  EXPECT_EQ(whiteIn(1, 1, c, c), 0);
}

TEST_F(ScreenView, ActivationTellsTheApplication) {
  view.OnActivateView(true);
  EXPECT_EQ(link.activated, &doc);
  EXPECT_EQ(CScrView::ContextMenu().size(), 10u);
  // Tool buttons while a screen is active: Pen is off and Mark is checked in its place.
  CCmdUI pen(kToolPen), mark(kToolMark), stamp(kToolStamp);
  CScrDoc::UpdateToolCommand(pen, kToolPen, false);
  CScrDoc::UpdateToolCommand(mark, kToolPen, false);
  CScrDoc::UpdateToolCommand(stamp, kToolStamp, true);
  EXPECT_FALSE(pen.Enabled());
  EXPECT_FALSE(pen.Checked());
  EXPECT_TRUE(mark.Checked());
  EXPECT_TRUE(stamp.Enabled());
  EXPECT_TRUE(stamp.Checked());
  EXPECT_EQ(CScrView::ContextMenu()[2].children[15].text, "PaletteF");
}

TEST_F(ScreenView, ABlockDraggedInShowsTheCharactersOfItsOwnFile) {
  std::array<uint32_t, 256> colours{};
  colours[0x05] = RGB(10, 20, 30);
  colours[0x07] = RGB(70, 80, 90);
  link.palettes["/work/p.acl"] = colours;
  // Character 1 is colour 5 in this screen's file and colour 7 in the other one.
  CCadDoc& own = link.AddCharacters(kChars, 2, "/work/p.acl");
  CCadDoc& other = link.AddCharacters("/work/other.acg", 2, "/work/p.acl");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      own.Bank().SetPixelEx(8 + x, y, 5, true);
      other.Bank().SetPixelEx(8 + x, y, 7, true);
    }
  doc.SetLinkPath(0, kChars);
  doc.SetModes(32, 32, false, 2);
  CScrDoc source{link.Services()};
  source.SetLinkPath(0, "/work/other.acg");
  source.SetModes(32, 32, false, 2);
  source.SetCell(0, 0, Cell(1));
  source.Lift(PixelRect(0, 0, 0, 0));
  CDataObject data;
  ASSERT_TRUE(source.CopyFloatingForDrag(data, CPoint(4, 4)));
  ASSERT_NE(view.OnDragEnter(data, 0, At(3, 3)), DROPEFFECT_NONE);
  ASSERT_EQ(view.DragTarget(), PixelRect(3, 3, 3, 3));
  const int c = 24;  // zoom 3
  CSurface s = Paint(CRect(0, 0, 8 * c, 8 * c));
  EXPECT_EQ(PixelToColorRef(s.Pixel(3 * c + 5, 3 * c + 5)), RGB(70, 80, 90));
}
