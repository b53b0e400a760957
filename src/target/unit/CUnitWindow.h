#pragma once
// The unit's window: the console's picture, live, with the View menu's scales and layers,
// the animation's pause and single step, and saving the picture as a PNG file.
#include <QMainWindow>
#include <QTimer>

#include "target/unit/CUnitView.h"

class QAction;
class QLabel;

namespace zq::target {

class CUnitPicture;

class CUnitWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit CUnitWindow(CUnitView& view, QWidget* parent = nullptr);

private:
  void BuildMenus();
  // Asks the view for a new picture and shows it when there is one.
  void Refresh();
  void SetScale(int scale);
  void SetPaused(bool paused);
  void Step();
  void SaveFrame();
  void ShowPauseState();

  CUnitView& m_view;
  CUnitPicture* m_picture = nullptr;
  QLabel* m_state = nullptr;
  QAction* m_pause = nullptr;
  QAction* m_scales[CUnitView::kMaxScale] = {};
  QTimer m_timer;
};

}  // namespace zq::target
