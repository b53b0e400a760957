#pragma once
// The floating "Color Change" bar: the source range and destination start of the colour shift.
#include <QDockWidget>

class QLineEdit;
class QLabel;
class QRadioButton;

namespace zq {

class CColorChangeBarModel;

class CColorChangeBar : public QDockWidget {
  Q_OBJECT
public:
  CColorChangeBar(CColorChangeBarModel& model, QWidget* parent);
  // Shows the model's values in the fields.
  void Sync();

private:
  void Edited(QLineEdit* field);
  CColorChangeBarModel& m_model;
  QLineEdit* m_srcStart;
  QLineEdit* m_srcEnd;
  QLineEdit* m_dstStart;
  QLabel* m_dstEnd;
  QRadioButton* m_simple;
  QRadioButton* m_plural;
};

}  // namespace zq
