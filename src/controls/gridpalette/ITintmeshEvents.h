#pragma once
// The grid palette control's own events, in event order. A host implements the ones it
// handles; the rest do nothing.
#include <cstdint>

namespace zq {

class ITintmeshEvents {
public:
  virtual ~ITintmeshEvents() = default;

  // CopyToClipboard placed a block (grid column and row of its top-left cell, its size).
  virtual void Copied(int16_t /*left*/, int16_t /*top*/, int16_t /*width*/, int16_t /*height*/) {}
  // A paste or a drop wrote colours into the grid.
  virtual void Pasted(int16_t /*x*/, int16_t /*y*/) {}
  // A marker or label strip was pressed or a marker dragged: the hit code and the new cursor 0.
  virtual void ThumbMove(int16_t /*idThumb*/, int16_t /*index*/) {}
  // A cell was pressed (not on a selection about to be dragged).
  virtual void ClickPalette(int16_t /*index*/) {}
  // Part of the interface; the control never fires it.
  virtual void LineCopied(int16_t /*start*/, int16_t /*len*/) {}
  // An insert-mode move was dropped: for each of the `count` cells, the index it came from.
  virtual void Moved(const int32_t* /*mapping*/, int /*count*/) {}
};

}  // namespace zq
