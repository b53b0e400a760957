// The rulers of the editor frames and the child frame: ticks, labels and markers as painted,
// the rulers kept in step with zoom, scrolling and the mouse, the frame's size limit, and what
// a closing window stores.
#include <gtest/gtest.h>

#include "EditorWindowHarness.h"
#include "charedit/CRulerBar.h"
#include "framework/CBitmapFont.h"
#include "framework/CSettingsStore.h"

using namespace zq;
using namespace zq::test;

namespace {

// Colours that tell every part apart (COLORREF, and as surface pixels).
RulerColours TestColours() {
  RulerColours c;
  c.face = RGB(10, 10, 10);
  c.workspace = RGB(20, 20, 20);
  c.shadow = RGB(30, 30, 30);
  c.dark = RGB(40, 40, 40);
  c.highlight = RGB(50, 50, 50);
  c.light = RGB(60, 60, 60);
  c.text = RGB(255, 0, 0);
  return c;
}
constexpr uint32_t kFace = 0x0A0A0A, kWorkspace = 0x141414, kShadow = 0x1E1E1E, kDark = 0x282828, kHighlight = 0x323232,
                   kLight = 0x3C3C3C, kText = 0xFF0000;

std::vector<std::string> LabelTexts(const CRulerBar& bar) {
  std::vector<std::string> out;
  for (const auto& l : bar.Labels()) out.push_back(l.text);
  return out;
}

struct Ruler : ::testing::Test {
  CBitmapFont font;  // 6 x 9 cells
  CRulerBar horizontal{CRulerBar::kHorizontal, CSize(300, 20)};
  CRulerBar vertical{CRulerBar::kVertical, CSize(20, 300)};
  void SetUp() override {
    for (CRulerBar* bar : {&horizontal, &vertical}) {
      bar->SetColours(TestColours());
      bar->SetTextRenderer(&font);
      bar->SetUnit(8);
      bar->SetExtent(257);
    }
  }
};

TEST_F(Ruler, TicksSitAtTheInnerEdgeAndTheContentIsSunkUpToTheExtent) {
  CSurface s;
  horizontal.PaintInto(s);
  ASSERT_EQ(s.Width(), 300);
  ASSERT_EQ(s.Height(), 20);
  EXPECT_EQ(s.Pixel(280, 10), kFace);  // beyond the extent
  EXPECT_EQ(s.Pixel(100, 0), kShadow);
  EXPECT_EQ(s.Pixel(100, 1), kDark);
  EXPECT_EQ(s.Pixel(100, 19), kHighlight);
  EXPECT_EQ(s.Pixel(100, 18), kLight);
  EXPECT_EQ(s.Pixel(256, 10), kHighlight);  // the content's right edge at x = 256
  EXPECT_EQ(s.Pixel(255, 10), kLight);
  EXPECT_EQ(s.Pixel(0, 10), kShadow);
  // The tick of g = 8 runs 5 pixels up from the inner bottom edge, at x = g + 2.
  for (int y = 12; y <= 16; ++y) EXPECT_EQ(s.Pixel(10, y), kText) << y;
  EXPECT_EQ(s.Pixel(10, 11), kWorkspace);
  EXPECT_EQ(s.Pixel(10, 17), kWorkspace);
  EXPECT_EQ(s.Pixel(14, 14), kWorkspace);
  // Vertical: from (right - 2, g + 2) leftwards.
  vertical.PaintInto(s);
  for (int x = 12; x <= 16; ++x) EXPECT_EQ(s.Pixel(x, 18), kText) << x;
  EXPECT_EQ(s.Pixel(11, 18), kWorkspace);
  EXPECT_EQ(s.Pixel(10, 280), kFace);
}

TEST_F(Ruler, TheMarkerIsATrianglePointingAtThePosition) {
  horizontal.SetMarker(101);
  CSurface s;
  horizontal.PaintInto(s);
  EXPECT_EQ(s.Pixel(101, 16), kText);  // the tip
  EXPECT_EQ(s.Pixel(101, 13), kText);
  EXPECT_EQ(s.Pixel(97, 12), kText);  // the base corners
  EXPECT_EQ(s.Pixel(105, 12), kText);
  EXPECT_EQ(s.Pixel(96, 12), kWorkspace);
  EXPECT_EQ(s.Pixel(101, 17), kWorkspace);
  vertical.SetMarker(101);
  vertical.PaintInto(s);
  EXPECT_EQ(s.Pixel(16, 101), kText);
  EXPECT_EQ(s.Pixel(12, 97), kText);
  EXPECT_EQ(s.Pixel(12, 105), kText);
  // The corner shows no marker, and nothing but the face.
  CRulerBar corner(CRulerBar::kCorner, CSize(20, 20));
  corner.SetColours(TestColours());
  corner.SetMarker(10);
  corner.PaintInto(s);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(s.Pixel(x, y), kFace);
}

TEST_F(Ruler, LabelsArePlacedByTheirRoomToTheStartAndTheExtent) {
  // Unit 8, a label every 8 ticks: 0, 8, 10, 18, 20 (hexadecimal tick numbers).
  auto labels = horizontal.Labels();
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels[0].box, CRect(0, 0, 6, 20));    // at the start: from 0
  EXPECT_EQ(labels[1].box, CRect(63, 0, 69, 20));  // centred at g + 2 = 66
  EXPECT_EQ(labels[4].text, "20");
  EXPECT_EQ(labels[4].box, CRect(246, 0, 258, 20));  // near the extent: ending at g + 2
  auto down = vertical.Labels();
  ASSERT_EQ(down.size(), 5u);
  EXPECT_EQ(down[0].box, CRect(0, 0, 20, 9));
  EXPECT_EQ(down[1].box, CRect(0, 62, 20, 71));    // g - h / 2 + 2
  EXPECT_EQ(down[4].box, CRect(0, 249, 20, 258));  // g - h + 2
  // The label step multiplies the numbers; the text is drawn in the box.
  horizontal.SetLabelStep(2);
  EXPECT_EQ(LabelTexts(horizontal), (std::vector<std::string>{"0", "10", "20", "30", "40"}));
  CSurface s;
  horizontal.PaintInto(s);
  bool inked = false;
  for (int y = 0; y < 9; ++y)
    for (int x = 63; x < 69; ++x) inked |= s.Pixel(x, y) == kText;
  EXPECT_TRUE(inked);
}

TEST_F(Ruler, ScrolledTicksKeepTheirNumbersAndChangesRepaint) {
  int repaints = 0;
  horizontal.SetChangeHandler([&] { ++repaints; });
  horizontal.SetOrigin(-20);  // scrolled 20 pixels
  EXPECT_EQ(repaints, 1);
  horizontal.SetOrigin(-20);
  EXPECT_EQ(repaints, 1);  // nothing changed, nothing repainted
  const auto ticks = horizontal.Ticks();
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front(), 4);  // tick 3 at content 24
  const auto labels = horizontal.Labels();
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front().text, "8");
  EXPECT_EQ(labels.front().tick, 8);
}

// ---- rulers kept in step by the view

struct RulersInStep : EditorFixture {
  void SetUp() override {
    EditorFixture::SetUp();
    win.mainClient = CSize(4000, 4000);
    Open();
    win.Drag(CRect(0, 0, 1000, 900));
  }
  const CRulerBar& H() const { return frame->Ruler(CMeasureFrame::kHorizontal); }
  const CRulerBar& V() const { return frame->Ruler(CMeasureFrame::kVertical); }
};

TEST_F(RulersInStep, AtZoomOneEveryEighthCharacterIsLabelledAndFromZoomThreeEveryOne) {
  view->SetZoom(1);
  EXPECT_EQ(H().Unit(), 8);
  EXPECT_EQ(H().Extent(), 257);
  EXPECT_EQ(V().Extent(), 257);
  EXPECT_EQ(LabelTexts(H()), (std::vector<std::string>{"0", "8", "10", "18", "20"}));
  view->SetZoom(3);
  win.Drag(CRect(0, 0, 1000, 900));  // zooming out shrank the window to the bank
  view->ScrollToPosition(CPoint(0, 0));
  EXPECT_EQ(H().Unit(), 24);
  EXPECT_EQ(H().LabelInterval(), 1);
  const auto texts = LabelTexts(H());
  ASSERT_GE(texts.size(), 32u);
  EXPECT_EQ(texts[1], "1");
  EXPECT_EQ(texts[15], "f");
  EXPECT_EQ(texts[31], "1f");
  view->SetZoom(2);
  EXPECT_EQ(H().LabelInterval(), 8);
  EXPECT_EQ(V().Unit(), 16);
}

TEST_F(RulersInStep, ScrollingMovesTheOriginsAndThePointerMovesTheMarkers) {
  win.mainClient = CSize(800, 700);  // the frame cannot show the whole bank: it scrolls
  view->SetZoom(8);
  view->ScrollToPosition(CPoint(120, 340));
  EXPECT_EQ(H().Origin(), -120);
  EXPECT_EQ(V().Origin(), -340);
  win.rulerChanges.clear();
  view->OnMouseMove(0, CPoint(33, 44));
  EXPECT_EQ(H().Marker(), 33);
  EXPECT_EQ(V().Marker(), 44);
  EXPECT_EQ(win.rulerChanges, (std::vector<int>{CMeasureFrame::kHorizontal, CMeasureFrame::kVertical}));
  // A smaller window clamps the scroll position, and the rulers follow.
  view->ScrollToPosition(CPoint(5000, 5000));
  win.Drag(CRect(0, 0, 600, 500));
  EXPECT_EQ(H().Origin(), -view->GetScrollPosition().x);
  EXPECT_EQ(H().Length(), 600 - 8 - 20);
  EXPECT_EQ(V().Length(), 500 - 30 - 20);
}

TEST_F(RulersInStep, TheFrameMayGrowToTheScrollSizeWithScrollBarsBelowTheThresholds) {
  view->SetZoom(2);
  win.Drag(CRect(0, 0, 300, 300));
  // The client is below 192 x 2 high and 128 x 2 wide: room for both scroll bars.
  EXPECT_EQ(win.maxTrack, CSize(513 + 4 + 16 + 20 + 8, 513 + 4 + 16 + 20 + 30));
  // 540 - 8 - 20 - 4 - 16 = 492 wide and 500 - 30 - 20 - 4 - 16 = 430 high: neither.
  win.Drag(CRect(0, 0, 540, 500));
  EXPECT_EQ(win.maxTrack, CSize(513 + 4 + 20 + 8, 513 + 4 + 20 + 30));
}

// ---- fitting the frame to its view

TEST_F(RulersInStep, FittingGrowsAndShrinksTheFrameToTheContentWithinTheMainWindow) {
  // Borders 8 x 30, rulers 20, edges 2 + 2, scroll bars 16.
  struct Case {
    const char* what;
    CSize mainClient;
    CRect before;
    CSize content;
    CRect fitted;
  };
  const Case cases[] = {
      {"a small window grows to the whole content",
       {4000, 4000},
       {10, 20, 210, 220},
       {257, 257},
       {10, 20, 10 + 257 + 4 + 20 + 8, 20 + 257 + 4 + 20 + 30}},
      {"a large window shrinks to it",
       {4000, 4000},
       {0, 0, 1000, 900},
       {257, 257},
       {0, 0, 257 + 4 + 20 + 8, 257 + 4 + 20 + 30}},
      {"growing stops at the main window, with the scroll bars then needed",
       {700, 600},
       {100, 50, 300, 250},
       {769, 769},
       {100, 50, 700, 600}},
      {"wide content in a short main window keeps only the vertical scroll bar",
       {2000, 400},
       {0, 0, 300, 300},
       {513, 769},
       {0, 0, 513 + 4 + 16 + 20 + 8, 400}},
  };
  for (const Case& c : cases) {
    win.mainClient = c.mainClient;
    win.Drag(c.before);
    EXPECT_EQ(frame->FittedWindowRect(c.content), c.fitted) << c.what;
    frame->FitToView(c.content);
    EXPECT_EQ(win.window, c.fitted) << c.what;
  }
}

TEST_F(RulersInStep, AMaximisedFrameIsNotFitted) {
  win.showCmd = 3;
  const int moves = win.moves;
  frame->FitToView(CSize(257, 257));
  EXPECT_EQ(win.moves, moves);
}

// ---- the child frame

struct ChildFrame : EditorFixture {
  CSettingsStore& Store() { return platform->Settings(); }
};

TEST_F(ChildFrame, TheTitleNamesTheFileTheKindAndTheChanges) {
  doc.SetPathName("/x/look.acg", false);
  Open();
  EXPECT_EQ(frame->GetTitle(), " Character[look.acg]");
  doc.SetModifiedFlag(true);
  doc.UpdateAllViews(nullptr, kHintTitle);
  EXPECT_EQ(frame->GetTitle(), " Character[look.acg *]");
  EXPECT_EQ(CChildFrame::CharacterTitle("", true, false), "BG専用8bit 1024ｷｬﾗﾓｰﾄﾞ Character[無題]");
}

TEST_F(ChildFrame, ClosingStoresThePlacementUnderTheDocumentPath) {
  doc.SetPathName("/x/a.acg", false);
  Open();
  view->SetZoom(6);
  view->ScrollToPosition(CPoint(48, 96));
  win.Drag(CRect(12, 34, 412, 334));
  ASSERT_TRUE(frame->OnClose());
  EXPECT_EQ(Store().GetString("WindowStatus", "/x/a.acg"), "0,1,-1,-1,-1,-1,12,34,412,334,48,96,6,1");
  // The next window of the document opens there.
  main.reset();
  Open();
  EXPECT_EQ(win.window, CRect(12, 34, 412, 334));
  EXPECT_EQ(view->GetScrollPosition(), CPoint(48, 96));
  EXPECT_EQ(view->Zoom(), 6);
}

TEST_F(ChildFrame, AMaximisedWindowIsStoredWithTheRestoreToMaximisedFlag) {
  doc.SetPathName("/x/a.acg", false);
  Open();
  win.showCmd = 3;
  ASSERT_TRUE(frame->OnClose());
  CPlacement p;
  ASSERT_TRUE(CPlacement::Parse(Store().GetString("WindowStatus", "/x/a.acg"), p));
  EXPECT_EQ(p.flags & 2, 2);
  EXPECT_EQ(p.showCmd, 3);
}

TEST_F(ChildFrame, ANewDocumentNeverSavedLeavesNoRecord) {
  doc.SetPathName("ZQ-ZTR-CAD1.ACG", false);
  Open();
  ASSERT_TRUE(frame->OnClose());
  EXPECT_TRUE(Store().ValueNames("WindowStatus").empty());
}

TEST_F(ChildFrame, DynamicSizingLeavesTheClosingWindowAsTheDefault) {
  app.dynamicSizing = true;
  doc.SetPathName("/x/a.acg", false);
  Open();
  view->SetZoom(2);
  win.Drag(CRect(40, 50, 340, 250));  // 300 x 200
  ASSERT_TRUE(frame->OnClose());
  ASSERT_EQ(app.newDefaults.size(), 1u);
  EXPECT_EQ(app.newDefaults[0].first, CMeasureView::kCharacterWindow);
  EXPECT_EQ(app.newDefaults[0].second, (std::array<int, 5>{2, 40, 50, 18, 12}));
  CPlacement odd;
  odd.zoom = 1;
  odd.left = 100;
  odd.right = 50;
  odd.top = 0;
  odd.bottom = 80;
  EXPECT_EQ(CChildFrame::DefaultsFromPlacement(odd, CMeasureView::kCharacterWindow),
            (std::array<int, 5>{1, 100, 0, 16, 10}));
  EXPECT_EQ(CChildFrame::DefaultsFromPlacement(odd, CMeasureView::kScreenWindow),
            (std::array<int, 5>{1, 100, 0, 20, 10}));
}

TEST_F(ChildFrame, UnderTheFixedLayoutMovesLayTheWindowsOutAgain) {
  Open();
  app.fixedLayout = true;
  app.layouts.clear();
  win.Drag(CRect(5, 5, 300, 300));
  EXPECT_EQ(app.layouts, std::vector<int>{CMeasureView::kCharacterWindow});
  // Without it a move leaves the placement with the view.
  app.fixedLayout = false;
  win.Drag(CRect(7, 8, 307, 308));
  EXPECT_EQ(view->StoredPlacement().left, 7);
  EXPECT_EQ(view->StoredPlacement().bottom, 308);
}

TEST_F(ChildFrame, DestroyingTheFrameLetsItsWindowGo) {
  Open();
  main->DestroyFrame(frame);
  EXPECT_TRUE(win.destroyed);
}

}  // namespace
