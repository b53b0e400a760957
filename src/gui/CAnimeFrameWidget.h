#pragma once
// The animation window: its bar (animation list, sequence list, duration, "Add", "Del", X, Y
// and "Play") above the animation view. The bar's controls show and edit the frame's bar model
// (CAnimeBar); the view below is the view's scroll area.
#include <QWidget>

#include "obj/CAnimeBar.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace zq {

class CAnimeChildFrm;
class CAnimeViewWidget;
class CObjAnimeView;
class CViewWidget;

class CAnimeFrameWidget : public QWidget, public CAnimeBar::ISink {
  Q_OBJECT
public:
  CAnimeFrameWidget(CAnimeChildFrm* frame, CObjAnimeView* view, QWidget* parent = nullptr);
  ~CAnimeFrameWidget() override;

  CAnimeViewWidget* ViewWidget() const { return m_viewWidget; }
  QComboBox* AnimeBox() const { return m_animeBox; }
  QComboBox* SequenceBox() const { return m_seqBox; }
  QSpinBox* DurationBox() const { return m_duration; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* DelButton() const { return m_del; }
  QSpinBox* OffsetXBox() const { return m_x; }
  QSpinBox* OffsetYBox() const { return m_y; }
  QPushButton* PlayButton() const { return m_play; }

  // CAnimeBar::ISink
  void BarChanged() override;
  void FocusDuration() override;
  void BarGone() override;

private:
  CAnimeBar* m_bar;
  QComboBox* m_animeBox;
  QComboBox* m_seqBox;
  QSpinBox* m_duration;
  QPushButton* m_add;
  QPushButton* m_del;
  QSpinBox* m_x;
  QSpinBox* m_y;
  QPushButton* m_play;
  CAnimeViewWidget* m_viewWidget;
};

// The window of an animation frame and its view.
QWidget* CreateAnimeFrameWidget(CAnimeChildFrm* frame, CObjAnimeView* view);
// The view's scroll area inside an animation window; nullptr for other widgets.
CViewWidget* AnimeViewWidget(QWidget* widget);

}  // namespace zq
