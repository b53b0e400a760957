#pragma once
// Plays the OBJ slots' animations as the companion program does: 60 ticks a second, frame k of
// a slot shows for its duration in ticks, and after the last frame the animation starts over.
// Every slot's sequence origin sits at the screen centre, so an entry at (0, 0) has its
// top-left corner at dot (120, 80); positions wrap as the attribute words do (x in 9 bits,
// y in 8 bits).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/ConsoleVideoState.h"

namespace zq::console {

inline constexpr int kObjTicksPerSecond = 60;
inline constexpr int kObjOriginX = 120;
inline constexpr int kObjOriginY = 80;

// Packed 6-byte OBJ records per slot, in the display renderer's list form.
using ObjRecordLists = std::array<std::vector<uint8_t>, kObjSlotCount>;

// The frame a slot shows at `tick`, or -1 for a slot without frames. A duration of 0 shows its
// frame for one tick, so every listed frame is seen.
int ObjFrameAt(const ObjSlot& slot, uint64_t tick);

// The same from the frames' durations alone.
int ObjFrameAt(std::span<const uint16_t> durations, uint64_t tick);

// The OBJ records every slot shows at `tick`, placed at the origin. Reuses the lists' memory.
void BuildObjRecords(const ConsoleVideoState& state, uint64_t tick, ObjRecordLists& lists);
ObjRecordLists ObjRecordsAt(const ConsoleVideoState& state, uint64_t tick);

}  // namespace zq::console
