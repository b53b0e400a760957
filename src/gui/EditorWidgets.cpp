/*
 * Picks the Qt widget for a frame and view pair, finds the view's scroll area inside such a
 * widget, and places child windows in the MDI area. Creation tries OBJ, character palette and
 * animation frames first, then frames with rulers, and returns nullptr when none fits.
 * EditorViewWidget checks the same widget kinds to find the CViewWidget inside.
 */
#include "gui/EditorWidgets.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

#include "charedit/CMeasureFrame.h"
#include "charedit/CMeasureView.h"
#include "framework/CPlacement.h"
#include "gui/CAnimeFrameWidget.h"
#include "gui/CChrPaletteFrameWidget.h"
#include "gui/CMeasureFrameWidget.h"
#include "gui/CObjFrameWidget.h"
#include "gui/CViewWidget.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"

namespace zq {

QWidget* CreateEditorWidget(CFrameWnd* frame, CView* view) {
  // OBJ editors and animation windows have their bars; the thumbnail list is a plain view.
  if (QWidget* obj = CreateObjFrameWidget(frame, view)) return obj;
  if (QWidget* chr = CreateChrPaletteFrameWidget(frame, view)) return chr;
  if (auto* af = dynamic_cast<CAnimeChildFrm*>(frame))
    if (auto* av = dynamic_cast<CObjAnimeView*>(view)) return CreateAnimeFrameWidget(af, av);
  auto* measureFrame = dynamic_cast<CMeasureFrame*>(frame);
  auto* measureView = dynamic_cast<CMeasureView*>(view);
  if (!measureFrame || !measureView) return nullptr;
  return new CMeasureFrameWidget(measureFrame, measureView);
}

CViewWidget* EditorViewWidget(QWidget* widget) {
  if (auto* v = qobject_cast<CViewWidget*>(widget)) return v;
  if (CViewWidget* o = ObjEditorViewWidget(widget)) return o;
  if (CViewWidget* a = AnimeViewWidget(widget)) return a;
  if (CViewWidget* c = ChrPaletteViewWidget(widget)) return c;
  if (auto* m = qobject_cast<CMeasureFrameWidget*>(widget)) return m->ViewWidget();
  return nullptr;
}

QPoint CascadePoint(QMdiArea* area, const QMdiSubWindow* self, const QRect& wanted) {
  if (!area) return wanted.topLeft();
  const QSize client = area->viewport()->size();
  // Each step is one title bar height, but at least 16 pixels.
  const int step = std::max(16, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
  auto taken = [&](const QPoint& p) {
    for (const QMdiSubWindow* sub : area->subWindowList())
      if (sub != self && sub->isVisible() && sub->pos() == p) return true;
    return false;
  };
  QPoint p = wanted.topLeft();
  int restarts = 0;
  // Stops after 256 tries, so a crowded area still gets a point, possibly one already taken.
  for (int i = 0; i < 256 && taken(p); ++i) {
    p += QPoint(step, step);
    // Half a window (or 64 pixels) must stay inside; else start over a little further right.
    const QSize keep(std::min(wanted.width() / 2, 64), std::min(wanted.height() / 2, 64));
    // A restart goes to the top row, half a step further right each time, wrapping at half the
    // client width. With step 20 and width 800, x runs 10, 20, 30 and so on, modulo 400.
    if (p.x() + keep.width() > client.width() || p.y() + keep.height() > client.height())
      p = QPoint((++restarts * step / 2) % std::max(1, client.width() / 2), 0);
  }
  return p;
}

QRect KeepInside(const QRect& rect, int clientWidth, int clientHeight) {
  // Converted to CRect's exclusive right and bottom edges for FitInside, then back to width and
  // height.
  const CRect r = FitInside(CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()),
                            CSize{clientWidth, clientHeight});
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace zq
