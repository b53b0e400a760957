#pragma once
// The window of an editor frame with rulers (character and screen windows): the corner piece,
// the horizontal and vertical rulers and the view's scroll area, laid out as the frame says.
// It lives inside the frame's MDI child window and is the frame's window system
// (IMeasureFrameHost): it places, fits and limits that child window and reports its moves.
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "charedit/IMeasureFrameHost.h"
#include "controls/gridpalette/qt/CQtTextRenderer.h"

namespace zq {

class CMeasureFrame;
class CMeasureView;
class CRulerWidget;
class CViewWidget;

class CMeasureFrameWidget : public QWidget, public IMeasureFrameHost {
  Q_OBJECT
public:
  CMeasureFrameWidget(CMeasureFrame* frame, CMeasureView* view, QWidget* parent = nullptr);
  ~CMeasureFrameWidget() override;

  CMeasureFrame* Frame() const { return m_frame; }
  CViewWidget* ViewWidget() const { return m_viewWidget; }
  CRulerWidget* RulerWidget(int id) const { return m_rulers[id]; }
  // The MDI child window that holds this one (none before it is placed into one).
  QMdiSubWindow* SubWindow() const { return static_cast<QMdiSubWindow*>(m_sub.data()); }

  // IMeasureFrameHost
  void RulerChanged(int which) override;
  CPlacement GetWindowPlacement() const override;
  void SetWindowPlacement(const CPlacement& placement) override;
  CRect WindowRect() const override;
  void MoveWindow(const CRect& rect) override;
  CSize MainClientSize() const override;
  CSize FrameBorders() const override;
  int ViewEdge() const override;
  int ScrollBarExtent() const override;
  void SetMaxTrackSize(CSize size) override;
  void FrameDestroyed() override;
  void ShowWindow(bool show) override;

protected:
  void resizeEvent(QResizeEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void AttachToSubWindow();
  void LayOutBars();
  QWidget* Window() const;
  void GeometryChanged();

  CMeasureFrame* m_frame;
  CMeasureView* m_view;
  CQtTextRenderer m_font;
  CRulerWidget* m_rulers[3] = {};
  CViewWidget* m_viewWidget = nullptr;
  // Held as a plain widget: the sub-window is read while it is being destroyed, when it is no
  // longer a QMdiSubWindow.
  QPointer<QWidget> m_sub;
  QRect m_normal;  // the child window's geometry when it was last shown normally
  QSize m_maxTrack;
  bool m_reporting = false;
  bool m_placed = false;  // the window has been placed once (new windows cascade)
};

}  // namespace zq
