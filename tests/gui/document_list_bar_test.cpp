// The document list bar and the character palette window on the offscreen platform: what the
// dock lists and does on a click, its shown state kept with the model's, and the palette
// window's drop-down list kept with its document both ways.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QTreeWidget>
#include <memory>

#include "app/CDocumentListModel.h"
#include "chardata/CCharPainter.h"
#include "charedit/CCadDoc.h"
#include "charedit/CChrPaletteDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "charedit/CChrPaletteView.h"
#include "gui/CChrPaletteFrameWidget.h"
#include "gui/CDocumentListBar.h"
#include "gui/CViewWidget.h"

using namespace zq;

namespace {

TEST(DocumentListBar, ShowsTheEntriesInOneFileNameColumnAndActivatesOnClick) {
  QMainWindow main;
  CDocumentListModel model;
  std::vector<std::string> activated;
  model.SetActivator([&](const std::string& p) { activated.push_back(p); });
  // The bar is a child of the main window, which deletes it.
  auto* bar = new CDocumentListBar(model, &main);
  EXPECT_EQ(bar->windowTitle(), "DocumentList");
  // The dock may not be placed in any dock area.
  EXPECT_EQ(bar->allowedAreas(), Qt::NoDockWidgetArea);
  // Two paths share the name same.acg. The list shows only file names, so both rows read the same.
  model.Refresh({"/one/same.acg", "/two/same.acg", "/w/map.asc", "/w/walk.aob"});

  QTreeWidget* list = bar->List();
  EXPECT_EQ(list->headerItem()->text(0), "FileName");
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "same.acg");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "same.acg");
  EXPECT_EQ(list->topLevelItem(2)->text(0), "map.asc");
  // Each kind has its own picture.
  const QImage c = list->topLevelItem(0)->icon(0).pixmap(16, 16).toImage();
  const QImage s = list->topLevelItem(2)->icon(0).pixmap(16, 16).toImage();
  const QImage o = list->topLevelItem(3)->icon(0).pixmap(16, 16).toImage();
  EXPECT_FALSE(c.isNull());
  EXPECT_NE(c, s);
  EXPECT_NE(s, o);

  // A single click and a double click both activate their row's full path, which tells the two
  // same.acg rows apart.
  emit list->itemClicked(list->topLevelItem(1), 0);
  emit list->itemDoubleClicked(list->topLevelItem(0), 0);
  EXPECT_EQ(activated, (std::vector<std::string>{"/two/same.acg", "/one/same.acg"}));

  // The old path is given in a different case from the listed "/w/map.asc", yet it still renames
  // that row, which keeps its place.
  model.Rename("/W/MAP.asc", "/w/level.asc");
  EXPECT_EQ(list->topLevelItem(2)->text(0), "level.asc");
}

TEST(DocumentListBar, FollowsTheShownStateAndItsCloseButtonHidesIt) {
  QMainWindow main;
  CDocumentListModel model;
  auto* bar = new CDocumentListBar(model, &main);
  main.addDockWidget(Qt::RightDockWidgetArea, bar);
  bar->setFloating(true);
  main.show();
  // Brings the bar in line with the model's shown state before the first check.
  bar->SyncFromModel();
  EXPECT_TRUE(bar->isVisible());
  model.SetShown(false);
  EXPECT_FALSE(bar->isVisible());
  model.SetShown(true);
  EXPECT_TRUE(bar->isVisible());
  // Closing the dock clears the model's shown state as well as hiding the bar.
  bar->close();
  EXPECT_FALSE(model.Shown());
  EXPECT_FALSE(bar->isVisible());
}

// A character palette window of its own: one character document, the frame, view and widget.
struct PaletteWindow : ::testing::Test {
  CCadDoc a, b;
  std::unique_ptr<CChrPaletteDoc> doc;
  std::unique_ptr<CChrPaletteFrm> frame;
  CChrPaletteView* view = nullptr;
  std::unique_ptr<CChrPaletteFrameWidget> widget;

  void SetUp() override {
    // Makes two character documents, with paths that the palette document can list and look up.
    ASSERT_TRUE(a.CreateNew(2));
    ASSERT_TRUE(b.CreateNew(2));
    a.SetPathName("/w/a.acg", false);
    b.SetPathName("/w/b.acg", false);
    ChrPaletteSources sources;
    // Maps a path to one of the two documents, and to null for any other path.
    sources.find = [this](const std::string& p) -> CCadDoc* {
      if (p == a.GetPathName()) return &a;
      return p == b.GetPathName() ? &b : nullptr;
    };
    sources.paths = [this] { return std::vector<std::string>{a.GetPathName(), b.GetPathName()}; };
    doc = std::make_unique<CChrPaletteDoc>(sources);
    frame = std::make_unique<CChrPaletteFrm>();
    frame->SetDocument(doc.get());
    // AddView takes ownership of the view; the fixture keeps only a plain pointer to it.
    view = static_cast<CChrPaletteView*>(frame->AddView(std::make_unique<CChrPaletteView>()));
    view->AttachDocument(doc.get());
    // The document and view are readied before the widget is built over the frame and view.
    ASSERT_TRUE(doc->OnNewDocument());
    view->OnInitialUpdate();
    widget = std::make_unique<CChrPaletteFrameWidget>(frame.get(), view);
    widget->resize(400, 400);
    widget->show();
  }
  void TearDown() override {
    // The view widget lets go of the view before the frame that holds it is destroyed.
    widget->ViewWidget()->DetachView();
    frame.reset();  // before the widget: the widget lets go of it
    widget.reset();
  }
};

TEST_F(PaletteWindow, TheListAndTheDocumentFollowEachOther) {
  QComboBox* list = widget->List();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(1), "/w/b.acg");
  // No document is chosen yet, and the view draws blank in the button face colour.
  EXPECT_EQ(list->currentIndex(), -1);
  const QImage blank = widget->ViewWidget()->Render();
  EXPECT_EQ(blank.pixel(5, 5) & 0xFFFFFF, ColorRefToPixel(kButtonFaceColour));

  // Picking the second entry chooses b's path, and the view then draws something other than the
  // blank picture.
  emit list->activated(1);
  EXPECT_EQ(doc->ChosenPath(), "/w/b.acg");
  EXPECT_NE(widget->ViewWidget()->Render(), blank);

  // Showing a document from the document's side moves the list to its entry. A refill keeps both
  // entries and the choice.
  doc->ShowDocument("/w/a.acg");
  EXPECT_EQ(list->currentIndex(), 0);
  doc->Refill();
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentIndex(), 0);
  // The frame has no title until OnUpdateFrameTitle sets it.
  EXPECT_EQ(frame->GetTitle(), "");
  frame->OnUpdateFrameTitle();
  EXPECT_EQ(frame->GetTitle(), "ChraracterPalette");
}

}  // namespace
