// The thumbnail list: cells and columns, a click switching the first OBJ editor, the pictures
// with auto and fixed magnification (shared with the animation view), the frame's title and
// the automatic arrangement.
#include <gtest/gtest.h>

#include "AnimeTestSupport.h"

using namespace zq;
using namespace zq::test;

namespace {

constexpr const char* kChars = "/c/chars.acg";

struct ListViewTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CCadDoc& chars = link.AddCharacters(kChars);
  FakeListHost host;
  RecordingWindow window;
  CObjDoc doc{link.Services()};
  std::unique_ptr<CObjListChildFrm> frame = std::make_unique<CObjListChildFrm>();
  CObjListView* view = nullptr;

  ListViewTest() {
    doc.OnNewDocument();
    doc.SetBankPath(0, kChars);
    // Character 0 is solid colour 1.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) chars.Bank().SetPixelEx(x, y, 1, false);
  }
  void Open(int clientWidth = 400) {
    window.client = CSize(clientWidth, 300);
    frame->SetDocument(&doc);
    view = static_cast<CObjListView*>(frame->AddView(std::make_unique<CObjListView>(&host)));
    view->AttachDocument(&doc);
    view->SetHost(&window);
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
  }
  // The surface pixel of sequence `seq`'s preview at sequence point (x, y).
  uint32_t PreviewAt(int seq, int x, int y) { return uint32_t(doc.PreviewImage(seq)->GetPixel(x + 128, y + 128)); }
};

}  // namespace

TEST_F(ListViewTest, AClickSwitchesTheFirstEditorToTheCellUnderTheScrolledPoint) {
  FillSequences(doc, 7);
  Open(300);  // cells of 112: two columns, four rows
  ASSERT_EQ(view->Columns(), 2);
  window.client = CSize(300, 150);
  view->ScrollToPosition(CPoint(0, 112));
  ASSERT_EQ(view->GetScrollPosition().y, 112);
  struct Case {
    CPoint client;
    int cell;
  };
  for (const Case& c :
       {Case{{120, 10}, 3}, Case{{5, 5}, 2}, Case{{111, 111}, 2}, Case{{112, 112}, 5}, Case{{230, 10}, -1}}) {
    EXPECT_EQ(view->CellAt(c.client), c.cell) << c.client.x << "," << c.client.y;
  }
  view->OnLButtonDown(0, CPoint(120, 10));
  EXPECT_EQ(host.switched, (std::vector<int>{3}));
  // The editor shows 3 already: nothing to switch.
  const int repaints = window.invalidations;
  view->OnLButtonDown(0, CPoint(120, 10));
  EXPECT_EQ(host.switched, (std::vector<int>{3}));
  EXPECT_GT(window.invalidations, repaints);
  // Cell 7 has no sequence; right of the columns is no cell.
  view->OnLButtonDown(0, CPoint(120, 230));
  view->OnLButtonDown(0, CPoint(230, 10));
  view->OnLButtonDown(0, CPoint(10, 10));
  EXPECT_EQ(host.switched, (std::vector<int>{3, 2}));
}

TEST_F(ListViewTest, CellsFollowTheWindowWidthAndTheCellSize) {
  FillSequences(doc, 7);
  Open(400);
  EXPECT_EQ(view->Columns(), 3);
  EXPECT_EQ(view->Scroll().total, CSize(336, 2 * 112 + 16));
  // The window narrows: the cells are laid out again.
  window.client = CSize(230, 300);
  view->ScrollToPosition(view->GetScrollPosition());
  EXPECT_EQ(view->Columns(), 2);
  const CRect third = view->CellRect(2);
  EXPECT_EQ(third.left, 0);
  EXPECT_EQ(third.top, 112);
  // Narrower than one cell: still one column.
  window.client = CSize(50, 300);
  view->ScrollToPosition(view->GetScrollPosition());
  EXPECT_EQ(view->Columns(), 1);
  // The option sheet changes the size.
  host.options.cellSize = 32;
  window.client = CSize(400, 300);
  frame->OptionsChanged();
  EXPECT_EQ(view->CellPitch(), 48);
  EXPECT_EQ(view->Columns(), 8);

  struct Case {
    int pitch, columns, sequences;
    CSize total;
  };
  for (const Case& c : {Case{112, 3, 7, {336, 240}}, Case{112, 3, 2, {336, 128}}, Case{48, 1, 5, {48, 256}}})
    EXPECT_EQ(CObjListView::ScrollSizeFor(c.pitch, c.columns, c.sequences), c.total) << c.sequences;
}

TEST_F(ListViewTest, PictureAreasForAutoAndFixedMagnification) {
  struct Case {
    CRect unionBox;
    int size;
    bool autoMagnify;
    int magnification;
    CRect area;
  };
  for (const Case& c :
       {Case{{0, 0, 8, 8}, 96, true, 2, {0, 0, 8, 8}}, Case{{-8, -4, 24, 4}, 96, true, 2, {-8, -16, 24, 16}},
        Case{{}, 96, true, 2, {-24, -24, 24, 24}}, Case{{-8, -4, 24, 4}, 96, false, 3, {-16, -16, 16, 16}},
        Case{{}, 100, false, 3, {-16, -16, 17, 17}}, Case{{}, 32, false, 32, {0, 0, 1, 1}}}) {
    const CRect a = CObjListView::PictureArea(c.unionBox, c.size, c.autoMagnify, c.magnification);
    EXPECT_EQ(a.left, c.area.left) << c.size << c.autoMagnify << c.magnification;
    EXPECT_EQ(a.top, c.area.top);
    EXPECT_EQ(a.right, c.area.right);
    EXPECT_EQ(a.bottom, c.area.bottom);
  }
}

TEST_F(ListViewTest, PicturesAreScaledFromThePreviewInBothModes) {
  doc.AddSequence();
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  doc.AppendEntry(1, Entry(0, -8, -8), 0, 0);
  doc.SetSequenceOpen(1, true);
  const uint32_t ink = PreviewAt(0, 0, 0);
  const uint32_t empty = PreviewAt(0, -1, -1);
  ASSERT_NE(ink, empty);
  Open(400);

  // Auto: the union (-8, -8) to (8, 8) fills the 96-pixel picture at 6 pixels a dot; the
  // picture of cell 0 starts at (8, 8).
  CSurface s = Paint(*view, window.client);
  EXPECT_EQ(s.Pixel(8 + 48, 8 + 48), ink);
  EXPECT_EQ(s.Pixel(8 + 95, 8 + 95), ink);
  EXPECT_EQ(s.Pixel(8 + 47, 8 + 47), PreviewAt(0, -1, -1));
  EXPECT_EQ(s.Pixel(112 + 8, 8), PreviewAt(1, -8, -8));
  EXPECT_EQ(s.Pixel(112 + 8, 8), ink);
  // The open sequence's cell looks pressed.
  EXPECT_EQ(s.Pixel(0, 0), ColorRefToPixel(CObjListView::kLight));
  EXPECT_EQ(s.Pixel(112, 0), ColorRefToPixel(CObjListView::kDark));

  // Fixed x2: 48 dots around the origin, 2 pixels a dot.
  host.options.autoMagnify = false;
  host.options.magnification = 2;
  s = Paint(*view, window.client);
  EXPECT_EQ(s.Pixel(8 + 48, 8 + 48), ink);
  EXPECT_EQ(s.Pixel(8 + 63, 8 + 63), ink);
  EXPECT_EQ(s.Pixel(8 + 64, 8 + 64), PreviewAt(0, 8, 8));
  EXPECT_EQ(s.Pixel(8 + 47, 8 + 47), PreviewAt(0, -1, -1));

  // Without the character document the picture is the button face.
  doc.SetBankPath(0, "/c/none.acg");
  doc.DropAllPreviews();
  s = Paint(*view, window.client);
  EXPECT_EQ(s.Pixel(8 + 48, 8 + 48), ColorRefToPixel(CObjListView::kFace));
}

TEST_F(ListViewTest, AnimationPicturesFitTheSequencesOfTheAnimation) {
  doc.AddSequence();
  doc.AddSequence();
  doc.AppendEntry(0, Entry(0, 0, 0), 0, 0);
  doc.AppendEntry(1, Entry(0, 8, 8, 1, 1), 0, 0);  // 16 x 16 at (8, 8)
  doc.AppendEntry(2, Entry(0, -64, -64), 0, 0);    // not in the animation
  doc.Animes()[0].frames = {AnimeFrame{0, 4}, AnimeFrame{1, 4}};
  FakeAnimeHost animeHost;
  AnimeWindow w(doc, &animeHost);
  const CRect area = w.view->PictureArea();
  EXPECT_EQ(area.left, 0);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 24);
  EXPECT_EQ(area.bottom, 24);
  // 96 pixels for 24 dots: character 0 of frame 0 covers the first 32 pixels of its picture.
  const CSurface s = Paint(*w.view, CSize(400, 300));
  const CRect pic = w.view->PictureRect(0);
  EXPECT_EQ(s.Pixel(pic.left + 31, pic.top + 31), PreviewAt(0, 0, 0));
  EXPECT_EQ(s.Pixel(pic.left + 32, pic.top + 32), PreviewAt(0, 8, 8));
  EXPECT_NE(PreviewAt(0, 0, 0), PreviewAt(0, 8, 8));

  animeHost.options.autoMagnify = false;
  animeHost.options.magnification = 4;
  const CRect fixed = w.view->PictureArea();
  EXPECT_EQ(fixed.left, -12);
  EXPECT_EQ(fixed.right, 12);
}

TEST_F(ListViewTest, TitlesAndTheAutomaticArrangement) {
  Open();
  EXPECT_EQ(frame->GetTitle(), "ObjList[ZQ-ZTR-CAD1.AOB]");
  doc.SetModifiedFlag(true);
  EXPECT_EQ(frame->GetTitle(), "ObjList[ZQ-ZTR-CAD1.AOB *]");
  EXPECT_EQ(CAnimeChildFrm::AnimeTitle("walk.aob", false), "Anime[walk.aob]");
  EXPECT_EQ(CAnimeChildFrm::AnimeTitle("walk.aob", true), "Anime[walk.aob *]");

  struct Case {
    CSize client;
    int size;
    bool horizontal;
    CRect rect;
  };
  for (const Case& c :
       {Case{{1000, 800}, 96, false, {300, 400, 1000, 800}}, Case{{1000, 800}, 96, true, {300, 578, 1000, 800}},
        Case{{640, 480}, 256, true, {192, 450, 640, 480}}}) {
    const CRect r = CObjListChildFrm::ArrangedRect(c.client, c.size, c.horizontal);
    EXPECT_EQ(r.left, c.rect.left) << c.size << c.horizontal;
    EXPECT_EQ(r.top, c.rect.top) << c.size << c.horizontal;
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}
