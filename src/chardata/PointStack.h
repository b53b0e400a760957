#pragma once
// A fixed-capacity stack of (x, y) pairs of 16-bit values in one block of memory. The capacity
// in pairs is the block size divided by 8; a push onto a full stack is dropped silently.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zq {

class PointStack {
public:
  explicit PointStack(size_t blockBytes);

  // Stores the pair (each value kept as 16 bits); false when the stack was full. Inline: the
  // flood fill pushes and pops once per span.
  bool Push(int x, int y) {
    if (m_count >= m_capacity) return false;
    m_block[m_count * 2] = uint16_t(x);
    m_block[m_count * 2 + 1] = uint16_t(y);
    ++m_count;
    return true;
  }
  // The most recently pushed pair; false when empty.
  bool Pop(int& x, int& y) {
    if (m_count == 0) return false;
    --m_count;
    x = m_block[m_count * 2];
    y = m_block[m_count * 2 + 1];
    return true;
  }

  size_t Count() const { return m_count; }
  size_t Capacity() const { return m_capacity; }
  bool Empty() const { return m_count == 0; }
  bool Full() const { return m_count >= m_capacity; }
  void Clear() { m_count = 0; }

private:
  std::vector<uint16_t> m_block;  // x, y, x, y, ...
  size_t m_capacity;
  size_t m_count = 0;
};

}  // namespace zq
