#pragma once
// Entry points of the character imports for their callers: the character document's import
// commands and zqcad. Both fill a fresh bank; the document then takes the bank over, names
// itself after the source (ImportedDocumentPath) and is marked modified.
#include <cstdint>
#include <string>

namespace zq {

class CCharBank;

struct CharacterImportOptions {
  bool colours = false;  // bitmaps: hand their colours out for the current palette
  bool wrap = false;     // bitmaps: fold the image into rows of characters
  bool full = false;     // bitmaps: a full 8-bit (screen-only) bank
};

// Reads a ".cgx", ".acg", ".bmp" or ".png" file into `bank`: pictures through ImportBitmapFile (type 6
// with `full`, else 3), the others through Load. With options.colours, `palette` (256 entries,
// red in the low byte) receives the bitmap's colours. Returns the kind (2, 3 or 6), or 0 after
// a message: a ".cgx" file of none of the three lengths is reported as a file of unknown
// format here, for callers that have no other way to tell the user.
int ImportCharacterFile(CCharBank& bank, const std::string& path, const CharacterImportOptions& options,
                        uint32_t* palette = nullptr);

// The path an imported document takes: the source path with the extension of its file name
// replaced by ".acg" (added when the name has none).
std::string ImportedDocumentPath(const std::string& source);

}  // namespace zq
