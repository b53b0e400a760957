/*
 * Builds the program's main window: a QMdiArea whose child windows show the framework's frames,
 * the menus, the tool bars and the status panes. Every command is a QAction carrying its command
 * id; triggering it goes through RunCommand, which asks the application's update rule before it
 * executes. Tool-bar actions live in m_commands and are refreshed by a 250 ms timer, while menu
 * items are refreshed by UpdateMenu whenever their menu opens. FrameCreated and FrameDestroying
 * keep the two maps m_subs and m_frames in step, activation is passed between the framework and
 * the MDI area under the m_activating guard, and Close events of child windows are handed to the
 * framework. Almost everything waits for SetApp: before it, most handlers return early.
 */
#include "gui/CMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <functional>

#include "app/CCadApp.h"
#include "app/CPrintSettingDlg.h"
#include "app/CToolBarLayout.h"
#include "app/CToolState.h"
#include "charedit/CadCommands.h"
#include "common/PathRules.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/IPlatform.h"
#include "gui/CColorChangeBar.h"
#include "gui/CDocumentListBar.h"
#include "gui/CDocumentPrinter.h"
#include "gui/CLockIndicators.h"
#include "gui/CObjFrameWidget.h"
#include "gui/CPaletteBar.h"
#include "gui/CSplashWindow.h"
#include "gui/CViewWidget.h"
#include "gui/EditorWidgets.h"
#include "gui/ToolIcons.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjListChildFrm.h"
#include "obj/CObjView.h"
#include "obj/ObjCommandIds.h"
#include "screen/ScrCommandIds.h"

namespace zq {

// m_mdi is created in the initializer list so that BuildMenus can already connect the Window
// menu's actions to it.
CMainWindow::CMainWindow() : m_mdi(new QMdiArea(this)) {
  setCentralWidget(m_mdi);
  setAcceptDrops(true);
  setWindowTitle(kAppCaption);
  resize(1024, 768);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainWindow::OnSubWindowActivated);
  // Runs before SetApp, so the menus exist while m_app is still null; UpdateMenu and RunCommand
  // then return early.
  BuildMenus();
  // Pane 1 is the editors' pane: it stretches and is at least 300 pixels wide.
  m_statusPane = new QLabel;
  m_statusPane->setMinimumWidth(300);
  statusBar()->addWidget(m_statusPane, 1);
  // The indicators are parented to the status bar, which owns them; no pointer to them is kept
  // here.
  new CLockIndicators(statusBar());
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, &CMainWindow::UpdateCommandStates);
  // Fires UpdateCommandStates four times a second; until SetApp gives an application, each call
  // returns at once.
  idle->start(250);
}

// SetApp may be called more than once: every bar and menu part below is guarded by a null or empty
// check, so it is built only once. The two handlers are set again on every call. A null
// application only clears m_app, which stops commands and updates.
void CMainWindow::SetApp(CCadApp* app) {
  m_app = app;
  if (!app) return;
  if (!m_mainBar) BuildToolBars();
  if (!m_paletteBar) m_paletteBar = CreatePaletteBar(this);
  if (!m_colorChange) {
    m_colorChange = new CColorChangeBar(app->ColorChangeBar(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_colorChange);
    m_colorChange->setFloating(true);
    m_colorChange->move(300, 400);
    m_colorChange->hide();
  }
  // Filled only while empty, so a second SetApp adds no duplicates. It relies on m_paletteBar and
  // m_colorChange having been created just above.
  if (m_barsMenu && m_barsMenu->isEmpty()) {
    for (QToolBar* bar : {m_mainBar, m_editBar, m_linkBar, m_viewBar}) m_barsMenu->addAction(bar->toggleViewAction());
    m_barsMenu->addSeparator();
    QAction* palette = m_paletteBar->toggleViewAction();
    // The text after the tab is only shown as the item's shortcut label; no key sequence is set on
    // the action.
    palette->setText(palette->text() + "\tO");  // the editors' key
    m_barsMenu->addAction(palette);
    m_barsMenu->addAction(m_colorChange->toggleViewAction());
  }
  app->SetBarToggleHandler([this](int bar) {
    // Only bar number 0, the palette bar, is handled; any other number is ignored.
    if (bar == 0 && m_paletteBar) m_paletteBar->setVisible(!m_paletteBar->isVisible());
  });
  app->SetColorChangeBarHandler([this](bool show) {
    // Visibility is set only when it differs, so a request for the current state changes nothing.
    if (m_colorChange && m_colorChange->isVisible() != show) m_colorChange->setVisible(show);
  });
  // The document list bar, floating, and the View menu's window commands.
  if (!m_documentList) {
    m_documentList = new CDocumentListBar(app->DocumentList(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_documentList);
    m_documentList->setFloating(true);
    m_documentList->move(600, 400);
    m_documentList->SyncFromModel();
    // These View menu items are added here rather than in BuildMenus and, guarded by
    // m_documentList, only once.
    m_viewMenu->addSeparator();
    AddCommand(m_viewMenu, "CharacterPalette", CCadApp::kCmdCharacterPalette);
    AddCommand(m_viewMenu, "DocumentList", CCadApp::kCmdDocumentList);
  }
}

// Keeps one action per id: a second call with the same id returns the first action unchanged, so
// the first text and tip win. Menu items come from AddCommand and are separate actions that are
// not kept in m_commands.
QAction* CMainWindow::MakeCommand(int id, const QString& text, const QString& tip) {
  auto it = m_commands.find(id);
  if (it != m_commands.end()) return it->second;
  auto* a = new QAction(text, this);
  QIcon icon = ToolIcon(id);
  if (!icon.isNull()) a->setIcon(icon);
  a->setData(id);
  a->setToolTip(tip);
  // The action carries only its id; the update rule is consulted in RunCommand when it fires.
  connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  m_commands[id] = a;
  return a;
}

QAction* CMainWindow::CommandAction(int id) const {
  auto it = m_commands.find(id);
  return it == m_commands.end() ? nullptr : it->second;
}

void CMainWindow::BuildToolBars() {
  m_mainBar = addToolBar("Main");
  m_mainBar->setObjectName("MainToolBar");
  struct Item {
    int id;
    const char* text;
  };
  // An Item with a null text stands for a separator.
  for (Item i : {Item{ID_FILE_NEW, "New"}, Item{ID_FILE_OPEN, "Open"}, Item{ID_FILE_SAVE, "Save"}, Item{0, nullptr},
                 Item{ID_EDIT_CUT, "Cut"}, Item{ID_EDIT_COPY, "Copy"}, Item{ID_EDIT_PASTE, "Paste"}, Item{0, nullptr},
                 Item{ID_EDIT_UNDO, "Undo"}, Item{ID_EDIT_REDO, "Redo"}}) {
    if (!i.text)
      m_mainBar->addSeparator();
    else
      m_mainBar->addAction(MakeCommand(i.id, i.text, i.text));
    // Print is put right after Save; PrintAction caches its action, so this button is the same
    // QAction as File > Print.
    if (i.id == ID_FILE_SAVE) m_mainBar->addAction(PrintAction(false));
  }
  m_editBar = addToolBar("Edit");
  m_editBar->setObjectName("EditToolBar");
  m_linkBar = addToolBar("Link");
  m_linkBar->setObjectName("LinkToolBar");
  // The link bar is filled only here and is not rebuilt by RebuildToolBars.
  for (const auto& b : CToolBarLayout::LinkButtons()) m_linkBar->addAction(MakeCommand(b.id, b.shortName, b.tooltip));
  m_viewBar = addToolBar("View");
  m_viewBar->setObjectName("ViewToolBar");
  // The edit and view actions are only created here, checkable and not yet placed; RebuildToolBars
  // decides which of them appear.
  for (const auto& b : CToolBarLayout::EditButtons()) MakeCommand(b.id, b.shortName, b.tooltip)->setCheckable(true);
  for (const auto& b : CToolBarLayout::ViewButtons()) MakeCommand(b.id, b.shortName, b.tooltip)->setCheckable(true);
  // SetApp has already stored m_app when it calls BuildToolBars, so the early return in
  // RebuildToolBars does not apply here.
  RebuildToolBars();
}

void CMainWindow::RebuildToolBars() {
  // m_viewBar is created together with m_editBar in BuildToolBars, so checking one covers both.
  if (!m_editBar || !m_app) return;
  m_editBar->clear();
  // The layout lists ids of actions made in BuildToolBars; an id of 0 becomes a separator. Each
  // rebuild clears the bar first, so the bar never holds the same action twice.
  for (int id : CToolBarLayout::EditToolBar(m_app->Settings().editToolBar)) {
    if (id == 0)
      m_editBar->addSeparator();
    else
      m_editBar->addAction(CommandAction(id));
  }
  m_viewBar->clear();
  for (int id : CToolBarLayout::ViewToolBar(m_app->Settings().viewToolBar)) m_viewBar->addAction(CommandAction(id));
}

// Covers only the actions in m_commands (the tool buttons); menu items are refreshed by UpdateMenu
// when their menu opens.
void CMainWindow::UpdateCommandStates() {
  if (!m_app) return;
  UpdatePrintActions();
  for (auto& [id, a] : m_commands) {
    CCmdUI ui = m_app->Update(id);
    a->setEnabled(ui.Enabled());
    // Non-checkable actions ignore the rule's checked state.
    if (a->isCheckable()) a->setChecked(ui.Checked());
  }
}

namespace {
// An item with neither text nor children becomes a separator, and an item with children becomes a
// submenu filled recursively. Any other item becomes an action that stores its command in its
// data. Only items marked checked are made checkable.
void FillMenu(QMenu* menu, const std::vector<CMenuSpec>& items) {
  for (const CMenuSpec& item : items) {
    if (item.text.empty() && item.children.empty()) {
      menu->addSeparator();
    } else if (!item.children.empty()) {
      FillMenu(menu->addMenu(QString::fromStdString(item.text)), item.children);
    } else {
      QAction* a = menu->addAction(QString::fromStdString(item.text));
      a->setData(item.command);
      a->setEnabled(item.enabled);
      if (item.checked) {
        a->setCheckable(true);
        a->setChecked(true);
      }
    }
  }
}
}  // namespace

// Finds the widget that shows the view so that its client point can be mapped to screen
// coordinates; if no child window shows it, the main window is used. If several entries match, the
// last one wins. Returns the chosen item's command, or 0 when the menu is dismissed; the command
// is returned, not run here.
int CMainWindow::TrackPopupMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client) {
  QWidget* at = this;
  for (auto& [frame, sub] : m_subs) {
    if (auto* w = EditorViewWidget(sub->widget()); w && w->View() == view) at = w->viewport();
    // Menus of an OBJ frame's entry list show over the list.
    if (auto* o = qobject_cast<CObjFrameWidget*>(sub->widget()); o && o->TreeWidget()->View() == view)
      at = o->TreeWidget()->viewport();
  }
  QMenu menu(this);
  FillMenu(&menu, items);
  // exec blocks in its own event loop until the menu closes.
  QAction* chosen = menu.exec(at->mapToGlobal(QPoint(client.x, client.y)));
  return chosen ? chosen->data().toInt() : 0;
}

void CMainWindow::StatusTextChanged(const std::string& text) {
  if (m_statusPane) m_statusPane->setText(QString::fromStdString(text));
}

QString CMainWindow::StatusPaneText() const { return m_statusPane ? m_statusPane->text() : QString(); }

CMainWindow::~CMainWindow() {
  // The MDI area outlives this object's own part and still announces activations while it
  // closes its windows: none may reach a half-destroyed main window.
  disconnect(m_mdi, nullptr, this, nullptr);
}

// The action is not stored in m_commands, so the idle timer never updates it. Several menu items
// with the same id are separate actions, each run through RunCommand.
QAction* CMainWindow::AddCommand(QMenu* menu, const QString& text, int id, const QList<QKeySequence>& keys) {
  QAction* a = menu->addAction(text);
  a->setData(id);
  if (!keys.isEmpty()) a->setShortcuts(keys);
  connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  return a;
}

void CMainWindow::RunCommand(int id) {
  if (!m_app) return;
  // A shortcut may come long after a menu last showed the item: the rule decides now.
  if (!m_app->Update(id).Enabled()) return;
  m_app->Execute(id);
  // Refreshes the tool buttons at once, instead of up to 250 ms later.
  UpdateCommandStates();
}

void CMainWindow::WatchMenu(QMenu* menu) {
  // The refresh happens on every opening, so the menu never shows a state older than the last
  // opening. Items without shortcuts can only be used through the menu and keep the state shown
  // until the next opening.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
  // A closed menu gives its shortcuts back: the rule is asked again when one is pressed.
  connect(menu, &QMenu::aboutToHide, this, [menu] {
    for (QAction* a : menu->actions())
      if (!a->shortcuts().isEmpty()) a->setEnabled(true);
  });
}

namespace {
// The view keys of the tools and modes, shown beside their menu items.
QString ViewKeyOf(int id) {
  // Only label text: these letters are never set as shortcuts, and any other id gets an empty
  // string.
  switch (id) {
    case kToolZoom: return "Z";
    case kToolMark: return "M";
    case kToolPen: return "N";
    case kToolPaint: return "K";
    case kCmdEyedropperMode: return "I";
    case kCmdMarkMode: return "D";
    case ID_VIEW_GRID: return "F";
    default: return QString();
  }
}

// Upper-case hex, so 10 gives "A" and the palette items run from Palette0 to PaletteF.
QString Hex(int i) { return QString::number(i, 16).toUpper(); }
}  // namespace

void CMainWindow::BuildMenus() {
  using K = QKeySequence;
  QMenu* file = menuBar()->addMenu("&File");
  AddCommand(file, "&New...", ID_FILE_NEW, {K(K::New)});
  AddCommand(file, "&Open...", ID_FILE_OPEN, {K(K::Open)});
  AddCommand(file, "&Close", ID_FILE_CLOSE);
  AddCommand(file, "&Save", ID_FILE_SAVE, {K(K::Save)});
  AddCommand(file, "Save &As...", ID_FILE_SAVE_AS, {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  file->addSeparator();
  // Added directly rather than through AddCommand, so these actions carry no id and no update
  // rule. UpdatePrintActions enables them, and UpdateMenu skips them because their data does not
  // convert to an int.
  file->addAction(PrintAction(false));
  file->addAction(PrintAction(true));
  AddCommand(file, "Print Se&tting...", CPrintSettingDlg::kCommand);
  // Connected before WatchMenu, so the print actions are updated first when File opens.
  connect(file, &QMenu::aboutToShow, this, &CMainWindow::UpdatePrintActions);
  file->addSeparator();
  QMenu* import = file->addMenu("&Import");
  AddCommand(import, "&CGX...", CCadApp::ID_IMPORT_CGX);
  AddCommand(import, "&SCR...", CCadApp::ID_IMPORT_SCR);
  AddCommand(import, "&BMP...", CCadApp::ID_IMPORT_BMP);
  AddCommand(import, "C&OL...", CCadApp::ID_IMPORT_COL);
  AddCommand(import, "O&BJ...", CCadApp::ID_IMPORT_OBJ);
  WatchMenu(import);
  file->addSeparator();
  QMenu* environment = file->addMenu("&Environment");
  AddCommand(environment, "&Open Environment...", CCadApp::kCmdOpenEnvironment);
  AddCommand(environment, "&Save Environment", CCadApp::kCmdSaveEnvironment);
  AddCommand(environment, "&Close Environment", CCadApp::kCmdCloseEnvironment);
  WatchMenu(environment);
  file->addSeparator();
  // Filled again by FillRecentMenu every time File opens; it is not watched, so its items get no
  // update rule when they are shown.
  m_recentMenu = file->addMenu("Recent &Files");
  file->addSeparator();
  QAction* exit = file->addAction("E&xit");
  exit->setShortcut(K(Qt::CTRL | Qt::Key_Q));
  // Closing goes through closeEvent, so RunClosingSteps can still keep the window open.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  WatchMenu(file);
  connect(file, &QMenu::aboutToShow, this, &CMainWindow::FillRecentMenu);

  QMenu* edit = menuBar()->addMenu("&Edit");
  AddCommand(edit, "&Undo", ID_EDIT_UNDO, {K(Qt::CTRL | Qt::Key_Z)});
  // Both keys work; only the first one is shown in the menu.
  AddCommand(edit, "&Redo", ID_EDIT_REDO, {K(Qt::CTRL | Qt::Key_Y), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  AddCommand(edit, "Cu&t", ID_EDIT_CUT, {K(Qt::CTRL | Qt::Key_X)});
  AddCommand(edit, "&Copy", ID_EDIT_COPY, {K(Qt::CTRL | Qt::Key_C)});
  AddCommand(edit, "&Paste", ID_EDIT_PASTE, {K(Qt::CTRL | Qt::Key_V)});
  AddCommand(edit, "&Delete", ID_CAD_DELETE, {K(Qt::Key_Delete)});
  AddCommand(edit, "Select &All", ID_CAD_SELECT_ALL, {K(Qt::CTRL | Qt::Key_A)});
  WatchMenu(edit);

  QMenu* chr = menuBar()->addMenu("&Character");
  struct Cmd {
    const char* text;
    int id;
  };
  // A Cmd with a null text stands for a separator.
  for (Cmd c : {Cmd{"8x16Mode", ID_CAD_8X16}, Cmd{"Voluntary", ID_CAD_VOLUNTARY}, Cmd{"Try Again", ID_CAD_TRY_AGAIN},
                Cmd{"Properties", ID_CAD_PROPERTIES}, Cmd{"Condense", ID_CAD_CONDENSE}, Cmd{"4bit", ID_CAD_TO_4BIT},
                Cmd{"8bit", ID_CAD_TO_8BIT}, Cmd{nullptr, 0}, Cmd{"Vertical Flip", ID_CAD_VFLIP},
                Cmd{"Horizontal Flip", ID_CAD_HFLIP}, Cmd{"Rot90", ID_CAD_ROT90}, Cmd{"Rot180", ID_CAD_ROT180},
                Cmd{"Rot270", ID_CAD_ROT270}, Cmd{"Color Change", ID_CAD_COLOR_CHANGE}}) {
    if (!c.text)
      chr->addSeparator();
    else
      AddCommand(chr, c.text, c.id);
  }
  QMenu* pal = chr->addMenu("Palette");
  // Sixteen consecutive ids, ID_CAD_PALETTE0 to ID_CAD_PALETTE0 + 15.
  for (int i = 0; i < 16; ++i) AddCommand(pal, "Palette" + Hex(i), ID_CAD_PALETTE0 + i);
  QMenu* blocks = chr->addMenu("Preview Set");
  for (int i = 0; i < 4; ++i) AddCommand(blocks, QString("Block%1").arg(i), ID_CAD_BLOCK0 + i);
  AddCommand(blocks, "Obj", ID_CAD_OBJ);
  for (QMenu* m : {chr, pal, blocks}) WatchMenu(m);

  QMenu* scr = menuBar()->addMenu("&Screen");
  AddCommand(scr, "Properties", kCmdScrProperties);
  AddCommand(scr, "Try Again", kCmdScrTryAgain);
  scr->addSeparator();
  AddCommand(scr, "BG", kCmdScrBg);
  AddCommand(scr, "OBJ", kCmdScrObj);
  QMenu* screens = scr->addMenu("Preview Set");
  for (int i = 0; i < 4; ++i) AddCommand(screens, QString("Screen%1").arg(i), kCmdScrScreen0 + i);
  for (QMenu* m : {scr, screens}) WatchMenu(m);

  BuildObjMenu();

  QMenu* color = menuBar()->addMenu("C&olor");
  AddCommand(color, "New Color", CCadApp::kCmdNewColor);
  AddCommand(color, "Open Color...", CCadApp::kCmdOpenColor);
  AddCommand(color, "Save ColorPalette...", CCadApp::kCmdSaveColor);
  AddCommand(color, "Delete Color", CCadApp::kCmdDeleteColor);
  color->addSeparator();
  AddCommand(color, "Set BG Palette", CCadApp::kCmdSetBgPalette);
  AddCommand(color, "Set OBJ Palette", CCadApp::kCmdSetObjPalette);
  WatchMenu(color);

  QMenu* tools = menuBar()->addMenu("&Tools");
  for (const auto& b : CToolBarLayout::EditButtons()) {
    // The flip and rotate ids fall in this range and are already offered in the Character menu.
    if (b.id >= ID_CAD_VFLIP && b.id <= ID_CAD_ROT270) continue;  // the transforms are in the Character menu
    if (b.id == kCmdEyedropperMode) tools->addSeparator();
    const QString key = ViewKeyOf(b.id);
    // The letters are the view's own keys: shown here, taken by the view.
    AddCommand(tools, key.isEmpty() ? QString(b.tooltip) : QString("%1\t%2").arg(b.tooltip, key), b.id);
  }
  tools->addSeparator();
  // n runs from 1 to 5, so the ids are kPenWidthFirst to kPenWidthFirst + 4, labelled "1DOT" to
  // "5DOT".
  for (int n = 1; n <= 5; ++n) AddCommand(tools, QString("%1DOT").arg(n), CToolState::kPenWidthFirst - 1 + n);
  tools->addSeparator();
  AddCommand(tools, "CharacterChange...", CCadApp::kCmdCharacterChange);
  AddCommand(tools, "CharacterNumberChange...", CCadApp::kCmdCharacterNumberChange);
  tools->addSeparator();
  AddCommand(tools, "&Option...", CCadApp::kCmdOption);
  WatchMenu(tools);

  m_viewMenu = menuBar()->addMenu("&View");
  AddCommand(m_viewMenu, "Zoom In", ID_VIEW_ZOOM_IN, {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)});
  AddCommand(m_viewMenu, "Zoom Out", ID_VIEW_ZOOM_OUT, {K(Qt::CTRL | Qt::Key_Minus)});
  QMenu* zoom = m_viewMenu->addMenu("Zoom");
  // Zoom xz has the id ID_VIEW_ZOOM_X1 + z - 1, so x1 to x16 take sixteen consecutive ids.
  for (int z = 1; z <= 16; ++z) AddCommand(zoom, QString("x%1").arg(z), ID_VIEW_ZOOM_X1 + z - 1);
  for (QMenu* m : {m_viewMenu, zoom}) WatchMenu(m);
  m_viewMenu->addSeparator();
  // Left empty here; SetApp fills it once the bars exist.
  m_barsMenu = m_viewMenu->addMenu("&Bars");

  QMenu* preview = menuBar()->addMenu("&Preview");
  AddCommand(preview, "&Preview", CCadApp::kCmdPreview, {K(Qt::Key_F5)});
  AddCommand(preview, "&Reset Unit", CCadApp::kCmdRestartTarget);
  AddCommand(preview, "Easy Preview", kCmdEasyPreview);
  preview->addSeparator();
  for (const auto& b : CToolBarLayout::LinkButtons()) AddCommand(preview, b.tooltip, b.id);
  WatchMenu(preview);

  QMenu* window = menuBar()->addMenu("&Window");
  // These items call the MDI area directly: they have no command id and no update rule.
  window->addAction("&Cascade", m_mdi, &QMdiArea::cascadeSubWindows);
  window->addAction("&Tile", m_mdi, &QMdiArea::tileSubWindows);

  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("&About ZQ-ZTR-CHARACTER", this, [this] {
    QMessageBox::about(this, "About", "ZQ-ZTR-CHARACTER\nCharacter editor for the ZTR handheld console.");
  });
}

// menus gathers the Obj menu and every submenu made below, so that each one is watched. The
// std::function is needed because the recursive lambda calls itself.
void CMainWindow::BuildObjMenu() {
  // The OBJ editor's commands; the OBJ and animation views answer them and their rules.
  QMenu* obj = menuBar()->addMenu("O&bj");
  std::vector<QMenu*> menus{obj};
  auto sub = [&](const QString& text) {
    QMenu* m = obj->addMenu(text);
    menus.push_back(m);
    return m;
  };
  // Built from the editor's own menu data, so both menus offer the same commands.
  std::function<void(QMenu*, const std::vector<CMenuSpec>&)> add = [&](QMenu* menu,
                                                                       const std::vector<CMenuSpec>& items) {
    for (const CMenuSpec& item : items) {
      if (item.text.empty() && item.children.empty()) {
        menu->addSeparator();
      } else if (!item.children.empty()) {
        QMenu* m = menu->addMenu(QString::fromStdString(item.text));
        menus.push_back(m);
        add(m, item.children);
      } else {
        AddCommand(menu, QString::fromStdString(item.text), item.command);
      }
    }
  };
  add(obj, CObjView::FlipItems());
  // "&&" shows as a single "&" in a Qt menu. The entry with children becomes a submenu, and the
  // empty CMenuSpec{} after it becomes a separator.
  add(obj, {CMenuSpec{"Copy && Flip", 0, true, false, CObjView::CopyFlipItems()}, CMenuSpec{}});
  add(obj, CObjView::AttributeItems());
  AddCommand(obj, "Group", kCmdObjGroup);
  AddCommand(obj, "Group Cancel", kCmdObjGroupCancel);
  obj->addSeparator();
  AddCommand(obj, "Add Sequence", kCmdObjAddSequence);
  AddCommand(obj, "Delete Sequence", kCmdObjDeleteSequence);
  AddCommand(obj, "Grid\tF", kCmdObjGrid);
  QMenu* zoom = sub("Zoom");
  for (int z = 1; z <= 16; ++z) AddCommand(zoom, QString("x%1").arg(z), kCmdObjZoomX1 + z - 1);
  // PreviewSetMenu gives one entry, wrapped in a vector so that add can turn it into a submenu.
  add(obj, {CObjView::PreviewSetMenu()});
  obj->addSeparator();
  AddCommand(obj, "Animation", kCmdObjAnimation);
  AddCommand(obj, "OBJWindow", kCmdObjWindow);
  AddCommand(obj, "ｵﾌﾞｼﾞｪﾘｽﾄ表示", kCmdObjShowList);
  AddCommand(obj, "Properties", kCmdObjProperties);
  obj->addSeparator();
  QMenu* anime = sub("Anime");
  AddCommand(anime, "Add Animation", kCmdAnimeAdd);
  AddCommand(anime, "Delete Animation", kCmdAnimeDelete);
  AddCommand(anime, "Properties", kCmdAnimeProperties);
  for (QMenu* m : menus) WatchMenu(m);
}

// Actions whose data is not an int, or is 0, are skipped: separators, submenu entries, Exit and
// the print actions.
void CMainWindow::UpdateMenu(QMenu* menu) {
  if (!m_app) return;
  for (QAction* a : menu->actions()) {
    bool ok = false;
    int id = a->data().toInt(&ok);
    if (!ok || id == 0) continue;
    CCmdUI ui = m_app->Update(id);
    a->setEnabled(ui.Enabled());
    // An item is checkable only while its rule reports it checked, so unchecked items get no check
    // box.
    a->setCheckable(ui.Checked());
    a->setChecked(ui.Checked());
  }
}

QAction* CMainWindow::PrintAction(bool preview) {
  // A reference to the member pointer, so creating the action fills m_print or m_printPreview. The
  // action is created once and shared by the File menu and the tool bar.
  QAction*& action = preview ? m_printPreview : m_print;
  if (!action) {
    action = new QAction(preview ? "Print Pre&view..." : "&Print...", this);
    action->setToolTip(preview ? "DISPLAY IN FULL SCREEN" : "PRINT WORKING FILE");
    if (!preview) action->setShortcut(QKeySequence(QKeySequence::Print));
    connect(action, &QAction::triggered, this, [this, preview] { PrintActiveView(preview); });
  }
  return action;
}

CView* CMainWindow::ActiveView() const {
  // nullptr when no child window is active or when the active one does not show a frame.
  auto it = m_frames.find(m_mdi->activeSubWindow());
  return it == m_frames.end() ? nullptr : it->second->GetActiveView();
}

void CMainWindow::UpdatePrintActions() {
  const bool can = CDocumentPrinter::CanPrint(ActiveView());
  for (QAction* a : {m_print, m_printPreview})
    if (a) a->setEnabled(can);
}

void CMainWindow::PrintActiveView(bool preview) {
  CView* view = ActiveView();
  // Checked again here because Ctrl+P can fire while the enabled state is stale. The printer
  // values are copied from the application's settings.
  if (!m_app || !CDocumentPrinter::CanPrint(view)) return;
  PrintSettings settings;
  settings.values = m_app->Settings().printer;
  CDocumentPrinter printer(view, settings);
  if (preview)
    printer.Preview(this);
  else
    printer.PrintWithDialog(this);
}

void CMainWindow::FillRecentMenu() {
  m_recentMenu->clear();
  if (!m_app) return;
  const auto& files = m_app->RecentFiles();
  // File i gets the id ID_FILE_MRU_FIRST + i and the label "&(i + 1) path"; the first file is "&1
  // ...", which gives it the mnemonic 1.
  for (size_t i = 0; i < files.size(); ++i) {
    AddCommand(m_recentMenu, QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[i])),
               ID_FILE_MRU_FIRST + int(i));
  }
  // With no recent files, the submenu stays in the File menu but is disabled.
  m_recentMenu->setEnabled(!files.empty());
}

void CMainWindow::FrameCreated(CFrameWnd* frame) {
  CView* view = frame->GetActiveView();
  // Character and screen windows come with rulers; other views show in a plain scroll area.
  QWidget* widget = CreateEditorWidget(frame, view);
  if (!widget) widget = new CViewWidget(view);
  QMdiSubWindow* sub = m_mdi->addSubWindow(widget);
  // Closing the child window does not delete it; it is deleted only in FrameDestroying, after the
  // framework has let the frame go.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  // The filter lets eventFilter take over the child window's Close event.
  sub->installEventFilter(this);
  sub->setWindowTitle(QString::fromStdString(frame->GetTitle()));
  // Both maps are written together, and FrameDestroying erases both entries together.
  m_subs[frame] = sub;
  m_frames[sub] = frame;
  // Sixteen by sixteen characters at zoom 3, beside the window's edges and rulers; windows
  // with rulers and OBJ editors are placed again by their view.
  sub->resize(384 + 60, 384 + 80);
  // Without an application, 96 pixels is used as the cell size.
  const int cell = m_app ? m_app->AnimationOptions().cellSize : 96;
  // Animation windows are wide enough for their bar and one row of frames.
  if (dynamic_cast<CAnimeChildFrm*>(frame)) sub->resize(720, cell + 160);
  sub->show();
  // The move is made after show, with the window's current size, so that CascadePoint can place it
  // among the other child windows.
  sub->move(CascadePoint(m_mdi, sub, QRect(QPoint(0, 0), sub->size())));
  if (dynamic_cast<CObjListChildFrm*>(frame)) {
    // With a cell size of 96 this gives 4 × 112 + 40 = 488 by 2 × 112 + 60 = 284.
    sub->resize(4 * (cell + 16) + 40, 2 * (cell + 16) + 60);
    // While the windows are laid out automatically the thumbnails take their arranged place.
    if (m_app && m_app->Tools().fixedLayoutOn) {
      const QSize client = m_mdi->viewport()->size();
      const CRect r = CObjListChildFrm::ArrangedRect(CSize{client.width(), client.height()}, cell,
                                                     m_app->AnimationOptions().horizontal);
      // An empty or inverted arranged rectangle leaves the size set above.
      if (r.right > r.left && r.bottom > r.top) sub->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
}

void CMainWindow::FrameDestroying(CFrameWnd* frame) {
  // A frame without a child window is ignored, so a repeated call does nothing.
  auto it = m_subs.find(frame);
  if (it == m_subs.end()) return;
  QMdiSubWindow* sub = it->second;
  // Every pane of the window lets go of its view (an OBJ frame has its entry list too), and
  // an OBJ frame's window of the frame.
  if (auto* o = qobject_cast<CObjFrameWidget*>(sub->widget())) o->FrameGone();
  // The views are detached before the window goes away, so no widget touches a view after the
  // frame has released it.
  for (CViewWidget* w : sub->findChildren<CViewWidget*>()) w->DetachView();
  m_frames.erase(sub);
  m_subs.erase(it);
  // With the filter removed, the Close that follows hide never reaches eventFilter, where it would
  // be handed back to the framework.
  sub->removeEventFilter(this);
  sub->hide();
  // deleteLater lets any event still being delivered to the child window finish before the window
  // is deleted.
  sub->deleteLater();
}

void CMainWindow::FrameActivated(CFrameWnd* frame) {
  auto it = m_subs.find(frame);
  // m_activating stops the recursion: setActiveSubWindow emits subWindowActivated, and
  // OnSubWindowActivated must not call the framework's ActivateFrame back.
  if (it == m_subs.end() || m_activating) return;
  m_activating = true;
  m_mdi->setActiveSubWindow(it->second);
  m_activating = false;
}

void CMainWindow::FrameTitleChanged(CFrameWnd* frame) {
  auto it = m_subs.find(frame);
  if (it != m_subs.end()) it->second->setWindowTitle(QString::fromStdString(frame->GetTitle()));
}

void CMainWindow::MainTitleChanged(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CMainWindow::ShowMainWindow() {
  // The settings are loaded by now: the tool bars take their stored visibility.
  RebuildToolBars();
  RestoreWindowState();
  if (m_startMaximized)
    showMaximized();
  else
    show();
  // m_splashShown limits the splash to the first call, even if the window is shown again.
  if (m_app && m_app->CommandLine().showSplash && !m_splashShown) {
    m_splashShown = true;
    CSplashWindow::ShowOver(this);
  }
}

void CMainWindow::RaiseFloatingBars() {
  // Only direct children are searched, and only floating, visible bars are raised.
  for (QDockWidget* bar : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->isFloating() && bar->isVisible()) bar->raise();
}

void CMainWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // The bars' windows were shown before the main window's own: put them back on top.
  QTimer::singleShot(0, this, &CMainWindow::RaiseFloatingBars);
}

void CMainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // Runs every time the main window becomes active, not only on the first show.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) RaiseFloatingBars();
}

CViewWidget* CMainWindow::ViewWidgetOf(CFrameWnd* frame) const {
  auto it = m_subs.find(frame);
  // nullptr when the frame has no child window here.
  return it == m_subs.end() ? nullptr : EditorViewWidget(it->second->widget());
}

void CMainWindow::OnSubWindowActivated(QMdiSubWindow* sub) {
  // sub is null when every child window has been deactivated. The m_activating check ignores the
  // activation that FrameActivated itself caused.
  if (!sub || m_activating || !m_app || !m_app->GetMainFrame()) return;
  auto it = m_frames.find(sub);
  if (it == m_frames.end()) return;
  m_activating = true;
  m_app->GetMainFrame()->ActivateFrame(it->second);
  m_activating = false;
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Close) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    auto it = sub ? m_frames.find(sub) : m_frames.end();
    if (it != m_frames.end()) {
      // The framework decides (save question) and destroys the frame itself.
      e->ignore();
      CFrameWnd* frame = it->second;
      QTimer::singleShot(0, this, [this, frame] {
        // The frame may already be gone when the deferred call runs, so it is looked up again in
        // m_subs. CloseFrame in turn leads back to FrameDestroying.
        if (m_subs.count(frame) && m_app && m_app->GetMainFrame()) m_app->GetMainFrame()->CloseFrame(frame);
      });
      // Returning true with the event ignored keeps Qt from closing the child window itself.
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void CMainWindow::closeEvent(QCloseEvent* e) {
  if (!RunClosingSteps()) {
    e->ignore();
    return;
  }
  e->accept();
}

void CMainWindow::dragEnterEvent(QDragEnterEvent* e) {
  // Any drag that carries URLs is accepted here; dropEvent picks out the local files.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainWindow::dropEvent(QDropEvent* e) {
  if (!m_app) return;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) m_app->OpenDocumentFile(url.toLocalFile().toStdString());
  e->acceptProposedAction();
}

}  // namespace zq
