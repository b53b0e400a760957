#pragma once
// The character editor's clipboard and drag formats, byte for byte:
// - the packed bitmap of the floating image (the platform's standard bitmap format);
// - "ZQ.CAD" (or "ZQ.CADreorder-%d" while the Reorder tool is in force): the 20-byte marker,
//   five little-endian signed 32-bit numbers: x1 and y1 relative to the drag point (0 for a
//   copy), x2 - x1, y2 - y1, and a flag (0 from a character window);
// - "ZQ.CADscrdata" / "ZQ.CADscronlydata" (the latter from a full 8-bit document): the
//   selected cells as screen cells, a 528-byte header (width and height in cells, the
//   character file's path and an empty second path, 260 bytes each) then 24 bytes per cell
//   row by row, and 24 unused bytes at the end.
// Data from outside is checked before use: short blocks and impossible sizes are refused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "chardata/CCharBank.h"
#include "chardata/CCharCanvas.h"
#include "chardata/PixelRect.h"
#include "common/ByteOrder.h"
#include "framework/CDataObject.h"

namespace zq {

struct CharMarker {
  int32_t dx = 0;  // floating x1 minus the drag point's x
  int32_t dy = 0;
  int32_t width1 = 0;  // x2 - x1
  int32_t height1 = 0;
  int32_t flag = 0;  // 2: refused by character windows
};

// The header and first record of a screen-cell block.
struct ScreenCellsInfo {
  int width = 0;
  int height = 0;
  std::string path;
  int firstMode = 0;  // bit mode of the first cell
};

class CCharClipboard {
public:
  static constexpr const char* kFormatCad = "ZQ.CAD";
  static constexpr const char* kFormatScrData = "ZQ.CADscrdata";
  static constexpr const char* kFormatScrOnlyData = "ZQ.CADscronlydata";
  // A PNG picture from another program, read when no packed bitmap comes with it.
  static constexpr const char* kFormatPng = "image/png";
  static constexpr size_t kMarkerSize = 20;
  static constexpr size_t kScreenHeaderSize = 528;
  static constexpr size_t kScreenRecordSize = 24;
  static constexpr size_t kPathField = 260;
  // The largest image taken from the clipboard or a drop, in pixels per side.
  static constexpr int kMaxImageSide = 4096;

  // "ZQ.CADreorder-%d" for a document's number.
  static std::string ReorderFormat(int documentNumber);
  static const char* ScreenCellsFormat(bool fullEightBit) { return fullEightBit ? kFormatScrOnlyData : kFormatScrData; }

  static Bytes EncodeMarker(const CharMarker& m);
  // False when the block is missing, shorter than 20 bytes or describes an impossible size.
  static bool DecodeMarker(const Bytes* block, CharMarker& m);

  // The cells (whole cells, in cell coordinates) as a screen-cell block of the bank, named
  // with the character file's path (cut to 259 bytes). Character numbers follow the bank's
  // cell-to-number rule (one per cell for a full 8-bit bank).
  // `numberAt` (column, row), when given, numbers the cells instead of the bank's own rule (a
  // document showing its characters in another order than the console's).
  static Bytes MakeScreenCells(const CCharBank& bank, const std::string& path, const PixelRect& cells,
                               bool fullEightBit, const std::function<int(int, int)>& numberAt = nullptr);
  // Reads the header and the first cell's bit mode; false when the block is too short for
  // the cells it announces or announces none.
  static bool ReadScreenCells(const Bytes* block, ScreenCellsInfo& info);

  // The object's packed bitmap (or, without one, its PNG picture) as a canvas: taken as it is (its own pixel values)
  // when `asIs`, else mapped to colours 0-3 by brightness, ranked by `grayColours` (colours 0-3 of the current palette,
  // red in the low byte; nullptr: none). Images larger than kMaxImageSide, unreadable headers and blocks shorter than
  // they claim give nullptr.
  static std::unique_ptr<CCharCanvas> ReadImage(const CDataObject& data, bool asIs,
                                                const uint32_t* grayColours = nullptr);
  // The same pixel values in an 8-bit canvas with the colour table of `like`.
  static std::unique_ptr<CCharCanvas> ToEightBit(const CCharCanvas& image, const CCharCanvas& like);
};

}  // namespace zq
