/*
 * Reads and writes the body of a character file: the pixel stream, an optional legacy footer and
 * 1024 attribute bytes. Decoding finds the version in the trailer first, then sizes the stream and
 * checks it against the attributes, and only then rebuilds the bank. Encoding appends the stream
 * and the packed attributes for the trailer code to follow.
 */
#include "chardata/AcgFile.h"

#include <algorithm>
#include <cstring>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharBank.h"
#include "chardata/CharacterFile.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

constexpr size_t kSmallPixelStream = 32768;  // kinds 2 and 3
constexpr size_t kLargePixelStream = 65536;  // kind 6
constexpr size_t kLargeFileThreshold = 36865;
constexpr size_t kFooterSize = CCharBank::kLegacyFooterSize;
constexpr size_t kAttributeBytes = CCharBank::kAttributeBytesSize;

// Bit mode as the reader takes it: anything above 3 counts as 4-bit.
int ReadMode(uint8_t attributeByte) {
  int mode = attributeByte >> 4;
  return mode > 3 ? 2 : mode;
}

}  // namespace

// A file that cannot be read within the size limit returns 0 without decoding.
int ReadAcgFile(CCharBank& bank, const std::string& path) {
  Bytes file;
  if (!ReadBoundedCharacterFile(path, kLargestAcgFile, file)) return 0;
  return DecodeAcgFile(bank, file, path);
}

int DecodeAcgFile(CCharBank& bank, const Bytes& file, const std::string& path) {
  auto unknown = [&] {
    ReportUnknownFormat(path);
    return 0;
  };
  ByteReader r(file);
  std::string tag, text;
  uint32_t n = 0;
  // The version chunk must start exactly 24 bytes before the end of the file; anything else is an
  // unknown format.
  if (file.size() < 24 || !r.Seek(file.size() - 24) || !r.Text(tag, 4) || tag != "VER ") return unknown();
  if (!r.U32(n) || !r.Text(text, n)) return unknown();
  int version = AcgVersionFromText(text);
  if (!r.Text(tag, 4)) return unknown();
  // Version 3 and above, including the INT_MAX that AcgVersionFromText gives for huge numbers, is
  // refused with its own message.
  if (version >= 3) {
    ReportNewerVersion(path);
    return 0;
  }

  // For example, a 34 000-byte file expects 32 768 bytes of pixels, and a 70 000-byte file expects
  // 65 536.
  size_t wanted = file.size() < kLargeFileThreshold ? kSmallPixelStream : kLargePixelStream;
  size_t pixelBytes = std::min(wanted, file.size());
  r.Seek(pixelBytes);
  size_t total = pixelBytes;
  size_t footerAt = 0, footerBytes = 0;
  bool hasFooter = false;
  if (version == 1) {
    ByteReader peek(file);
    std::string link;
    // In version 1, a "LINK" tag right after the attributes (pixel stream plus 1024) means no
    // footer is present.
    bool linkFollows = peek.Seek(total + 1024) && peek.Text(link, 4) && link == "LINK";
    if (!linkFollows) {
      hasFooter = true;
      footerAt = r.Pos();
      footerBytes = std::min(kFooterSize, r.Remaining());
      r.Skip(footerBytes);
      total += footerBytes;
    }
  }
  size_t attrAt = r.Pos();
  size_t attrBytes = std::min(kAttributeBytes, r.Remaining());
  total += attrBytes;

  // Version 2 is accepted only when stream plus attributes total 33 792 or 66 560 bytes. Earlier
  // versions must have had their full stream, attributes and, if present, footer.
  if (version == 2) {
    if (total != kSmallPixelStream + kAttributeBytes && total != kLargePixelStream + kAttributeBytes) return unknown();
  } else if (pixelBytes != wanted || attrBytes != kAttributeBytes || (hasFooter && footerBytes != kFooterSize)) {
    // Older files get no size check of their own; a cut-off one would be read from its trailer.
    return unknown();
  }
  // The attribute bytes must not ask for more character data than the pixel stream holds.
  size_t needed = 0;
  // Each 4-bit character needs 32 bytes and each 8-bit one 64. For example, 1024 4-bit characters
  // need exactly 32 768 bytes. This bound keeps every file[p] read below inside the pixel stream.
  for (size_t i = 0; i < kAttributeBytes; ++i) {
    int mode = ReadMode(file[attrAt + i]);
    needed += mode == 2 ? 32 : mode == 3 ? 64 : 0;
  }
  if (needed > pixelBytes) return unknown();

  // The bank is replaced only here, after every check has passed.
  if (!bank.CreateBank(32, 32, 8, kBankFourBit)) return 0;
  if (hasFooter) std::memcpy(bank.LegacyFooter(), file.data() + footerAt, footerBytes);
  std::memcpy(bank.AttributeBytes(), file.data() + attrAt, kAttributeBytes);

  const uint8_t* attributes = bank.AttributeBytes();
  size_t p = 0;
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      // The low nibble is the palette and the high nibble the bit mode. The stream holds
      // characters row-major and skips slots that are neither 4-bit nor 8-bit.
      uint8_t ab = attributes[size_t(row) * 32 + column];
      int mode = ReadMode(ab);
      CharAttr& a = bank.Attr(column, row);
      a.palette = ab & 15;
      a.bitMode = mode;
      int x0 = column * 8, y0 = row * 8;
      if (mode == 2) {
        a.SetFourBit();
        for (int k = 0; k < 32; ++k, ++p) {
          uint8_t b = file[p];
          // k % 4 is the byte within an 8-pixel row and k / 4 the row. For example, palette 3 with
          // byte 0x21 at k = 5 sets (x0+2, y0+1) to 49 and (x0+3, y0+1) to 50.
          bank.SetPixelEx(x0 + 2 * (k % 4), y0 + k / 4, a.palette * 16 + (b & 15), false);
          bank.SetPixelEx(x0 + 2 * (k % 4) + 1, y0 + k / 4, a.palette * 16 + (b >> 4), false);
        }
      } else if (mode == 3) {
        a.SetEightBit();
        for (int k = 0; k < 64; ++k, ++p) bank.SetPixelEx(x0 + k % 8, y0 + k / 8, file[p], false);
      }
    }
  // Queued palette work is applied and change flags are cleared, so a freshly read bank is not
  // marked modified.
  bank.ApplyPaletteQueue();
  bank.ClearChanged();
  // Only a 65 536-byte stream gives the full 8-bit kind; anything else reads as 4-bit.
  bank.SetKind(total == kLargePixelStream + kAttributeBytes ? kBankFullEightBit : kBankFourBit);
  return bank.Kind();
}

int EncodeAcgFile(CCharBank& bank, Bytes& out) {
  const int width = bank.WidthInChars(), height = bank.HeightInChars();
  // The bank must be exactly 1024 characters (32 × 32) and must own at least 1024 attribute bytes.
  if (width * height != int(kAttributeBytes) || bank.AttributeByteCount() < kAttributeBytes) {
    ShowMessage("Only a bank of 32 x 32 characters can be saved as a character file.");
    return 0;
  }
  size_t start = out.size();
  size_t stream = bank.GetAllCharacterData(out);
  // A reader takes 32 768 or 65 536 bytes of character data; anything else could not be read
  // back, so the old file is kept instead.
  if (stream != kSmallPixelStream && stream != kLargePixelStream) {
    // Dropping what was appended leaves `out` exactly as the caller passed it.
    out.resize(start);
    ShowMessage("These characters cannot be saved: every row must hold the storage of 32 4-bit characters.");
    return 0;
  }
  uint8_t* attributes = bank.AttributeBytes();
  // Each character's attributes are packed into the bank's own attribute bytes before they are
  // appended, so the bank keeps what was written.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      attributes[size_t(row) * width + column] = bank.Attr(column, row).Packed();
  out.insert(out.end(), attributes, attributes + kAttributeBytes);
  return 1;
}

int WriteAcgFile(CCharBank& bank, const std::string& path) {
  Bytes data;
  if (!EncodeAcgFile(bank, data)) return 0;
  // Nothing is written when encoding fails.
  return WriteCharacterFileBytes(path, data) ? 1 : 0;
}

}  // namespace zq
