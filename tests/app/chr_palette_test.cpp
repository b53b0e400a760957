// The character palette window through the application: one window at most, its list of the
// open character documents, switching by screen and OBJ windows, blank painting without its
// document, and the cells picked in it reaching a screen's stamp and an OBJ editor's drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartedAppTest.h"
#include "chardata/CCharClipboard.h"
#include "chardata/CCharPainter.h"
#include "charedit/CCadDoc.h"
#include "charedit/CChrPaletteDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "charedit/CChrPaletteView.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CDrawContext.h"
#include "framework/CMainFrame.h"
#include "framework/CSurface.h"
#include "obj/CObjDoc.h"
#include "obj/CObjSelection.h"
#include "screen/CScrDoc.h"
#include "screen/ScreenFile.h"

using namespace zq;

namespace {

// Fixture over a started application. Its helpers write real files into the test folder and open
// them through the application, so the palette sees them as open documents.
struct ChrPalette : test::StartedAppTest {
  ChrPalette() : StartedAppTest("zq-chrpalette") {}

  std::string Path(const std::string& name) const { return folder.Dir().string() + "/" + name; }
  // The document is saved and destroyed inside the inner block before the application opens the
  // file, so only the application's copy stays live.
  CCadDoc* OpenAcg(const std::string& name) {
    {
      CCadDoc doc;
      EXPECT_TRUE(doc.CreateNew(2));
      EXPECT_TRUE(doc.OnSaveDocument(Path(name)));
    }
    return dynamic_cast<CCadDoc*>(app->OpenDocumentFile(Path(name)));
  }
  // A 32 by 32 screen of default cells whose stored link names the given character file. A bare
  // name such as "b.acg" still ends up matched to the full path the palette lists.
  CScrDoc* OpenScreenLinkedTo(const std::string& name, const std::string& link) {
    ScreenFileData d;
    d.width = d.height = 32;
    d.cells.resize(32 * 32);
    Bytes file;
    EncodeScreenFile(d, &link, file);
    return dynamic_cast<CScrDoc*>(app->OpenDocumentFile(folder.Put(name, file)));
  }
  CObjDoc* OpenObjLinkedTo(const std::string& name, const std::string& link) {
    {
      CObjDoc doc;
      doc.InitNew();
      doc.SetLink(link);
      EXPECT_TRUE(doc.OnSaveDocument(Path(name)));
    }
    return dynamic_cast<CObjDoc*>(app->OpenDocumentFile(Path(name)));
  }
  // The palette command toggles the window, so it runs only when no palette document exists; a
  // second run would close the window instead.
  CChrPaletteDoc* Open() {
    if (!app->ChrPaletteDocument()) app->Execute(CCadApp::kCmdCharacterPalette);
    return app->ChrPaletteDocument();
  }
  // Returns null when doc is null or has no views, so callers can assert on the result.
  CChrPaletteView* ViewOf(CChrPaletteDoc* doc) {
    return doc && !doc->Views().empty() ? dynamic_cast<CChrPaletteView*>(doc->Views().front()) : nullptr;
  }
  size_t FrameCount() const { return app->GetMainFrame()->Frames().size(); }
  // Returns a point 10 pixels into the cell, so it lands inside the cell rather than on a grid
  // line.
  static CPoint CellPoint(int column, int row) {
    return CPoint(column * CChrPaletteView::kCellPixels + 10, row * CChrPaletteView::kCellPixels + 10);
  }
  // A full press, move and release, which is the sequence that commits a pick to the document.
  static void Drag(CChrPaletteView& v, CPoint from, CPoint to) {
    v.OnLButtonDown(MK_LBUTTON, from);
    v.OnMouseMove(MK_LBUTTON, to);
    v.OnLButtonUp(0, to);
  }
  // The surface starts filled with 0x123456, so a view that paints nothing fails AllButtonFace
  // instead of passing it.
  static CSurface Paint(CChrPaletteView& v) {
    CSurface s(800, 800, 0x123456);
    CDrawContext dc(s);
    v.OnDraw(dc);
    return s;
  }
  // True only when every pixel is the button face colour, meaning the view painted nothing but its
  // background.
  static bool AllButtonFace(const CSurface& s) {
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if (s.Pixel(x, y) != ColorRefToPixel(kButtonFaceColour)) return false;
    return true;
  }
};

// The command toggles the window. The first run adds exactly one document and one frame and checks
// the item; the second run removes both and clears the check.
TEST_F(ChrPalette, TheCommandOpensOneWindowAndClosesItAgain) {
  const size_t frames = FrameCount();
  EXPECT_FALSE(app->Update(CCadApp::kCmdCharacterPalette).Checked());
  EXPECT_TRUE(app->Update(CCadApp::kCmdCharacterPalette).Enabled());
  app->Execute(CCadApp::kCmdCharacterPalette);
  CChrPaletteDoc* doc = app->ChrPaletteDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(app->ChrPaletteTemplate()->Documents().size(), 1u);
  EXPECT_EQ(FrameCount(), frames + 1);
  EXPECT_TRUE(app->Update(CCadApp::kCmdCharacterPalette).Checked());
  ASSERT_NE(ViewOf(doc), nullptr);
  EXPECT_EQ(ViewOf(doc)->GetParentFrame()->GetTitle(), "ChraracterPalette");
  EXPECT_TRUE(doc->GetPathName().empty());

  app->Execute(CCadApp::kCmdCharacterPalette);
  EXPECT_EQ(app->ChrPaletteDocument(), nullptr);
  EXPECT_TRUE(app->ChrPaletteTemplate()->Documents().empty());
  EXPECT_EQ(FrameCount(), frames);
  EXPECT_FALSE(app->Update(CCadApp::kCmdCharacterPalette).Checked());
}

TEST_F(ChrPalette, WithoutCharacterDocumentsTheListIsEmptyAndTheWindowBlank) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->ListedPaths().empty());
  EXPECT_EQ(doc->SelectedEntry(), -1);
  EXPECT_TRUE(doc->ChosenPath().empty());
  EXPECT_TRUE(AllButtonFace(Paint(*ViewOf(doc))));
}

// Entries appear in opening order, and a refill keeps the chosen entry by its path, so opening c
// leaves index 1 on b.
TEST_F(ChrPalette, TheListFollowsTheOpenCharacterDocumentsAndKeepsTheChosenEntry) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  ASSERT_NE(OpenAcg("b.acg"), nullptr);
  EXPECT_EQ(doc->ListedPaths(), (std::vector<std::string>{Path("a.acg"), Path("b.acg")}));
  doc->ChooseEntry(1);
  EXPECT_EQ(doc->ChosenPath(), Path("b.acg"));
  EXPECT_FALSE(AllButtonFace(Paint(*ViewOf(doc)))) << "the chosen characters are drawn";

  // Another document opens: the list is filled again and b stays selected.
  ASSERT_NE(OpenAcg("c.acg"), nullptr);
  EXPECT_EQ(doc->ListedPaths().size(), 3u);
  EXPECT_EQ(doc->SelectedEntry(), 1);
  EXPECT_EQ(doc->ChosenPath(), Path("b.acg"));
}

// Closing empties the list and the selection, but ChosenPath survives. Reopening the same file
// therefore reselects it at index 0 and paints its characters again.
TEST_F(ChrPalette, ClosingTheChosenDocumentKeepsItsPathAndPaintsBlank) {
  CChrPaletteDoc* doc = Open();
  CCadDoc* a = OpenAcg("a.acg");
  ASSERT_NE(a, nullptr);
  doc->ChooseEntry(0);
  a->OnCloseDocument();
  EXPECT_TRUE(doc->ListedPaths().empty());
  EXPECT_EQ(doc->SelectedEntry(), -1);
  EXPECT_EQ(doc->ChosenPath(), Path("a.acg"));
  EXPECT_TRUE(AllButtonFace(Paint(*ViewOf(doc))));
  // Opened again, it is shown and selected again.
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  EXPECT_EQ(doc->SelectedEntry(), 0);
  EXPECT_FALSE(AllButtonFace(Paint(*ViewOf(doc))));
}

// Matching ignores case, so B.ACG finds b.acg at index 1. A path that is not listed leaves both
// the selection and the chosen path unchanged.
TEST_F(ChrPalette, ShowDocumentTakesOnlyAListedPath) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  ASSERT_NE(OpenAcg("b.acg"), nullptr);
  doc->ShowDocument(Path("B.ACG"));
  EXPECT_EQ(doc->SelectedEntry(), 1);
  EXPECT_TRUE(PathEqualNoCase(doc->ChosenPath(), Path("b.acg")));
  doc->ShowDocument(Path("missing.acg"));
  EXPECT_EQ(doc->SelectedEntry(), 1);
  EXPECT_TRUE(PathEqualNoCase(doc->ChosenPath(), Path("b.acg")));
}

// Activating a window whose document links a character file chooses that file. The screen chooses
// b, then the OBJ chooses a, and reactivating the screen's frame chooses b again.
TEST_F(ChrPalette, AnActiveScreenOrObjShowsItsCharacterDocument) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  ASSERT_NE(OpenAcg("b.acg"), nullptr);
  CScrDoc* screen = OpenScreenLinkedTo("map.asc", "b.acg");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(doc->ChosenPath(), Path("b.acg"));
  CObjDoc* obj = OpenObjLinkedTo("walk.aob", Path("a.acg"));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(doc->ChosenPath(), Path("a.acg"));
  // Back to the screen's window.
  CMainFrame* main = app->GetMainFrame();
  main->ActivateFrame(screen->Views().front()->GetParentFrame());
  EXPECT_EQ(doc->ChosenPath(), Path("b.acg"));
}

// Saving under a new name updates both the listed path and the chosen path to z.acg.
TEST_F(ChrPalette, ACharacterFileSavedUnderANewNameStaysChosen) {
  CChrPaletteDoc* doc = Open();
  CCadDoc* a = OpenAcg("a.acg");
  ASSERT_NE(a, nullptr);
  doc->ChooseEntry(0);
  ASSERT_TRUE(a->OnSaveDocument(Path("z.acg")));
  EXPECT_EQ(doc->ChosenPath(), Path("z.acg"));
  EXPECT_EQ(doc->ListedPaths(), std::vector<std::string>{Path("z.acg")});
}

// Dragging from the lower right to the upper left still yields a rectangle with its smaller corner
// first. The cells reach the document only on release.
TEST_F(ChrPalette, DraggingFromCell5_2ToCell1_0SelectsColumns1To5Rows0To2) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  doc->ChooseEntry(0);
  CChrPaletteView& v = *ViewOf(doc);
  v.OnLButtonDown(MK_LBUTTON, CellPoint(5, 2));
  EXPECT_TRUE(v.Dragging());
  EXPECT_TRUE(v.SelectionShown());
  v.OnMouseMove(MK_LBUTTON, CellPoint(1, 0));
  EXPECT_FALSE(doc->HasPickedCells()) << "picked once released";
  v.OnLButtonUp(0, CellPoint(1, 0));
  EXPECT_FALSE(v.Dragging());
  const PixelRect want(1, 0, 5, 2);
  EXPECT_EQ(v.Selection(), want);
  ASSERT_TRUE(doc->HasPickedCells());
  EXPECT_EQ(doc->PickedCells(), want);
  // The frame with outside handles runs from (1 x 24 + 1, 1) to (6 x 24, 3 x 24): its corner
  // dots differ from the grid's colour at the cell corners they cover.
  CSurface framed = Paint(v);
  // A press and release at cell (20, 20) replaces the selection. As a result, the handle pixel at
  // (144, 74) below the old corner takes a different colour.
  v.OnLButtonDown(MK_LBUTTON, CellPoint(20, 20));
  v.OnLButtonUp(0, CellPoint(20, 20));
  CSurface moved = Paint(v);
  EXPECT_NE(framed.Pixel(6 * 24, 3 * 24 + 2), moved.Pixel(6 * 24, 3 * 24 + 2));
}

// Points outside the sheet are clamped. (-30, -5) becomes cell (0, 0) and (5000, 900) becomes the
// last cell (31, 31), so the bank is 32 cells on each side.
TEST_F(ChrPalette, PointsBeyondTheBankPickItsLastCells) {
  CChrPaletteDoc* doc = Open();
  ASSERT_NE(OpenAcg("a.acg"), nullptr);
  doc->ChooseEntry(0);
  CChrPaletteView& v = *ViewOf(doc);
  Drag(v, CPoint(-30, -5), CPoint(5000, 900));
  EXPECT_EQ(doc->PickedCells(), PixelRect(0, 0, 31, 31));
}

// StampPattern fails until cells are picked. After the drag over cells 3 to 4 and rows 1 to 2, it
// yields a 2 by 2 pattern tagged with the character file's path.
TEST_F(ChrPalette, TheStampTakesThePickedCellsWhileTheWindowIsOpen) {
  CCadDoc* chars = OpenAcg("a.acg");
  ASSERT_NE(chars, nullptr);
  CScrDoc* screen = OpenScreenLinkedTo("map.asc", "a.acg");
  ASSERT_NE(screen, nullptr);
  Bytes pattern;
  bool onlyData = false;
  CChrPaletteDoc* doc = Open();
  EXPECT_FALSE(app->StampPattern(screen->LinkPath(0), pattern, onlyData)) << "nothing picked yet";

  doc->ChooseEntry(0);
  Drag(*ViewOf(doc), CellPoint(3, 1), CellPoint(4, 2));
  ASSERT_TRUE(app->StampPattern(screen->LinkPath(0), pattern, onlyData));
  ScreenCellsInfo info;
  ASSERT_TRUE(CCharClipboard::ReadScreenCells(&pattern, info));
  EXPECT_EQ(info.width, 2);
  EXPECT_EQ(info.height, 2);
  EXPECT_EQ(info.path, Path("a.acg"));

  // Stamped over 3 x 2 cells, the pattern repeats across.
  ASSERT_TRUE(screen->StampRect(PixelRect(0, 0, 2, 1), pattern, onlyData));
  // Pattern column 0 holds character column 3 and pattern column 1 holds column 4, so screen
  // column 2 wraps back to column 3. Screen rows 0 and 1 take character rows 1 and 2.
  const struct {
    int x, y, column, row;
  } cells[] = {{0, 0, 3, 1}, {1, 0, 4, 1}, {2, 0, 3, 1}, {0, 1, 3, 2}, {1, 1, 4, 2}, {2, 1, 3, 2}};
  for (const auto& c : cells)
    EXPECT_EQ(screen->Map().Cell(c.x, c.y).character, chars->CharNumberAt(c.column, c.row)) << c.x << "," << c.y;

  // Closed, the character document's own last selection is the pattern again (none here).
  app->Execute(CCadApp::kCmdCharacterPalette);
  EXPECT_FALSE(app->StampPattern(screen->LinkPath(0), pattern, onlyData));
}

// A pick of two cells side by side, dragged out of the palette and dropped on sequence 0 of an OBJ
// linked to the same character file.
TEST_F(ChrPalette, PickedCellsDraggedOntoAnObjEditorBecomeEightByEightObjs) {
  CCadDoc* chars = OpenAcg("a.acg");
  ASSERT_NE(chars, nullptr);
  CObjDoc* obj = OpenObjLinkedTo("walk.aob", Path("a.acg"));
  ASSERT_NE(obj, nullptr);
  CChrPaletteDoc* doc = Open();
  doc->ChooseEntry(0);
  CChrPaletteView& v = *ViewOf(doc);
  Drag(v, CellPoint(6, 3), CellPoint(7, 3));

  // A press inside the selection and a move of more than 3 pixels offers the drag.
  CDataObject data;
  v.OnLButtonDown(MK_LBUTTON, CellPoint(6, 3));
  v.OnMouseMove(MK_LBUTTON, CellPoint(6, 3) + CPoint(2, 0));
  // A 2-pixel move stays inside the threshold and offers no drag; the 4-pixel move below crosses
  // it.
  EXPECT_FALSE(v.TakePendingDrag(data));
  v.OnMouseMove(MK_LBUTTON, CellPoint(6, 3) + CPoint(4, 0));
  ASSERT_TRUE(v.TakePendingDrag(data));
  v.EndDrag(DROPEFFECT_COPY);
  v.OnLButtonUp(0, CellPoint(6, 3) + CPoint(4, 0));
  EXPECT_EQ(doc->PickedCells(), PixelRect(6, 3, 7, 3)) << "dragging out keeps the selection";
  EXPECT_TRUE(data.HasFormat(CCharClipboard::kFormatCad));
  EXPECT_TRUE(CObjDoc::AcceptsDrop(data));

  CObjSelection sel;
  const int before = obj->Sequence(0).count;
  // The drop adds one entry per picked cell in row order, each 8 pixels to the right of the one
  // before, and leaves the character document unmodified.
  ASSERT_TRUE(obj->Drop(0, data, false, CPoint(-8, 0), sel));
  ASSERT_EQ(obj->Sequence(0).count, before + 2);
  const ObjEntry& first = obj->Sequence(0).entries[size_t(before)];
  const ObjEntry& second = obj->Sequence(0).entries[size_t(before + 1)];
  EXPECT_EQ(first.charNo, chars->CharNumberAt(6, 3));
  EXPECT_EQ(second.charNo, chars->CharNumberAt(7, 3));
  EXPECT_EQ(second.x - first.x, 8);
  EXPECT_EQ(second.y, first.y);
  // The character document itself is unchanged.
  EXPECT_FALSE(chars->IsModified());
}

}  // namespace

namespace {

// The frame's window as a rectangle in a 1000 x 600 client area.
struct FakeWindow {
  CRect rect{10, 20, 310, 420};
  bool shown = true;
  // Binds the frame's window callbacks to rect and shown, and reports a 1000 by 600 main client
  // area.
  ChrPaletteWindow Bind() {
    ChrPaletteWindow w;
    w.rect = [this] { return rect; };
    w.move = [this](const CRect& r) { rect = r; };
    w.show = [this](bool on) { shown = on; };
    w.mainClient = [] { return CSize{1000, 600}; };
    return w;
  }
};

// The fixed layout for screens puts the palette at the client's left edge, 300 wide and the full
// 600 high, and snaps it back after a hand move. Turning the layout off restores the earlier
// rectangle and leaves the window shown.
TEST_F(ChrPalette, TheFixedLayoutPutsTheWindowAtTheLeftAndGivesItsPlaceBack) {
  CChrPaletteDoc* doc = Open();
  auto* frame = dynamic_cast<CChrPaletteFrm*>(ViewOf(doc)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  FakeWindow window;
  frame->SetWindow(window.Bind());
  const CRect before = window.rect;

  app->Execute(kCmdFixedLayoutFirst + 1);  // screens
  ASSERT_TRUE(app->Tools().fixedLayoutOn);
  EXPECT_TRUE(frame->InFixedLayout());
  EXPECT_EQ(window.rect, CRect(0, 0, 300, 600));
  // Moved by hand while the layout holds, it goes back to its place.
  window.rect = CRect(50, 50, 90, 90);
  frame->OnFrameMoved();
  EXPECT_EQ(window.rect, CRect(0, 0, 300, 600));

  app->Execute(kCmdFixedLayoutFirst + 1);
  ASSERT_FALSE(app->Tools().fixedLayoutOn);
  EXPECT_FALSE(frame->InFixedLayout());
  EXPECT_EQ(window.rect, before);
  EXPECT_TRUE(window.shown);
  window.rect = CRect(5, 5, 55, 55);
  frame->OnFrameMoved();
  EXPECT_EQ(window.rect, CRect(5, 5, 55, 55)) << "off, a move is the user's";
}

// A palette opened while the layout is on joins it at once and starts scrolled to the origin. The
// first move report snaps the bound window into the layout's place.
TEST_F(ChrPalette, AWindowOpenedDuringTheFixedLayoutTakesPartInIt) {
  app->Execute(kCmdFixedLayoutFirst + 2);  // OBJs
  CChrPaletteDoc* doc = Open();
  auto* frame = dynamic_cast<CChrPaletteFrm*>(ViewOf(doc)->GetParentFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->InFixedLayout());
  EXPECT_EQ(ViewOf(doc)->GetScrollPosition(), CPoint(0, 0));
  FakeWindow window;
  frame->SetWindow(window.Bind());
  frame->OnFrameMoved();
  EXPECT_EQ(window.rect, CRect(0, 0, 300, 600));
}

}  // namespace

namespace {

// Copy is enabled only once cells are picked, and Cut never is. Pasting a two-cell vertical pick
// into sequence 0 adds two entries 8 pixels apart vertically at the same x.
TEST_F(ChrPalette, CopiedCellsPasteIntoAnObjSequence) {
  CCadDoc* chars = OpenAcg("a.acg");
  CObjDoc* obj = OpenObjLinkedTo("walk.aob", Path("a.acg"));
  ASSERT_NE(obj, nullptr);
  CChrPaletteDoc* doc = Open();
  EXPECT_FALSE(app->Update(ID_EDIT_COPY).Enabled()) << "nothing picked";
  EXPECT_FALSE(app->Update(ID_EDIT_CUT).Enabled());
  doc->ChooseEntry(0);
  Drag(*ViewOf(doc), CellPoint(2, 5), CellPoint(2, 6));
  ASSERT_TRUE(app->Update(ID_EDIT_COPY).Enabled());
  EXPECT_FALSE(app->Update(ID_EDIT_CUT).Enabled()) << "the sheet is read-only";
  app->Execute(ID_EDIT_COPY);

  CObjSelection sel;
  const int before = obj->Sequence(0).count;
  ASSERT_TRUE(obj->Paste(0, platform->GetClipboard(), sel));
  ASSERT_EQ(obj->Sequence(0).count, before + 2);
  const ObjEntry& top = obj->Sequence(0).entries[size_t(before)];
  const ObjEntry& below = obj->Sequence(0).entries[size_t(before + 1)];
  EXPECT_EQ(top.charNo, chars->CharNumberAt(2, 5));
  EXPECT_EQ(below.charNo, chars->CharNumberAt(2, 6));
  EXPECT_EQ(below.y - top.y, 8);
  EXPECT_EQ(below.x, top.x);
}

}  // namespace
