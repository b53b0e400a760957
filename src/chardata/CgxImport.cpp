/*
 * Sends a character import to the bitmap importer, the CGX decoder or the character-file loader
 * according to the file's extension, and derives the ".acg" path an imported document takes.
 */
#include "chardata/CgxImport.h"

#include <filesystem>
#include <system_error>

#include "chardata/BitmapImport.h"
#include "chardata/CCharBank.h"
#include "chardata/CgxFile.h"
#include "chardata/CharacterFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {

int ImportCharacterFile(CCharBank& bank, const std::string& path, const CharacterImportOptions& options,
                        uint32_t* palette) {
  int kind = 0;
  if (ExtensionIs(path, ".bmp") || ExtensionIs(path, ".png")) {
    // Bitmaps become kind 6 with options.full, else kind 3, and hand their colours to palette.
    kind = ImportBitmapFile(bank, path, options.colours, options.wrap, options.full ? 6 : 3, palette);
  } else if (ExtensionIs(path, ".cgx")) {
    // The reader itself is silent about a wrong length; the missing file and read errors it
    // reports.
    std::error_code ec;
    // If the size query fails, the code still goes on to the read, which reports a missing or
    // unreadable file.
    uintmax_t size = std::filesystem::file_size(path, ec);
    Bytes file;
    // A file larger than kLargestCgxFile is never read; kind stays 0 and the file is reported as
    // an unknown format.
    if (ec || size <= kLargestCgxFile) {
      if (!ReadCharacterFileBytes(path, file)) return 0;
      kind = DecodeCgxFile(bank, file);
    }
    if (kind == 0) ReportUnknownFormat(path);
  } else if (ExtensionIs(path, ".acg")) {
    kind = LoadCharacterFile(bank, path);
  } else {
    ShowMessage(Format("[%s] is not a character file that can be imported.", path.c_str()));
    return 0;
  }
  // Only kinds 2, 3 and 6 pass; any other value returns 0.
  return kind == 2 || kind == 3 || kind == 6 ? kind : 0;
}

std::string ImportedDocumentPath(const std::string& source) {
  size_t name = source.find_last_of("/\\");
  name = name == std::string::npos ? 0 : name + 1;
  size_t dot = source.rfind('.');
  // Only a dot inside the file name counts: "old.v2/tiles" gives "old.v2/tiles.acg", and "a/b.cgx"
  // gives "a/b.acg".
  if (dot == std::string::npos || dot < name) return source + ".acg";
  return source.substr(0, dot) + ".acg";
}

}  // namespace zq
