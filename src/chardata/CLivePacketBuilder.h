#pragma once
// The live update packet that carries changed characters to the target: a 2-byte record
// count, then per record the byte offset in the target's character memory (4 bytes,
// little-endian), the number of 16-bit words (1 byte), a zero byte and the character's file
// bytes. Records go out for every character block bit set in the preview mask, the block b
// at offset number x 32 + b x 0x4000. A packet holds at most 0x20000 bytes; more records
// start another packet, so no change is dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

class CLivePacketBuilder {
public:
  static constexpr size_t kMaxPacket = 0x20000;
  static constexpr int kBlocks = 5;
  static constexpr uint32_t kBlockStride = 0x4000;

  explicit CLivePacketBuilder(uint32_t mask) : m_mask(mask) {}

  // Adds the character's records (none when len is 0 or the mask is empty).
  void Add(int number, const uint8_t* data, int len);
  // The finished packets, each with its record count in front.
  std::vector<Bytes> Finish();

private:
  void Close();

  uint32_t m_mask;
  std::vector<Bytes> m_done;
  Bytes m_current;
  uint16_t m_count = 0;
};

}  // namespace zq
