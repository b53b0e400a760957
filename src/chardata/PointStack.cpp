#include "chardata/PointStack.h"

namespace zq {

PointStack::PointStack(size_t blockBytes) : m_capacity(blockBytes / 8) { m_block.resize(m_capacity * 2); }

bool PointStack::Push(int x, int y) {
  if (m_count >= m_capacity) return false;
  m_block[m_count * 2] = uint16_t(x);
  m_block[m_count * 2 + 1] = uint16_t(y);
  ++m_count;
  return true;
}

bool PointStack::Pop(int& x, int& y) {
  if (m_count == 0) return false;
  --m_count;
  x = m_block[m_count * 2];
  y = m_block[m_count * 2 + 1];
  return true;
}

}  // namespace zq
