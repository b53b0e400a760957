#pragma once
// A horizontal bar of colour steps with a slider mark under one step: the channel bars, the
// brightness bar and the gradient bar of the colour edit dialog. A press or a drag reports
// the pointer's x within the track and the track's width; the dialog model turns that into a
// step.
#include <QWidget>
#include <functional>

#include "palette/PaletteColor.h"

namespace zq {

class CColorStepBar : public QWidget {
  Q_OBJECT
public:
  explicit CColorStepBar(int steps, QWidget* parent = nullptr);

  int Steps() const { return m_steps; }
  // The colour of each step (0 to Steps() - 1).
  void SetStepColors(std::function<PaletteColor(int)> colorOf);
  // The step the slider marks; -1 shows no slider.
  void SetMarker(int step);
  int Marker() const { return m_marker; }
  // The pixels the steps cover, in widget coordinates.
  QRect TrackRect() const;
  // The colour drawn for a step (for tests and tool tips).
  PaletteColor StepColor(int step) const { return m_colorOf ? m_colorOf(step) : 0; }

  QSize sizeHint() const override { return QSize(192, m_showSlider ? 22 : 16); }
  QSize minimumSizeHint() const override { return QSize(m_steps * 2, m_showSlider ? 16 : 10); }
  // Without a slider the track fills the whole height.
  void SetShowSlider(bool on);

signals:
  // A press or a drag with the left button: x within the track (may lie outside it while
  // dragging) and the track's width.
  void Pressed(int x, int trackWidth);

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  void Report(int x);

  int m_steps;
  int m_marker = -1;
  bool m_showSlider = true;
  std::function<PaletteColor(int)> m_colorOf;
};

}  // namespace zq
