// The screen editor's blocks ("ZQ.CADscrdata", "ZQ.CADscronlydata" and the "ZQ.CAD"
// rectangle), decoded and then pasted, dropped or stamped on a screen.
#include "FuzzCommon.h"
#include "screen/CScrDoc.h"
#include "screen/ScrClipboard.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScopedScriptedPlatform platform;
  fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  const int32_t x = in.Int(), y = in.Int();
  const Bytes rectBytes = [&] {
    Bytes r;
    for (int i = 0; i < 20; ++i) r.push_back(in.Byte());
    return r;
  }();
  const Bytes block = in.Rest();

  ScrBlock decoded;
  DecodeScrBlock(block, decoded);
  CadRect rect;
  DecodeCadRect(rectBytes, rect);

  {
    CScrDoc doc;
    if (mode & 2) doc.SetModes(64, 64, false, 2);
    if (mode & 4) doc.SetModes(128, 128, true, 3);
    CDataObject object;
    object.SetData((mode & 1) ? kFormatScrOnlyData : kFormatScrData, block);
    object.SetData(kFormatCadRect, rectBytes);
    // The mixed-mode question is answered no or yes.
    platform->QueueAnswer((mode & 8) ? IDOK : IDCANCEL);
    switch ((mode >> 4) & 3) {
      case 0: doc.PasteBlock(object, CPoint(x, y)); break;
      case 1: doc.DropBlock(object, CPoint(x, y), (mode & 64) != 0); break;
      default:
        // The input's block is the stamp pattern.
        doc.StampRect(PixelRect(x & 0xFF, y & 0xFF, (x >> 8) & 0xFF, (y >> 8) & 0xFF), block, (mode & 1) != 0);
        break;
    }
    if (doc.HasSelection()) doc.CommitFloating();
  }
  return 0;
}
