#pragma once
// What one display frame is drawn from. Everything is a view into buffers the console state
// already keeps (video memory, palettes, OBJ records), plus the register words by value; a
// view that is too short simply reads as zeros past its end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/TargetMap.h"

namespace zq::console {

inline constexpr int kDisplayWidth = 240;
inline constexpr int kDisplayHeight = 160;
inline constexpr int kDisplayBgCount = 4;
// One OBJ record: ObjAttr0, ObjAttr1, ObjAttr2, each a little-endian 16-bit word.
inline constexpr size_t kDisplayObjRecordBytes = 6;
// OBJ lists shown at once (one per OBJ slot); list 0 lies above list 1 at equal priority.
inline constexpr size_t kDisplayObjListCount = 4;

// Where a background's top-left map pixel lands: the screen shows the map from this point.
struct DisplayOffset {
  int32_t x = 0;
  int32_t y = 0;
};

struct DisplayInput {
  std::span<const uint8_t> videoMemory;  // target::kVideoMemorySize bytes
  std::span<const uint8_t> bgPalette;    // 256 little-endian colour words
  std::span<const uint8_t> objPalette;   // 256 little-endian colour words
  uint16_t displayControl = 0;
  std::array<uint16_t, kDisplayBgCount> bgControl{};
  // Window 0/1 horizontal, window 0/1 vertical, inside, outside, mosaic, (unused), blending,
  // alpha coefficients, brightness coefficient.
  std::array<uint16_t, target::kEffectWordCount> effects{};
  // Packed OBJ records in drawing priority order: an earlier record lies above a later one of
  // the same priority. A trailing partial record is ignored.
  std::array<std::span<const uint8_t>, kDisplayObjListCount> objLists{};
  // Normally zero: the screen shows the map's top-left 240 x 160 dots.
  std::array<DisplayOffset, kDisplayBgCount> bgOffset{};
  // OBJ cells follow each other in the character numbering instead of lying in rows of 32.
  bool objOneDimensional = false;

  // Takes the register words from a block laid out as the console's register area (display
  // control at 0, BG control words at 8, the eleven effect words at 0x40, little-endian).
  // Words the block is too short to hold keep their values.
  void ReadRegisters(std::span<const uint8_t> registers);
};

}  // namespace zq::console
