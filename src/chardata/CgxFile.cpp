#include "chardata/CgxFile.h"

#include <cstring>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharBank.h"
#include "common/Chunk.h"
#include "common/VarInt.h"

namespace zq {
namespace {

// The trailer after the CGX data: chunks up to "VER " and an empty "END " that closes the file.
bool TrailerAt(const Bytes& file, size_t start, std::string* linkPath) {
  if (file.size() < start + 24) return false;
  ByteReader r(file);
  r.Seek(start);
  ChunkReader chunks(r);
  Chunk c;
  bool version = false, found = false;
  while (chunks.Next(c)) {
    if (c.tag == "END ") return c.length == 0 && version && r.AtEnd() && (found || !linkPath);
    if (c.tag == "VER ") {
      std::string text;
      if (!r.Text(text, c.length) || AcgVersionFromText(text) == 0) return false;
      version = true;
      continue;
    }
    if (c.tag == "LINK" && linkPath && !found) {
      uint32_t count = 0;
      uint8_t length = 0;
      std::string path;
      if (!ReadVarInt(r, count) || !r.U8(length) || !r.Text(path, length)) return false;
      *linkPath = path;
      found = true;
    }
    if (!chunks.SkipContent(c)) return false;
  }
  return false;
}

}  // namespace

int CgxBitsForLength(size_t length) {
  switch (length) {
    case kCgxLength2: return 2;
    case kCgxLength4: return 4;
    case kCgxLength8: return 8;
    default: return 0;
  }
}

size_t CgxLengthForBits(int bits) {
  return bits == 2 ? kCgxLength2 : bits == 4 ? kCgxLength4 : bits == 8 ? kCgxLength8 : 0;
}

int CgxCharacterCount(int bits) { return bits == 8 ? 1008 : 1024; }

CPoint CgxCellOfFileCharacter(int f) {
  if (f < 512) return CPoint(f % 16, f / 16);
  return CPoint(16 + (f - 512) % 16, (f - 512) / 16);
}

size_t CgxDataLength(const Bytes& file) {
  if (CgxBitsForLength(file.size())) return file.size();
  for (size_t length : {kCgxLength2, kCgxLength4, kCgxLength8})
    if (file.size() > length && TrailerAt(file, length, nullptr)) return length;
  return 0;
}

bool ReadCgxTrailer(const Bytes& file, std::string& linkPath) {
  size_t length = CgxDataLength(file);
  if (length == 0 || length == file.size()) return false;
  std::string link;
  if (!TrailerAt(file, length, &link)) return false;
  linkPath = link;
  return true;
}

bool CgxFooterHasSignature(const uint8_t* footer) {
  size_t n = 0;
  while (n < kCgxFooterSize && footer[n] != 0) ++n;
  std::string text(reinterpret_cast<const char*>(footer), n);
  return text.find(kCgxSignature) != std::string::npos;
}

int CgxBitsForBank(const CCharBank& bank, std::string* why) {
  auto refuse = [&](const char* text) {
    if (why) *why = text;
    return 0;
  };
  if (!bank.IsCreated() || bank.WidthInChars() != 32 || bank.HeightInChars() != 32 || bank.BitCount() != 8)
    return refuse("Only a bank of 32 x 32 characters can be saved as a CGX file.");
  int four = 0, eight = 0, other = 0;
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      int mode = bank.Attr(column, row).bitMode;
      mode == 2 ? ++four : mode == 3 ? ++eight : mode == 0 ? 0 : ++other;
    }
  if (four == 1024) return bank.Kind() == 1 ? 2 : 4;
  if (four != 0 || other != 0)
    return refuse("These characters cannot be saved as a CGX file: it holds 4-bit or 8-bit characters, not both.");
  // The 8-bit layout stops at file character 1007.
  for (int f = CgxCharacterCount(8); f < 1024; ++f) {
    CPoint cell = CgxCellOfFileCharacter(f);
    if (bank.Attr(cell.x, cell.y).bitMode == 0) continue;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (bank.GetPixel(cell.x * 8 + x, cell.y * 8 + y) != 0)
          return refuse(
              "These characters cannot be saved as a CGX file: an 8-bit CGX file has no room for the "
              "characters of row 31, columns 16 to 31.");
  }
  return 8;
}

}  // namespace zq
