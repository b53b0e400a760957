#pragma once
// The drag form of "ZQ.Colors2": which control started the drag, its select mode, the grabbed
// cell within the block and the block itself. Allocated as 8 * cells + 32 bytes:
//   0 source identity, 4 select mode (0 or 1), 8 grabbed column, 12 grabbed row,
//   16 width (linear mode: the run length), 20 height (linear mode: 1),
//   24 colours, then display colours; the last 8 bytes are zero.
#include <cstdint>

#include "common/ByteOrder.h"
#include "controls/gridpalette/CColorBlock.h"

namespace zq {

class CColorDragBlock {
public:
  uint32_t source = 0;  // identity of the control the drag came from
  int32_t selectMode = 0;
  int32_t grabColumn = 0;
  int32_t grabRow = 0;
  CColorBlock block;

  Bytes ToBytes() const;
  // False, leaving `out` alone, for data that is short, has a select mode other than 0 or 1,
  // a size that is not positive or a grabbed cell outside the block.
  static bool FromBytes(const Bytes& data, CColorDragBlock& out);
};

}  // namespace zq
