#pragma once
// The companion program file the editor writes at address 0: a 32-byte header the unit knows
// it by, then a short body. Header (little-endian): "ZQZTRCAD", format version (2 bytes),
// header size (2), body size (4), FNV-1a checksum of the body (4), 12 zero bytes. A unit runs
// the program only when the header is whole, its version known and the body intact.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/ByteOrder.h"

namespace zq::console {

inline constexpr char kCompanionMagic[8] = {'Z', 'Q', 'Z', 'T', 'R', 'C', 'A', 'D'};
inline constexpr uint16_t kCompanionVersion = 1;
inline constexpr uint32_t kCompanionHeaderSize = 32;
inline constexpr uint32_t kCompanionMaxBody = 0x10000;

struct CompanionHeader {
  uint16_t version = 0;
  uint32_t bodySize = 0;
  uint32_t checksum = 0;
};

// The whole file as the build ships it.
Bytes BuildCompanionFile();
// The header at the start of `data`, when it is one this unit can run.
std::optional<CompanionHeader> ParseCompanionHeader(const uint8_t* data, size_t size);
uint32_t CompanionChecksum(const uint8_t* data, size_t size);
// True when `data` starts with a runnable companion program (header and intact body).
bool IsCompanionProgram(const uint8_t* data, size_t size);

}  // namespace zq::console
