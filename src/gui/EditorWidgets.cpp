#include "gui/EditorWidgets.h"

#include "charedit/CMeasureFrame.h"
#include "charedit/CMeasureView.h"
#include "gui/CMeasureFrameWidget.h"
#include "gui/CViewWidget.h"

namespace zq {

QWidget* CreateEditorWidget(CFrameWnd* frame, CView* view) {
  auto* measureFrame = dynamic_cast<CMeasureFrame*>(frame);
  auto* measureView = dynamic_cast<CMeasureView*>(view);
  if (!measureFrame || !measureView) return nullptr;
  return new CMeasureFrameWidget(measureFrame, measureView);
}

CViewWidget* EditorViewWidget(QWidget* widget) {
  if (auto* v = qobject_cast<CViewWidget*>(widget)) return v;
  if (auto* m = qobject_cast<CMeasureFrameWidget*>(widget)) return m->ViewWidget();
  return nullptr;
}

}  // namespace zq
