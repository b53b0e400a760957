#pragma once
// The main window: a multiple-document area whose child windows show the framework's frames,
// the menus built from command ids, and files dropped from the desktop.
#include <QMainWindow>
#include <map>

#include "framework/CMainFrame.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace zq {

class CCadApp;
class CFrameWnd;
class CViewWidget;

class CMainWindow : public QMainWindow, public IFrameHost {
  Q_OBJECT
public:
  CMainWindow();
  ~CMainWindow() override;
  void SetApp(CCadApp* app) { m_app = app; }

  // IFrameHost
  void FrameCreated(CFrameWnd* frame) override;
  void FrameDestroying(CFrameWnd* frame) override;
  void FrameActivated(CFrameWnd* frame) override;
  void FrameTitleChanged(CFrameWnd* frame) override;
  void MainTitleChanged(const std::string& title) override;
  void ShowMainWindow() override;

  QMdiArea* MdiArea() const { return m_mdi; }
  CViewWidget* ViewWidgetOf(CFrameWnd* frame) const;

protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void BuildMenus();
  QAction* AddCommand(QMenu* menu, const QString& text, int id, const QKeySequence& key = {});
  void UpdateMenu(QMenu* menu);
  void FillRecentMenu();
  void OnSubWindowActivated(QMdiSubWindow* sub);

  CCadApp* m_app = nullptr;
  QMdiArea* m_mdi;
  QMenu* m_recentMenu = nullptr;
  std::map<CFrameWnd*, QMdiSubWindow*> m_subs;
  std::map<QMdiSubWindow*, CFrameWnd*> m_frames;
  bool m_activating = false;
};

}  // namespace zq
