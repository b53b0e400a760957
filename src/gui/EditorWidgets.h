#pragma once
// Which widget shows a frame in the main window: character and screen frames get the window
// with rulers (CMeasureFrameWidget); other frames keep the plain view widget.
class QMdiArea;
class QMdiSubWindow;
class QPoint;
class QRect;
class QWidget;

namespace zq {

class CFrameWnd;
class CView;
class CViewWidget;

// The window with rulers for a frame with rulers and its view; nullptr for other frames.
QWidget* CreateEditorWidget(CFrameWnd* frame, CView* view);
// The view's scroll area inside a child window's widget: the widget itself when it is one,
// the one inside a window with rulers, else nullptr.
CViewWidget* EditorViewWidget(QWidget* widget);

// Where a new child window of that rectangle goes: where it asked to be unless another window
// of the area already starts there; then one caption height further down and right, again and
// again, starting over at the top left when it would leave the area's visible client.
QPoint CascadePoint(QMdiArea* area, const QMdiSubWindow* self, const QRect& wanted);
// The rectangle moved (and if need be made smaller) so that it lies wholly inside a client
// area of that size.
QRect KeepInside(const QRect& rect, int clientWidth, int clientHeight);

}  // namespace zq
