/*
 * Turns protocol headers, hello answers and display frames into bytes and back, all little-endian,
 * and cuts a received stream into whole frames. CFrameReader keeps the bytes fed to it in one
 * buffer with a read position. Next checks the magic, version and length of the frame at that
 * position and advances only past a complete frame, while Feed discards consumed bytes before
 * appending.
 */
#include "target/lib/UnitProtocol.h"

#include <cstring>

namespace zq::target::proto {

void EncodeHeader(const FrameHeader& header, uint8_t out[kHeaderSize]) {
  // Offsets: magic at 0, version at 4, op at 6, id at 8, status at 12 and length at 16, filling
  // the 20 header bytes.
  std::memcpy(out, kMagic, sizeof kMagic);
  PutLE16(out + 4, header.version);
  PutLE16(out + 6, header.op);
  PutLE32(out + 8, header.requestId);
  PutLE32(out + 12, header.status);
  PutLE32(out + 16, header.length);
}

bool DecodeHeader(const uint8_t in[kHeaderSize], FrameHeader& header) {
  if (std::memcmp(in, kMagic, sizeof kMagic) != 0) return false;
  header.version = GetLE16(in + 4);
  header.op = GetLE16(in + 6);
  header.requestId = GetLE32(in + 8);
  header.status = GetLE32(in + 12);
  header.length = GetLE32(in + 16);
  return true;
}

Bytes EncodeFrame(const FrameHeader& header, const void* payload, size_t size) {
  Bytes frame(kHeaderSize + size);
  FrameHeader h = header;
  // The length field is always set from size, whatever the given header holds.
  h.length = uint32_t(size);
  EncodeHeader(h, frame.data());
  if (size) std::memcpy(frame.data() + kHeaderSize, payload, size);
  return frame;
}

Bytes EncodeHello(const HelloInfo& info) {
  Bytes out;
  ByteWriter w(out);
  w.U32(info.protocolVersion);
  w.U32(uint32_t(info.first));
  w.U32(uint32_t(info.second));
  w.U32(info.pid);
  w.U32(info.flags);
  std::string_view product(info.product);
  // Product text longer than kMaxProductText is cut, matching the limit DecodeHello enforces.
  product = product.substr(0, kMaxProductText);
  w.U16(uint16_t(product.size()));
  w.Text(product);
  return out;
}

bool DecodeHello(const uint8_t* data, size_t size, HelloInfo& info) {
  ByteReader r(data, size);
  uint32_t first = 0, second = 0;
  uint16_t textSize = 0;
  if (!r.U32(info.protocolVersion) || !r.U32(first) || !r.U32(second) || !r.U32(info.pid) || !r.U32(info.flags) ||
      !r.U16(textSize) || textSize > kMaxProductText || !r.Text(info.product, textSize))
    return false;
  info.first = int32_t(first);
  info.second = int32_t(second);
  // Bytes left over after the product text make the hello invalid.
  return r.AtEnd();
}

Bytes EncodeDisplayFrame(int width, int height, uint64_t tick, const uint32_t* pixels) {
  size_t count = size_t(width) * size_t(height);
  Bytes out(kDisplayFrameHeadSize + 4 * count);
  PutLE16(out.data(), uint16_t(width));
  PutLE16(out.data() + 2, uint16_t(height));
  // The 64-bit tick is split into its low 32-bit half, then its high half.
  PutLE32(out.data() + 4, uint32_t(tick));
  PutLE32(out.data() + 8, uint32_t(tick >> 32));
  uint8_t* p = out.data() + kDisplayFrameHeadSize;
  for (size_t i = 0; i < count; ++i) PutLE32(p + 4 * i, pixels[i]);
  return out;
}

bool DecodeDisplayFrame(const uint8_t* data, size_t size, DisplayFrame& frame) {
  if (size < kDisplayFrameHeadSize) return false;
  int width = GetLE16(data), height = GetLE16(data + 2);
  size_t count = size_t(width) * size_t(height);
  // The payload must hold exactly the pixels: a 2 x 3 picture needs 12 + 24 = 36 bytes.
  if (!count || size - kDisplayFrameHeadSize != 4 * count) return false;
  frame.width = width;
  frame.height = height;
  frame.tick = GetLE32(data + 4) | (uint64_t(GetLE32(data + 8)) << 32);
  frame.pixels.resize(count);
  const uint8_t* p = data + kDisplayFrameHeadSize;
  for (size_t i = 0; i < count; ++i) frame.pixels[i] = GetLE32(p + 4 * i);
  return true;
}

void CFrameReader::Feed(const uint8_t* data, size_t size) {
  // Drop what has been taken before the buffer grows again, so it never holds more than a
  // frame and the bytes that came with it.
  if (m_pos && m_pos == m_buffer.size()) {
    m_buffer.clear();
    m_pos = 0;
  } else if (m_pos > (1u << 16) && m_pos * 2 > m_buffer.size()) {
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + ptrdiff_t(m_pos));
    m_pos = 0;
  }
  m_buffer.insert(m_buffer.end(), data, data + size);
}

CFrameReader::Result CFrameReader::Next(FrameHeader& header, Bytes& payload) {
  size_t available = m_buffer.size() - m_pos;
  if (available == 0) return Result::NeedMore;
  const uint8_t* p = m_buffer.data() + m_pos;
  // A wrong first byte is garbage at once; no need to wait for a whole header.
  size_t magicPart = available < sizeof kMagic ? available : sizeof kMagic;
  if (std::memcmp(p, kMagic, magicPart) != 0) return Result::Garbage;
  if (available < kHeaderSize) return Result::NeedMore;
  // The magic was already matched, so DecodeHeader's result is not needed.
  DecodeHeader(p, header);
  // Error results leave the position unchanged, so calling Next again gives the same result.
  if (header.version != kVersion) return Result::BadVersion;
  if (header.length > kMaxPayload) return Result::TooLarge;
  if (available - kHeaderSize < header.length) return Result::NeedMore;
  payload.assign(p + kHeaderSize, p + kHeaderSize + header.length);
  // Only a whole frame moves the position; the payload is copied out, so later Feed calls cannot
  // disturb it.
  m_pos += kHeaderSize + header.length;
  return Result::Frame;
}

}  // namespace zq::target::proto
