#pragma once
// Shared by the fuzz targets: the scripted platform (message boxes are recorded, never shown,
// and answered with their default) and a splitter for inputs that carry numbers and a block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/ByteOrder.h"
#include "framework/CScriptedPlatform.h"

namespace zq::fuzz {

// Reads numbers off the front of the input; what is left is the block.
class Input {
public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t Byte() {
    if (m_size == 0) return 0;
    --m_size;
    return *m_data++;
  }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return int32_t(v);
  }
  Bytes Rest() const { return Bytes(m_data, m_data + m_size); }

private:
  const uint8_t* m_data;
  size_t m_size;
};

}  // namespace zq::fuzz
