#pragma once
// The OBJ files of the older tool (".obj"), told apart by size: 9232 bytes with 4-byte cells,
// 13568 or 13600 bytes with 6-byte cells; 32 sequences of 64 cells and one animation of up to
// 32 frames either way.
#include <string>

#include "common/ByteOrder.h"

namespace zq {

class CObjDoc;

class CLegacyObjFile {
public:
  static constexpr size_t kSmallSize = 9232;
  static constexpr size_t kLargeSize = 13568;
  static constexpr size_t kLargeSizeAlt = 13600;

  // Fills a new document from the file's bytes; false when the size is not one of the layouts
  // or no cell is used. Sequences without used cells take no number.
  static bool Decode(CObjDoc& doc, const Bytes& file);
  // Import(path) on a new document: reads, decodes, names the document after the file with
  // ".aob", marks it modified. "[%s] is not found.\n" for a missing file.
  static bool Import(CObjDoc& doc, const std::string& path);
};

}  // namespace zq
