/*
 * Copies each record's words to its byte offset in the video memory and counts them. The first
 * short or out-of-range record ends the packet, and only a pass through every counted record sets
 * complete.
 */
#include "console/LivePacket.h"

#include <cstring>

#include "common/ByteOrder.h"

namespace zq::console {

LivePacketResult ApplyLivePacket(uint8_t* videoMemory, size_t videoSize, const uint8_t* packet, size_t size) {
  LivePacketResult result;
  ByteReader in(packet, size);
  uint16_t count = 0;
  if (!in.U16(count)) return result;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t offset = 0;
    uint8_t words = 0, reserved = 0;
    if (!in.U32(offset) || !in.U8(words) || !in.U8(reserved)) return result;
    size_t bytes = size_t(words) * 2;
    // Bytes are tested against videoSize - offset only after offset <= videoSize holds, so offset
    // + bytes is never formed and cannot wrap.
    if (offset % 2 || bytes > in.Remaining() || offset > videoSize || bytes > videoSize - offset) return result;
    std::memcpy(videoMemory + offset, in.Data() + in.Pos(), bytes);
    in.Skip(bytes);
    ++result.applied;
  }
  result.complete = true;
  return result;
}

}  // namespace zq::console
