// The main window's commands as a user reaches them: menus, shortcuts and tool buttons run the
// update rule when they are used, whatever a menu showed before; every command has a menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/CCadApp.h"
#include "app/CToolBarLayout.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "framework/CDocTemplate.h"
#include "framework/CFrameWnd.h"
#include "framework/CMainFrame.h"
#include "gui/AppFont.h"
#include "gui/CDocumentPrinter.h"
#include "gui/CMainWindow.h"
#include "gui/CQtPlatform.h"
#include "gui/CViewWidget.h"
#include "gui/ToolIcons.h"
#include "screen/ScrCommandIds.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Each test runs a full application in a main window, with its settings and runtime files in a new
// temporary folder.
struct MainWindowCommands : ::testing::Test {
  // Declared first so the folder exists before dir is read from it.
  test::TempFolder folder{"zq-cmd"};
  std::string dir = folder.Path();
  std::unique_ptr<CQtPlatform> platform;
  std::unique_ptr<CMainWindow> window;
  std::unique_ptr<CCadApp> app;

  // Points Qt's runtime directory at the test folder first, replacing any inherited value because
  // the last argument of setenv is 1. The settings file lives in the same folder.
  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    platform = std::make_unique<CQtPlatform>(dir + "/settings.ini");
    // The platform is installed before the window and application are made. It is removed only
    // after both are gone in TearDown.
    SetPlatform(platform.get());
    window = std::make_unique<CMainWindow>();
    app = std::make_unique<CCadApp>();
    window->SetApp(app.get());
    app->SetProgramFolder(dir);
    app->SetFrameHost(window.get());
    // Any test needs InitInstance to have succeeded.
    ASSERT_TRUE(app->InitInstance());
    window->activateWindow();
    // Shortcuts reach only the active window, so this waits until the window is active. The call
    // returns false if that times out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  // Tears down in the reverse order: the application exits while the window still exists, and the
  // window drops its application pointer before the application is destroyed.
  void TearDown() override {
    app->ExitInstance();
    window->SetApp(nullptr);
    app.reset();
    window.reset();
    SetPlatform(nullptr);
  }

  // Matches the menu's text exactly, mnemonic ampersand included, as in "&Edit". Returns null when
  // no top-level entry has that text.
  QMenu* Menu(const QString& title) {
    for (QAction* a : window->menuBar()->actions())
      if (a->text() == title) return a->menu();
    return nullptr;
  }
  // Every item of a menu and its submenus.
  static void ForEachItem(QMenu* menu, const std::function<void(QAction*)>& f) {
    // Recurses into submenus and passes only leaf items to f, skipping separators and the entries
    // that open submenus.
    for (QAction* a : menu->actions()) {
      if (a->menu())
        ForEachItem(a->menu(), f);
      else if (!a->isSeparator())
        f(a);
    }
  }
  // Finds the first leaf item, searching depth first over the menu bar, whose data holds the
  // command id. Returns null when none does.
  QAction* Item(int id) {
    QAction* found = nullptr;
    for (QAction* top : window->menuBar()->actions())
      if (top->menu())
        ForEachItem(top->menu(), [&](QAction* a) {
          if (!found && a->data().toInt() == id) found = a;
        });
    return found;
  }
  // Shows the menu so its items are updated as a user would see them, then hides it. Events are
  // processed after each step.
  void OpenAndCloseMenu(QMenu* menu) {
    menu->popup(window->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    menu->hide();
    QApplication::processEvents();
  }
  // A new 4-bit character document in a window; its view has the focus.
  CCadDoc* NewCharacter() {
    // Returns null when either the document or its four-bit bank cannot be made. The frame's
    // window appears once events are processed, and the view takes the focus so key clicks reach
    // it.
    auto* doc = dynamic_cast<CCadDoc*>(app->CharacterTemplate()->CreateNewDocument());
    if (!doc || !doc->CreateNew(kBankFourBit)) return nullptr;
    app->CharacterTemplate()->CreateNewFrame(doc);
    QApplication::processEvents();
    View()->setFocus();
    return doc;
  }
  CViewWidget* View() { return window->ViewWidgetOf(app->GetMainFrame()->GetActiveFrame()); }
  // Sends a press and release at p in the coordinates of the view's viewport.
  void Click(QPoint p) {
    QWidget* vp = View()->viewport();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(vp, &up);
  }
};

TEST_F(MainWindowCommands, ShortcutsUndoAndRedoAfterTheEditMenuWasOpened) {
  CCadDoc* doc = NewCharacter();
  ASSERT_NE(doc, nullptr);
  app->ChooseTool(kToolPen);
  // The menu shows Undo greyed: nothing to undo yet.
  QMenu* edit = Menu("&Edit");
  ASSERT_NE(edit, nullptr);
  edit->popup(window->mapToGlobal(QPoint(20, 20)));
  QApplication::processEvents();
  // Undo shows greyed because nothing has been edited yet.
  EXPECT_FALSE(Item(ID_EDIT_UNDO)->isEnabled());
  edit->hide();
  QApplication::processEvents();

  // At zoom 3, 10 / 3 = 3 on both axes, so the pen lands on bank pixel (3, 3).
  Click(QPoint(10, 10));  // zoom 3: bank pixel (3, 3)
  const int drawn = doc->Bank().GetPixel(3, 3);
  ASSERT_NE(drawn, 0);
  ASSERT_TRUE(doc->CanUndo());
  // Ctrl+Z undoes the stroke even though the menu last showed Undo greyed.
  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(doc->Bank().GetPixel(3, 3), 0);
  EXPECT_FALSE(doc->CanUndo());
  // Both redo keys, each after the menu showed Redo greyed or not.
  for (QKeyCombination redo : {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
                               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
    OpenAndCloseMenu(edit);
    QTest::keyClick(View(), redo.key(), redo.keyboardModifiers());
    EXPECT_EQ(doc->Bank().GetPixel(3, 3), drawn);
    OpenAndCloseMenu(edit);
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(doc->Bank().GetPixel(3, 3), 0);
  }
}

TEST_F(MainWindowCommands, AShortcutWhoseRuleDisablesItDoesNothing) {
  CCadDoc* doc = NewCharacter();
  ASSERT_NE(doc, nullptr);
  app->ChooseTool(kToolZoom);  // Z as a view key would pick the zoom tool; Ctrl+Z must not
  app->ChooseTool(kToolPen);
  OpenAndCloseMenu(Menu("&Edit"));
  QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
  // The current tool is still the pen, so the key was not taken as the Z tool key. With nothing to
  // undo, the document stays unmodified.
  EXPECT_EQ(app->Tools().currentTool, kToolPen);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(MainWindowCommands, EveryCommandHasAMenuItemWithItsKeys) {
  struct Case {
    int id;
    const char* shown;  // the shortcut column, "" for none
  };
  const Case cases[] = {
      {ID_FILE_SAVE, "Ctrl+S"},
      {ID_EDIT_UNDO, "Ctrl+Z"},
      {ID_EDIT_REDO, "Ctrl+Y"},
      {ID_EDIT_COPY, "Ctrl+C"},
      {CCadApp::kCmdNewColor, ""},
      {CCadApp::kCmdOpenColor, ""},
      {CCadApp::kCmdDeleteColor, ""},
      {CCadApp::kCmdSaveColor, ""},
      {ID_VIEW_ZOOM_IN, "Ctrl++"},
      {ID_VIEW_ZOOM_OUT, "Ctrl+-"},
      {kCmdScrBg, ""},
      {kCmdScrObj, ""},
      {32895, ""},  // Easy preview
      {kToolMark, "M"},
      {kToolPen, "N"},
      {kToolPaint, "K"},
      {kToolZoom, "Z"},
      {ID_VIEW_GRID, "F"},
  };
  // The keys shown are the action's shortcut in portable form, or the text after a tab when the
  // item's text has one. The tab text wins.
  for (const Case& c : cases) {
    QAction* a = Item(c.id);
    ASSERT_NE(a, nullptr) << c.id;
    QString keys = a->shortcut().toString(QKeySequence::PortableText);
    const int tab = int(a->text().indexOf('\t'));
    if (tab >= 0) keys = a->text().mid(tab + 1);
    EXPECT_EQ(keys.toStdString(), c.shown) << a->text().toStdString();
  }
  // Redo has two key sequences: Ctrl+Y, the one shown in the table, and Ctrl+Shift+Z after it.
  EXPECT_EQ(Item(ID_EDIT_REDO)->shortcuts().size(), 2);
  EXPECT_EQ(Item(ID_EDIT_REDO)->shortcuts()[1], QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
}

TEST_F(MainWindowCommands, EveryToolButtonHasAnIcon) {
  // Each edit-bar button needs both a drawn icon and a command action that carries one. Link
  // buttons are checked for the drawn icon only.
  for (const auto& b : CToolBarLayout::EditButtons()) {
    EXPECT_FALSE(ToolIcon(b.id).isNull()) << b.shortName;
    ASSERT_NE(window->CommandAction(b.id), nullptr);
    EXPECT_FALSE(window->CommandAction(b.id)->icon().isNull()) << b.shortName;
  }
  for (const auto& b : CToolBarLayout::LinkButtons()) EXPECT_FALSE(ToolIcon(b.id).isNull()) << b.shortName;
}

TEST_F(MainWindowCommands, PrintAndPreviewFollowTheActiveView) {
  QMenu* file = Menu("&File");
  ASSERT_NE(file, nullptr);
  auto item = [&](const QString& text) {
    // Matches the File menu's top-level items by exact text; submenus are not searched.
    for (QAction* a : file->actions())
      if (a->text() == text) return a;
    return static_cast<QAction*>(nullptr);
  };
  QAction* print = item("&Print...");
  QAction* preview = item("Print Pre&view...");
  ASSERT_NE(print, nullptr);
  ASSERT_NE(preview, nullptr);
  // The rule as the open menu shows it (a closed menu gives its shortcuts back).
  auto shown = [&](bool enabled) {
    file->popup(window->mapToGlobal(QPoint(20, 20)));
    QApplication::processEvents();
    EXPECT_EQ(print->isEnabled(), enabled);
    EXPECT_EQ(preview->isEnabled(), enabled);
    file->hide();
    QApplication::processEvents();
  };
  // With no document open, both items are greyed; a character window enables them.
  shown(false);
  ASSERT_NE(NewCharacter(), nullptr);
  shown(true);
}

TEST_F(MainWindowCommands, ABankPrintsToPdfOnItsPages) {
  ASSERT_NE(NewCharacter(), nullptr);
  ASSERT_TRUE(CDocumentPrinter::CanPrint(window->ActiveView()));
  PrintSettings settings;
  settings.values = app->Settings().printer;
  const std::string pdf = dir + "/bank.pdf";
  // A4 with 5 mm characters: the bank on the first sheet, the colours on the second.
  EXPECT_EQ(CDocumentPrinter(window->ActiveView(), settings).PrintToPdf(QString::fromStdString(pdf)), 2);
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind from position 0 can only match at the start, so this checks that the file begins with
  // the PDF header.
  ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
  int pages = 0;  // page objects, not the page tree ("/Pages")
  // Counts each "/Type /Page" unless it is the 12-character "/Type /Pages" of the page tree.
  // Searching again from at + 1 finds the next occurrence.
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, 2);
}

TEST_F(MainWindowCommands, NewWindowsCascade) {
  ASSERT_NE(NewCharacter(), nullptr);
  ASSERT_NE(NewCharacter(), nullptr);
  ASSERT_NE(NewCharacter(), nullptr);
  const auto subs = window->MdiArea()->subWindowList();
  // Three documents give three sub-windows. Each sits at a different place, and the second sits
  // right of and below the first.
  ASSERT_EQ(subs.size(), 3);
  EXPECT_NE(subs[0]->pos(), subs[1]->pos());
  EXPECT_NE(subs[1]->pos(), subs[2]->pos());
  EXPECT_NE(subs[0]->pos(), subs[2]->pos());
  EXPECT_LT(subs[0]->pos().x(), subs[1]->pos().x());
  EXPECT_LT(subs[0]->pos().y(), subs[1]->pos().y());
}

TEST(AppFont, JapaneseTextHasGlyphs) {
  // The test stops here when no Japanese font is installed.
  ASSERT_FALSE(JapaneseFallbackFamily().isEmpty()) << "no Japanese font installed";
  const QFont before = QApplication::font();
  ASSERT_TRUE(UseJapaneseFallbackFont());
  const QFontMetrics metrics(QApplication::font());
  // inFontUcs4 checks that the switched application font has a glyph for each character, the last
  // of them a half-width katakana.
  for (char32_t c : {U'無', U'題', U'変', U'ｷ'}) EXPECT_TRUE(metrics.inFontUcs4(c)) << unsigned(c);
  // Puts the previous application font back so later tests see the usual one.
  QApplication::setFont(before);
}

}  // namespace
