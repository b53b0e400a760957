/*
 * Frames chunks as tag and length; Next stops before the content and rewinds on a partial header.
 */
#include "common/Chunk.h"

namespace zq {

void ChunkWriter::Write(std::string_view tag, const void* content, size_t n) {
  // Tags become exactly four characters.
  std::string t(tag.substr(0, 4));
  t.resize(4, ' ');
  m_w.Text(t);
  m_w.U32(uint32_t(n));
  m_w.Raw(content, n);
}

bool ChunkReader::Next(Chunk& c) {
  size_t start = m_r.Pos();
  if (!m_r.Text(c.tag, 4) || !m_r.U32(c.length)) {
    m_r.Seek(start);
    return false;
  }
  c.offset = m_r.Pos();
  return true;
}

}  // namespace zq
