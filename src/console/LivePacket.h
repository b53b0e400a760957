#pragma once
// Applies one live-update packet to the video memory: a 2-byte record count, then records of a
// 4-byte byte offset, a 1-byte count of 16-bit words, a 0 byte and the words.
#include <cstddef>
#include <cstdint>

namespace zq::console {

struct LivePacketResult {
  uint32_t applied = 0;   // records written into the video memory
  bool complete = false;  // every counted record was whole and inside the video memory
};

// A record that runs past the packet or past the video memory, or has an odd offset, stops the
// packet there; the records before it stay applied.
LivePacketResult ApplyLivePacket(uint8_t* videoMemory, size_t videoSize, const uint8_t* packet, size_t size);

}  // namespace zq::console
