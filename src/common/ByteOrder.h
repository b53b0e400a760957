#pragma once
// Little-endian integers in byte buffers, and a bounded reader that never reads past its data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

using Bytes = std::vector<uint8_t>;

inline uint16_t GetLE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// Appends little-endian values to a byte vector.
class ByteWriter {
public:
  explicit ByteWriter(Bytes& out) : m_out(out) {}
  void U8(uint8_t v) { m_out.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void Raw(const void* data, size_t n) {
    auto p = static_cast<const uint8_t*>(data);
    m_out.insert(m_out.end(), p, p + n);
  }
  void Text(std::string_view s) { Raw(s.data(), s.size()); }
  void Fill(uint8_t v, size_t n) { m_out.insert(m_out.end(), n, v); }
  size_t Size() const { return m_out.size(); }
  Bytes& Buffer() { return m_out; }

private:
  Bytes& m_out;
};

// Reads little-endian values from a fixed block. A read past the end fails and reads nothing.
class ByteReader {
public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit ByteReader(const Bytes& b) : m_data(b.data()), m_size(b.size()) {}

  size_t Size() const { return m_size; }
  size_t Pos() const { return m_pos; }
  size_t Remaining() const { return m_size - m_pos; }
  bool AtEnd() const { return m_pos >= m_size; }
  // Moves to an absolute offset; false (and no move) when it lies beyond the data.
  bool Seek(size_t pos) {
    if (pos > m_size) return false;
    m_pos = pos;
    return true;
  }
  bool Skip(size_t n) { return n <= Remaining() ? (m_pos += n, true) : false; }

  bool U8(uint8_t& v) { return Take(&v, 1); }
  bool U16(uint16_t& v) {
    uint8_t b[2];
    if (!Take(b, 2)) return false;
    v = GetLE16(b);
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4];
    if (!Take(b, 4)) return false;
    v = GetLE32(b);
    return true;
  }
  bool Raw(void* out, size_t n) { return Take(out, n); }
  // Reads up to n bytes; returns how many were read.
  size_t Some(void* out, size_t n) {
    size_t k = n < Remaining() ? n : Remaining();
    std::memcpy(out, m_data + m_pos, k);
    m_pos += k;
    return k;
  }
  bool Text(std::string& s, size_t n) {
    if (n > Remaining()) return false;
    s.assign(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return true;
  }
  const uint8_t* Data() const { return m_data; }

private:
  bool Take(void* out, size_t n) {
    if (n > Remaining()) return false;
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

}  // namespace zq
