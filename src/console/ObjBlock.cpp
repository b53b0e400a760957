/*
 * Decodes OBJ animation blocks from the unit's memory. DecodeObjDirectory reads one offset word
 * per slot and passes each nonzero, in-range one to DecodeObjBlock. DecodeObjBlock follows the
 * frame table's record addresses and checks that each table entry and sequence record lies inside
 * the OBJ area. On the first failure it returns an empty slot rather than a partial animation.
 */
#include "console/ObjBlock.h"

#include "common/ByteOrder.h"

namespace zq::console {

namespace {

bool InArea(uint32_t address, uint64_t size) {
  return address >= kObjAreaStart && uint64_t(address) + size <= kObjAreaEnd;
}

}  // namespace

ObjSlot DecodeObjBlock(const CAddressSpace& memory, uint32_t address) {
  ObjSlot slot;
  for (uint32_t frame = 0;; ++frame) {
    uint64_t at = uint64_t(address) + uint64_t(frame) * 8;
    // The 64-bit address is compared with the area end before it is narrowed, so a table near the
    // top of the address space cannot wrap to a low address.
    if (at > kObjAreaEnd || !InArea(uint32_t(at), 8)) return {};
    uint8_t raw[8];
    memory.Read(uint32_t(at), raw, sizeof raw);
    uint32_t record = GetLE32(raw);
    if (record == kObjFrameEnd) break;
    // Table entries 0 to 254 may name records; an entry 255 that is not the terminator rejects the
    // whole block.
    if (frame == kMaxObjFrames) return {};  // no terminator where one must be
    uint8_t head[2];
    if (!InArea(record, sizeof head)) return {};
    memory.Read(record, head, sizeof head);
    uint32_t count = head[0];
    if (count > kMaxObjEntries || !InArea(record, 2 + 6 * uint64_t(count))) return {};
    ObjFrame f;
    f.duration = GetLE16(raw + 4);
    uint8_t entries[6 * kMaxObjEntries];
    memory.Read(record + 2, entries, 6 * count);
    for (uint32_t e = 0; e < count; ++e) {
      const uint8_t* p = entries + 6 * e;
      f.entries.push_back({GetLE16(p), GetLE16(p + 2), GetLE16(p + 4)});
    }
    slot.frames.push_back(std::move(f));
  }
  return slot;
}

std::array<ObjSlot, kObjSlotCount> DecodeObjDirectory(const CAddressSpace& memory) {
  std::array<ObjSlot, kObjSlotCount> slots;
  uint8_t directory[4 * kObjSlotCount];
  memory.Read(target::kObjDirectory, directory, sizeof directory);
  for (int i = 0; i < kObjSlotCount; ++i) {
    uint32_t offset = GetLE32(directory + 4 * i);
    if (offset == 0 || offset > kObjAreaEnd - target::kObjDirectory) continue;
    slots[i] = DecodeObjBlock(memory, target::kObjDirectory + offset);
  }
  return slots;
}

}  // namespace zq::console
