#pragma once
// A number field with a spin button whose arrows stay within a range while typed values may
// go beyond it, so that the dialog's own range check can refuse them with its message.
#include <QSpinBox>

namespace zq {

class CRangeSpinBox : public QSpinBox {
public:
  CRangeSpinBox(int low, int high, QWidget* parent = nullptr);
  int Low() const { return m_low; }
  int High() const { return m_high; }

  void stepBy(int steps) override;

protected:
  StepEnabled stepEnabled() const override;

private:
  int m_low;
  int m_high;
};

}  // namespace zq
