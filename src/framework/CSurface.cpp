/*
 * Resizes, fills and compares the pixel grid of a CSurface, copying and comparing row by row
 * through Row over the visible width only.
 */
#include "framework/CSurface.h"

#include <algorithm>
#include <cstring>

namespace zq {

void CSurface::Resize(int width, int height, uint32_t fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // An unchanged size returns before `fill` is used, so every pixel stays as it was.
  if (width == m_width && height == m_height) return;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), fill);
  int keepW = std::min(width, m_width);
  int keepH = std::min(height, m_height);
  // Only the overlap is copied: resizing 4x3 to 6x2 keeps a 4x2 block, and the remaining pixels
  // get `fill`.
  for (int y = 0; keepW > 0 && y < keepH; ++y)
    std::memcpy(pixels.data() + size_t(y) * size_t(width), Row(y), size_t(keepW) * sizeof(uint32_t));
  m_pixels.swap(pixels);
  m_width = width;
  m_height = height;
  // The new buffer is packed, so the stride equals the width.
  m_stride = width;
}

void CSurface::Fill(uint32_t pixel) { std::fill(m_pixels.begin(), m_pixels.end(), pixel); }

bool CSurface::operator==(const CSurface& other) const {
  if (m_width != other.m_width || m_height != other.m_height) return false;
  if (m_width == 0) return true;
  for (int y = 0; y < m_height; ++y)
    if (std::memcmp(Row(y), other.Row(y), size_t(m_width) * sizeof(uint32_t)) != 0) return false;
  return true;
}

}  // namespace zq
