#pragma once
// The byte layouts the OBJ editor and the animation window exchange through the clipboard and
// drag and drop. All integers little-endian; decoders refuse a block whose counts do not fit
// its length.
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "obj/AnimeFrame.h"
#include "obj/ObjBlock.h"

namespace zq {

class CObjClipboard {
public:
  static constexpr const char* kFormatMarker = "ZQ.CAD";
  static constexpr const char* kFormatObjData = "ZQ.CADobjdata";
  static constexpr const char* kFormatScreenData = "ZQ.CADscrdata";
  static constexpr const char* kFormatAnimeData = "ZQ.CADanimedata";
  static constexpr const char* kFormatDibBitmap = "ZQ.CDibBitmap";
  static constexpr const char* kFormatObjTree = "ZQ.OBJTREE";

  static constexpr size_t kRecordSize = 24;
  static constexpr size_t kPathField = 260;
  static constexpr size_t kObjDataHeader = 4 + 2 * kPathField;     // 524
  static constexpr size_t kScreenDataHeader = 8 + 2 * kPathField;  // 528
  static constexpr int kMarkerObj = 2;
  static constexpr int kMarkerAnime = 3;
  // Marker offsets beyond this many dots, and sizes beyond it or below -1, are refused.
  static constexpr int kMaxMarkerReach = 1 << 20;

  // The 20-byte rectangle record that travels with every block.
  struct Marker {
    int x = 0;  // left of the block relative to the grab point
    int y = 0;
    int widthMinus1 = 0;
    int heightMinus1 = 0;
    int kind = 0;
  };

  static void EntryToRecord(const ObjEntry& e, uint8_t* record);
  static ObjEntry RecordToEntry(const uint8_t* record);

  // n, the two paths, n records and 24 spare bytes (24 n + 548 bytes).
  static Bytes EncodeObjData(const std::vector<ObjEntry>& entries, const std::string& bank0, const std::string& bank1);
  static bool DecodeObjData(const Bytes& data, ObjBlock& out);
  // A screen-cell block: every cell record taken over as an entry (its clear flag lands in the
  // selected byte).
  static bool DecodeScreenCells(const Bytes& data, ObjBlock& out);

  static Bytes EncodeMarker(const Marker& m);
  // False, leaving `out` alone, for fewer than 20 bytes or numbers beyond kMaxMarkerReach.
  static bool DecodeMarker(const Bytes& data, Marker& out);

  // n and n (sequence, duration) pairs, allocated with 8 n + 12 bytes.
  static Bytes EncodeAnimeData(const std::vector<AnimeFrame>& frames);
  static bool DecodeAnimeData(const Bytes& data, std::vector<AnimeFrame>& out);

private:
  static void PutPath(uint8_t* field, const std::string& path);
  static std::string GetPath(const uint8_t* field);
};

}  // namespace zq
