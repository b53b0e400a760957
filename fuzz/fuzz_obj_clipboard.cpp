// The OBJ editor's and the animation window's blocks ("ZQ.CADobjdata", "ZQ.CADscrdata",
// "ZQ.CAD", "ZQ.CADanimedata"), decoded and then pasted or dropped on a sequence.
#include <vector>

#include "FuzzCommon.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "obj/CObjSelection.h"

using namespace zq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScopedScriptedPlatform platform;
  // Input layout: one mode byte, then cx, cy and zoom as little-endian 32-bit numbers, then the
  // block; a short input reads zeros for what is missing.
  fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  const int32_t cx = in.Int(), cy = in.Int(), zoom = in.Int();
  const Bytes block = in.Rest();

  ObjBlock decoded;
  // The same block goes through every decoder, so one input exercises all four formats; only the
  // marker's success is kept for the drop.
  CObjClipboard::DecodeObjData(block, decoded);
  CObjClipboard::DecodeScreenCells(block, decoded);
  CObjClipboard::Marker marker;
  const bool haveMarker = CObjClipboard::DecodeMarker(block, marker);
  std::vector<AnimeFrame> frames;
  CObjClipboard::DecodeAnimeData(block, frames);

  CObjDoc doc;
  CObjSelection sel;
  // Mode bits 0 and 1 give sequence 0 up to three entries first, e.g. mode 6 appends 2; the
  // selection is then rebuilt to match.
  for (int i = 0; i < (mode & 3); ++i) doc.AppendEntry(0, ObjEntry(), 0, 0);
  sel.RebuildFrom(doc.Sequence(0));
  CDataObject object;
  object.SetData((mode & 4) ? CObjClipboard::kFormatScreenData : CObjClipboard::kFormatObjData, block);
  object.SetData(CObjClipboard::kFormatAnimeData, block);
  // Bits 3 and 4 choose: 0 paste, 1 drop at a point taken from the marker when one decoded, 2
  // place the decoded block, 3 paste frames.
  switch ((mode >> 3) & 3) {
    case 0: doc.Paste(0, object, sel); break;
    case 1: {
      const CPoint at = CObjDoc::DropPoint(CPoint(cx, cy), CPoint(cy, cx), zoom, haveMarker ? marker.x : cx,
                                           haveMarker ? marker.y : cy);
      doc.Drop(0, object, (mode & 32) != 0, at, sel);
      break;
    }
    case 2: doc.PlaceBlock(0, decoded, cx, cy, sel); break;
    default: doc.PasteFrames(-1, cx, object); break;
  }
  doc.BoundingBox(0);
  return 0;
}
