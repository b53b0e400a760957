#pragma once
// Live updates of a screen on the target: packets of records (byte offset in the video-memory
// image, number of 16-bit words, a zero byte, the words), a 2-byte record count first.
#include <cstdint>
#include <functional>
#include <vector>

#include "chardata/PixelRect.h"
#include "common/ByteOrder.h"

namespace zq {

inline constexpr size_t kLiveUpdatePacketLimit = 20480;
inline constexpr uint32_t kScreenBlockBytes = 0x800;

// The entry of cell (x, y) as it goes to the target: the 16-bit hardware entry in text mode,
// the character byte (low 8 bits) in rotation mode.
using ScrEntryAt = std::function<uint16_t(int x, int y)>;

// The records for `cells` (inclusive, clipped to the map) shown in every screen block of
// `mask`, in packets of at most `limit` bytes. Empty when nothing is to be sent.
std::vector<Bytes> BuildScreenLiveUpdate(int width, int height, bool rotation, PixelRect cells, uint32_t mask,
                                         const ScrEntryAt& entryAt, size_t limit = kLiveUpdatePacketLimit);

}  // namespace zq
