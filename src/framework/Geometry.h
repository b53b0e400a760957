#pragma once
// Points, sizes and rectangles in the window framework's convention: a rectangle's right and
// bottom edges are exclusive, so its width is right - left and an empty rectangle has no pixels.
#include <algorithm>
#include <concepts>
#include <type_traits>

namespace zq {

// Division rounding toward minus infinity, and a remainder that is never negative (b, m > 0):
// positions left of or above an origin fall into the cell before it.
template <std::integral T>
constexpr T FloorDiv(T a, std::type_identity_t<T> b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
template <std::integral T>
constexpr T PositiveMod(T a, std::type_identity_t<T> m) {
  return a % m < 0 ? a % m + m : a % m;
}

struct CPoint {
  int x = 0;
  int y = 0;

  constexpr CPoint() = default;
  constexpr CPoint(int x_, int y_) : x(x_), y(y_) {}

  constexpr CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
  constexpr CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
  constexpr CPoint operator-() const { return CPoint(-x, -y); }
  CPoint& operator+=(const CPoint& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  CPoint& operator-=(const CPoint& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const CPoint&) const = default;
};

struct CSize {
  int cx = 0;
  int cy = 0;

  constexpr CSize() = default;
  constexpr CSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
  constexpr bool operator==(const CSize&) const = default;
};

struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  constexpr CRect(CPoint topLeft, CSize size)
      : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
  constexpr CRect(CPoint topLeft, CPoint bottomRight)
      : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return CSize(Width(), Height()); }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
  constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // No pixels inside (also true for a rectangle that is not normalized).
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

  constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr bool PtInRect(int x, int y) const { return PtInRect(CPoint(x, y)); }

  // Orders the edges so that left <= right and top <= bottom (a rectangle dragged open backwards).
  void Normalize() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  CRect Normalized() const {
    CRect r = *this;
    r.Normalize();
    return r;
  }

  // Cuts this rectangle to `other`; an empty result becomes (0,0,0,0). True when not empty.
  bool Intersect(const CRect& other) {
    CRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom));
    *this = r.IsEmpty() ? CRect() : r;
    return !IsEmpty();
  }
  // The smallest rectangle holding both; an empty operand does not count.
  void Union(const CRect& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
      *this = other;
      return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
  bool Intersects(const CRect& other) const {
    CRect r = *this;
    return r.Intersect(other);
  }

  void Offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void Offset(CPoint d) { Offset(d.x, d.y); }
  void Inflate(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  void Inflate(int d) { Inflate(d, d); }

  constexpr bool operator==(const CRect&) const = default;
};

// The overlap of two rectangles ((0,0,0,0) when they do not overlap).
inline CRect Intersection(const CRect& a, const CRect& b) {
  CRect r = a;
  r.Intersect(b);
  return r;
}

}  // namespace zq
