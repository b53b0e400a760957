// The "Customize" window: its tabs and controls carry the sheet's captions, edits reach the
// sheet, a refused value keeps the window open on its page, Apply rebuilds the tool bars at
// once, and a confirmed grid colour shows in an open character window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>

#include "app/CAppSettings.h"
#include "app/CCadApp.h"
#include "app/COptionSheet.h"
#include "app/IOptionSheetHost.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CScriptedPlatform.h"
#include "gui/CColorSwatch.h"
#include "gui/CMainWindow.h"
#include "gui/COptionSheetWindow.h"
#include "gui/CQtPlatform.h"
#include "gui/CRangeSpinBox.h"
#include "gui/CViewWidget.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Counts calls of each host callback, so tests can check that OK confirms once, Apply reports tool
// bars once, and a refused OK confirms nothing.
struct RecordingHost : IOptionSheetHost {
  int confirmed = 0;
  int toolBars = 0;
  void OptionsConfirmed() override { ++confirmed; }
  void ToolBarsChanged() override { ++toolBars; }
};

// Every caption a page shows: labels, group titles, buttons and list entries.
QSet<QString> TextsOf(QWidget* page) {
  // A set drops order and duplicates, so the pages are checked only with contains.
  QSet<QString> texts;
  for (auto* l : page->findChildren<QLabel*>()) texts << l->text();
  for (auto* g : page->findChildren<QGroupBox*>()) texts << g->title();
  for (auto* b : page->findChildren<QAbstractButton*>()) texts << b->text();
  for (auto* list : page->findChildren<QListWidget*>())
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Finds a list row by its exact text and returns null when no row matches.
QListWidgetItem* Entry(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}

// Each test builds its own sheet and window on the default settings and the recording host.
struct OptionWindow : ::testing::Test {
  ScopedScriptedPlatform platform;
  CAppSettings settings;
  RecordingHost host;
};

}  // namespace

TEST_F(OptionWindow, EachPageShowsItsControls) {
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  EXPECT_EQ(window.windowTitle(), "Customize");
  const std::vector<std::pair<QString, std::vector<QString>>> pages = {
      {"Window",
       {"Dynamic sizing", "Static sizing", "DCG Window", "DSC Window", "DOB Window",
        "Magnification:", "Window Size:", "Window Position:", "X"}},
      {"Grid",
       {"Thick Grid", "Thin Grid", "Color", "Center Line", "Edit", "Screen", "Obj", "Indicate available region",
        "Display pixel grid when magnification:", "Region offset", "X:", "Y:", "ｸﾞﾘｯﾄﾞ太の間隔"}},
      {"Animetion",
       {"obj", "Priority", "Select", "Drag", "Animetion", "Size", "Magnifications setting", "auto", "fixed",
        "Magnifications", "Edit Direction", "Horizon", "Vertical"}},
      {"ｷｬﾗ詰め",
       {"全体", "BG用、OBJ用、共通、別々に詰める", "共通部分をOBJとして詰める", "共通部分をBGとして詰める", "ﾌｧｲﾙ",
        "開いているﾃﾞｰﾀを直接変更する", "ｷｬﾗ詰めした後のﾃﾞｰﾀを別名で作成する"}},
      {"Right click",
       {"When in the select mode, switch between Character unit and 1 dot unit by right click.",
        "When in the zoom mode, reduce by right click."}},
      {"Shortcut", {"Zoom"}},
      {"Button", {"EditTool:", "ViewTool:", "Pen", "Box Fill", "Grid", "OBJWindow", "x1", "x16"}},
  };
  // The entries of pages follow the tab order, so index i pairs a tab with its expected captions.
  ASSERT_EQ(window.Tabs()->count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(window.Tabs()->tabText(i), pages[size_t(i)].first);
    const QSet<QString> shown = TextsOf(window.Tabs()->widget(i));
    for (const QString& text : pages[size_t(i)].second)
      EXPECT_TRUE(shown.contains(text)) << pages[size_t(i)].first.toStdString() << ": " << text.toStdString();
  }
  EXPECT_EQ(window.EditToolList()->count(), 22);
  EXPECT_EQ(window.ViewToolList()->count(), 17);
  // Fifteen window fields, four grid fields, two animation fields.
  int numbers[7] = {};
  // NumberField gives null where a page has no field at that index, so each page is probed at
  // fifteen indices.
  for (int page = 0; page < 7; ++page)
    for (int field = 0; field < 15; ++field) numbers[page] += window.NumberField(page, field) ? 1 : 0;
  EXPECT_EQ(numbers[COptionSheet::kWindowPage], 15);
  EXPECT_EQ(numbers[COptionSheet::kGridPage], 4);
  EXPECT_EQ(numbers[COptionSheet::kAnimetionPage], 2);
}

TEST_F(OptionWindow, TheControlsShowTheStoredValuesAndOkReturnsTheEdits) {
  // The fourth value, 30, is the one that Field(1, kWidth) shows. Setting 12 later changes only
  // that entry.
  settings.defaultScrWindow = {4, 10, 20, 30, 18};
  settings.compressMode = 1;
  settings.viewToolBar.fill(0);
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  EXPECT_EQ(window.NumberField(COptionSheet::kWindowPage, CDefaultWinPage::Field(1, CDefaultWinPage::kWidth))->value(),
            30);
  EXPECT_TRUE(window.findChild<QRadioButton*>("compMode1")->isChecked());
  // The thin grid swatch shows the default 0x008000, which appears as 0x8000 in gridSeting after
  // OK.
  EXPECT_EQ(window.Swatch(CGridPage::kThinGrid)->Color(), 0x008000u);
  EXPECT_EQ(Entry(window.ViewToolList(), "x2")->checkState(), Qt::Unchecked);

  window.NumberField(COptionSheet::kWindowPage, CDefaultWinPage::Field(1, CDefaultWinPage::kWidth))->setValue(12);
  window.NumberField(COptionSheet::kGridPage, CGridPage::kIntervalField)->setValue(4);
  window.NumberField(COptionSheet::kAnimetionPage, CAnimetionPage::kSizeField)->setValue(200);
  window.findChild<QAbstractButton*>("indicateRegion")->click();
  window.findChild<QAbstractButton*>("magnify0")->click();    // "fixed"
  window.findChild<QAbstractButton*>("direction0")->click();  // "Vertical"
  window.findChild<QAbstractButton*>("compMode2")->click();
  window.findChild<QAbstractButton*>("compOption1")->click();
  window.findChild<QAbstractButton*>("rightZoomOut")->click();
  window.findChild<QAbstractButton*>("zKey0")->click();
  Entry(window.ViewToolList(), "x2")->setCheckState(Qt::Checked);
  // accept writes every edit into settings and calls the host once.
  window.accept();

  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(settings.defaultScrWindow, (std::array<int, 5>{4, 10, 20, 12, 18}));
  // The indicateRegion click turned index 4 from 0 to 1, the interval field's 4 lands in index 8,
  // and index 5 keeps its default of 6.
  EXPECT_EQ(settings.gridSeting, (std::array<int, 9>{0xFF00, 0x8000, 0xFF, 0xFF, 1, 6, 0, 0, 4}));
  EXPECT_EQ(settings.animetionSeting, (std::array<int, 4>{4, 200, 0, 2}));
  EXPECT_EQ(settings.animeEditMode, 0);
  EXPECT_EQ(settings.compressMode, 2);
  EXPECT_EQ(settings.compressOption, 1);
  EXPECT_EQ(settings.rButtonSeting, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(settings.zKeyMode, 0);
  // Only "x2" was checked in a bar filled with 0, and it lands in index 2.
  EXPECT_EQ(settings.viewToolBar[2], 1);
  EXPECT_EQ(host.confirmed, 1);
}

TEST_F(OptionWindow, ATypedValueOutsideItsRangeKeepsTheWindowOpenOnItsPage) {
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  window.show();
  // This field holds gridSeting[5] and accepts 5 to 16.
  CRangeSpinBox* pixelGrid = window.NumberField(COptionSheet::kGridPage, CGridPage::kPixelGridField);
  window.Tabs()->setCurrentIndex(COptionSheet::kGridPage);
  pixelGrid->selectAll();
  QTest::keyClicks(pixelGrid, "4");
  // The window moves to another tab before OK, to show that the refusal brings the grid page back.
  window.Tabs()->setCurrentIndex(COptionSheet::kButtonPage);
  window.accept();

  EXPECT_TRUE(window.isVisible());
  EXPECT_NE(window.result(), QDialog::Accepted);
  EXPECT_EQ(window.Tabs()->currentIndex(), COptionSheet::kGridPage);
  EXPECT_EQ(platform->LastMessage(), "Please enter an integer between 5 and 16.");
  // The refused value never reaches the settings.
  EXPECT_EQ(settings.gridSeting[5], 6);
  EXPECT_EQ(host.confirmed, 0);

  // The spin button itself keeps to the range.
  pixelGrid->setValue(16);
  // Stepping above 16 leaves the value at 16.
  pixelGrid->stepBy(1);
  EXPECT_EQ(pixelGrid->value(), 16);
  window.accept();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(settings.gridSeting[5], 16);
}

TEST_F(OptionWindow, DynamicSizingDisablesTheFifteenNumberFields) {
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  auto enabled = [&] {
    int n = 0;
    for (int field = 0; field < 15; ++field)
      n += window.NumberField(COptionSheet::kWindowPage, field)->isEnabled() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(enabled(), 15);
  // Dynamic sizing disables all fifteen fields, and static sizing enables them again.
  window.findChild<QAbstractButton*>("sizing1")->click();  // "Dynamic sizing"
  EXPECT_EQ(enabled(), 0);
  window.findChild<QAbstractButton*>("sizing0")->click();  // "Static sizing"
  EXPECT_EQ(enabled(), 15);
}

TEST_F(OptionWindow, ApplyIsOfferedForAChangedButtonListAndWritesItAtOnce) {
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  // Apply starts disabled and is enabled only by a change to a tool bar list.
  EXPECT_FALSE(window.ApplyButton()->isEnabled());
  window.findChild<QAbstractButton*>("indicateRegion")->click();
  EXPECT_FALSE(window.ApplyButton()->isEnabled()) << "Apply serves the tool bar lists only";
  Entry(window.EditToolList(), "Pen")->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(window.ApplyButton()->isEnabled());
  // Apply writes the edit tool bar at once (Pen is index 2) and calls ToolBarsChanged. The
  // unapplied grid click is not written.
  window.ApplyButton()->click();
  EXPECT_EQ(settings.editToolBar[2], 0);
  EXPECT_EQ(host.toolBars, 1);
  EXPECT_EQ(settings.gridSeting[4], 0);
  EXPECT_FALSE(window.ApplyButton()->isEnabled());
  // Cancelling keeps what Apply has already written.
  window.reject();
  EXPECT_EQ(settings.editToolBar[2], 0);
}

TEST_F(OptionWindow, EditShowsTheChosenColour) {
  COptionSheet sheet(settings, &host);
  COptionSheetWindow window(sheet);
  // The next colour prompt is answered as accepted with this colour. editColour3 edits the centre
  // line, which is kept in gridSeting[3].
  platform->QueueColour(true, 0x00FFFF);
  window.findChild<QPushButton*>("editColour3")->click();
  EXPECT_EQ(window.Swatch(CGridPage::kCenterLine)->Color(), 0x00FFFFu);
  window.accept();
  EXPECT_EQ(settings.gridSeting[3], 0x00FFFF);
}

// The whole way: the menu command opens the window; Apply hides the pen button at once; a
// new thick grid colour shows in the open character window once OK is pressed.
TEST(OptionSheetInTheProgram, ApplyAndOkShowAtOnce) {
  test::TempFolder folder("zq-options");
  const std::string dir = folder.Path();
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  const std::string bank = dir + "/grid.acg";
  {
    CCadDoc doc;
    ASSERT_TRUE(doc.CreateNew(2));
    ASSERT_TRUE(doc.OnSaveDocument(bank));
  }
  // The real Qt platform is used, with its settings file in the temporary folder.
  CQtPlatform platform(dir + "/settings.ini");
  SetPlatform(&platform);
  {
    CMainWindow main;
    CCadApp app;
    main.SetApp(&app);
    app.SetProgramFolder(dir);
    app.SetFrameHost(&main);
    ASSERT_TRUE(app.InitInstance());
    // No command line is set, so the bank is opened explicitly.
    ASSERT_NE(app.OpenDocumentFile(bank), nullptr);
    QApplication::processEvents();
    CViewWidget* view = main.ViewWidgetOf(app.GetMainFrame()->GetActiveFrame());
    ASSERT_NE(view, nullptr);
    // A point on a line between characters, drawn in the thick grid colour.
    auto thickLinePoint = [&](QRgb colour) {
      const QImage img = view->Render();
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, 4) & 0xFFFFFF) == colour) return x;
      return -1;
    };
    // Green has the same value in both byte orders. Red is 0x0000FF in the settings and swatch but
    // 0xFF0000 in the rendered image.
    const int x = thickLinePoint(0x00FF00);
    ASSERT_GE(x, 0) << "no thick grid line drawn";
    QToolBar* editBar = main.findChild<QToolBar*>("EditToolBar");
    ASSERT_NE(editBar, nullptr);
    ASSERT_TRUE(editBar->actions().contains(main.CommandAction(kToolPen)));

    bool penGoneBeforeOk = false;
    // Execute blocks in the window's modal loop, so this zero-delay timer runs inside it. The
    // nested timer runs inside the chooser's own loop, which starts when editColour0 is clicked.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<COptionSheetWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      Entry(window->EditToolList(), "Pen")->setCheckState(Qt::Unchecked);
      window->ApplyButton()->click();
      // This is checked before OK, which shows that Apply rebuilt the tool bar straight away.
      penGoneBeforeOk = !editBar->actions().contains(main.CommandAction(kToolPen));
      // The colour chooser answers red for the thick grid.
      QTimer::singleShot(0, [] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentColor(QColor(255, 0, 0));
        chooser->accept();
      });
      window->findChild<QPushButton*>("editColour0")->click();
      EXPECT_EQ(window->Swatch(CGridPage::kThickGrid)->Color(), 0x0000FFu);
      window->accept();
    });
    // Execute returns only after the window closes, so by then the timer has set the flag.
    app.Execute(CCadApp::kCmdOption);
    EXPECT_TRUE(penGoneBeforeOk);
    // Lets the view repaint with the confirmed settings before its pixels are read.
    QApplication::processEvents();
    EXPECT_EQ(view->Render().pixel(x, 4) & 0xFFFFFF, 0xFF0000u) << "the view shows the new thick grid colour";
    EXPECT_EQ(app.Settings().gridSeting[0], 0x0000FF);
    app.ExitInstance();
    main.SetApp(nullptr);
  }
  SetPlatform(nullptr);
}
