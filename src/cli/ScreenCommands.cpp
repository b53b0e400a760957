// zqcad for screen files: ".asc" and the older tool's ".scr". `render` composes the map with
// the characters of its linked ".acg" file and that file's related palette.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "charedit/CCadDoc.h"
#include "cli/CliDocuments.h"
#include "cli/CliFormat.h"
#include "cli/CliPicture.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/CSurface.h"
#include "palette/CDclTypeDoc.h"
#include "screen/CScrDoc.h"
#include "screen/ScrImport.h"
#include "screen/ScreenFile.h"

namespace zq::cli {
namespace {

// Chooses the reader by extension: a ".scr" path goes through ImportScreen, any other through
// ReadScreenFile. OpenReported reports an unknown format only when the opener fails without having
// posted a message of its own.
bool Load(CScrDoc& doc, const std::string& path) {
  return OpenReported(path,
                      [&] { return ExtensionIs(path, ".scr") ? doc.ImportScreen(path) : doc.ReadScreenFile(path); });
}

const char* FlipText(const ScrCell& c) {
  if (c.hflip && c.vflip) return "HV";
  if (c.hflip) return "H";
  if (c.vflip) return "V";
  return "none";
}

// Prints a text summary of one screen file and returns 0, or 1 when the file cannot be loaded. For
// an ".asc" file the bytes are read and decoded a second time to get the version and the stored
// link; if that fails, those two lines are simply left out.
int Info(const std::string& path) {
  CliDocuments link;
  CScrDoc doc(link.Services());
  if (!Load(doc, path)) return 1;
  const bool legacy = ExtensionIs(path, ".scr");
  std::printf("file: %s\n", path.c_str());
  std::printf("type: %s\n", legacy ? "screen (legacy .scr)" : "screen");
  if (!legacy) {
    Bytes file;
    ScreenFileData data;
    if (ReadWholeFile(path, file) == ReadResult::Ok && DecodeScreenFile(file, data) == ScreenFileStatus::Ok) {
      std::printf("version: %d\n", data.version);
      std::printf("stored link: %s\n", data.hasLink && !data.link.empty() ? data.link.c_str() : "(none)");
    }
  }
  // Cells are 8 dots square, so a 32 x 32 cell map prints as 256 x 256 pixels.
  std::printf("size: %d x %d cells (%d x %d pixels)\n", doc.Width(), doc.Height(), doc.Width() * 8, doc.Height() * 8);
  std::printf("mode: %s, %s\n", doc.IsRotation() ? "rotation/scaling" : "text", doc.BitMode() == 3 ? "8bit" : "4bit");
  // maxCharacter starts at -1, so a map whose cells are all clear prints no "highest character"
  // line.
  int clear = 0, maxCharacter = -1;
  for (const ScrCell& c : doc.Map().Cells()) {
    if (c.clear) {
      ++clear;
    } else {
      maxCharacter = std::max(maxCharacter, int(c.character));
    }
  }
  // Set cells are counted as the total minus the clear ones: for example 32 x 32 = 1024 cells with
  // 24 clear gives 1000 set.
  const int total = doc.Width() * doc.Height();
  std::printf("cells: %d set, %d clear\n", total - clear, clear);
  if (maxCharacter >= 0) std::printf("highest character: %03X\n", maxCharacter);
  const ScrCell& code = doc.ClearCode();
  std::printf("clear code: character %03X, palette %d, flip %s\n", code.character, code.palette, FlipText(code));
  const std::string linkPath = doc.LinkPath(0);
  // The "(not found)" mark rests on FileExists, which also fails for a path that names a
  // directory.
  if (!legacy) {
    std::printf("link: %s%s\n", linkPath.empty() ? "(none)" : linkPath.c_str(),
                linkPath.empty() ? "" : (FileExists(linkPath) ? "" : " (not found)"));
  }
  std::printf("screen blocks: %d\n", doc.PreviewBlockCount());
  // A legacy file is not written back under its own name, so this shows the path the document
  // reports for saving.
  if (legacy) std::printf("saves as: %s\n", doc.GetPathName().c_str());
  return 0;
}

// The output is always written with WriteScreenFile, whatever the input's extension. The options
// are not used.
int Convert(const std::string& in, const std::string& out, const CliOptions&) {
  CliDocuments link;
  CScrDoc doc(link.Services());
  if (!Load(doc, in)) return 1;
  return doc.WriteScreenFile(out) ? 0 : 1;
}

// Exit status 2 means a usage error (an output that is not ".png", or a bad zoom); 1 means a file
// could not be read or written.
int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  if (!ExtensionIs(out, ".png")) {
    std::fprintf(stderr, "%s: render writes .png files.\n", out.c_str());
    return 2;
  }
  int zoom = 1;
  if (!ParseZoom(opts, 1, zoom)) return 2;
  CliDocuments link;
  // --palette stands for whatever palette the screen's characters would bring, also when they
  // bring none.
  const std::string palette = opts.Option("--palette");
  // The palette is opened before the screen is loaded, so a missing palette file fails before any
  // screen work is done.
  CDclTypeDoc given;
  if (!palette.empty()) {
    if (!FileExists(palette)) {
      std::fprintf(stderr, "[%s] is not found.\n", palette.c_str());
      return 1;
    }
    if (!OpenReported(palette, [&] { return given.OpenPaletteFile(palette); })) return 1;
  }
  CScrDoc doc(link.Services());
  if (!Load(doc, in)) return 1;
  // An unreadable linked character file only produces a warning. The render still goes ahead, with
  // those cells left blank.
  if (!doc.LinkPath(0).empty() && !link.FindCharacterDocument(doc.LinkPath(0)))
    std::fprintf(stderr, "%s: the linked character file %s could not be read; its cells are blank.\n", in.c_str(),
                 doc.LinkPath(0).c_str());
  doc.ComposeAll();
  // Without a palette file the character file's own colours stand in, rather than black.
  std::array<uint32_t, 256> table;
  // Colour priority is: the --palette file replaces all 256 entries; otherwise, when no palette
  // was read, the first character document's bank replaces them, masked to its low 24 bits;
  // otherwise the screen's own table is kept.
  std::copy(doc.ColorTable(), doc.ColorTable() + 256, table.begin());
  if (!palette.empty()) {
    for (int i = 0; i < 256; ++i) table[size_t(i)] = ColorRefToPixel(given.Color(i));
  } else if (!link.PaletteRead()) {
    if (CCadDoc* chars = link.FirstCharacters())
      for (int i = 0; i < 256; ++i) table[size_t(i)] = chars->Bank().GetColor(i) & 0xFFFFFF;
  }
  const CScrMap& map = doc.Map();
  const int w = map.ImageWidth(), h = map.ImageHeight();
  // One palette index byte per pixel, stored row by row. For example, with w = 256, pixel (3, 2)
  // is at 2 * 256 + 3 = 515.
  std::vector<uint8_t> values(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) values[size_t(y) * size_t(w) + size_t(x)] = uint8_t(map.ImagePixel(x, y));
  return WritePicture(out, w, h, values, table.data(), opts.Flag("--rgb"), zoom);
}

}  // namespace

// Registers the "screen" family, which reads ".asc" and ".scr" but writes only ".asc". A ".scr"
// file can therefore be converted to ".asc", but never written back as ".scr".
void RegisterScreenFormats(std::vector<CliFormat>& out) {
  CliFormat f{"screen", {".asc", ".scr"}, {".asc"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
