#pragma once
// A character editor window without a window system: a main frame with a child frame and its
// view, a stand-in window that keeps the frame's geometry and derives the view's client area
// from it (scroll bars appear as the content needs them), and an application stand-in with
// the tool state, options and placement sources the view asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CChildFrame.h"
#include "charedit/IMeasureFrameHost.h"
#include "framework/CDrawContext.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"

namespace zq::test {

// The application as the character view sees it: the raw tool and what choosing does, the
// switches and options, the placement sources and the fixed layout.
struct EditorServices : CadTestServices {
  int currentTool = 0;
  bool eyedropper = false;
  bool zKeyZooms = true;
  bool rightToggles = false, rightZooms = false;
  bool fixedLayout = false;
  bool dynamicSizing = false;
  std::array<int, 5> defaults{3, 0, 0, 16, 16};
  std::map<std::string, CPlacement> environment;  // "Cv:" + path
  std::vector<int> chosen;                        // tools chosen, in order
  int paletteBarToggles = 0, previewBarToggles = 0, unitToggles = 0, eyedropperToggles = 0;
  std::vector<int> layouts;  // LayOutFixedWindows kinds
  std::vector<std::pair<std::string, int>> documentPlacementsTaken;
  std::vector<std::string> opened;
  std::vector<std::pair<int, std::array<int, 5>>> newDefaults;

  int CurrentTool() override { return currentTool ? currentTool : tool; }
  void SelectTool(int id) override {
    chosen.push_back(id);
    currentTool = tool = id;
  }
  bool EyedropperMode() override { return eyedropper; }
  void ToggleSelectByCharUnit() override {
    charUnit = !charUnit;
    ++unitToggles;
  }
  void ToggleEyedropperMode() override {
    eyedropper = !eyedropper;
    ++eyedropperToggles;
  }
  void TogglePaletteBar() override { ++paletteBarToggles; }
  void TogglePreviewBar() override { ++previewBarToggles; }
  bool ZKeyZooms() override { return zKeyZooms; }
  bool RightClickTogglesCharUnit() override { return rightToggles; }
  bool RightClickZoomsOut() override { return rightZooms; }
  std::array<int, 5> DefaultWindow(int) override { return defaults; }
  bool DynamicSizing() override { return dynamicSizing; }
  void SetDefaultWindow(int kind, const std::array<int, 5>& v) override { newDefaults.push_back({kind, v}); }
  bool EnvironmentViewPlacement(const std::string& key, const std::string& path, CPlacement& out) override {
    auto it = environment.find(key + path);
    if (it == environment.end()) return false;
    out = it->second;
    return true;
  }
  void StoredViewPlacementTaken(const std::string& path, int index) override {
    documentPlacementsTaken.push_back({path, index});
  }
  void ViewOpened(const std::string& path) override { opened.push_back(path); }
  bool FixedLayoutOn() override { return fixedLayout; }
  void LayOutFixedWindows(int kind) override { layouts.push_back(kind); }
};

// The window system of one editor window: the frame's rectangle in the main window's client
// area, its show state, and the view's client area that follows from them.
struct EditorWindow : IViewHost, IMeasureFrameHost {
  CRect window{0, 0, 500, 450};
  int showCmd = 1;
  CRect normal{0, 0, 500, 450};
  CSize mainClient{1000, 800};
  CSize borders{8, 30};
  int edge = 2, scrollBar = 16;
  CSize maxTrack{0, 0};
  std::vector<int> rulerChanges;
  std::vector<CRect> invalidated;
  int invalidatedAll = 0;
  int cursor = -1;
  int moves = 0;
  bool destroyed = false;
  CView* view = nullptr;
  CMeasureFrame* frame = nullptr;

  // The view window inside the frame (rulers and borders off), and its client area with the
  // scroll bars the content needs.
  CSize ViewWindow() const {
    return CSize(window.Width() - borders.cx - CMeasureFrame::kBarSize,
                 window.Height() - borders.cy - CMeasureFrame::kBarSize);
  }
  CSize ClientSize() const override {
    const CSize v = ViewWindow();
    CSize c(v.cx - 2 * edge, v.cy - 2 * edge);
    const CSize total = view ? view->Scroll().total : CSize();
    bool h = false, vert = false;
    for (int i = 0; i < 2; ++i) {
      h = c.cx - (vert ? scrollBar : 0) < total.cx;
      vert = c.cy - (h ? scrollBar : 0) < total.cy;
    }
    return CSize(c.cx - (vert ? scrollBar : 0), c.cy - (h ? scrollBar : 0));
  }
  void Invalidate(const CRect* r) override {
    if (r)
      invalidated.push_back(*r);
    else
      ++invalidatedAll;
  }
  void ScrollStateChanged() override {}
  void SetCursorShape(int shape) override { cursor = shape; }
  void SetMouseCapture(bool) override {}

  void RulerChanged(int which) override { rulerChanges.push_back(which); }
  CPlacement GetWindowPlacement() const override {
    CPlacement p;
    p.showCmd = showCmd;
    const CRect r = showCmd == 1 ? window : normal;
    p.left = r.left;
    p.top = r.top;
    p.right = r.right;
    p.bottom = r.bottom;
    return p;
  }
  void SetWindowPlacement(const CPlacement& p) override {
    window = normal = CRect(p.left, p.top, p.right, p.bottom);
    showCmd = p.showCmd;
    if (showCmd == 3) window = CRect(CPoint(0, 0), mainClient);
    Moved();
  }
  CRect WindowRect() const override { return window; }
  void MoveWindow(const CRect& r) override {
    ++moves;
    window = normal = r;
    Moved();
  }
  CSize MainClientSize() const override { return mainClient; }
  CSize FrameBorders() const override { return borders; }
  int ViewEdge() const override { return edge; }
  int ScrollBarExtent() const override { return scrollBar; }
  void SetMaxTrackSize(CSize s) override { maxTrack = s; }
  void FrameDestroyed() override { destroyed = true; }

  // The user drags the frame to a new rectangle.
  void Drag(const CRect& r) {
    window = normal = r;
    Moved();
  }
  // What the window does after a move or size: lays out the bars, tells the frame and the view.
  void Moved() {
    if (frame) frame->RecalcLayout(CSize(window.Width() - borders.cx, window.Height() - borders.cy));
    if (frame) frame->OnFrameMoved();
    if (auto* mv = dynamic_cast<CMeasureView*>(view)) mv->OnSize();
  }
};

// Records the status pane and answers context menus with a queued command.
struct MainWindowStub : IFrameHost {
  std::vector<std::string> statusTexts;
  std::vector<std::vector<CMenuSpec>> menus;
  int menuAnswer = 0;
  void FrameCreated(CFrameWnd*) override {}
  void FrameDestroying(CFrameWnd*) override {}
  void FrameActivated(CFrameWnd*) override {}
  void FrameTitleChanged(CFrameWnd*) override {}
  void StatusTextChanged(const std::string& text) override { statusTexts.push_back(text); }
  int TrackPopupMenu(CView*, const std::vector<CMenuSpec>& items, CPoint) override {
    menus.push_back(items);
    return menuAnswer;
  }
};

// One character window over a fresh 4-bit bank whose character (0, 0) is white.
struct EditorFixture : ::testing::Test {
  ScopedScriptedPlatform platform;
  EditorServices app;
  CCadDoc doc{app.Services()};
  MainWindowStub mainHost;
  EditorWindow win;
  std::unique_ptr<CMainFrame> main;
  CChildFrame* frame = nullptr;
  CCadView* view = nullptr;

  void SetUp() override {
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) doc.Bank().SetPixelEx(x, y, 3, false);
  }
  void TearDown() override { main.reset(); }

  // Opens the window: frame and view made, shown and given their first update.
  void Open(int kind = 0) {
    if (kind) {
      ASSERT_TRUE(doc.CreateNew(kind));
    }
    main = std::make_unique<CMainFrame>();
    main->SetHost(&mainHost);
    auto f = std::make_unique<CChildFrame>();
    f->SetDocument(&doc);
    view = static_cast<CCadView*>(f->AddView(std::make_unique<CCadView>()));
    view->AttachDocument(&doc);
    frame = static_cast<CChildFrame*>(main->AddFrame(std::move(f)));
    win.view = view;
    win.frame = frame;
    view->SetHost(&win);
    frame->SetHost(&win);
    view->OnInitialUpdate();
  }

  // Client point of the middle of bank pixel (x, y).
  CPoint At(int x, int y) const {
    const int z = view->Zoom();
    const CPoint s = view->GetScrollPosition();
    return CPoint(x * z + z / 2 - s.x, y * z + z / 2 - s.y);
  }
  void Press(CPoint p, unsigned flags = 0) { view->OnLButtonDown(flags | MK_LBUTTON, p); }
  void MoveTo(CPoint p, unsigned flags = MK_LBUTTON) { view->OnMouseMove(flags, p); }
  void Release(CPoint p, unsigned flags = 0) { view->OnLButtonUp(flags, p); }
  void Drag(CPoint from, CPoint to, unsigned flags = 0) {
    Press(from, flags);
    MoveTo(to, flags | MK_LBUTTON);
    Release(to, flags);
  }
  // The view painted as the window shows it.
  CSurface Paint() {
    const CSize c = win.ClientSize();
    CSurface s(c.cx, c.cy, 0xFF00FF);
    CDrawContext dc(s);
    const CPoint scroll = view->GetScrollPosition();
    dc.SetViewportOrg(-scroll.x, -scroll.y);
    view->OnDraw(dc);
    return s;
  }
};

}  // namespace zq::test
