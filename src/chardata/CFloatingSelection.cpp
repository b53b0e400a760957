/*
 * Holds the floating selection's image, the bank pixels lifted from under it and its rectangles,
 * and does the bank writes for them. Select and Adopt set up the image. Lift keeps the bank's
 * pixels under the floating rectangle, and Draw writes the image in through the opaque table.
 * PutBack restores the lifted pixels where they were taken. The image transforms and the rectangle
 * edits change only the selection's own state, never the bank.
 */
#include "chardata/CFloatingSelection.h"

#include <algorithm>
#include <cstring>

namespace zq {
namespace {

// Rounds down to a multiple of 8, negatives included: 13 gives 8 and -1 gives -8, where plain
// division would give 0 for -1.
int FloorTo8(int v) { return v >= 0 ? v / 8 * 8 : -((-v + 7) / 8) * 8; }

PixelRect ClipToBank(const CCharBank& bank, const CRect& r) {
  CRect c = Intersection(r, CRect(0, 0, bank.Width(), bank.Height()));
  if (c.IsEmpty()) return PixelRect();
  // Turns the clipped right-and-bottom-exclusive rectangle into inclusive pixels: on a bank at
  // least 5 x 8, (-3, 0, 5, 8) becomes 0..4 by 0..7.
  return PixelRect(c.left, c.top, c.right - 1, c.bottom - 1);
}

}  // namespace

std::unique_ptr<CCharCanvas> MakeCanvasLike(const CCharCanvas& like, int width, int height) {
  auto c = std::make_unique<CCharCanvas>();
  if (!c->Create(width, height, 1, 8, 0)) return nullptr;
  // Only the entries both tables have are copied, 4 bytes each.
  int n = std::min(like.ColorTableEntries(), c->ColorTableEntries());
  if (n > 0) std::memcpy(c->ColorTable(), like.ColorTable(), size_t(n) * 4);
  return c;
}

bool CFloatingSelection::Select(const CCharBank& bank, const PixelRect& r) {
  auto image = MakeCanvasLike(bank, r.Width(), r.Height());
  auto lifted = MakeCanvasLike(bank, r.Width(), r.Height());
  // Both canvases are made before anything is replaced, so on failure the earlier selection stays
  // as it was.
  if (!image || !lifted) return false;
  bank.CopyOut(*image, r.x1, r.y1);
  bank.CopyPaletteOnly(*lifted, CPoint(r.x1, r.y1));
  m_image = std::move(image);
  m_lifted = std::move(lifted);
  m_rect = m_source = r;
  m_liftRect = TargetRect();
  return true;
}

void CFloatingSelection::Adopt(std::unique_ptr<CCharCanvas> image, const PixelRect& r) {
  m_image = std::move(image);
  m_lifted.reset();
  m_rect = r;
  m_liftRect = TargetRect();
}

void CFloatingSelection::AdoptLifted(std::unique_ptr<CCharCanvas> lifted, const CRect& liftRect) {
  m_lifted = std::move(lifted);
  m_liftRect = liftRect;
}

std::unique_ptr<CCharCanvas> CFloatingSelection::ReplaceImage(std::unique_ptr<CCharCanvas> image) {
  std::swap(m_image, image);
  return image;
}

void CFloatingSelection::Lift(const CCharBank& bank, bool copy) {
  m_liftRect = TargetRect();
  auto lifted = MakeCanvasLike(bank, m_liftRect.Width(), m_liftRect.Height());
  // When memory runs out, the earlier lifted pixels are dropped too, and the selection no longer
  // counts as drawn in.
  if (!lifted) {
    m_lifted.reset();
    return;
  }
  if (copy)
    bank.CopyOut(*lifted, m_liftRect.left, m_liftRect.top);
  else
    bank.CopyPaletteOnly(*lifted, m_liftRect.TopLeft());
  m_lifted = std::move(lifted);
}

PixelRect CFloatingSelection::Draw(CCharBank& bank, const uint8_t* opaque) const {
  if (!m_image) return PixelRect();
  CRect target = TargetRect();
  bank.StretchInMasked(*m_image, target, opaque);
  return ClipToBank(bank, target);
}

PixelRect CFloatingSelection::PutBack(CCharBank& bank) {
  if (!m_lifted) return PixelRect();
  // Writes to the lift rectangle, not the current one, so the pixels go back where they were taken
  // even after the rectangle has moved.
  bank.StretchIn(*m_lifted, m_liftRect);
  PixelRect r = ClipToBank(bank, m_liftRect);
  m_lifted.reset();
  return r;
}

void CFloatingSelection::Forget() {
  m_image.reset();
  m_lifted.reset();
  m_movePending = false;
  m_beingDragged = false;
}

void CFloatingSelection::FlipImage(int kind) {
  if (m_image) m_image->Flip(0, 0, m_image->Width() - 1, m_image->Height() - 1, kind);
}

bool CFloatingSelection::RotateImage(int quarterTurns) {
  if (!m_image) return false;
  const CCharCanvas& src = *m_image;
  const int w = src.Width(), h = src.Height();
  // The turn count is taken modulo 4 with negatives wrapped: -1 gives 3 and 5 gives 1.
  const int turns = ((quarterTurns % 4) + 4) % 4;
  if (turns == 0) return true;
  auto out = turns == 2 ? MakeCanvasLike(src, w, h) : MakeCanvasLike(src, h, w);
  if (!out) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = src.GetPixel(x, y);
      switch (turns) {
        // With w = 4 and h = 2, the pixel at (3, 0) lands at (1, 3), the bottom-right corner of
        // the 2 x 4 result.
        case 1: out->SetPixelRaw(h - 1 - y, x, v); break;  // clockwise
        case 2: out->SetPixelRaw(w - 1 - x, h - 1 - y, v); break;
        default: out->SetPixelRaw(y, w - 1 - x, v); break;  // counter-clockwise
      }
    }
  m_image = std::move(out);
  return true;
}

void CFloatingSelection::SetImagePalette(int palette) {
  // Palette 18 is passed on as (18 AND 15) x 16 = 32.
  if (m_image) m_image->MaskAll(15, (palette & 15) * 16);
}

bool CFloatingSelection::Nudge(int direction, int bankWidth, int bankHeight) {
  PixelRect& r = m_rect;
  switch (direction) {
    case kNudgeLeft:
      // Moving left stops once x2 reaches 0, so a rectangle 4 pixels wide can end up at -3..0 and
      // still keep a column in the bank.
      if (r.x2 <= 0) return false;
      --r.x1, --r.x2;
      return true;
    case kNudgeUp:
      if (r.y2 <= 0) return false;
      --r.y1, --r.y2;
      return true;
    case kNudgeRight:
      if (r.x1 >= bankWidth) return false;
      ++r.x1, ++r.x2;
      return true;
    case kNudgeDown:
      if (r.y1 >= bankHeight) return false;
      ++r.y1, ++r.y2;
      return true;
    default: return false;
  }
}

bool CFloatingSelection::Resize(int handle, CPoint point, bool characterUnit) {
  const bool left = handle == kHitTopLeft || handle == kHitBottomLeft || handle == kHitLeft;
  const bool right = handle == kHitTopRight || handle == kHitBottomRight || handle == kHitRight;
  const bool top = handle == kHitTopLeft || handle == kHitTopRight || handle == kHitTop;
  const bool bottom = handle == kHitBottomLeft || handle == kHitBottomRight || handle == kHitBottom;
  int x = point.x, y = point.y;
  if (characterUnit) {
    // Left and top edges snap to a cell's first pixel, right and bottom edges to its last: x = 13
    // gives 8 or 15.
    if (left) x = FloorTo8(x);
    if (right) x = FloorTo8(x) + 7;
    if (top) y = FloorTo8(y);
    if (bottom) y = FloorTo8(y) + 7;
  }
  PixelRect r = m_rect;
  // The strict comparisons keep an edge from reaching the opposite one. A handle such as
  // kHitMiddle moves no edge, so nothing changes and false comes back.
  if (left && x < r.x2) r.x1 = x;
  if (right && x > r.x1) r.x2 = x;
  if (top && y < r.y2) r.y1 = y;
  if (bottom && y > r.y1) r.y2 = y;
  if (r == m_rect) return false;
  m_rect = r;
  return true;
}

}  // namespace zq
