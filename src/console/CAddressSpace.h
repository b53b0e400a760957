#pragma once
// The unit's 32-bit address space: pages come into being on their first non-zero write, so a
// client can write anywhere without the unit holding 4 GB, and a cap on the pages held keeps a
// hostile client from exhausting memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace zq::console {

class CAddressSpace {
public:
  static constexpr uint32_t kPageBytes = 0x1000;
  static constexpr size_t kDefaultCapBytes = size_t(64) << 20;

  explicit CAddressSpace(size_t capBytes = kDefaultCapBytes);

  // All or nothing: false, and nothing written, when the range runs past the top of the 32-bit
  // space or would need more pages than the cap allows.
  bool Write(uint32_t address, const void* data, size_t size);
  // Unwritten memory reads as zeros. False (and the output zero-filled) past the top of the space.
  bool Read(uint32_t address, void* out, size_t size) const;

  // How many pages a write of this data would add (zeros into absent pages add none).
  size_t NewPages(uint32_t address, const void* data, size_t size) const;

  size_t AllocatedBytes() const { return m_pages.size() * kPageBytes; }
  size_t CapBytes() const { return m_capBytes; }
  void Clear() { m_pages.clear(); }

private:
  std::unordered_map<uint32_t, std::unique_ptr<uint8_t[]>> m_pages;  // by page number
  size_t m_capBytes;
};

// True when [address, address + size) stays inside the 32-bit space.
inline bool RangeFits(uint32_t address, size_t size) { return uint64_t(address) + size <= (uint64_t(1) << 32); }

// True when [a, a + aSize) and [b, b + bSize) share at least one byte.
inline bool RangesOverlap(uint32_t a, size_t aSize, uint32_t b, size_t bSize) {
  return aSize && bSize && uint64_t(a) < uint64_t(b) + bSize && uint64_t(b) < uint64_t(a) + aSize;
}

}  // namespace zq::console
