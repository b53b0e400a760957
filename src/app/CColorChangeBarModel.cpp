/*
 * Keeps the colour shift's source range and destination start clamped to 0..255, with the source
 * start never above its end. In Simple mode the end follows the start and cannot be set on its
 * own.
 */
#include "app/CColorChangeBarModel.h"

namespace zq {

void CColorChangeBarModel::SetSourceStart(int v) {
  m_srcStart = Clamp(v);
  // Raising the start past the end pulls the end up with it: start 20 with end 15 gives end 20.
  if (m_mode == Simple || m_srcEnd < m_srcStart) m_srcEnd = m_srcStart;
}

void CColorChangeBarModel::SetSourceEnd(int v) {
  if (m_mode == Simple) return;  // read-only
  m_srcEnd = Clamp(v);
  if (m_srcEnd < m_srcStart) m_srcStart = m_srcEnd;
}

void CColorChangeBarModel::SetDestStart(int v) { m_dstStart = Clamp(v); }

void CColorChangeBarModel::SetMode(Mode m) {
  m_mode = m;
  if (m == Simple) m_srcEnd = m_srcStart;
}

bool CColorChangeBarModel::GetRange(int& low, int& high, int& start) const {
  low = m_srcStart;
  high = m_srcEnd;
  start = m_dstStart;
  auto ok = [](int v) { return v >= 0 && v <= 255; };
  return ok(low) && ok(high) && ok(start);
}

}  // namespace zq
