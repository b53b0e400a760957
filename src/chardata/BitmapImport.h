#pragma once
// A Windows bitmap brought into a character bank: the colour list and the placement of the
// image's pixels (one pixel a bank pixel, or 8 x 8 cells laid into rows of characters).
#include <cstddef>
#include <cstdint>
#include <string>

namespace zq {

class BitmapImportSource;
class CCharBank;

// A ".bmp" or ".png" file as a new bank (a PNG picture is told by its signature; its depth
// decides the bank as a bitmap's does, grey and colour pictures counting as 24 bits). type 3 makes a 4-bit bank (kind
// 2) for images of 1, 2 or 4 bits per pixel and an 8-bit one (kind 3) otherwise; type 6 a full 8-bit bank. colours and
// wrap are the import options; with colours set, `palette` (256 entries, red in the low byte)
// receives the colours for the current palette. A file without "BM" gives an empty bank.
// Returns the kind; 0 after a message when the file is missing or its header is refused. A
// ".png" file that is not a readable PNG picture is refused as of unknown format.
int ImportBitmapFile(CCharBank& bank, const std::string& path, bool colours, bool wrap, int type,
                     uint32_t* palette = nullptr);
// The placement and colour step of the import into an already created bank. 1, or 0 when the
// bank has no characters.
int ImportBitmapImage(CCharBank& bank, const BitmapImportSource& image, bool colours, bool wrap,
                      uint32_t* palette = nullptr);
// The same for a packed bitmap (information header and what follows it); 0 also when the image
// is not usable.
int ImportPackedBitmap(CCharBank& bank, const uint8_t* image, size_t size, bool colours, bool wrap,
                       uint32_t* palette = nullptr);

}  // namespace zq
