#pragma once
// The character palette window: the frame's drop-down list of character document paths along
// its top and the view below it.
#include <QWidget>

class QComboBox;
class QMdiSubWindow;

namespace zq {

class CChrPaletteFrm;
class CChrPaletteView;
class CViewWidget;

class CChrPaletteFrameWidget : public QWidget {
  Q_OBJECT
public:
  CChrPaletteFrameWidget(CChrPaletteFrm* frame, CChrPaletteView* view, QWidget* parent = nullptr);
  ~CChrPaletteFrameWidget() override;

  // Fills the list from the document and selects its entry.
  void SyncList();
  QComboBox* List() const { return m_list; }
  CViewWidget* ViewWidget() const { return m_view; }
  // The frame is going away.
  void FrameGone();

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  // The child window takes the size that shows the whole view, inside the main window's area.
  void FitToView();
  CChrPaletteFrm* m_frame;
  QComboBox* m_list;
  CViewWidget* m_view;
  // Gives the frame its child window, once it is in the main window's area.
  void ConnectWindow();
  bool m_syncing = false;
  bool m_fitted = false;
  QMdiSubWindow* m_sub = nullptr;
};

// The window for a character palette frame; nullptr for other frames.
QWidget* CreateChrPaletteFrameWidget(class CFrameWnd* frame, class CView* view);
// The view widget inside such a window, else nullptr.
CViewWidget* ChrPaletteViewWidget(QWidget* widget);

}  // namespace zq
