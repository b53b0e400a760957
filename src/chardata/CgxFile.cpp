/*
 * Reads and writes the fixed-length CGX character layout to and from a 32 x 32 cell bank. Decoding
 * finds the data length (an exact layout length, or one followed by a chunked trailer), creates
 * the bank, keeps the footer and attribute bytes in it, then unpacks each file character's bit
 * planes into the cell CgxCellOfFileCharacter maps it to. Encoding first asks CgxBitsForBank which
 * layout fits, then packs pixels into planes, rewrites the attribute bytes held in the bank, adds
 * the footer signature when it is missing, and places footer and attributes at the end of the
 * block. ReadCgxFile and WriteCgxFile wrap these with a bounded read, an atomic write and
 * messages.
 */
#include "chardata/CgxFile.h"

#include <cstring>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharBank.h"
#include "chardata/CharacterFile.h"
#include "common/Chunk.h"
#include "common/VarInt.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

// Room for a character document trailer after the largest layout.
constexpr size_t kMaxCgxTrailer = 4096;
// The three layouts are small: a file far beyond them is refused without reading it in.
static_assert(kLargestCgxFile == kCgxLength8 + kMaxCgxTrailer);

// The trailer after the CGX data: chunks up to "VER " and an empty "END " that closes the file.
bool TrailerAt(const Bytes& file, size_t start, std::string* linkPath) {
  // A file with fewer than 24 bytes after the CGX data is refused before any chunk is read.
  if (file.size() < start + 24) return false;
  ByteReader r(file);
  r.Seek(start);
  ChunkReader chunks(r);
  Chunk c;
  bool version = false, found = false;
  while (chunks.Next(c)) {
    // "END " accepts the trailer only when it is empty, a valid "VER " came before it, nothing
    // follows it, and a LINK was read if the caller asked for one; with a null linkPath no LINK is
    // needed.
    if (c.tag == "END ") return c.length == 0 && version && r.AtEnd() && (found || !linkPath);
    if (c.tag == "VER ") {
      std::string text;
      // The version text must parse to a nonzero version; Text has already consumed the content,
      // so the loop goes on without SkipContent.
      if (!r.Text(text, c.length) || AcgVersionFromText(text) == 0) return false;
      version = true;
      continue;
    }
    // Only the first LINK is read, and only when the caller wants the path; later LINK chunks and
    // unknown tags are skipped whole.
    if (c.tag == "LINK" && linkPath && !found) {
      uint32_t count = 0;
      uint8_t length = 0;
      std::string path;
      // A LINK holds a variable-length count, a one-byte path length and that many bytes of path;
      // any short read refuses the whole trailer.
      if (!ReadVarInt(r, count) || !r.U8(length) || !r.Text(path, length)) return false;
      *linkPath = path;
      found = true;
    }
    if (!chunks.SkipContent(c)) return false;
  }
  // The chunks ended, or one could not be read, before an "END " chunk.
  return false;
}

}  // namespace

// Only the three exact lengths map to a depth; 0x4501, for one, gives 0.
int CgxBitsForLength(size_t length) {
  switch (length) {
    case kCgxLength2: return 2;
    case kCgxLength4: return 4;
    case kCgxLength8: return 8;
    default: return 0;
  }
}

// The inverse of CgxBitsForLength; any depth other than 2, 4 or 8 gives 0.
size_t CgxLengthForBits(int bits) {
  return bits == 2 ? kCgxLength2 : bits == 4 ? kCgxLength4 : bits == 8 ? kCgxLength8 : 0;
}

// At 8 bits the pixel block ends at the footer offset 0xFC00, which holds 1008 characters of 64
// bytes; 1024 x 16 and 1024 x 32 fill the other two blocks exactly.
int CgxCharacterCount(int bits) { return bits == 8 ? 1008 : 1024; }

// For example f = 17 is cell (1, 1), f = 530 is (16 + 2, 1) = (18, 1), and f = 1007, the last
// 8-bit character, is (31, 30), so no 8-bit file character reaches row 31 of the right half.
CPoint CgxCellOfFileCharacter(int f) {
  if (f < 512) return CPoint(f % 16, f / 16);
  return CPoint(16 + (f - 512) % 16, (f - 512) / 16);
}

size_t CgxDataLength(const Bytes& file) {
  // A file of exactly one of the three lengths carries no trailer.
  if (CgxBitsForLength(file.size())) return file.size();
  // The lengths are tried from the shortest, and the first at which a complete trailer runs to the
  // end of the file gives the data length.
  for (size_t length : {kCgxLength2, kCgxLength4, kCgxLength8})
    if (file.size() > length && TrailerAt(file, length, nullptr)) return length;
  return 0;
}

bool ReadCgxTrailer(const Bytes& file, std::string& linkPath) {
  size_t length = CgxDataLength(file);
  // No CGX data, or data with nothing after it, means there is no trailer to read.
  if (length == 0 || length == file.size()) return false;
  std::string link;
  // TrailerAt runs again with a path wanted, which makes a trailer without a LINK fail; linkPath
  // changes only on success.
  if (!TrailerAt(file, length, &link)) return false;
  linkPath = link;
  return true;
}

// The footer is searched only up to its first zero byte, or through all 256 bytes when it has
// none, so text after a zero does not count.
bool CgxFooterHasSignature(const uint8_t* footer) {
  size_t n = 0;
  while (n < kCgxFooterSize && footer[n] != 0) ++n;
  std::string text(reinterpret_cast<const char*>(footer), n);
  return text.find(kCgxSignature) != std::string::npos;
}

int CgxBitsForBank(const CCharBank& bank, std::string* why) {
  // The reason is stored only when the caller passed a string; the returned 0 lets each refusal be
  // a single return.
  auto refuse = [&](const char* text) {
    if (why) *why = text;
    return 0;
  };
  // The bank must be created, 32 x 32 characters at 8 bits a pixel, to map onto the 1024 file
  // characters.
  if (!bank.IsCreated() || bank.WidthInChars() != 32 || bank.HeightInChars() != 32 || bank.BitCount() != 8)
    return refuse("Only a bank of 32 x 32 characters can be saved as a CGX file.");
  // Bit mode 2 counts as 4-bit, 3 as 8-bit and 0 as an empty slot; any other mode, such as 1,
  // counts as other and blocks every layout.
  int four = 0, eight = 0, other = 0;
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      int mode = bank.Attr(column, row).bitMode;
      mode == 2 ? ++four : mode == 3 ? ++eight : mode == 0 ? 0 : ++other;
    }
  // Only a bank whose 1024 characters are all 4-bit gets a 2- or 4-bit layout: the 2-bit one when
  // the bank's kind is 1, as DecodeCgxFile sets it for a 2-bit file, else the 4-bit one; one empty
  // slot among 4-bit characters already refuses the bank.
  if (four == 1024) return bank.Kind() == 1 ? 2 : 4;
  if (four != 0 || other != 0)
    return refuse("These characters cannot be saved as a CGX file: it holds 4-bit or 8-bit characters, not both.");
  // The 8-bit layout stops at file character 1007.
  for (int f = CgxCharacterCount(8); f < 1024; ++f) {
    // File characters 1008 to 1023 are cells (16, 31) to (31, 31); an empty slot there passes, and
    // a used one passes only when every pixel is 0.
    CPoint cell = CgxCellOfFileCharacter(f);
    if (bank.Attr(cell.x, cell.y).bitMode == 0) continue;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (bank.GetPixel(cell.x * 8 + x, cell.y * 8 + y) != 0)
          return refuse(
              "These characters cannot be saved as a CGX file: an 8-bit CGX file has no room for the "
              "characters of row 31, columns 16 to 31.");
  }
  // This is also the result for a bank of empty slots only.
  return 8;
}

int ReadCgxFile(CCharBank& bank, const std::string& path) {
  Bytes file;
  // A file longer than kLargestCgxFile is refused without being read.
  if (!ReadBoundedCharacterFile(path, kLargestCgxFile, file)) return 0;
  int kind = DecodeCgxFile(bank, file);
  // DecodeCgxFile itself stays silent, so an unusable length is reported here as an unknown
  // format.
  if (kind == 0) ReportUnknownFormat(path);
  return kind;
}

int DecodeCgxFile(CCharBank& bank, const Bytes& file) {
  size_t length = CgxDataLength(file);
  int bits = CgxBitsForLength(length);
  // An unusable length returns before the bank is touched.
  if (bits == 0) return 0;
  // 2- and 4-bit files both make a four-bit bank; 8-bit files make a full 8-bit one.
  if (!bank.CreateBank(32, 32, 8, bits == 8 ? kBankFullEightBit : kBankFourBit)) return 0;
  // Kind 1 marks a bank read from a 2-bit file, which CgxBitsForBank turns back into the 2-bit
  // layout on save.
  bank.SetKind(bits == 2 ? 1 : bits == 4 ? kBankFourBit : kBankFullEightBit);

  // 16, 32 or 64 bytes a character.
  const size_t perChar = size_t(bits) * 8;
  // Footer and attributes are the last 1280 bytes of the data: 0x4500 - 0x500 = 0x4000 and 0x10100
  // - 0x500 = 0xFC00. They are kept in the bank so that saving writes them back.
  const size_t footerAt = length - kCgxFooterSize - kCgxAttributeBytes;
  std::memcpy(bank.LegacyFooter(), file.data() + footerAt, kCgxFooterSize);
  std::memcpy(bank.AttributeBytes(), file.data() + footerAt + kCgxFooterSize, kCgxAttributeBytes);

  const uint8_t* attributes = bank.AttributeBytes();
  // At 8 bits only 1008 characters are read; cells (16, 31) to (31, 31) keep what CreateBank gave
  // them.
  for (int f = 0; f < CgxCharacterCount(bits); ++f) {
    const uint8_t* c = file.data() + size_t(f) * perChar;
    CPoint cell = CgxCellOfFileCharacter(f);
    // The attribute byte belongs to the file character, so it is indexed by f, not by cell.
    uint8_t attribute = attributes[size_t(f)];
    // A 2-bit character's four colours become colours 4p to 4p + 3 of palette 0; a 4-bit one
    // takes its palette from the attribute byte.
    int base = bits == 2 ? (attribute & 3) * 4 : bits == 4 ? (attribute & 15) * 16 : 0;
    int planes = bits == 2 ? 2 : bits;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int n = 0;
        // Plane l supplies bit l of the value, and bit 7 - x of a plane byte is pixel x, so the
        // leftmost pixel comes from bit 7.
        for (int l = 0; l < planes; ++l) n |= ((c[CgxPlaneOffset(l, y)] >> (7 - x)) & 1) << l;
        bank.SetPixel(cell.x * 8 + x, cell.y * 8 + y, base + n);
      }
  }
  bank.ApplyPaletteQueue();
  // The pixels just read do not count as changed characters.
  bank.ClearChanged();
  // 2- and 4-bit files both return 2 (kBankFourBit), although a 2-bit file leaves the bank's kind
  // at 1.
  return bits == 8 ? kBankFullEightBit : kBankFourBit;
}

int EncodeCgxFile(CCharBank& bank, Bytes& out) {
  std::string why;
  int bits = CgxBitsForBank(bank, &why);
  // The reason from CgxBitsForBank is shown, and out is left as it was.
  if (bits == 0) {
    ShowMessage(why);
    return 0;
  }
  const size_t length = CgxLengthForBits(bits);
  const size_t perChar = size_t(bits) * 8;
  // The block is appended after whatever out already holds and is zero-filled, so empty slots and
  // unset plane bits need no writing.
  const size_t start = out.size();
  out.resize(start + length, 0);
  uint8_t* block = out.data() + start;
  // Attribute and footer bytes are written in the bank itself, so the bank keeps what was saved.
  uint8_t* attributes = bank.AttributeBytes();
  uint8_t* footer = bank.LegacyFooter();

  // All 1024 attribute bytes are set, including the 16 that the 8-bit layout has no pixels for.
  for (int f = 0; f < 1024; ++f) {
    CPoint cell = CgxCellOfFileCharacter(f);
    const CharAttr& a = bank.Attr(cell.x, cell.y);
    // Outside the 2-bit layout the attribute byte is the character's palette field, cut to a byte.
    uint8_t attribute = uint8_t(a.palette);
    int high = 0;  // bits 2-3 the 2-bit layout keeps per character
    if (bits == 2) {
      // Each pixel votes with bits 2-3 of its value, and the strict comparison keeps the lowest
      // value on a tie. For example, 40 pixels whose bits 2-3 are 1 and 24 whose bits are 0 give
      // attribute 1.
      int votes[4] = {};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ++votes[(bank.GetPixel(cell.x * 8 + x, cell.y * 8 + y) >> 2) & 3];
      for (int v = 1; v < 4; ++v)
        if (votes[v] > votes[high]) high = v;
      attribute = uint8_t(high);
    }
    attributes[size_t(f)] = attribute;
    // Characters beyond the layout's count, and empty slots, keep all-zero pixel bytes.
    if (f >= CgxCharacterCount(bits) || a.bitMode == 0) continue;
    uint8_t* c = block + size_t(f) * perChar;
    int planes = bits == 2 ? 2 : bits;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Only as many low bits as the layout has planes are stored; higher bits of the value are
        // dropped.
        int v = bank.GetPixel(cell.x * 8 + x, cell.y * 8 + y);
        for (int l = 0; l < planes; ++l)
          if ((v >> l) & 1) c[CgxPlaneOffset(l, y)] |= uint8_t(0x80 >> x);
      }
  }

  // A footer that already holds the signature is written unchanged.
  if (!CgxFooterHasSignature(footer)) {
    // The signature with its terminating zero over the footer's start; the rest stays.
    std::memcpy(footer, kCgxFullSignature, std::strlen(kCgxFullSignature) + 1);
  }
  // These are the same offsets DecodeCgxFile reads from.
  const size_t footerAt = length - kCgxFooterSize - kCgxAttributeBytes;
  std::memcpy(block + footerAt, footer, kCgxFooterSize);
  std::memcpy(block + footerAt + kCgxFooterSize, attributes, kCgxAttributeBytes);
  return 1;
}

int WriteCgxFile(CCharBank& bank, const std::string& path) {
  Bytes data;
  // Encoding into a fresh buffer first means nothing is written when the bank fits no layout.
  if (!EncodeCgxFile(bank, data)) return 0;
  return WriteCharacterFileBytes(path, data) ? 1 : 0;
}

}  // namespace zq
