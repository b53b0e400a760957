/*
 * Exercises CAddressSpace, a sparse 32-bit byte space whose pages of kPageBytes are counted by
 * AllocatedBytes only once nonzero data lands in them. The tests check that unwritten bytes read
 * as zero and that a write spanning two pages allocates both. They also check that an allocation
 * cap refuses a whole write rather than part of it, while all-zero writes cost nothing, and that
 * ranges running past 0xFFFFFFFF fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/CAddressSpace.h"

using zq::console::CAddressSpace;

TEST(AddressSpace, UnwrittenMemoryReadsZeroAndWritesCrossPages) {
  CAddressSpace space;
  std::vector<uint8_t> out(16, 0xEE);
  ASSERT_TRUE(space.Read(0x12345678, out.data(), out.size()));
  EXPECT_EQ(out, std::vector<uint8_t>(16, 0));

  const uint32_t at = 3 * CAddressSpace::kPageBytes - 3;  // three bytes in one page, five in the next
  std::vector<uint8_t> data{1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(space.Write(at, data.data(), data.size()));
  // Bytes 1 to 3 go into one page and bytes 4 to 8 into the next, hence two pages.
  EXPECT_EQ(space.AllocatedBytes(), 2 * CAddressSpace::kPageBytes);
  std::vector<uint8_t> back(12, 0xEE);
  ASSERT_TRUE(space.Read(at - 2, back.data(), back.size()));
  EXPECT_EQ(back, (std::vector<uint8_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0}));
}

TEST(AddressSpace, CapRefusesAWriteWholeAndZerosCostNothing) {
  CAddressSpace space(2 * CAddressSpace::kPageBytes);
  std::vector<uint8_t> zeros(64 * CAddressSpace::kPageBytes, 0);
  // 64 pages of zeros stay unallocated, so they do not count against the two-page cap.
  ASSERT_TRUE(space.Write(0x08000000, zeros.data(), zeros.size()));
  EXPECT_EQ(space.AllocatedBytes(), 0u);

  std::vector<uint8_t> ones(3 * CAddressSpace::kPageBytes, 1);
  EXPECT_FALSE(space.Write(0x10000000, ones.data(), ones.size()));
  EXPECT_EQ(space.AllocatedBytes(), 0u);  // not even the pages that would have fit
  uint8_t probe = 0xEE;
  space.Read(0x10000000, &probe, 1);
  EXPECT_EQ(probe, 0);

  // Exactly two pages fill the cap.
  ASSERT_TRUE(space.Write(0x10000000, ones.data(), 2 * CAddressSpace::kPageBytes));
  EXPECT_TRUE(space.Write(0x10000010, ones.data(), 100));  // pages already held still take writes
  EXPECT_FALSE(space.Write(0x20000000, ones.data(), 1));
}

TEST(AddressSpace, RangesPastTheTopOfTheSpaceFail) {
  CAddressSpace space;
  uint8_t two[2] = {7, 8};
  // Two bytes starting at 0xFFFFFFFF would wrap past the top of the space.
  EXPECT_FALSE(space.Write(0xFFFFFFFF, two, 2));
  EXPECT_TRUE(space.Write(0xFFFFFFFF, two, 1));
  uint8_t back[2] = {0xEE, 0xEE};
  EXPECT_FALSE(space.Read(0xFFFFFFFF, back, 2));
  EXPECT_EQ(back[0], 0);  // a refused read hands back zeros, not stale bytes
  ASSERT_TRUE(space.Read(0xFFFFFFFF, back, 1));
  EXPECT_EQ(back[0], 7);
}
