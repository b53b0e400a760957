#pragma once
// Reads the OBJ directory and the animation blocks it names out of the unit's memory. A block
// is a frame table (sequence record address, duration, two zero bytes; FF FF FF FF ends it)
// followed by sequence records (entry count, a zero byte, 6-byte attribute entries).
#include <array>
#include <cstdint>

#include "common/TargetMap.h"
#include "console/CAddressSpace.h"
#include "console/ConsoleVideoState.h"

namespace zq::console {

// Blocks lie between the directory and the mailbox; every address a block holds must too.
inline constexpr uint32_t kObjAreaStart = target::kObjDirectory + target::kObjFirstBlockOffset;
inline constexpr uint32_t kObjAreaEnd = target::kMailbox;
inline constexpr uint32_t kMaxObjFrames = 255;
inline constexpr uint32_t kMaxObjEntries = 128;  // the console's OBJ count
inline constexpr uint32_t kObjFrameEnd = 0xFFFFFFFF;

// The animation of the block at `address`; an empty slot when the block is damaged.
ObjSlot DecodeObjBlock(const CAddressSpace& memory, uint32_t address);
// The four slots the directory names (a zero word: no block).
std::array<ObjSlot, kObjSlotCount> DecodeObjDirectory(const CAddressSpace& memory);

}  // namespace zq::console
