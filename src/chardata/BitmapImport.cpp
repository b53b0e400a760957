#include "chardata/BitmapImport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "chardata/BitmapImportSource.h"
#include "chardata/CCharBank.h"
#include "chardata/CharacterFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

// The largest bitmap file read.
constexpr uintmax_t kMaxBitmapFile = uintmax_t(256) << 20;

}  // namespace

int ImportBitmapFile(CCharBank& bank, const std::string& path, bool colours, bool wrap, int type, uint32_t* palette) {
  auto refuse = [&](const std::string& why) {
    ShowMessage(Format("[%s] cannot be imported.\n%s", path.c_str(), why.c_str()));
    return 0;
  };
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxBitmapFile) return refuse("The image is too large to import.");
  Bytes file;
  if (!ReadCharacterFileBytes(path, file)) return 0;
  // The header is checked before the bank is touched, so a refused file changes nothing.
  BitmapImportSource source;
  const bool isPng = HasPngSignature(file.data(), file.size());
  bool isBitmap = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
  if (isPng) {
    if (!source.ParsePng(file.data(), file.size())) {
      if (source.PngTooLarge()) return refuse(source.Error());
      ReportUnknownFormat(path);
      return 0;
    }
    isBitmap = true;
  } else if (ExtensionIs(path, ".png")) {
    // A ".png" file is a PNG picture or nothing: it is not taken as an empty bitmap.
    ReportUnknownFormat(path);
    return 0;
  } else if (isBitmap && !source.ParseFile(file.data(), file.size())) {
    return refuse(source.Error());
  }

  int bits = isPng ? source.BitCount() : file.size() >= 30 ? GetLE16(file.data() + 28) : 0;
  int kind = type == kBankFullEightBit               ? kBankFullEightBit
             : (bits == 1 || bits == 2 || bits == 4) ? kBankFourBit
                                                     : kBankEightBit;
  if (!bank.CreateBank(32, 32, 8, kind)) return 0;
  bank.SetKind(kind);
  if (isBitmap) ImportBitmapImage(bank, source, colours, wrap, palette);
  return kind;
}

int ImportPackedBitmap(CCharBank& bank, const uint8_t* image, size_t size, bool colours, bool wrap, uint32_t* palette) {
  BitmapImportSource source;
  if (!source.ParsePacked(image, size)) return 0;
  return ImportBitmapImage(bank, source, colours, wrap, palette);
}

int ImportBitmapImage(CCharBank& bank, const BitmapImportSource& image, bool colours, bool wrap, uint32_t* palette) {
  if (!bank.IsCreated() || !bank.HasRecords()) return 0;
  const int w = image.Width(), h = image.Height(), bits = image.BitCount();
  auto keyOf = [](uint32_t c) { return ColourKey(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };

  // The colour list: the table of 4- and 8-bit images; for images with colours of their own
  // the distinct keys in order of first appearance, top row first, up to 256.
  std::vector<uint16_t> list;
  std::vector<int16_t> position;
  const bool direct = !image.HasIndexes();
  if (bits == 4 || bits == 8) {
    for (int i = 0; i < image.DeclaredTableEntries(); ++i) list.push_back(keyOf(image.TableColour(i)));
  } else if (direct) {
    position.assign(0x8000, -1);
    for (int y = 0; y < h && list.size() < 256; ++y)
      for (int x = 0; x < w && list.size() < 256; ++x) {
        uint16_t key = keyOf(image.Colour(x, y));
        if (position[key] < 0) {
          position[key] = int16_t(list.size());
          list.push_back(key);
        }
      }
  }
  // Colours beyond the first 256 found have no place in the list and become 0.
  auto value = [&](int x, int y) {
    if (!direct) return image.Index(x, y);
    return std::max<int>(position[keyOf(image.Colour(x, y))], 0);
  };

  if (!wrap) {
    for (int y = 0; y < std::min(h, 256); ++y)
      for (int x = 0; x < std::min(w, 256); ++x) bank.SetPixel(x, y, value(x, y));
  } else {
    // The image in 8 x 8 cells, left to right and top to bottom, laid into rows of 32 cells
    // (4-bit images) or 16 (the others).
    const int64_t wc = (int64_t(w) + 7) / 8, hc = (int64_t(h) + 7) / 8;
    const int perRow = bits == 4 ? 32 : 16;
    const int64_t cells = std::min<int64_t>(wc * hc, bits == 4 ? 1024 : 512);
    for (int64_t k = 0; k < cells; ++k) {
      const int64_t sx0 = 8 * (k % wc), sy0 = 8 * (k / wc);
      const int tx0 = int(k % perRow) * 8, ty0 = int(k / perRow) * 8;
      for (int yy = 0; yy < 8 && sy0 + yy < h; ++yy)
        for (int xx = 0; xx < 8 && sx0 + xx < w; ++xx)
          bank.SetPixel(tx0 + xx, ty0 + yy, value(int(sx0 + xx), int(sy0 + yy)));
    }
  }
  bank.ApplyPaletteQueue();
  bank.ClearChanged();

  if (colours && palette)
    for (size_t i = 0; i < 256; ++i) palette[i] = i < list.size() ? KeyToPaletteColor(list[i]) : 0;
  return 1;
}

}  // namespace zq
