/*
 * Builds the companion program file and checks one. The builder writes the header, pads it to its
 * fixed size and appends the body. The checker parses the header, then requires the whole body to
 * be present and its checksum to match.
 */
#include "console/CompanionFile.h"

#include <cstring>
#include <string_view>

namespace zq::console {

namespace {

constexpr std::string_view kBody =
    "ZQ-ZTR-CAD companion program\n"
    "Copies the preview image, the register words and the OBJ blocks into the video hardware\n"
    "when started and on every soft reset, takes register and OBJ directory writes at once,\n"
    "and applies each live-update packet written to the mailbox.\n";

}  // namespace

uint32_t CompanionChecksum(const uint8_t* data, size_t size) {
  // 32-bit FNV-1a: xor in each byte, then multiply by the prime, wrapping modulo 2^32. No bytes
  // gives the starting value.
  uint32_t h = 0x811C9DC5u;
  for (size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 0x01000193u;
  }
  return h;
}

Bytes BuildCompanionFile() {
  Bytes file;
  ByteWriter w(file);
  w.Raw(kCompanionMagic, sizeof kCompanionMagic);
  w.U16(kCompanionVersion);
  w.U16(kCompanionHeaderSize);
  w.U32(uint32_t(kBody.size()));
  w.U32(CompanionChecksum(reinterpret_cast<const uint8_t*>(kBody.data()), kBody.size()));
  // Magic 8, version 2, header size 2, body size 4 and checksum 4 make 20 bytes, so 12 zeros reach
  // 32.
  w.Fill(0, kCompanionHeaderSize - w.Size());
  w.Text(kBody);
  return file;
}

std::optional<CompanionHeader> ParseCompanionHeader(const uint8_t* data, size_t size) {
  if (size < kCompanionHeaderSize || std::memcmp(data, kCompanionMagic, sizeof kCompanionMagic) != 0) return {};
  CompanionHeader h;
  h.version = GetLE16(data + 8);
  uint16_t headerSize = GetLE16(data + 10);
  h.bodySize = GetLE32(data + 12);
  h.checksum = GetLE32(data + 16);
  if (h.version != kCompanionVersion || headerSize != kCompanionHeaderSize || h.bodySize > kCompanionMaxBody) return {};
  return h;
}

bool IsCompanionProgram(const uint8_t* data, size_t size) {
  auto h = ParseCompanionHeader(data, size);
  // The subtraction cannot wrap, because parsing already required at least a header's worth of
  // bytes.
  if (!h || size - kCompanionHeaderSize < h->bodySize) return false;
  return CompanionChecksum(data + kCompanionHeaderSize, h->bodySize) == h->checksum;
}

}  // namespace zq::console
