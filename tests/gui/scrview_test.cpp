// The screen window on Qt beside a character window: rulers and title of its frame, the
// window fitted on zoom, characters dragged from the character window onto the screen, and a
// pen stroke in a character repainting the screen cells that show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <map>
#include <memory>

#include "../charedit/CadTestServices.h"
#include "app/CScrFrame.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "charedit/CChildFrame.h"
#include "charedit/CadCommands.h"
#include "framework/CMainFrame.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSettingsStore.h"
#include "gui/CMeasureFrameWidget.h"
#include "gui/CQtPlatform.h"
#include "gui/CViewWidget.h"
#include "gui/EditorWidgets.h"
#include "screen/CScrDoc.h"
#include "screen/CScrView.h"
#include "screen/ScreenServices.h"

using namespace zq;

namespace {

// SetUp gives this path to the character document and also makes it link 0 of the screen.
// FindCharacterDocument compares the two by exact string equality.
constexpr const char* kChars = "/tmp/zq-scrview/chars.acg";

// The application between the two documents: the screen finds the character document by its
// path, a changed character reaches the screen, and colours are greys.
struct Link : test::CadTestServices, ICharacterDocuments, IScreenSettings {
  CCadDoc* characters = nullptr;
  CScrDoc* screen = nullptr;
  std::string status;
  // Both documents are built with these services, so their requests and change reports come back
  // to this object.
  ScreenServices Services() { return ScreenServices().Bind(*this); }

  int CurrentTool() override { return tool; }
  void SelectTool(int id) override { tool = id; }
  std::array<int, 5> DefaultWindow(int) override { return {3, 0, 0, 16, 16}; }
  // The change goes to the base test services first and is then forwarded to the screen document.
  // The pen-stroke test relies on this forward to see screen cells repainted.
  void CharacterChanged(const std::string& path, int number) override {
    test::CadTestServices::CharacterChanged(path, number);
    if (screen) screen->OnCharacterChanged(path, number);
  }
  CCadDoc* FindCharacterDocument(const std::string& path) override {
    // The comparison is exact and case-sensitive. Any other path, or a call made before SetUp
    // stores the document, yields null.
    return characters && path == characters->GetPathName() ? characters : nullptr;
  }
  bool PaletteColors(const std::string&, std::array<uint32_t, 256>& colours) override {
    // Index i gets grey (i mod 16) * 0x111111. For example, index 9 gives 0x999999, which is the
    // grey9 that the pen test looks for, and index 25 gives the same grey.
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = uint32_t(i % 16) * 0x111111u;
    return true;
  }
  ScreenWindowDefaults DefaultScreenWindow() override { return ScreenWindowDefaults{3, 0, 0, 20, 18}; }
  // Only the latest text is kept; the first test reads it after one mouse move.
  void SetStatusText(const std::string& text) override { status = text; }
};

// Each frame the main frame creates goes into its own MDI subwindow. The frame-to-subwindow map is
// how the tests reach a frame's editor widget and title.
struct EditorHost : IFrameHost {
  QMdiArea* area = nullptr;
  std::map<CFrameWnd*, QMdiSubWindow*> subs;
  void FrameCreated(CFrameWnd* frame) override {
    QWidget* editor = CreateEditorWidget(frame, frame->GetActiveView());
    // ASSERT_NE in a void function returns only from FrameCreated, so a failed editor leaves the
    // frame with no entry in subs.
    ASSERT_NE(editor, nullptr);
    QMdiSubWindow* sub = area->addSubWindow(editor);
    sub->show();
    subs[frame] = sub;
  }
  void FrameDestroying(CFrameWnd* frame) override {
    auto it = subs.find(frame);
    if (it == subs.end()) return;
    // The subwindow owns the editor widget added through addSubWindow, so deleting it removes
    // both. Frames that were never added are ignored.
    delete it->second;
    subs.erase(it);
  }
  void FrameActivated(CFrameWnd*) override {}
  void FrameTitleChanged(CFrameWnd* frame) override {
    // The count check keeps operator[] from inserting an empty entry for a frame that has no
    // subwindow.
    if (subs.count(frame)) subs[frame]->setWindowTitle(QString::fromStdString(frame->GetTitle()));
  }
};

// Passes everything to the window and records what the view asks to repaint.
struct RecordingHost : IViewHost {
  IViewHost* window = nullptr;
  std::vector<CRect> invalidated;
  int all = 0;
  // A null rectangle means the whole view. It is counted in all rather than recorded, and either
  // kind is still passed to the real window so painting continues.
  void Invalidate(const CRect* r) override {
    if (r)
      invalidated.push_back(*r);
    else
      ++all;
    window->Invalidate(r);
  }
  CSize ClientSize() const override { return window->ClientSize(); }
  void ScrollStateChanged() override { window->ScrollStateChanged(); }
  void SetCursorShape(int shape) override { window->SetCursorShape(shape); }
  void SetMouseCapture(bool on) override { window->SetMouseCapture(on); }
};

// The event is delivered synchronously. button is the button whose state changed, and buttons are
// those held afterwards, so a drag move passes NoButton together with LeftButton.
void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

ScrCell CellOf(int character, int palette = 0) {
  ScrCell c;
  c.character = uint16_t(character);
  c.palette = uint8_t(palette);
  return c;
}

// Members are built in declaration order, so the platform and link exist before the documents bind
// their services. TearDown destroys the main frame first, so its frames go while host, area and
// documents still exist.
struct ScreenWindow : ::testing::Test {
  ScopedScriptedPlatform platform;
  Link link;
  CCadDoc chars{link.Services()};
  CScrDoc screen{link.Services()};
  QMdiArea area;
  EditorHost host;
  std::unique_ptr<CMainFrame> main;
  CChildFrame* charFrame = nullptr;
  CCadView* charView = nullptr;
  CScrFrame* scrFrame = nullptr;
  CScrView* scrView = nullptr;

  void SetUp() override {
    area.resize(1100, 900);
    area.show();
    host.area = &area;
    main = std::make_unique<CMainFrame>();
    main->SetHost(&host);
    ASSERT_TRUE(chars.CreateNew(kBankFourBit));
    chars.SetPathName(kChars, false);
    chars.SetRelatedPalette("/tmp/zq-scrview/greys.acl");
    link.characters = &chars;
    link.screen = &screen;
    screen.CreateNew();
    // The 32 x 32 map set here is what the zoom-out step later sees as 257 pixels at zoom 1.
    ASSERT_TRUE(screen.SetModes(32, 32, false, 2));
    screen.SetLinkPath(0, kChars);
    screen.RefreshColorTable();
    screen.ComposeAll();
    screen.SetPathName("/tmp/zq-scrview/a.asc", false);
    // The flag is cleared after the path is set, so the first title check sees no " *".
    screen.SetModifiedFlag(false);
  }
  void TearDown() override { main.reset(); }

  // The view is attached before AddFrame, whose FrameCreated builds the editor widget for it.
  // OnInitialUpdate runs only once that widget exists.
  void OpenCharacters() {
    auto f = std::make_unique<CChildFrame>();
    f->SetDocument(&chars);
    charView = static_cast<CCadView*>(f->AddView(std::make_unique<CCadView>()));
    charView->AttachDocument(&chars);
    charFrame = static_cast<CChildFrame*>(main->AddFrame(std::move(f)));
    charView->OnInitialUpdate();
  }
  void OpenScreen() {
    auto f = std::make_unique<CScrFrame>();
    f->SetDocument(&screen);
    scrView = static_cast<CScrView*>(f->AddView(std::make_unique<CScrView>()));
    scrView->AttachDocument(&screen);
    scrFrame = static_cast<CScrFrame*>(main->AddFrame(std::move(f)));
    scrView->OnInitialUpdate();
    // Pending events let the subwindow show and take its size before any test measures the
    // viewport.
    QApplication::processEvents();
  }
  CMeasureFrameWidget* Editor(CFrameWnd* frame) {
    // subs[frame] inserts a null entry for an unknown frame and then fails on ->widget().
    // qobject_cast returns null if the widget is not a CMeasureFrameWidget.
    return qobject_cast<CMeasureFrameWidget*>(host.subs[frame]->widget());
  }
  QWidget* Viewport(CFrameWnd* frame) { return Editor(frame)->ViewWidget()->viewport(); }
};

TEST_F(ScreenWindow, TheScreenFrameHasRulersItsTitleAndShrinksOnZoomOut) {
  OpenScreen();
  CMeasureFrameWidget* editor = Editor(scrFrame);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(host.subs[scrFrame]->windowTitle().toStdString(), "[4bit] Screen[a.asc]");
  screen.SetModifiedFlag(true);
  screen.UpdateAllViews(nullptr, kScrHintTitle);
  EXPECT_EQ(host.subs[scrFrame]->windowTitle().toStdString(), "[4bit] Screen[a.asc *]");
  // The default 20 x 18 cells at zoom 3, fitted to the map as far as the main window allows.
  EXPECT_EQ(scrView->Zoom(), 3);
  // At zoom 3 a cell is 24 pixels, so 20 x 18 cells make 480 x 432. The strict "greater than"
  // checks show the window was fitted beyond that default.
  EXPECT_GT(Viewport(scrFrame)->width(), 480);
  EXPECT_GT(Viewport(scrFrame)->height(), 432);
  QMdiSubWindow* sub = host.subs[scrFrame];
  EXPECT_TRUE(sub->parentWidget()->rect().contains(sub->geometry()));
  const CRulerBar& h = scrFrame->Ruler(CMeasureFrame::kHorizontal);
  // The unit is 8 pixels per cell times zoom 3, giving 24. The extent is 32 cells * 24 + 1 = 769.
  EXPECT_EQ(h.Unit(), 24);
  EXPECT_EQ(h.Extent(), 32 * 24 + 1);
  EXPECT_EQ(h.LabelInterval(), 1);
  // Zoom 1 shows the whole 32 x 32 map: the window shrinks to it, the rulers follow.
  Editor(scrFrame)->ViewWidget()->setFocus();
  // Two X key presses sent to the focused view widget take the zoom from 3 to 1.
  for (int i = 0; i < 2; ++i) {
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(Editor(scrFrame)->ViewWidget(), &x);
  }
  QApplication::processEvents();
  EXPECT_EQ(scrView->Zoom(), 1);
  // At zoom 1 the map is 32 * 8 + 1 = 257 pixels on each side, and the labels fall every 8 cells.
  EXPECT_EQ(Viewport(scrFrame)->size(), QSize(257, 257));
  EXPECT_EQ(h.Unit(), 8);
  EXPECT_EQ(h.LabelInterval(), 8);
  EXPECT_EQ(h.Extent(), 257);
  // The pointer is marked and the cell named.
  Mouse(Viewport(scrFrame), QEvent::MouseMove, QPoint(20, 30), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(h.Marker(), 20);
  EXPECT_EQ(scrFrame->Ruler(CMeasureFrame::kVertical).Marker(), 30);
  EXPECT_EQ(link.status, "CharNo. = 00, Palette = 0");
}

TEST_F(ScreenWindow, AClosedScreenWindowOpensAgainWhereItWasAndTakesItsRecord) {
  OpenScreen();
  scrView->SetZoomAt(5, CPoint(100, 100));
  host.subs[scrFrame]->setGeometry(40, 30, 400, 350);
  scrView->SetGrid(false);
  QApplication::processEvents();
  const CPoint scroll = scrView->GetScrollPosition();
  platform->QueueAnswer(IDNO);  // the link was never saved: keep it unsaved
  ASSERT_TRUE(scrFrame->OnClose());
  main->DestroyFrame(scrFrame);
  // Closing stores the window state under the screen's path. Reopening restores geometry, zoom,
  // grid and scroll, then deletes the record.
  EXPECT_TRUE(platform->Settings().HasValue("WindowStatus", "/tmp/zq-scrview/a.asc"));
  OpenScreen();
  EXPECT_EQ(host.subs[scrFrame]->geometry(), QRect(40, 30, 400, 350));
  EXPECT_EQ(scrView->Zoom(), 5);
  EXPECT_FALSE(scrView->Grid());
  EXPECT_EQ(scrView->GetScrollPosition(), scroll);
  EXPECT_FALSE(platform->Settings().HasValue("WindowStatus", "/tmp/zq-scrview/a.asc"));
}

TEST_F(ScreenWindow, CharactersDraggedFromTheCharacterWindowLandOnTheScreen) {
  OpenCharacters();
  OpenScreen();
  // Characters 0x21 and 0x22 (cells (1, 1) and (2, 1)) selected in whole cells, grabbed at
  // their top-left pixel.
  link.charUnit = true;
  // With charUnit set and 8-pixel cells, bank pixels (8,8)-(23,15) cover cells 1 and 2 of row 1.
  // In numbers, 8/8 = 1, 23/8 = 2 and 15/8 = 1.
  chars.SelectRect(8, 8, 23, 15);
  CDataObject data;
  ASSERT_TRUE(chars.BeginDrag(data, CPoint(8, 8), charView));
  // The MIME data is owned here and shared by both the enter event and the drop event.
  std::unique_ptr<QMimeData> mime(CQtPlatform::ToMime(data));
  QWidget* vp = Viewport(scrFrame);
  // At 24 pixels per cell, (122, 146) lies 2 pixels inside cell (5, 6).
  const QPoint at(5 * 24 + 2, 6 * 24 + 2);  // cell (5, 6)
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &enter);
  ASSERT_TRUE(enter.isAccepted());
  // Both copy and move are offered, and the screen picks copy, so the character window keeps its
  // characters.
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  // The target is two cells wide, matching the two selected characters.
  EXPECT_EQ(scrView->DragTarget(), PixelRect(5, 6, 6, 6));
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &drop);
  EXPECT_TRUE(drop.isAccepted());
  // The source is told the drop copied. The floating cells are then committed, and only after that
  // does Cell() report them.
  charView->EndDrag(DROPEFFECT_COPY);
  screen.CommitFloating();
  EXPECT_EQ(screen.Cell(5, 6).character, 0x21);
  EXPECT_EQ(screen.Cell(6, 6).character, 0x22);
  EXPECT_TRUE(screen.Cell(7, 6).clear);
  // The character window keeps its characters and its selection.
  EXPECT_TRUE(chars.HasSelection());
  EXPECT_FALSE(chars.IsDragRunning());
}

TEST_F(ScreenWindow, APenStrokeInACharacterRepaintsTheScreenCellsThatShowIt) {
  // Character 1 is placed in two cells and character 2 in cell (2, 2) as a control that the stroke
  // must not touch.
  screen.SetCell(0, 0, CellOf(1));
  screen.SetCell(5, 7, CellOf(1));
  screen.SetCell(2, 2, CellOf(2));
  OpenCharacters();
  OpenScreen();
  RecordingHost recorder;
  recorder.window = Editor(scrFrame)->ViewWidget();
  // The recorder sits between the view and its widget, so invalidations are logged but still reach
  // the widget.
  scrView->SetHost(&recorder);
  const QImage before = Editor(scrFrame)->ViewWidget()->Render();
  // Draw colour 9 across character 1 (bank pixels 8-15 of row 0) at zoom 3.
  link.tool = kToolPen;
  link.colour = 9;
  QWidget* cvp = Viewport(charFrame);
  // At zoom 3, bank pixel 8 of row 0 lies at (25, 1) and pixel 15 at (46, 1).
  Mouse(cvp, QEvent::MouseButtonPress, QPoint(8 * 3 + 1, 1), Qt::LeftButton, Qt::LeftButton);
  Mouse(cvp, QEvent::MouseMove, QPoint(15 * 3 + 1, 1), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(recorder.invalidated.empty());  // the screen follows when the stroke ends
  Mouse(cvp, QEvent::MouseButtonRelease, QPoint(15 * 3 + 1, 1), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(chars.Bank().GetPixel(12, 0), 9);
  ASSERT_FALSE(recorder.invalidated.empty());
  // Only rectangles were asked for, never a whole-view repaint.
  EXPECT_EQ(recorder.all, 0);
  // What was repainted covers both cells of character 1 and nothing outside their span.
  CRect repainted;
  // The union must reach from (0, 0) to the far corner of cell (5, 7), which is (144, 192), with
  // at most 5 pixels of slack.
  for (const CRect& r : recorder.invalidated) repainted.Union(r);
  EXPECT_LE(repainted.left, 0);
  EXPECT_LE(repainted.top, 0);
  EXPECT_GE(repainted.right, 6 * 24);
  EXPECT_GE(repainted.bottom, 8 * 24);
  EXPECT_LE(repainted.right, 6 * 24 + 5);
  EXPECT_LE(repainted.bottom, 8 * 24 + 5);
  // Those cells show the new pixels; cell (2, 2) and the rest stay as they were.
  scrView->SetHost(Editor(scrFrame)->ViewWidget());
  const QImage after = Editor(scrFrame)->ViewWidget()->Render();
  const QColor grey9(0x99, 0x99, 0x99);
  // Pixel (13, 1) at zoom 3 is bank pixel 4 of the character shown in cell (0, 0), now colour 9,
  // which is grey 0x999999. The next check samples the same spot in cell (5, 7).
  EXPECT_EQ(QColor(after.pixel(4 * 3 + 1, 1)), grey9);
  EXPECT_EQ(QColor(after.pixel(5 * 24 + 4 * 3 + 1, 7 * 24 + 1)), grey9);
  EXPECT_NE(QColor(before.pixel(5 * 24 + 4 * 3 + 1, 7 * 24 + 1)), grey9);
  // The samples are the centre of cell (2, 2), the centre of cell (10, 10) and a point in cell (3,
  // 3).
  for (QPoint p :
       {QPoint(2 * 24 + 12, 2 * 24 + 12), QPoint(10 * 24 + 12, 10 * 24 + 12), QPoint(3 * 24 + 13, 3 * 24 + 4)})
    EXPECT_EQ(after.pixel(p), before.pixel(p)) << p.x() << "," << p.y();
}

}  // namespace
