#pragma once
// A 32-bit RGB image that views paint into. Pixels are 0x00RRGGBB, one uint32_t each, rows top
// down, the layout of a 32-bit RGB image on the Qt side, so the widget shows it with one blit.
// Colours handed to a draw context are COLORREF values (0x00BBGGRR, red in the low byte); the
// helpers below convert between the two orders.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/Geometry.h"

namespace zq {

using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

// COLORREF 0x00BBGGRR -> surface pixel 0x00RRGGBB (the top byte is dropped).
constexpr uint32_t ColorRefToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
// Surface pixel 0x00RRGGBB -> COLORREF 0x00BBGGRR.
constexpr COLORREF PixelToColorRef(uint32_t p) { return ColorRefToPixel(p); }

class CSurface {
public:
  CSurface() = default;
  CSurface(int width, int height, uint32_t fill = 0) { Resize(width, height, fill); }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Stride() const { return m_stride; }  // pixels from one row to the next
  size_t ByteSize() const { return m_pixels.size() * sizeof(uint32_t); }
  bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
  CRect Bounds() const { return CRect(0, 0, m_width, m_height); }

  // New size; the part both sizes share keeps its pixels, new pixels get `fill`.
  // Negative sizes count as 0.
  void Resize(int width, int height, uint32_t fill = 0);
  void Fill(uint32_t pixel);

  // Outside the image: Pixel gives 0 and SetPixel does nothing.
  uint32_t Pixel(int x, int y) const { return Contains(x, y) ? m_pixels[size_t(y) * size_t(m_stride) + size_t(x)] : 0; }
  void SetPixel(int x, int y, uint32_t pixel) {
    if (Contains(x, y)) m_pixels[size_t(y) * size_t(m_stride) + size_t(x)] = pixel;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

  uint32_t* Data() { return m_pixels.data(); }
  const uint32_t* Data() const { return m_pixels.data(); }
  // Row y (0 <= y < Height()).
  uint32_t* Row(int y) { return m_pixels.data() + size_t(y) * size_t(m_stride); }
  const uint32_t* Row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_stride); }

  // Same size and the same visible pixels.
  bool operator==(const CSurface& other) const;

private:
  std::vector<uint32_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
};

}  // namespace zq
