/*
 * Splits a changed rectangle of screen cells into target write records and groups them into
 * size-limited packets. In rotation mode each map row goes out as bytes at y * width. In text mode
 * the cells go out per 32 x 32 block, 64 bytes per block row. Each record is repeated for every
 * screen block set in the mask.
 */
#include "screen/ScrLiveUpdate.h"

#include <algorithm>

namespace zq {
namespace {

class PacketBuilder {
public:
  PacketBuilder(std::vector<Bytes>& out, size_t limit) : m_out(out), m_limit(limit) {}

  // One record; starts a new packet when this one would grow past the limit.
  void Add(uint32_t offset, const uint8_t* data, size_t bytes) {
    // A record is a 4-byte offset, a word-count byte and a zero byte, then the data.
    const size_t recordBytes = 6 + bytes;
    // The first record of a packet is always taken, even when it alone exceeds the limit.
    if (m_count > 0 && m_packet.size() + recordBytes > m_limit) Flush();
    // Reserves the 2-byte record count that Flush fills in.
    if (m_packet.empty()) m_packet.assign(2, 0);
    ByteWriter w(m_packet);
    w.U32(offset);
    w.U8(uint8_t(bytes / 2));
    w.U8(0);
    w.Raw(data, bytes);
    ++m_count;
  }

  void Flush() {
    if (m_count == 0) return;
    PutLE16(m_packet.data(), uint16_t(m_count));
    m_out.push_back(std::move(m_packet));
    m_packet.clear();
    m_count = 0;
  }

private:
  std::vector<Bytes>& m_out;
  size_t m_limit;
  Bytes m_packet;
  int m_count = 0;
};

}  // namespace

std::vector<Bytes> BuildScreenLiveUpdate(int width, int height, bool rotation, PixelRect cells, uint32_t mask,
                                         const ScrEntryAt& entryAt, size_t limit) {
  std::vector<Bytes> packets;
  if (cells.IsEmpty()) return packets;
  cells.x1 = std::max(cells.x1, 0);
  cells.y1 = std::max(cells.y1, 0);
  cells.x2 = std::min(cells.x2, width - 1);
  cells.y2 = std::min(cells.y2, height - 1);
  if (mask == 0 || cells.IsEmpty()) return packets;
  PacketBuilder builder(packets, limit);
  uint8_t data[2 * 128 + 4];

  if (rotation) {
    for (int y = cells.y1; y <= cells.y2; ++y) {
      // Whole words: the byte before an odd first cell and after an even last cell go along.
      const int from = cells.x1 & ~1;
      // For example, cells 3-6 give from = 2 and to = 7, which is six bytes or three words.
      const int to = (cells.x2 % 2 == 0) ? cells.x2 + 1 : cells.x2;
      size_t n = 0;
      // Positions past the map's width are sent as 0.
      for (int x = from; x <= to; ++x) data[n++] = uint8_t(x < width ? entryAt(x, y) : 0);
      for (int k = 0; k < 32; ++k)
        if (mask & (1u << k)) builder.Add(uint32_t(k) * kScreenBlockBytes + uint32_t(y * width + from), data, n);
    }
  } else {
    const int blocksAcross = width / 32, blocksDown = height / 32;
    for (int by = 0; by < blocksDown; ++by)
      for (int bx = 0; bx < blocksAcross; ++bx) {
        const int x0 = std::max(cells.x1, bx * 32), x1 = std::min(cells.x2, bx * 32 + 31);
        const int y0 = std::max(cells.y1, by * 32), y1 = std::min(cells.y2, by * 32 + 31);
        if (x0 > x1 || y0 > y1) continue;
        const uint32_t block = uint32_t(by * blocksAcross + bx);
        for (int y = y0; y <= y1; ++y) {
          size_t n = 0;
          for (int x = x0; x <= x1; ++x, n += 2) PutLE16(data + n, entryAt(x, y));
          for (int k = 0; k < 32; ++k)
            if (mask & (1u << k))
              builder.Add(uint32_t(k) * kScreenBlockBytes + block * kScreenBlockBytes +
                              uint32_t((y % 32) * 64 + (x0 % 32) * 2),
                          data, n);
        }
      }
  }
  // Sends the last, partly filled packet.
  builder.Flush();
  return packets;
}

}  // namespace zq
