// zqcad for character files: ".acg", the older tool's ".cgx", and pictures (".bmp", ".png")
// coming in through the bitmap import.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chardata/AcgTrailer.h"
#include "chardata/CCharPainter.h"
#include "chardata/CgxFile.h"
#include "charedit/CCadDoc.h"
#include "cli/CliFormat.h"
#include "cli/CliPicture.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/CDrawContext.h"
#include "framework/CSurface.h"
#include "palette/CDclTypeDoc.h"
#include "palette/IPaletteServices.h"
#include "palette/PaletteColor.h"

namespace zq::cli {
namespace {

bool IsPicture(const std::string& path) { return ExtensionIs(path, ".bmp") || ExtensionIs(path, ".png"); }

// The current palette of a picture's import with --palette-out: it receives the picture's
// colours and becomes the bank's related palette.
class ImportPalette : public IPaletteServices {
public:
  explicit ImportPalette(const std::string& path) : m_path(MakeAbsolutePath(path)) {}
  std::string CurrentPalettePath() override { return m_path; }
  CDclTypeDoc* CurrentPaletteDocument() override { return &m_doc; }
  CDclTypeDoc* FindPaletteDocument(const std::string& path) override {
    return PathEqualNoCase(path, m_path) ? &m_doc : nullptr;
  }
  std::vector<std::string> OpenPalettePaths() override { return {m_path}; }
  bool PaletteColors(const std::string& path, std::array<uint32_t, 256>& colours) override {
    if (!PathEqualNoCase(path, m_path)) return false;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = m_doc.Color(i);
    return true;
  }
  CDclTypeDoc& Doc() { return m_doc; }
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
  CDclTypeDoc m_doc;
};

// Opens a character file by its extension; pictures take the import options.
bool OpenAny(CCadDoc& doc, const std::string& path, const CliOptions& opts) {
  return OpenReported(path, [&] {
    if (IsPicture(path)) {
      const bool colours = opts.Flag("--colours") || opts.Flag("--colors") || !opts.Option("--palette-out").empty();
      return doc.ImportBitmap(path, colours, opts.Flag("--wrap"), opts.Flag("--full"));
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
  const std::string paletteOut = opts.Option("--palette-out");
  if (opts.Flag("--palette-out") && paletteOut.empty()) {
    std::fprintf(stderr, "zqcad convert: --palette-out names the palette file to write.\n");
    return 2;
  }
  if (!paletteOut.empty()) {
    if (!IsPicture(in)) {
      std::fprintf(stderr, "%s: --palette-out takes the colours of a .bmp or .png picture.\n", in.c_str());
      return 2;
    }
    if (!ExtensionIs(paletteOut, ".acl")) {
      std::fprintf(stderr, "%s: --palette-out writes .acl files.\n", paletteOut.c_str());
      return 2;
    }
  }
  ImportPalette palette(paletteOut);
  CadServices services;
  if (!paletteOut.empty()) services.Bind(static_cast<IPaletteServices&>(palette));
  CCadDoc doc(services);
  if (!OpenAny(doc, in, opts)) return 1;
  std::string link = opts.Option("--palette");
  if (!paletteOut.empty()) {
    // The colours are kept in their own file, which the bank links to.
    if (!palette.Doc().WritePaletteFile(paletteOut)) return 1;
    if (link.empty()) link = paletteOut;
  }
  if (!link.empty()) doc.SetRelatedPalette(MakeAbsolutePath(link));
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

// A bank's colour numbers as a picture: 4 bits per pixel for a 4-bit bank whose characters all
// use palette 0 (so that it is imported again as the same 4-bit characters), else 8.
int IndexedDepth(int documentKind, const std::vector<uint8_t>& values) {
  if (documentKind != kBankFourBit) return 8;
  for (uint8_t v : values)
    if (v > 15) return 8;
  return 4;
}

int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  if (!ExtensionIs(out, ".png")) {
    std::fprintf(stderr, "%s: render writes .png files.\n", out.c_str());
    return 2;
  }
  int zoom = 1;
  if (!ParseZoom(opts, 1, zoom)) return 2;
  CCadDoc doc;
  if (!OpenAny(doc, in, opts)) return 1;
  if (!LoadRenderPalette(doc, opts.Option("--palette"))) return 1;
  const bool grid = opts.Flag("--grid");
  const CCharBank& bank = doc.Bank();
  if (!grid) {
    // The bank's colour numbers with its colours: what the view shows, dot for dot.
    const int w = bank.Width(), h = bank.Height();
    std::vector<uint8_t> values(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) values[size_t(y) * size_t(w) + size_t(x)] = uint8_t(bank.GetPixel(x, y));
    uint32_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = bank.GetColor(i) & 0xFFFFFF;
    return WritePicture(out, w, h, values, table, opts.Flag("--rgb"), zoom, IndexedDepth(doc.Kind(), values));
  }
  // The grid is drawn by the view in a colour of its own: a 24-bit picture.
  const int side = 256 * zoom + 1;
  CSurface surface(side, side);
  CDrawContext dc(surface);
  CharPaintScene scene;
  scene.bank = &bank;
  scene.zoom = zoom;
  scene.gridOn = true;
  CCharPainter painter;
  painter.Paint(dc, scene);
  std::string error;
  if (!WritePngFile(out, side, side, surface.Data(), surface.Stride(), &error)) {
    std::fprintf(stderr, "%s: cannot be written.\n%s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void RegisterCharacterFormats(std::vector<CliFormat>& out) {
  CliFormat f{"character", {".acg", ".cgx", ".bmp", ".png"}, {".acg", ".cgx"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
