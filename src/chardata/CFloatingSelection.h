#pragma once
// The floating selection of a character document: an image of its own that is drawn into the
// bank at the floating rectangle (scaled to it), with the bank's earlier pixels kept as the
// lifted pixels so that it can move without damaging what lies under it.
//
// Invariant kept by the document: while a selection floats and is not being dragged, the
// image is drawn into the bank and the lifted pixels hold what the bank had there before.
// This class holds the state and does the bank work; checkpoints, the modified flag and the
// views are the document's business.
#include <cstdint>
#include <memory>

#include "chardata/CCharBank.h"
#include "chardata/CCharCanvas.h"
#include "chardata/PixelRect.h"
#include "framework/Geometry.h"

namespace zq {

// Tracker parts as the selection frame reports them.
enum TrackerHit : int {
  kHitNothing = -1,
  kHitTopLeft = 0,
  kHitTopRight = 1,
  kHitBottomRight = 2,
  kHitBottomLeft = 3,
  kHitTop = 4,
  kHitRight = 5,
  kHitBottom = 6,
  kHitLeft = 7,
  kHitMiddle = 8,
};

// Arrow key codes that move a selection by one pixel.
enum : int { kNudgeLeft = 0x25, kNudgeUp = 0x26, kNudgeRight = 0x27, kNudgeDown = 0x28 };

class CFloatingSelection {
public:
  bool Exists() const { return m_image != nullptr; }
  bool IsDrawnIn() const { return m_lifted != nullptr; }
  const CCharCanvas* Image() const { return m_image.get(); }
  CCharCanvas* Image() { return m_image.get(); }
  const CCharCanvas* Lifted() const { return m_lifted.get(); }

  const PixelRect& Rect() const { return m_rect; }
  void SetRect(const PixelRect& r) { m_rect = r; }
  const PixelRect& Source() const { return m_source; }
  void SetSource(const PixelRect& r) { m_source = r; }
  // Where the lifted pixels belong (right and bottom exclusive).
  const CRect& LiftRect() const { return m_liftRect; }
  // The floating rectangle as a target rectangle (right and bottom exclusive).
  CRect TargetRect() const { return CRect(m_rect.x1, m_rect.y1, m_rect.x2 + 1, m_rect.y2 + 1); }

  bool MovePending() const { return m_movePending; }
  void SetMovePending(bool on) { m_movePending = on; }
  bool BeingDragged() const { return m_beingDragged; }
  void SetBeingDragged(bool on) { m_beingDragged = on; }

  // A new selection of the bank's pixels at r (inclusive, inside the bank): the image is a
  // copy of them, the lifted pixels their palette nibbles only, so that moving the selection
  // away leaves colour 0 behind. Nothing in the bank changes. False when memory runs out.
  bool Select(const CCharBank& bank, const PixelRect& r);
  // The image becomes the floating image shown at r; nothing is lifted or drawn yet.
  void Adopt(std::unique_ptr<CCharCanvas> image, const PixelRect& r);
  // Takes pixels kept from an earlier lift as the lifted pixels at `liftRect` (the image is
  // then taken as drawn in); the bank is not touched.
  void AdoptLifted(std::unique_ptr<CCharCanvas> lifted, const CRect& liftRect);
  // Swaps in another image (a transform's result); the rectangle stays.
  std::unique_ptr<CCharCanvas> ReplaceImage(std::unique_ptr<CCharCanvas> image);

  // Keeps the bank's pixels under the floating rectangle (a copy, or only their palette
  // nibbles) as the lifted pixels, replacing any kept before.
  void Lift(const CCharBank& bank, bool copy);
  // Draws the image into the bank scaled to the floating rectangle, writing only values
  // whose entry in `opaque` (256 entries) is not 0; all of them without a table. Returns the
  // bank pixels written to (clipped), empty when the rectangle lies outside the bank.
  PixelRect Draw(CCharBank& bank, const uint8_t* opaque) const;
  // Writes the lifted pixels back and forgets them; returns the bank pixels they cover
  // (empty when nothing was lifted).
  PixelRect PutBack(CCharBank& bank);
  // Forgets the image, the lifted pixels and the flags; the bank keeps what it shows.
  void Forget();

  // Transforms of the image alone.
  // kind 1 mirrors left-right, 2 top-bottom.
  void FlipImage(int kind);
  // 1 = a quarter turn clockwise, 2 = half a turn, 3 = three quarters; the rectangle stays, so
  // a turned image that is not square shows scaled into it.
  bool RotateImage(int quarterTurns);
  // Every pixel gets palette p: (pixel AND 15) OR p x 16.
  void SetImagePalette(int palette);
  // Moves the rectangle one pixel by an arrow key code while it still touches the bank;
  // false when it did not move.
  bool Nudge(int direction, int bankWidth, int bankHeight);
  // Moves the edges a tracker handle moves to the point; with character units the point
  // snaps to cell edges first. An edge that would pass the opposite one stays. False when
  // nothing changed.
  bool Resize(int handle, CPoint point, bool characterUnit);

private:
  std::unique_ptr<CCharCanvas> m_image;
  std::unique_ptr<CCharCanvas> m_lifted;
  PixelRect m_rect;
  PixelRect m_source;
  CRect m_liftRect;
  bool m_movePending = false;
  bool m_beingDragged = false;
};

// An 8-bit canvas of the given size with the colour table of `like` (a bank or an image).
std::unique_ptr<CCharCanvas> MakeCanvasLike(const CCharCanvas& like, int width, int height);

}  // namespace zq
