#pragma once
// Unsigned variable-length integers: 7 bits a byte, low group first, bit 7 on all but the last.
#include "common/ByteOrder.h"

namespace zq {

void WriteVarInt(ByteWriter& w, uint32_t value);
// False when the data ends before the last byte or the value does not fit 32 bits.
bool ReadVarInt(ByteReader& r, uint32_t& value);

}  // namespace zq
