#pragma once
// Which widget shows a frame in the main window: character and screen frames get the window
// with rulers (CMeasureFrameWidget); other frames keep the plain view widget.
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

}  // namespace zq
