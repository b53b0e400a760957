/*
 * Converts a window placement to and from a flat array of fourteen ints in a fixed field order,
 * and that array to and from comma-joined text. FitInside clamps a restored rectangle into an area
 * whose origin is 0, 0.
 */
#include "framework/CPlacement.h"

#include <algorithm>
#include <cstdint>

#include "common/TextFormat.h"

namespace zq {

std::array<int, 14> CPlacement::ToArray() const {
  return {flags, showCmd, minX, minY, maxX, maxY, left, top, right, bottom, scrollX, scrollY, zoom, grid};
}

CPlacement CPlacement::FromArray(const std::array<int, 14>& v) {
  CPlacement p;
  p.flags = v[0];
  p.showCmd = v[1];
  p.minX = v[2];
  p.minY = v[3];
  p.maxX = v[4];
  p.maxY = v[5];
  p.left = v[6];
  p.top = v[7];
  p.right = v[8];
  p.bottom = v[9];
  p.scrollX = v[10];
  p.scrollY = v[11];
  p.zoom = v[12];
  p.grid = v[13];
  return p;
}

std::string CPlacement::ToString() const {
  auto a = ToArray();
  return JoinInts(a.data(), 14);
}

bool CPlacement::Parse(const std::string& text, CPlacement& out) {
  // One slot more than needed, so a text holding a fifteenth number does not count as exactly
  // fourteen.
  std::array<int, 15> v{};
  if (SplitInts(text, v.data(), 15) != 14) return false;
  std::array<int, 14> w{};
  for (int i = 0; i < 14; ++i) w[size_t(i)] = v[size_t(i)];
  out = FromArray(w);
  return true;
}

CRect FitInside(const CRect& rect, CSize area) {
  // Widths are taken in 64 bits so that right minus left cannot overflow int.
  const int64_t w = int64_t(rect.right) - rect.left, h = int64_t(rect.bottom) - rect.top;
  if (area.cx <= 0 || area.cy <= 0 || w <= 0 || h <= 0) return rect;
  const int64_t fw = std::min<int64_t>(w, area.cx), fh = std::min<int64_t>(h, area.cy);
  // Example: a rectangle 500 wide at left 900 in an area 1000 wide: fw is 500, left is clamped to
  // 0..500 and becomes 500, so the result spans 500 to 1000.
  const int64_t left = std::clamp<int64_t>(rect.left, 0, area.cx - fw);
  const int64_t top = std::clamp<int64_t>(rect.top, 0, area.cy - fh);
  return CRect(int(left), int(top), int(left + fw), int(top + fh));
}

}  // namespace zq
