/*
 * Stores bytes sparsely over the 32-bit space as 4 KB pages in a hash map keyed by page number.
 * Write walks the range page by page, skips all-zero pieces that fall into absent pages, and
 * creates zeroed pages only for non-zero data. Read fills absent pages with zeros. NewPages makes
 * the same walk without writing, so Write can test the cap before changing anything.
 */
#include "console/CAddressSpace.h"

#include <algorithm>
#include <cstring>

namespace zq::console {

namespace {

bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

CAddressSpace::CAddressSpace(size_t capBytes) : m_capBytes(capBytes) {}

bool CAddressSpace::Write(uint32_t address, const void* data, size_t size) {
  if (!RangeFits(address, size)) return false;
  // A zero-length write inside the space succeeds and has no effect.
  if (size == 0) return true;
  auto src = static_cast<const uint8_t*>(data);
  // Counted first, so a refused write changes nothing.
  if ((m_pages.size() + NewPages(address, data, size)) * kPageBytes > m_capBytes) return false;
  for (uint64_t at = address, end = uint64_t(address) + size; at < end;) {
    uint32_t page = uint32_t(at / kPageBytes);
    // Each pass stops at the next page boundary or at the end: 4 bytes at 0x0FFE split into 2
    // bytes in page 0 and 2 bytes in page 1.
    uint64_t pageEnd = std::min<uint64_t>((uint64_t(page) + 1) * kPageBytes, end);
    const uint8_t* from = src + (at - address);
    size_t n = size_t(pageEnd - at);
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
      // Zeros written into an absent page are skipped; the page still reads as zeros, and no cap
      // space is spent.
      if (AllZero(from, n)) {
        at = pageEnd;
        continue;
      }
      auto fresh = std::make_unique<uint8_t[]>(kPageBytes);  // value-initialised: zeros
      it = m_pages.emplace(page, std::move(fresh)).first;
    }
    std::memcpy(it->second.get() + (at - uint64_t(page) * kPageBytes), from, n);
    at = pageEnd;
  }
  return true;
}

size_t CAddressSpace::NewPages(uint32_t address, const void* data, size_t size) const {
  // The pieces are walked exactly as in Write, so the count matches the pages Write would create.
  if (!RangeFits(address, size)) return 0;
  auto src = static_cast<const uint8_t*>(data);
  size_t added = 0;
  for (uint64_t at = address, end = uint64_t(address) + size; at < end;) {
    uint32_t page = uint32_t(at / kPageBytes);
    uint64_t pageEnd = std::min<uint64_t>((uint64_t(page) + 1) * kPageBytes, end);
    if (!m_pages.count(page) && !AllZero(src + (at - address), size_t(pageEnd - at))) ++added;
    at = pageEnd;
  }
  return added;
}

bool CAddressSpace::Read(uint32_t address, void* out, size_t size) const {
  auto dst = static_cast<uint8_t*>(out);
  if (!RangeFits(address, size)) {
    // An out-of-range read takes nothing from the pages but still clears the output.
    if (size) std::memset(dst, 0, size);
    return false;
  }
  for (uint64_t at = address, end = uint64_t(address) + size; at < end;) {
    uint32_t page = uint32_t(at / kPageBytes);
    uint64_t pageEnd = std::min<uint64_t>((uint64_t(page) + 1) * kPageBytes, end);
    size_t n = size_t(pageEnd - at);
    auto it = m_pages.find(page);
    if (it == m_pages.end())
      std::memset(dst + (at - address), 0, n);
    else
      std::memcpy(dst + (at - address), it->second.get() + (at - uint64_t(page) * kPageBytes), n);
    at = pageEnd;
  }
  return true;
}

}  // namespace zq::console
