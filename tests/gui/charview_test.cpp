// The character window on Qt: the rulers and the view laid out in an MDI child window, a pen
// stroke and keys sent as Qt events, the window fitted on zoom, its placement kept across a
// close, and characters dropped from one window into another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <map>
#include <memory>

#include "../charedit/CadTestServices.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CChildFrame.h"
#include "charedit/CRulerBar.h"
#include "charedit/CadCommands.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSettingsStore.h"
#include "gui/CMeasureFrameWidget.h"
#include "gui/CQtPlatform.h"
#include "gui/CRulerWidget.h"
#include "gui/CViewWidget.h"
#include "gui/EditorWidgets.h"

using namespace zq;

namespace {

struct WindowServices : test::CadTestServices {
  // The first value is the zoom (3) and the last two are the window size in characters (16 by 16),
  // as the default-window test reads them.
  std::array<int, 5> DefaultWindow(int) override { return {3, 0, 0, 16, 16}; }
};

// The main window's part: editor windows go into an MDI area; the status pane is recorded.
struct EditorHost : IFrameHost {
  QMdiArea* area = nullptr;
  std::map<CFrameWnd*, QMdiSubWindow*> subs;
  std::string status;
  // Wraps the frame's active view in an editor widget, adds it to the MDI area, and records the
  // sub-window by frame so later callbacks find it. ASSERT_NE only returns from this callback.
  void FrameCreated(CFrameWnd* frame) override {
    QWidget* editor = CreateEditorWidget(frame, frame->GetActiveView());
    ASSERT_NE(editor, nullptr);
    QMdiSubWindow* sub = area->addSubWindow(editor);
    sub->show();
    subs[frame] = sub;
  }
  // Unknown frames are ignored. Deleting the sub-window also deletes the editor inside it, and the
  // map entry is dropped so subs ends up empty after a close.
  void FrameDestroying(CFrameWnd* frame) override {
    auto it = subs.find(frame);
    if (it == subs.end()) return;
    delete it->second;
    subs.erase(it);
  }
  void FrameActivated(CFrameWnd*) override {}
  void FrameTitleChanged(CFrameWnd* frame) override {
    // count is checked first because operator[] would insert a null entry for a frame not opened
    // here.
    if (subs.count(frame)) subs[frame]->setWindowTitle(QString::fromStdString(frame->GetTitle()));
  }
  void StatusTextChanged(const std::string& text) override { status = text; }
};

// The global position is mapped from the widget, and sendEvent delivers the event synchronously,
// so its effect is visible as soon as this returns. button is the one that changed; buttons is the
// state held, so a drag move passes NoButton with LeftButton held.
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

// Sends a press and release pair; text carries the typed character, such as "x", along with the
// key code.
void Key(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &up);
}

struct Window {
  CChildFrame* frame = nullptr;
  CCadView* view = nullptr;
};

struct CharacterWindow : ::testing::Test {
  ScopedScriptedPlatform platform;
  WindowServices app;
  CCadDoc doc{app.Services()}, other{app.Services()};
  QMdiArea area;
  EditorHost host;
  std::unique_ptr<CMainFrame> main;

  // The MDI area is shown before any frame opens, so the sub-windows get real sizes. Both
  // documents start as empty four-bit banks.
  void SetUp() override {
    area.resize(1000, 800);
    area.show();
    host.area = &area;
    main = std::make_unique<CMainFrame>();
    main->SetHost(&host);
    ASSERT_TRUE(doc.CreateNew(kBankFourBit));
    ASSERT_TRUE(other.CreateNew(kBankFourBit));
  }
  void TearDown() override { main.reset(); }

  // The view is attached before AddFrame, because AddFrame calls the host's FrameCreated, which
  // needs the frame's active view. Processing events afterwards lets the layout settle.
  Window Open(CCadDoc& d) {
    auto f = std::make_unique<CChildFrame>();
    f->SetDocument(&d);
    Window w;
    w.view = static_cast<CCadView*>(f->AddView(std::make_unique<CCadView>()));
    w.view->AttachDocument(&d);
    w.frame = static_cast<CChildFrame*>(main->AddFrame(std::move(f)));
    w.view->OnInitialUpdate();
    QApplication::processEvents();
    return w;
  }
  // A frame not opened here yields null and leaves a null entry in subs.
  QMdiSubWindow* Sub(const Window& w) { return host.subs[w.frame]; }
  CMeasureFrameWidget* Editor(const Window& w) { return qobject_cast<CMeasureFrameWidget*>(Sub(w)->widget()); }
  QWidget* Viewport(const Window& w) { return Editor(w)->ViewWidget()->viewport(); }
};

TEST_F(CharacterWindow, RulersSitAroundTheViewOfTheDefaultWindow) {
  Window w = Open(doc);
  CMeasureFrameWidget* editor = Editor(w);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(EditorViewWidget(editor), editor->ViewWidget());
  // The rulers are 20 pixels thick: a 20 × 20 corner at the origin, the horizontal ruler right of
  // it, the vertical one below, and the view at (20, 20) with a 2-pixel frame.
  EXPECT_EQ(editor->RulerWidget(CMeasureFrame::kCorner)->geometry(), QRect(0, 0, 20, 20));
  EXPECT_EQ(editor->RulerWidget(CMeasureFrame::kHorizontal)->geometry().topLeft(), QPoint(20, 0));
  EXPECT_EQ(editor->RulerWidget(CMeasureFrame::kVertical)->geometry().topLeft(), QPoint(0, 20));
  EXPECT_EQ(editor->ViewWidget()->geometry().topLeft(), QPoint(20, 20));
  EXPECT_EQ(editor->ViewWidget()->frameWidth(), 2);
  // The default sixteen by sixteen characters at zoom 3, fitted to the bank as far as the main
  // window allows.
  EXPECT_EQ(w.view->Zoom(), 3);
  // 16 characters of 8 pixels at zoom 3 span 384 pixels, so the viewport must be wider and taller
  // than that.
  EXPECT_GT(Viewport(w)->width(), 384);
  EXPECT_GT(Viewport(w)->height(), 384);
  EXPECT_TRUE(Sub(w)->parentWidget()->rect().contains(Sub(w)->geometry()));
  EXPECT_FALSE(Sub(w)->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Sub(w)->windowTitle().toStdString(), " Character[無題]");
  // The horizontal ruler's tick of character 1 is drawn 2 pixels in, at x = 24 + 2.
  const QImage ruler = editor->RulerWidget(CMeasureFrame::kHorizontal)->Render();
  const QColor text = editor->palette().color(QPalette::ButtonText);
  // Character 1 starts at 8 × 3 = 24; its tick is two pixels in, so column 26 carries text colour
  // at two heights and column 27 does not.
  EXPECT_EQ(QColor(ruler.pixel(26, 16)), text);
  EXPECT_EQ(QColor(ruler.pixel(26, 12)), text);
  EXPECT_NE(QColor(ruler.pixel(27, 14)), text);
}

TEST_F(CharacterWindow, APenStrokeOfQtEventsDrawsIntoTheBankWithOneUndoStep) {
  app.tool = kToolPen;
  app.colour = 2;
  Window w = Open(doc);
  QWidget* vp = Viewport(w);
  // At zoom 3, x positions 10, 25 and 40 fall on bank columns 3, 8 and 13, all on row 3. Every
  // pixel from 3 to 13 being set shows the moves are joined into a line.
  Mouse(vp, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
  Mouse(vp, QEvent::MouseMove, QPoint(25, 10), Qt::NoButton, Qt::LeftButton);
  Mouse(vp, QEvent::MouseMove, QPoint(40, 10), Qt::NoButton, Qt::LeftButton);
  Mouse(vp, QEvent::MouseButtonRelease, QPoint(40, 10), Qt::LeftButton, Qt::NoButton);
  for (int x = 3; x <= 13; ++x) EXPECT_EQ(doc.Bank().GetPixel(x, 3), 2) << x;
  EXPECT_EQ(doc.Bank().GetPixel(8, 4), 0);
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.IsModified());
  // A modified document adds " *" inside the title's brackets.
  EXPECT_EQ(Sub(w)->windowTitle().toStdString(), " Character[無題 *]");
  // The window shows it, the status bar names the pixel, the rulers mark the pointer.
  Mouse(vp, QEvent::MouseMove, QPoint(40, 10), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(host.status, "Mode = 4bit, CharNo. = 01, Palette = 0, Color = 2");
  EXPECT_EQ(QColor(Editor(w)->ViewWidget()->Render().pixel(40, 10)), QColor(0xAA, 0xAA, 0xAA));
  EXPECT_EQ(w.frame->Ruler(CMeasureFrame::kHorizontal).Marker(), 40);
  EXPECT_EQ(w.frame->Ruler(CMeasureFrame::kVertical).Marker(), 10);
  // One undo clears the whole stroke, so the press, both moves and the release made a single step.
  doc.Undo();
  EXPECT_EQ(doc.Bank().GetPixel(8, 3), 0);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(CharacterWindow, EveryPressOfAQuickPairIsAToolAction) {
  // The window system reports the second press of a quick pair as a double click.
  auto quickPair = [](QWidget* vp, QPoint first, QPoint second) {
    Mouse(vp, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    Mouse(vp, QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton);
    // The second press arrives as MouseButtonDblClick, not as a press, the way the window system
    // reports a quick pair.
    Mouse(vp, QEvent::MouseButtonDblClick, second, Qt::LeftButton, Qt::LeftButton);
    Mouse(vp, QEvent::MouseButtonRelease, second, Qt::LeftButton, Qt::NoButton);
  };
  app.tool = kToolPen;
  app.colour = 2;
  Window w = Open(doc);
  quickPair(Viewport(w), QPoint(10, 10), QPoint(40, 40));  // zoom 3: bank pixels (3, 3), (13, 13)
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 2);
  EXPECT_EQ(doc.Bank().GetPixel(13, 13), 2);
  // One undo removes only the second dot, so each press made its own step.
  doc.Undo();
  EXPECT_EQ(doc.Bank().GetPixel(13, 13), 0);  // two dots, two undo steps
  EXPECT_EQ(doc.Bank().GetPixel(3, 3), 2);

  app.tool = kToolZoom;
  quickPair(Viewport(w), QPoint(10, 10), QPoint(10, 10));
  // Each press of the zoom tool raised the zoom by one, from 3 to 5.
  EXPECT_EQ(w.view->Zoom(), 5);
}

TEST_F(CharacterWindow, ZoomingOutShrinksTheWindowToTheBank) {
  Window w = Open(doc);
  QWidget* vp = Viewport(w);
  Editor(w)->ViewWidget()->setFocus();
  // The x key zooms out one step: 3 to 2, then 2 to 1.
  Key(Editor(w)->ViewWidget(), Qt::Key_X, "x");
  EXPECT_EQ(w.view->Zoom(), 2);
  // The bank is 256 pixels wide: at zoom 2 the viewport is 512 plus one pixel, and at zoom 1 it is
  // 257.
  EXPECT_EQ(vp->size(), QSize(513, 513));  // the whole bank at zoom 2
  Key(Editor(w)->ViewWidget(), Qt::Key_X, "x");
  QApplication::processEvents();
  EXPECT_EQ(w.view->Zoom(), 1);
  EXPECT_EQ(vp->size(), QSize(257, 257));
  // At zoom 1 the whole bank fits, so there is no horizontal scroll bar, and the ruler's extent
  // matches the 257-pixel viewport.
  EXPECT_FALSE(Editor(w)->ViewWidget()->horizontalScrollBar()->isVisible());
  EXPECT_EQ(w.frame->Ruler(CMeasureFrame::kHorizontal).Extent(), 257);
  // The frame may not grow beyond the bank now.
  EXPECT_EQ(Sub(w)->maximumSize(), Sub(w)->size());
}

TEST_F(CharacterWindow, AClosedWindowOpensAgainWhereItWas) {
  doc.SetPathName("/tmp/zq-charview/a.acg", false);
  Window w = Open(doc);
  w.view->SetZoom(6);
  Sub(w)->setGeometry(30, 40, 500, 450);
  w.view->ScrollToPosition(CPoint(60, 90));
  QApplication::processEvents();
  ASSERT_TRUE(w.frame->OnClose());
  // Placement is stored under "WindowStatus", keyed by the document's path.
  const std::string stored = platform->Settings().GetString("WindowStatus", "/tmp/zq-charview/a.acg");
  // The stored edges are left 30, top 40, right 30 + 500 = 530 and bottom 40 + 450 = 490, followed
  // by scroll 60, 90 and zoom 6.
  EXPECT_EQ(stored, "0,1,-1,-1,-1,-1,30,40,530,490,60,90,6,1");
  main->DestroyFrame(w.frame);
  EXPECT_TRUE(host.subs.empty());
  // Reopening the same path restores geometry, zoom and scroll. The scroll bar reads 60, and the
  // ruler's origin moves to -60 with the scroll.
  Window again = Open(doc);
  EXPECT_EQ(Sub(again)->geometry(), QRect(30, 40, 500, 450));
  EXPECT_EQ(again.view->Zoom(), 6);
  EXPECT_EQ(again.view->GetScrollPosition(), CPoint(60, 90));
  EXPECT_EQ(Editor(again)->ViewWidget()->horizontalScrollBar()->value(), 60);
  EXPECT_EQ(again.frame->Ruler(CMeasureFrame::kHorizontal).Origin(), -60);
}

TEST_F(CharacterWindow, CharactersDroppedFromAnotherWindowArePasted) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) other.Bank().SetPixelEx(x, y, 3, false);
  Window source = Open(other);
  Window target = Open(doc);
  // Selection and drop positions are taken in whole 8-pixel characters.
  app.charUnit = true;
  other.SelectRect(0, 0, 7, 7);
  CDataObject data;
  ASSERT_TRUE(other.BeginDrag(data, CPoint(2, 2), source.view));
  // ToMime turns the drag's data object into what Qt would carry between windows.
  std::unique_ptr<QMimeData> mime(CQtPlatform::ToMime(data));
  QWidget* vp = Viewport(target);
  // Over the target: a copy, since the data comes from another document.
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  EXPECT_TRUE(target.view->HasDropFrame());
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  // Ends the source's drag as a copy, so the source keeps its pixels, as checked below.
  source.view->EndDrag(DROPEFFECT_COPY);
  // Bank point (16, 16) on whole cells.
  ASSERT_TRUE(doc.HasSelection());
  EXPECT_EQ(doc.Floating().Rect(), PixelRect(16, 16, 23, 23));
  EXPECT_EQ(doc.Bank().GetPixel(20, 20), 3);
  EXPECT_EQ(other.Bank().GetPixel(4, 4), 3);  // the source keeps its characters
  // The drop outline is removed once the drop is done.
  EXPECT_FALSE(target.view->HasDropFrame());
}

}  // namespace
