// An ".aob" opened through the application into its editor window, an OBJ dragged to a new
// place with the mouse, saved, and found there when the file is opened again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <cstdlib>

#include "app/CCadApp.h"
#include "framework/CMainFrame.h"
#include "gui/CMainWindow.h"
#include "gui/CObjFrameWidget.h"
#include "gui/CQtPlatform.h"
#include "obj/CObjDoc.h"
#include "obj/CObjView.h"
#include "obj/SizeCode.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {
CObjFrameWidget* ObjWindow(CMainWindow& window) {
  for (QMdiSubWindow* sub : window.MdiArea()->subWindowList())
    if (auto* w = qobject_cast<CObjFrameWidget*>(sub->widget())) return w;
  return nullptr;
}
}  // namespace

TEST(ObjApplication, AnObjMovedWithTheMouseIsSavedAtItsNewPlace) {
  test::TempFolder folder("zq-objgui");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  const std::string path = dir + "/hero.aob";
  {
    CObjDoc doc;
    doc.InitNew();
    ObjEntry e;
    e.charNo = 1;
    e.sizeCode = SizeCode::Make(1, 1).value;  // 16 x 16 dots
    doc.AppendEntry(0, e, 0, 0);
    doc.Sequence(0).entries[0].selected = 0;
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }

  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  {
    CMainWindow window;
    CCadApp app;
    window.SetApp(&app);
    app.SetCommandLine({path});
    app.SetProgramFolder(dir);
    app.SetFrameHost(&window);
    ASSERT_TRUE(app.InitInstance());
    QApplication::processEvents();

    ASSERT_EQ(app.ObjDocuments().size(), 1u);
    CObjDoc* doc = app.ObjDocuments().front();
    CObjFrameWidget* w = ObjWindow(window);
    ASSERT_NE(w, nullptr);
    auto* view = dynamic_cast<CObjView*>(w->EditorWidget()->View());
    ASSERT_NE(view, nullptr);
    QWidget* pane = w->EditorWidget()->viewport();

    // The entry's centre in the pane, then a click selects it.
    const CRect logical = view->SequenceToLogical(CRect(0, 0, 16, 16));
    const CPoint scroll = view->GetScrollPosition();
    const QPoint at((logical.left + logical.right) / 2 - scroll.x, (logical.top + logical.bottom) / 2 - scroll.y);
    QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(view->Selection().Count(), 1);

    // Pressed on the selection and moved past the threshold, the view asks for a drag. The
    // offscreen platform cannot run a system drag, so the test plays the window system's part:
    // the data go over the pane and are dropped 8 dots right and 4 down at zoom 2.
    const int zoom = view->Zoom();
    const QPoint to = at + QPoint(8 * zoom, 4 * zoom);
    QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, at);
    view->OnMouseMove(MK_LBUTTON, CPoint(at.x() + 6, at.y()));
    CDataObject data;
    ASSERT_TRUE(view->TakePendingDrag(data));
    std::unique_ptr<QMimeData> mime(CQtPlatform::ToMime(data));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent over(to, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &over);
    EXPECT_EQ(over.dropAction(), Qt::MoveAction);
    QDropEvent drop(QPointF(to), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &drop);
    view->EndDrag(DROPEFFECT_MOVE);
    QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_EQ(doc->Sequence(0).entries[0].x, 8);
    EXPECT_EQ(doc->Sequence(0).entries[0].y, 4);
    EXPECT_EQ(doc->Sequence(0).count, 1);
    EXPECT_TRUE(doc->IsModified());

    // Saved, closed and opened again: the entry is where it was put.
    app.Execute(ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(app.GetMainFrame()->CloseAllFrames());
    QApplication::processEvents();
    EXPECT_TRUE(app.ObjDocuments().empty());
    CObjDoc* again = dynamic_cast<CObjDoc*>(app.OpenDocumentFile(path));
    ASSERT_NE(again, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(again->Sequence(0).count, 1);
    EXPECT_EQ(again->Sequence(0).entries[0].x, 8);
    EXPECT_EQ(again->Sequence(0).entries[0].y, 4);
    EXPECT_NE(ObjWindow(window), nullptr);
    app.ExitInstance();
    window.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}
