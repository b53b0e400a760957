#pragma once
// The main window: a multiple-document area whose child windows show the framework's frames,
// the menus built from command ids, and files dropped from the desktop.
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <map>

#include "framework/CMainFrame.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace zq {

class CCadApp;
class CFrameWnd;
class CViewWidget;
class CColorChangeBar;
class CDocumentListBar;
class CPaletteBar;

class CMainWindow : public QMainWindow, public IFrameHost {
  Q_OBJECT
public:
  CMainWindow();
  ~CMainWindow() override;
  // Connects the application: its tool bars, bars and the Color Change bar's model.
  void SetApp(CCadApp* app);

  // IFrameHost
  void FrameCreated(CFrameWnd* frame) override;
  void FrameDestroying(CFrameWnd* frame) override;
  void FrameActivated(CFrameWnd* frame) override;
  void FrameTitleChanged(CFrameWnd* frame) override;
  void MainTitleChanged(const std::string& title) override;
  void ShowMainWindow() override;
  void StatusTextChanged(const std::string& text) override;
  int TrackPopupMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client) override;
  void ToolBarsChanged() override { RebuildToolBars(); }

  // Rebuilds the edit and view tool bars from the stored visibility lists.
  void RebuildToolBars();
  // Runs every tool button's and menu item's update rule (the framework's idle update).
  void UpdateCommandStates();
  QAction* CommandAction(int id) const;
  CColorChangeBar* ColorChangeBar() const { return m_colorChange; }
  CPaletteBar* PaletteBarWidget() const { return m_paletteBar; }
  QString StatusPaneText() const;
  // The floating bars (palette, Color Change, ...) go above the main window again.
  void RaiseFloatingBars();

  QMdiArea* MdiArea() const { return m_mdi; }
  CViewWidget* ViewWidgetOf(CFrameWnd* frame) const;
  // The view of the active child window, or nullptr.
  CView* ActiveView() const;

  // ---- what the main window keeps between runs
  // The bar layout ("DialogBar", unless Shift or --default-layout asks for the defaults) and
  // the window's place from "WindowPos" (ten numbers), kept inside the screen.
  void RestoreWindowState();
  // "WindowPos" (maximised included) and the bar state with "Version" 3.
  void StoreWindowState();
  // The closing steps; false when the user kept the window open.
  bool RunClosingSteps();

protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void BuildMenus();
  void BuildToolBars();
  void BuildObjMenu();
  QAction* MakeCommand(int id, const QString& text, const QString& tip);
  // A menu item of a command, with its shortcuts (the first one is shown).
  QAction* AddCommand(QMenu* menu, const QString& text, int id, const QList<QKeySequence>& keys = {});
  // Runs a command from a menu, a shortcut or a tool button when its update rule allows it.
  void RunCommand(int id);
  // The menu's items take their rules' state when it opens, and its shortcuts stay usable
  // after it closed.
  void WatchMenu(QMenu* menu);
  void UpdateMenu(QMenu* menu);
  void FillRecentMenu();
  // File > Print and Print Preview: handled here, enabled while the active view prints.
  QAction* PrintAction(bool preview);
  void UpdatePrintActions();
  void PrintActiveView(bool preview);
  void OnSubWindowActivated(QMdiSubWindow* sub);

  CCadApp* m_app = nullptr;
  QMdiArea* m_mdi;
  QMenu* m_recentMenu = nullptr;
  QAction* m_print = nullptr;
  QAction* m_printPreview = nullptr;
  std::map<CFrameWnd*, QMdiSubWindow*> m_subs;
  std::map<QMdiSubWindow*, CFrameWnd*> m_frames;
  bool m_activating = false;
  std::map<int, QAction*> m_commands;
  QToolBar* m_mainBar = nullptr;
  QToolBar* m_editBar = nullptr;
  QToolBar* m_linkBar = nullptr;
  QToolBar* m_viewBar = nullptr;
  QLabel* m_statusPane = nullptr;
  CColorChangeBar* m_colorChange = nullptr;
  CPaletteBar* m_paletteBar = nullptr;
  CDocumentListBar* m_documentList = nullptr;
  QMenu* m_viewMenu = nullptr;
  QMenu* m_barsMenu = nullptr;
  bool m_startMaximized = false;
  bool m_closingDone = false;
  bool m_splashShown = false;
};

}  // namespace zq
