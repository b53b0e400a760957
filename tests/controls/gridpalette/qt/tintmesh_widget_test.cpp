// The Qt widget on the offscreen platform: clicks, Ctrl marks, clipboard and drags between
// grids, the single-cell drag timer on Qt's timers, and what the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "controls/gridpalette/qt/CTintmeshWidget.h"

namespace zq {
namespace {

// A widget whose drags are delivered straight to `target` (which may be itself) as the
// window system would: enter, move and drop at `dropAt`.
class DragWidget : public CTintmeshWidget {
public:
  // Receiver of the drop. When null, the drag is only counted and recorded, and it returns
  // IgnoreAction.
  CTintmeshWidget* target = nullptr;
  QPoint dropAt;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int drags = 0;
  QByteArray lastData;

protected:
  Qt::DropAction ExecDrag(QDrag* drag) override {
    ++drags;
    const QMimeData* mime = drag->mimeData();
    // Payload of the drag under the grid's own format name, kept for the tests to inspect.
    lastData = mime->data("ZQ.Colors2");
    if (!target) return Qt::IgnoreAction;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(dropAt, actions, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    // As in a real drag loop, a target that refuses the enter gets neither move nor drop.
    if (!enter.isAccepted()) return Qt::IgnoreAction;
    QDragMoveEvent move(dropAt, actions, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(dropAt), actions, mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    // The action the target chose on dropping, so the source can tell a copy from a move.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }
};

// 16 x 16 cells of 10 pixels from (2, 2); cell i has colour 0x100 + i, display 0x200 + i.
void SetUpGrid(CTintmeshWidget& w) {
  // 2-pixel border each side plus 16 cells of 10: 2 + 160 + 2 = 164.
  w.resize(164, 164);
  w.SetStyle(0);
  w.SetPaletteSize(256);
  w.SetViewPort(16, 16, 0);
  w.SetEnableLineDraw(true);
  for (short i = 0; i < 256; ++i) {
    w.SetPalette(i, 0x100 + i);
    w.SetWindowsPalette(i, 0x200 + i);
  }
}

// For example, Centre(1, 1) is (17, 17), inside cell (1, 1), which spans 12..21.
QPoint Centre(int column, int row) { return QPoint(2 + 10 * column + 5, 2 + 10 * row + 5); }

void Mouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, buttons, mods);
  QApplication::sendEvent(&w, &e);
}

// After the release no button is held, so the buttons state is NoButton.
void Click(QWidget& w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
  Mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
}

// Runs a local event loop so Qt timers, such as the drag-hold timer, fire during the wait.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Cell (1, 1) is index 1 * 16 + 1 = 17. One click gives both the ClickPalette and Click signals
// and selects it.
TEST(TintmeshWidget, ClickingACellSignalsAndShowsTheCursorFrame) {
  CTintmeshWidget w;
  SetUpGrid(w);
  w.SetWindowsPalette(17, int32_t(RGB(90, 150, 30)));
  std::vector<int> clicks;
  int plainClicks = 0;
  QObject::connect(&w, &CTintmeshWidget::ClickPalette, [&](short i) { clicks.push_back(i); });
  QObject::connect(&w, &CTintmeshWidget::Click, [&] { ++plainClicks; });
  Click(w, Centre(1, 1));
  EXPECT_EQ(clicks, std::vector<int>{17});
  EXPECT_EQ(plainClicks, 1);
  EXPECT_EQ(w.GetSelection(0), 17);

  const QImage img = w.Render();
  ASSERT_EQ(img.width(), 164);
  EXPECT_EQ(img.pixel(16, 16) & 0xFFFFFF, 0x5A961Eu);  // the cell's colour
  EXPECT_EQ(img.pixel(11, 16) & 0xFFFFFF, 0x000000u);  // its frame: black, white, white, black
  EXPECT_EQ(img.pixel(12, 16) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(14, 16) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(img.pixel(100, 12) & 0xFFFFFF, 0xC0C0C0u);  // the row frame of line draw
}

// Dragging from (1, 1) to (3, 1) selects 17..19. A Ctrl-click inside the range marks the whole
// range but not its neighbours 16 and 20, and a second Ctrl-click clears it.
TEST(TintmeshWidget, DraggedRangeIsCtrlMarkedAsOne) {
  CTintmeshWidget w;
  SetUpGrid(w);
  Mouse(w, QEvent::MouseButtonPress, Centre(1, 1), Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, Centre(3, 1), Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, Centre(3, 1), Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(w.IsSelect(2, 1));
  Click(w, Centre(2, 1), Qt::ControlModifier);
  for (short i = 16; i <= 20; ++i) EXPECT_EQ(w.GetFlag(i), (i >= 17 && i <= 19) ? 1 : 0) << i;
  Click(w, Centre(2, 1), Qt::ControlModifier);
  for (short i = 17; i <= 19; ++i) EXPECT_EQ(w.GetFlag(i), 0);
}

// Copied reports left, top, width and height. Paste at (5, 5) puts the source's (1, 1) at 85 and
// its (2, 2) at 102, so both colour arrays travel: 0x100 + 17 and 0x200 + 34.
TEST(TintmeshWidget, CopyOnOneGridPastesBothColoursIntoAnother) {
  CTintmeshWidget a, b;
  SetUpGrid(a);
  SetUpGrid(b);
  // b is zeroed so that pasted values are the only nonzero ones.
  for (short i = 0; i < 256; ++i) b.SetPalette(i, 0), b.SetWindowsPalette(i, 0);
  std::vector<int> copied, pasted;
  QObject::connect(&a, &CTintmeshWidget::Copied, [&](short l, short t, short cw, short ch) {
    copied = {l, t, cw, ch};
  });
  QObject::connect(&b, &CTintmeshWidget::Pasted, [&](short x, short y) { pasted = {x, y}; });
  ASSERT_TRUE(a.SetSelections(1, 1, 2, 2));
  ASSERT_TRUE(a.CopyToClipboard());
  EXPECT_EQ(copied, (std::vector<int>{1, 1, 2, 2}));
  ASSERT_TRUE(b.CanPaste());
  ASSERT_TRUE(b.Paste(5, 5));
  EXPECT_EQ(pasted, (std::vector<int>{5, 5}));
  EXPECT_EQ(b.GetPalette(5 + 5 * 16), 0x100 + 17);
  EXPECT_EQ(b.GetWindowsPalette(6 + 6 * 16), 0x200 + 34);
}

// Grabbing (2, 1), the second of cells 17-18, and dropping on (6, 6) pastes at (5, 6), keeping the
// grabbed cell under the drop point.
TEST(TintmeshWidget, SelectionDraggedOntoAnotherGridLandsThere) {
  DragWidget a;
  CTintmeshWidget b;
  SetUpGrid(a);
  SetUpGrid(b);
  for (short i = 0; i < 256; ++i) b.SetPalette(i, 0), b.SetWindowsPalette(i, 0);
  std::vector<int> pasted;
  QObject::connect(&b, &CTintmeshWidget::Pasted, [&](short x, short y) { pasted = {x, y}; });
  a.target = &b;
  a.dropAt = Centre(6, 6);
  ASSERT_TRUE(a.SetSelections(1, 1, 2, 1));
  Mouse(a, QEvent::MouseButtonPress, Centre(2, 1), Qt::LeftButton, Qt::LeftButton);
  Mouse(a, QEvent::MouseMove, Centre(2, 1) + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(a.drags, 1);
  // 8 bytes per cell plus 32, as the single-cell drag also shows (8 + 32). The first 4 bytes, low
  // byte first, are the source's Identity.
  ASSERT_EQ(a.lastData.size(), 8 * 2 + 32);
  EXPECT_EQ(uint32_t(uint8_t(a.lastData[0]) | uint8_t(a.lastData[1]) << 8 | uint8_t(a.lastData[2]) << 16 |
                     uint32_t(uint8_t(a.lastData[3])) << 24),
            a.Core().Identity());
  EXPECT_EQ(pasted, (std::vector<int>{5, 6}));  // the grabbed cell is the run's second
  EXPECT_EQ(b.GetPalette(5 + 6 * 16), 0x100 + 17);
  EXPECT_EQ(b.GetWindowsPalette(6 + 6 * 16), 0x200 + 18);
  EXPECT_EQ(a.GetPalette(17), 0x100 + 17);  // the source keeps its cells
}

// Dragging 2..4 by its middle cell onto cell 9 inserts the run at 8..10; the cells after it close
// the gap. mapping[8] = 2 matches cell 8 now holding cell 2's colour, so entry i names the old
// cell now at i.
TEST(TintmeshWidget, InsertMoveWithinOneGridSignalsTheMapping) {
  DragWidget w;
  SetUpGrid(w);
  w.SetEnableInsertMode(true);
  w.SetSelectMode(1);
  w.target = &w;
  w.dropAt = Centre(9, 0);
  ASSERT_TRUE(w.SetSelections(2, 0, 4, 0));
  QList<qint32> mapping;
  QObject::connect(&w, &CTintmeshWidget::Moved, [&](const QList<qint32>& m) { mapping = m; });
  Mouse(w, QEvent::MouseButtonPress, Centre(3, 0), Qt::LeftButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseMove, Centre(3, 0) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(w.drags, 1);
  ASSERT_EQ(mapping.size(), 256);
  EXPECT_EQ(mapping[2], 5);
  EXPECT_EQ(mapping[8], 2);
  EXPECT_EQ(mapping[10], 4);
  EXPECT_EQ(w.GetPalette(8), 0x100 + 2);
}

// Waiting 650 ms, past the half-second hold, makes a single cell draggable: cell (4, 4) = 68. Byte
// 24 of the payload is the low byte of its colour 0x144, 0x44.
TEST(TintmeshWidget, HoldingHalfASecondOnACellMakesItDraggable) {
  DragWidget w;
  SetUpGrid(w);
  Mouse(w, QEvent::MouseButtonPress, Centre(4, 4), Qt::LeftButton, Qt::LeftButton);
  Wait(650);
  Mouse(w, QEvent::MouseMove, Centre(4, 4) + QPoint(25, 0), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(w.drags, 1);
  ASSERT_EQ(w.lastData.size(), 8 + 32);
  EXPECT_EQ(uint8_t(w.lastData[24]), 0x100 + 68 - 256);  // colour 0x144, low byte first
  EXPECT_EQ(uint8_t(w.lastData[25]), 0x01);
}

// The default style is 60. setProperty returns true for these names, and the values reach the
// getters.
TEST(TintmeshWidget, PropertiesAreReachableByName) {
  CTintmeshWidget w;
  EXPECT_EQ(w.property("style").toInt(), 60);
  EXPECT_TRUE(w.setProperty("style", 0x11));
  EXPECT_EQ(w.GetStyle(), 0x11);
  EXPECT_TRUE(w.property("EnableShadowPalette").toBool());
  EXPECT_TRUE(w.setProperty("SelectMode", 1));
  EXPECT_EQ(w.GetSelectMode(), 1);
  EXPECT_TRUE(w.setProperty("EnableLineDraw", true));
  EXPECT_TRUE(w.GetEnableLineDraw());
}

}  // namespace
}  // namespace zq
