// The OBJ editor window on Qt: the sequence bar bound to its frame, the two panes beside each
// other, a click in the entry list selecting in the editor, Tab moving between the panes, and
// the window sized by the frame's placement.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <cstdlib>

#include "../obj/ObjEditorTestSupport.h"
#include "gui/CObjFrameWidget.h"

using namespace zq;
using namespace zq::test;

namespace {

struct ObjFrameWidgetTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeViewHost host;
  CObjDoc doc{link.Services()};
  std::unique_ptr<CObjFrame> frame = std::make_unique<CObjFrame>(&host);
  CObjView* view = nullptr;
  QMdiArea area;
  QMdiSubWindow* sub = nullptr;
  CObjFrameWidget* widget = nullptr;

  // As the document type makes a frame: the window comes before the view's first update.
  void Open() {
    frame->SetDocument(&doc);
    view = static_cast<CObjView*>(frame->AddView(std::make_unique<CObjView>(&host)));
    view->AttachDocument(&doc);
    QWidget* w = CreateObjFrameWidget(frame.get(), view);
    ASSERT_NE(w, nullptr);
    widget = qobject_cast<CObjFrameWidget*>(w);
    area.resize(1200, 900);
    area.show();
    sub = area.addSubWindow(w);
    sub->show();
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
    QApplication::processEvents();
  }
  void TearDown() override {
    if (frame) frame->OnDestroy();
    delete sub;
  }
  QStringList Lines() const {
    QStringList l;
    for (int i = 0; i < widget->SequenceList()->count(); ++i) l << widget->SequenceList()->itemText(i);
    return l;
  }
};

TEST_F(ObjFrameWidgetTest, BarFollowsTheFrameAndAClickInTheListSelects) {
  FillSequences(doc, 2);
  doc.AppendEntry(0, Entry(7, 8, 8), 0, 0);
  Unselect(doc);
  Open();
  EXPECT_EQ(Lines(), (QStringList{"*OBJ0", "OBJ1"}));
  EXPECT_EQ(widget->SequenceList()->currentIndex(), 0);
  EXPECT_TRUE(widget->TreeCheck()->isChecked());
  for (const char* text : {"<", ">", "Add", "Delete", "Window"}) EXPECT_NE(widget->Button(text), nullptr) << text;

  // The frame's placement sized the child window: the whole area at zoom 2 beside the list.
  EXPECT_EQ(widget->EditorWidget()->width() + widget->TreeWidget()->width(), 512 + 210 - 2);
  EXPECT_EQ(widget->TreeWidget()->width(), 210);
  // The artist may widen the list to read whole rows.
  auto* splitter = widget->findChild<QSplitter*>();
  ASSERT_NE(splitter, nullptr);
  splitter->setSizes({200, 500});
  EXPECT_EQ(widget->TreeWidget()->width(), 500);
  splitter->setSizes({510, 210});

  widget->Button(">")->click();
  EXPECT_EQ(frame->Sequence(), 1);
  EXPECT_EQ(Lines(), (QStringList{"OBJ0", "*OBJ1"}));
  EXPECT_EQ(widget->SequenceList()->currentIndex(), 1);
  widget->SequenceList()->activated(0);
  EXPECT_EQ(frame->Sequence(), 0);

  // Row 1 of the list is the sequence's second entry.
  QTest::mouseClick(widget->TreeWidget()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 16 + 8));
  EXPECT_EQ(view->Selection().Indices(), std::vector<int>{1});
  EXPECT_EQ(doc.Sequence(0)[1].charNo, 7);

  const QImage list = static_cast<CViewWidget*>(widget->TreeWidget())->Render();
  EXPECT_EQ(list.pixel(100, 16 + 2) & 0xFFFFFF, ColorRefToPixel(host.options.highlight));
  EXPECT_EQ(list.pixel(100, 2) & 0xFFFFFF, ColorRefToPixel(host.options.window));

  widget->TreeCheck()->setChecked(false);
  EXPECT_FALSE(frame->TreeShown());
  EXPECT_FALSE(widget->TreeWidget()->isVisible());

  if (const char* dir = std::getenv("ZQ_SCREENSHOT_DIR")) sub->grab().save(QString(dir) + "/objframe.png");
}

TEST_F(ObjFrameWidgetTest, TabMovesTheFocusBetweenThePanes) {
  doc.AppendEntry(0, Entry(1, 0, 0), 0, 0);
  Open();
  area.setActiveSubWindow(sub);
  widget->EditorWidget()->setFocus();
  QApplication::processEvents();
  QTest::keyClick(widget->EditorWidget(), Qt::Key_Tab);
  EXPECT_EQ(frame->FocusedPane(), CObjFrame::kTreePane);
  EXPECT_EQ(frame->GetActiveView(), frame->Tree());
  QTest::keyClick(widget->TreeWidget(), Qt::Key_Tab);
  EXPECT_EQ(frame->FocusedPane(), CObjFrame::kEditorPane);
  EXPECT_EQ(frame->GetActiveView(), view);
}

TEST_F(ObjFrameWidgetTest, OnlyObjFramesGetTheWindow) {
  CFrameWnd plain;
  EXPECT_EQ(CreateObjFrameWidget(&plain, nullptr), nullptr);
  EXPECT_EQ(ObjEditorViewWidget(nullptr), nullptr);
}

}  // namespace
