#include "chardata/AcgTrailer.h"

#include <climits>

#include "common/Chunk.h"
#include "common/PathRules.h"
#include "common/VarInt.h"

namespace zq {

int AcgVersionFromText(const std::string& text) {
  static const std::string prefix = "ZQ-ACG";
  if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size()) return 0;
  long long v = 0;
  size_t i = prefix.size();
  if (text[i] < '0' || text[i] > '9') return 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > INT_MAX) return INT_MAX;  // any huge number is simply "newer"
  }
  return int(v);
}

bool MakeAcgLinkPath(const std::string& acgPath, const std::string& palettePath, std::string& stored) {
  std::string s = MakeStoredPath(acgPath, palettePath);
  if (s.size() > kAcgMaxLinkPath) {
    s = MakeAbsolutePath(palettePath);
    for (char& c : s)
      if (c == '/') c = '\\';
    if (s.size() > kAcgMaxLinkPath) return false;
  }
  stored = s;
  return true;
}

bool AppendAcgTrailer(Bytes& out, const std::string& storedPalettePath) {
  if (storedPalettePath.size() > kAcgMaxLinkPath) return false;
  Bytes link;
  ByteWriter lw(link);
  WriteVarInt(lw, 1);  // number of paths
  lw.U8(uint8_t(storedPalettePath.size()));
  lw.Text(storedPalettePath);
  ChunkWriter cw(out);
  cw.Write("LINK", link);
  cw.WriteText("VER ", kAcgVersionText);
  cw.Write("END ", nullptr, 0);
  return true;
}

bool AppendAcgTrailer(Bytes& out, const std::string& acgPath, const std::string& palettePath) {
  std::string stored;
  return MakeAcgLinkPath(acgPath, palettePath, stored) && AppendAcgTrailer(out, stored);
}

bool ReadAcgTrailer(const Bytes& file, std::string& linkPath, int& version) {
  ByteReader r(file);
  version = 0;
  std::string tag;
  if (file.size() >= 24 && r.Seek(file.size() - 24) && r.Text(tag, 4) && tag == "VER ") {
    uint32_t n = 0;
    std::string text;
    if (r.U32(n) && r.Text(text, n)) version = AcgVersionFromText(text);
  }

  size_t start;
  if (version == 1 || version == 0) {
    start = 0x8500;
    // A version-1 file without the 256-byte text block has its attributes at 0x8000 and the
    // "LINK" right after them, as the bank's reader decides; starting at 0x8500 there would
    // lose the link.
    std::string at8400;
    ByteReader peek(file);
    if (version == 1 && peek.Seek(0x8400) && peek.Text(at8400, 4) && at8400 == "LINK") start = 0x8400;
  } else {
    start = file.size() < 36865 ? 0x8400 : 0x10400;
  }

  bool found = false;
  if (!r.Seek(start)) return false;
  for (;;) {
    uint32_t length = 0;
    if (!r.Text(tag, 4) || !r.U32(length)) break;
    if (tag == "LINK") {
      uint8_t count = 0, len = 0;
      std::string path;
      if (!r.U8(count) || !r.U8(len) || !r.Text(path, len)) break;
      linkPath = path;
      found = true;
    } else if (tag == "VER ") {
      // Reading goes on right after the length: the version text is taken as the next tag,
      // which ends the scan.
      continue;
    } else {
      break;
    }
  }
  return found;
}

}  // namespace zq
