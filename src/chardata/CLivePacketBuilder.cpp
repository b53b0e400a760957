/*
 * Collects records into packets. Each Add writes one record per set mask bit, opening a packet
 * with a 2-byte count placeholder. Close fills in the count when the next record would pass
 * kMaxPacket or the count would overflow.
 */
#include "chardata/CLivePacketBuilder.h"

namespace zq {

void CLivePacketBuilder::Add(int number, const uint8_t* data, int len) {
  if (len <= 0 || !data || m_mask == 0) return;
  const size_t recordSize = 6 + size_t(len);
  for (int b = 0; b < kBlocks; ++b) {
    if (!(m_mask & (1u << b))) continue;
    if (m_current.empty()) m_current.assign(2, 0);
    if (m_current.size() + recordSize > kMaxPacket || m_count == 0xFFFF) {
      Close();
      m_current.assign(2, 0);
    }
    ByteWriter w(m_current);
    w.U32(uint32_t(number) * 32 + uint32_t(b) * kBlockStride);
    // The length byte counts 16-bit words, so 32 data bytes give 16.
    w.U8(uint8_t(len / 2));
    w.U8(0);
    w.Raw(data, size_t(len));
    ++m_count;
  }
}

void CLivePacketBuilder::Close() {
  if (m_current.empty() || m_count == 0) return;
  PutLE16(m_current.data(), m_count);
  m_done.push_back(std::move(m_current));
  m_current.clear();
  m_count = 0;
}

std::vector<Bytes> CLivePacketBuilder::Finish() {
  Close();
  return std::move(m_done);
}

}  // namespace zq
