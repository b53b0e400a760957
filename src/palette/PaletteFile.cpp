/*
 * Converts palette sets to and from palette file bytes and fixes up file extensions.
 */
#include "palette/PaletteFile.h"

#include "common/PathRules.h"

namespace zq {

int DecodePaletteWords(const uint8_t* data, size_t size, PaletteSet& set) {
  // An odd trailing byte is dropped and words past 256 are ignored: 7 bytes set 3 entries, a
  // 600-byte ".col" file sets 256.
  size_t words = size / 2;
  if (words > size_t(PaletteSet::kEntries)) words = PaletteSet::kEntries;
  for (size_t i = 0; i < words; ++i) set.entries[i] = ExpandColor(GetLE16(data + 2 * i));
  return int(words);
}

Bytes EncodePaletteFile(const PaletteSet& set) {
  Bytes out(kPaletteFileBytes);
  for (size_t i = 0; i < size_t(PaletteSet::kEntries); ++i) PutLE16(out.data() + 2 * i, PackColor(set.entries[i]));
  return out;
}

std::string WithExtension(const std::string& path, const std::string& ext) {
  const std::string name = PathFileName(path);
  const size_t dot = name.rfind('.');
  // A leading dot names a hidden file; it does not start an extension.
  if (dot == std::string::npos || dot == 0) return path + ext;
  if (ExtensionIs(name, ext)) return path;
  // Cuts the old extension off the end of the full path: "dir/a.txt" with ".acl" gives
  // "dir/a.acl".
  return path.substr(0, path.size() - (name.size() - dot)) + ext;
}

}  // namespace zq
