/*
 * Builds the storage of the fixed-capacity point stack.
 */
#include "chardata/PointStack.h"

namespace zq {

// The capacity is blockBytes / 8 pairs, and the vector holds two 16-bit values per pair: 4096
// bytes give 512 pairs.
PointStack::PointStack(size_t blockBytes) : m_capacity(blockBytes / 8) { m_block.resize(m_capacity * 2); }

}  // namespace zq
