#pragma once
// The window of an OBJ editor frame: the sequence bar (check box, sequence list, "<", ">",
// "Add", "Delete", "Window") above the editor pane and the entry list pane side by side, each
// pane a scroll area over its view. It is the frame's window (IObjFrameWindow): it shows the
// bar the frame describes, moves the keyboard focus between the panes and sizes the MDI child
// window that holds it.
#include <QPointer>
#include <QWidget>

#include "controls/gridpalette/qt/CQtTextRenderer.h"
#include "gui/CViewWidget.h"
#include "obj/CObjFrame.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace zq {

class CFrameWnd;
class CView;

// A pane of the OBJ frame: Tab reaches the view instead of moving the focus.
class CObjPaneWidget : public CViewWidget {
  Q_OBJECT
public:
  CObjPaneWidget(CView* view, CObjFrame* frame, int pane, QWidget* parent = nullptr);
  // The frame is being destroyed: the pane lets go of it and of its view.
  void ForgetFrame() {
    m_frame = nullptr;
    DetachView();
  }

protected:
  void focusInEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;

private:
  CObjFrame* m_frame;
  int m_pane;
};

class CObjFrameWidget : public QWidget, public IObjFrameWindow {
  Q_OBJECT
public:
  CObjFrameWidget(CObjFrame* frame, QWidget* parent = nullptr);
  ~CObjFrameWidget() override;

  CObjFrame* Frame() const { return m_frame; }
  // The frame is being destroyed (the window may stay a little longer): forget it.
  void FrameGone();
  CViewWidget* EditorWidget() const { return m_editor; }
  CViewWidget* TreeWidget() const { return m_tree; }
  QCheckBox* TreeCheck() const { return m_check; }
  QComboBox* SequenceList() const { return m_list; }
  QPushButton* Button(const QString& text) const;

  // IObjFrameWindow
  void BarChanged() override;
  void FocusPane(int pane) override;
  void PlacementChanged() override;
  void ShowFrameWindow(bool show) override;
  void MoveFrameWindow(const CRect& rect) override;
  CSize MainClientSize() const override;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QWidget* SubWindow() const;
  void ReportPlacement();

  CObjFrame* m_frame;
  CQtTextRenderer m_font;
  QCheckBox* m_check = nullptr;
  QComboBox* m_list = nullptr;
  CObjPaneWidget* m_editor = nullptr;
  CObjPaneWidget* m_tree = nullptr;
  QPointer<QWidget> m_sub;
};

// The window of an OBJ editor frame and its view; nullptr for any other frame.
QWidget* CreateObjFrameWidget(CFrameWnd* frame, CView* view);
// The editor pane's scroll area inside an OBJ frame's window; nullptr for other widgets.
CViewWidget* ObjEditorViewWidget(QWidget* widget);

}  // namespace zq
