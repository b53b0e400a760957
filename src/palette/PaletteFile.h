#pragma once
// The bytes of palette files: 256 little-endian colour words, entry 0 first, no header. The
// ".acl" file (and the earlier edition's ".dcl") is exactly 512 bytes; an older tool's ".col"
// file starts with the same 512 bytes and may carry more after them.
#include <string>

#include "common/AtomicFile.h"
#include "common/ByteOrder.h"
#include "palette/PaletteSet.h"

namespace zq {

inline constexpr size_t kPaletteFileBytes = 512;

// Expands the whole words present (at most 256) into entries 0, 1, ...; the entries after
// them keep their values. Returns how many entries were set.
int DecodePaletteWords(const uint8_t* data, size_t size, PaletteSet& set);
inline int DecodePaletteWords(const Bytes& data, PaletteSet& set) {
  return DecodePaletteWords(data.data(), data.size(), set);
}

// The 512 bytes of a palette file, every entry packed with its flag bit.
Bytes EncodePaletteFile(const PaletteSet& set);

// The path with the file name's extension replaced by `ext`; a name whose extension already
// is `ext` in any case stays as it is, and a name without extension gets `ext` appended.
std::string WithExtension(const std::string& path, const std::string& ext);

}  // namespace zq
