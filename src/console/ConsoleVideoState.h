#pragma once
// What the console shows: its video memory, both palettes, the display registers and the four
// OBJ slots' animations. The unit's display draws from this record and nothing else.
#include <array>
#include <cstdint>
#include <vector>

#include "common/TargetMap.h"

namespace zq::console {

// One placed OBJ: the three attribute words as the sequence record holds them (x with its
// true bit 8).
struct ObjAttributes {
  uint16_t attr0 = 0;
  uint16_t attr1 = 0;
  uint16_t attr2 = 0;
  bool operator==(const ObjAttributes&) const = default;
};

// One animation frame: how long it shows (in display frames) and the OBJs of its sequence.
struct ObjFrame {
  uint16_t duration = 0;
  std::vector<ObjAttributes> entries;
  bool operator==(const ObjFrame&) const = default;
};

// An OBJ slot's animation; no frames when the directory names no block or the block is damaged.
struct ObjSlot {
  std::vector<ObjFrame> frames;
  bool Empty() const { return frames.empty(); }
  bool operator==(const ObjSlot&) const = default;
};

inline constexpr int kObjSlotCount = 4;
inline constexpr int kBgCount = 4;
inline constexpr int kPaletteColours = 256;

struct ConsoleVideoState {
  std::array<uint8_t, target::kVideoMemorySize> videoMemory{};
  std::array<uint16_t, kPaletteColours> bgPalette{};  // colour words: red 0-4, green 5-9, blue 10-14
  std::array<uint16_t, kPaletteColours> objPalette{};
  uint16_t displayControl = 0;
  std::array<uint16_t, kBgCount> bgControl{};
  std::array<uint16_t, target::kEffectWordCount> effectWords{};  // windows, mosaic, blending
  std::array<ObjSlot, kObjSlotCount> objSlots{};
  bool running = false;  // the companion program runs

  void Clear() { *this = ConsoleVideoState{}; }
};

}  // namespace zq::console
