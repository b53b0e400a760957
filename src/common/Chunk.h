#pragma once
// Chunked blocks: a 4-byte ASCII tag, a 32-bit little-endian length, then the content.
#include <string>

#include "common/ByteOrder.h"

namespace zq {

struct Chunk {
  std::string tag;      // always 4 characters
  uint32_t length = 0;  // length field as stored
  size_t offset = 0;    // where the content starts
};

class ChunkWriter {
public:
  explicit ChunkWriter(Bytes& out) : m_w(out) {}
  void Write(std::string_view tag, const Bytes& content) { Write(tag, content.data(), content.size()); }
  void Write(std::string_view tag, const void* content, size_t n);
  // A chunk whose content is only text, e.g. "VER " with "ZQ-ACG02".
  void WriteText(std::string_view tag, std::string_view text) { Write(tag, text.data(), text.size()); }

private:
  ByteWriter m_w;
};

// Reads a tag and a length at the reader's position. The content is left unread so the
// caller can either read it or skip it with SkipContent.
class ChunkReader {
public:
  explicit ChunkReader(ByteReader& r) : m_r(r) {}
  bool Next(Chunk& c);
  // Skips the content of c; false when the content runs past the data.
  bool SkipContent(const Chunk& c) { return m_r.Seek(c.offset) && m_r.Skip(c.length); }
  ByteReader& Reader() { return m_r; }

private:
  ByteReader& m_r;
};

}  // namespace zq
