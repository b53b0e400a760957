// zqcad for character files: ".acg", the older tool's ".cgx", and bitmaps coming in.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharPainter.h"
#include "chardata/CgxFile.h"
#include "charedit/CCadDoc.h"
#include "cli/CliFormat.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/CDrawContext.h"
#include "framework/CSurface.h"
#include "palette/CDclTypeDoc.h"
#include "palette/PaletteColor.h"

namespace zq::cli {
namespace {

// Opens a character file by its extension; bitmaps take the import options.
bool OpenAny(CCadDoc& doc, const std::string& path, const CliOptions& opts) {
  return OpenReported(path, [&] {
    if (ExtensionIs(path, ".bmp")) {
      return doc.ImportBitmap(path, opts.Flag("--colours") || opts.Flag("--colors"), opts.Flag("--wrap"),
                              opts.Flag("--full"));
    }
    return doc.OnOpenDocument(path);
  });
}

int Info(const std::string& path) {
  CCadDoc doc;
  if (!OpenAny(doc, path, CliOptions{})) return 1;
  int four = 0, eight = 0, empty = 0;
  const CCharBank& bank = doc.Bank();
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 32; ++col) {
      const CharAttr& a = bank.Attr(col, row);
      if (a.bitMode == 3)
        ++eight;
      else if (a.bitMode == 0)
        ++empty;
      else
        ++four;
    }
  Bytes file;
  std::string link;
  int version = 0;
  bool hasLink = false;
  if (ReadWholeFile(path, file) == ReadResult::Ok) {
    if (ExtensionIs(path, ".acg"))
      hasLink = ReadAcgTrailer(file, link, version) && !link.empty();
    else if (ExtensionIs(path, ".cgx"))
      hasLink = ReadCgxTrailer(file, link) && !link.empty();
  }
  std::printf("file: %s\n", path.c_str());
  std::printf("type: character\n");
  std::printf("kind: %d (%s)\n", doc.Kind(),
              doc.Kind() == 6   ? "full 8-bit, screen only"
              : doc.Kind() == 3 ? "8-bit"
                                : "4-bit");
  if (ExtensionIs(path, ".acg")) std::printf("version: %d\n", version);
  std::printf("characters: %d 4-bit, %d 8-bit, %d empty\n", four, eight, empty);
  std::printf("related palette: %s\n", hasLink ? doc.GetRelatedPalette().c_str() : "(none)");
  if (hasLink) std::printf("stored link: %s\n", link.c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, const CliOptions& opts) {
  CCadDoc doc;
  if (!OpenAny(doc, in, opts)) return 1;
  std::string palette = opts.Option("--palette");
  if (!palette.empty()) doc.SetRelatedPalette(MakeAbsolutePath(palette));
  return doc.OnSaveDocument(out) ? 0 : 1;
}

// The colours a render uses: --palette, else the file's related palette when it exists on
// disk, else the bank's default greys.
bool LoadRenderPalette(CCadDoc& doc, const std::string& option) {
  std::string path = option.empty() ? doc.GetRelatedPalette() : option;
  if (path.empty()) return true;
  if (!FileExists(path)) {
    if (option.empty()) return true;  // a link to a palette not at hand: greys
    std::fprintf(stderr, "[%s] is not found.\n", path.c_str());
    return false;
  }
  CDclTypeDoc pal;
  if (!OpenReported(path, [&] { return pal.OnOpenDocument(path); })) return false;
  for (int i = 0; i < 256; ++i) doc.Bank().SetColor(i, ColorTableEntry(pal.Color(i)));
  return true;
}

int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  CCadDoc doc;
  if (!OpenAny(doc, in, opts)) return 1;
  if (!LoadRenderPalette(doc, opts.Option("--palette"))) return 1;
  int zoom = std::atoi(opts.Option("--zoom", "1").c_str());
  if (zoom < 1 || zoom > 16) {
    std::fprintf(stderr, "--zoom takes 1 to 16.\n");
    return 2;
  }
  const bool grid = opts.Flag("--grid");
  // The view's picture: the bank scaled, with the extra pixel for the closing grid line.
  const int side = 256 * zoom + (grid ? 1 : 0);
  CSurface surface(side, side);
  CDrawContext dc(surface);
  CharPaintScene scene;
  scene.bank = &doc.Bank();
  scene.zoom = zoom;
  scene.gridOn = grid;
  CCharPainter painter;
  painter.Paint(dc, scene);
  std::string error;
  if (!WritePngFile(out, side, side, surface.Data(), surface.Stride(), &error)) {
    std::fprintf(stderr, "%s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void RegisterCharacterFormats(std::vector<CliFormat>& out) {
  CliFormat f{"character", {".acg", ".cgx", ".bmp"}, {".acg", ".cgx"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
