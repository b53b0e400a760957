// The grid palette control's "ZQ.Colors2" blocks, the clipboard form and the drag form.
#include "FuzzCommon.h"
#include "controls/gridpalette/CColorBlock.h"
#include "controls/gridpalette/CColorDragBlock.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes bytes(data, data + size);
  CColorBlock block;
  if (CColorBlock::FromClipboardBytes(bytes, block)) {
    // Every cell the sizes promise is there, and the block writes back the same bytes.
    for (int row = 0; row < block.Height(); ++row)
      for (int column = 0; column < block.Width(); ++column) block.Color(column, row);
    const Bytes back = block.ToClipboardBytes();
    if (back.size() > bytes.size() || !std::equal(back.begin(), back.end(), bytes.begin())) __builtin_trap();
  }
  CColorDragBlock drag;
  if (CColorDragBlock::FromBytes(bytes, drag)) {
    drag.block.Color(drag.grabColumn, drag.grabRow);
    drag.ToBytes();
  }
  return 0;
}
