// The character editor's clipboard and drag blocks: the marker, the screen cells and the
// packed bitmap, decoded and then pasted or dropped on a character document.
#include <memory>

#include "FuzzCommon.h"
#include "chardata/CCharClipboard.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScopedScriptedPlatform platform;
  fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  const int32_t x = in.Int(), y = in.Int();
  const Bytes block = in.Rest();

  CharMarker marker;
  CCharClipboard::DecodeMarker(&block, marker);
  ScreenCellsInfo info;
  CCharClipboard::ReadScreenCells(&block, info);

  CDataObject object;
  object.SetData(kFormatPackedBitmap, block);
  if (mode & 1) {
    // The marker from the block's first bytes, as a drag from another window would bring it.
    Bytes head(block.begin(), block.begin() + std::min<size_t>(block.size(), CCharClipboard::kMarkerSize));
    object.SetData(CCharClipboard::kFormatCad, head);
  }
  if (mode & 2) object.SetData(CCharClipboard::kFormatScrData, block);
  CCharClipboard::ReadImage(object, (mode & 4) != 0);

  CCadDoc doc;
  if (!doc.CreateNew((mode & 8) ? kBankFullEightBit : kBankFourBit)) return 0;
  const CPoint p(x, y);
  const int tool = (mode & 16) ? kToolReorder : kToolMark;
  if (mode & 32) {
    doc.PasteFromData(object, x, y);
  } else {
    doc.DropRect(object, p, tool);
    doc.Drop(object, p, DROPEFFECT_COPY, tool);
  }
  return 0;
}
