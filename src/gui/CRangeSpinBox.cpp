#include "gui/CRangeSpinBox.h"

#include <algorithm>

namespace zq {

CRangeSpinBox::CRangeSpinBox(int low, int high, QWidget* parent) : QSpinBox(parent), m_low(low), m_high(high) {
  // Any count of digits may be typed; the arrows keep to the range.
  setRange(0, 99999);
  setAccelerated(true);
}

void CRangeSpinBox::stepBy(int steps) {
  const int from = std::clamp(value(), m_low, m_high);
  setValue(std::clamp(from + steps, m_low, m_high));
  selectAll();
}

QAbstractSpinBox::StepEnabled CRangeSpinBox::stepEnabled() const {
  if (isReadOnly() || !isEnabled()) return StepNone;
  StepEnabled e = StepNone;
  if (value() < m_high) e |= StepUpEnabled;
  if (value() > m_low) e |= StepDownEnabled;
  return e;
}

}  // namespace zq
