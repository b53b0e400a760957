#pragma once
// The legacy ".cgx" character file: a pixel block in bit planes, a 256-byte footer of text and
// 1024 attribute bytes, in one of three exact lengths:
//   0x4500   2 bits   16 bytes a character, 1024 characters, footer at 0x4000
//   0x8500   4 bits   32 bytes a character, 1024 characters, footer at 0x8000
//   0x10100  8 bits   64 bytes a character, 1008 characters, footer at 0xFC00
// File character f is bank cell (f mod 16, f div 16) for f < 512 (the left half, top to
// bottom), then (16 + (f - 512) mod 16, (f - 512) div 16). Row y of a character holds its
// planes at bytes 2y, 2y+1 (planes 0, 1), 2y+16, 2y+17, 2y+32, 2y+33, 2y+48, 2y+49; bit 7 of a
// plane byte is the leftmost pixel.
//
// What the writer does with banks the reader would not give back:
//   - every character 4-bit: the 2-bit layout for a bank read from a 2-bit file (kind 1), the
//     4-bit layout otherwise (a new document's bank included). In the 2-bit layout a character
//     whose pixels differ in bits 2-3 gets the most common of those values (the lowest on a
//     tie); its pixels keep their bits 0-1.
//   - only 8-bit characters and empty slots (kinds 3 and 6): the 8-bit layout, empty slots as
//     zeros. The layout has no room for cells (16, 31) to (31, 31), so they must be blank.
//   - 4-bit and 8-bit characters mixed: refused with a message; nothing is written.
// A CGX file is written without the character document's trailer, so that the older tool
// still takes it. The reader also takes a file with such a trailer after the CGX data (saved
// by other means), and ReadCgxTrailer finds its palette link.
#include <cstddef>
#include <string>

#include "common/ByteOrder.h"
#include "framework/Geometry.h"

namespace zq {

class CCharBank;

inline constexpr size_t kCgxLength2 = 0x4500;
inline constexpr size_t kCgxLength4 = 0x8500;
inline constexpr size_t kCgxLength8 = 0x10100;
inline constexpr size_t kCgxFooterSize = 256;
inline constexpr size_t kCgxAttributeBytes = 1024;
// Text the older tool looks for in the footer, and what a footer without it starts with.
inline constexpr const char* kCgxSignature = "VOR1990 PIXFORGE";
inline constexpr const char* kCgxFullSignature = "VOR1990 PIXFORGEVer1.10 920616 F";

// 2, 4 or 8 for the three lengths, 0 for any other.
int CgxBitsForLength(size_t length);
size_t CgxLengthForBits(int bits);
// How many characters a file of those bits holds (1024, or 1008 at 8 bits).
int CgxCharacterCount(int bits);
// The bank cell of file character f.
CPoint CgxCellOfFileCharacter(int f);
// The offset of plane `plane` of pixel row y inside a character's bytes.
inline size_t CgxPlaneOffset(int plane, int y) { return size_t(16 * (plane / 2) + 2 * y + (plane & 1)); }

// The length of the CGX data a file starts with: the file's own length when it is one of the
// three, or one of the three followed by a chunked trailer that ends with "VER " and "END "
// exactly at the end of the file; 0 for anything else.
size_t CgxDataLength(const Bytes& file);
// The stored palette link of a trailer after the CGX data; false when there is none.
bool ReadCgxTrailer(const Bytes& file, std::string& linkPath);

// The layout the bank would be written in (2, 4 or 8 bits), or 0 with the reason in `why`.
int CgxBitsForBank(const CCharBank& bank, std::string* why);
// True when the footer, read as zero-terminated text, holds kCgxSignature.
bool CgxFooterHasSignature(const uint8_t* footer);

// Reads the file into the bank (at most kLargestCgxFile bytes of it): 2 for a 2- or 4-bit file
// and 6 for an 8-bit one (the kind field becomes 1, 2 or 6); 0 after a message, also when the
// file has none of the three lengths.
int ReadCgxFile(CCharBank& bank, const std::string& path);
// The same on a whole file already in memory, without a message; a refused file leaves the
// bank as it was.
int DecodeCgxFile(CCharBank& bank, const Bytes& file);
// Appends the CGX bytes of the bank (pixel block, footer, attribute bytes) and keeps the footer
// and attribute bytes written in the bank; 0, with a message, when the characters fit no layout.
int EncodeCgxFile(CCharBank& bank, Bytes& out);
// EncodeCgxFile written atomically; 0, with a message, when it cannot be encoded or written.
int WriteCgxFile(CCharBank& bank, const std::string& path);

}  // namespace zq
