#pragma once
// The "Color Edit" window bound to its model (CColorHSVDlg): the palette copy in its own grid,
// red, green and blue sliders with fields and step buttons, the hue/saturation field with the
// brightness bar, the swatch with its hexadecimal word, the two-colour gradient, ">>" and
// "<<", and sync mode with the starting-colour swatch. Every input goes to the model; the
// window then shows what the model holds.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zq {

class CColorHSVDlg;
class CColorStepBar;
class CColorSwatch;
class CHueSatField;
class CTintmeshWidget;

class CColorHSVDlgWindow : public QDialog {
  Q_OBJECT
public:
  explicit CColorHSVDlgWindow(CColorHSVDlg& model, QWidget* parent = nullptr);
  ~CColorHSVDlgWindow() override;

  CColorHSVDlg& Model() { return m_model; }
  // Shows the model's state in every control.
  void SyncFromModel();

  CTintmeshWidget* Grid() const { return m_grid; }
  CColorStepBar* ChannelBar(int channel) const { return m_bars[channel]; }
  QSpinBox* ChannelField(int channel) const { return m_fields[channel]; }
  CHueSatField* Field() const { return m_field; }
  CColorStepBar* BrightnessBar() const { return m_brightness; }
  CColorStepBar* GradientBar() const { return m_gradient; }

public slots:
  void accept() override;
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void BuildGrid();
  void LoadGridColors();
  void ChannelTyped(int channel, int value);
  void GridPasted();

  CColorHSVDlg& m_model;
  CTintmeshWidget* m_grid = nullptr;
  CColorStepBar* m_bars[3] = {};
  QSpinBox* m_fields[3] = {};
  CHueSatField* m_field = nullptr;
  CColorStepBar* m_brightness = nullptr;
  CColorSwatch* m_swatch = nullptr;
  QLabel* m_swatchText = nullptr;
  CColorStepBar* m_gradient = nullptr;
  CColorSwatch* m_leftEnd = nullptr;
  CColorSwatch* m_rightEnd = nullptr;
  QPushButton* m_take = nullptr;  // ">>"
  QPushButton* m_put = nullptr;   // "<<"
  CColorSwatch* m_starting = nullptr;
  QLabel* m_startingLabel = nullptr;
  QCheckBox* m_sync = nullptr;
  QCheckBox* m_preview = nullptr;
  bool m_syncing = false;
};

// Runs the "Color Edit" window modally over `parent`; zq::IDOK or zq::IDCANCEL. A window that
// cannot be built reports the memory message and answers IDCANCEL.
int RunColorHSVDialog(CColorHSVDlg& model, QWidget* parent);

}  // namespace zq
