// zqcad for screen files: ".asc" and the older tool's ".scr". `render` composes the map with
// the characters of its linked ".acg" file and that file's related palette.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "charedit/CCadDoc.h"
#include "cli/CliFormat.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/CSurface.h"
#include "palette/CDclTypeDoc.h"
#include "screen/CScrDoc.h"
#include "screen/IScreenAppLink.h"
#include "screen/ScrImport.h"
#include "screen/ScreenFile.h"

namespace zq::cli {
namespace {

// The application as zqcad plays it: linked character files are opened from disk, palettes
// are read from their files.
class CliScreenLink : public IScreenAppLink {
public:
  CliScreenLink() { SetScreenAppLink(this); }
  ~CliScreenLink() override { SetScreenAppLink(nullptr); }

  CCadDoc* FindCharacterDocument(const std::string& path) override {
    for (auto& d : m_characters)
      if (PathEqualNoCase(d->GetPathName(), path)) return d.get();
    return nullptr;
  }
  std::vector<std::string> CharacterDocumentPaths() override {
    std::vector<std::string> out;
    for (auto& d : m_characters) out.push_back(d->GetPathName());
    return out;
  }
  void OpenCharacterDocument(const std::string& path) override {
    if (FindCharacterDocument(path)) return;
    auto doc = std::make_unique<CCadDoc>();
    if (!OpenReported(path, [&] { return doc->OnOpenDocument(path); })) return;
    doc->SetPathName(path, false);
    m_characters.push_back(std::move(doc));
  }
  bool PaletteColors(const std::string& path, std::array<uint32_t, 256>& colours) override {
    if (path.empty() || !FileExists(path)) return false;
    CDclTypeDoc palette;
    if (!palette.OpenPaletteFile(path)) return false;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = palette.Color(i);
    m_paletteRead = true;
    return true;
  }
  bool PaletteRead() const { return m_paletteRead; }
  CCadDoc* FirstCharacters() { return m_characters.empty() ? nullptr : m_characters.front().get(); }

private:
  std::vector<std::unique_ptr<CCadDoc>> m_characters;
  bool m_paletteRead = false;
};

bool Load(CScrDoc& doc, const std::string& path) {
  return OpenReported(path, [&] { return ExtensionIs(path, ".scr") ? doc.ImportScreen(path) : doc.ReadScreenFile(path); });
}

const char* FlipText(const ScrCell& c) {
  if (c.hflip && c.vflip) return "HV";
  if (c.hflip) return "H";
  if (c.vflip) return "V";
  return "none";
}

int Info(const std::string& path) {
  CliScreenLink link;
  CScrDoc doc;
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
  std::printf("size: %d x %d cells (%d x %d pixels)\n", doc.Width(), doc.Height(), doc.Width() * 8,
              doc.Height() * 8);
  std::printf("mode: %s, %s\n", doc.IsRotation() ? "rotation/scaling" : "text",
              doc.BitMode() == 3 ? "8bit" : "4bit");
  int clear = 0, maxCharacter = -1;
  for (const ScrCell& c : doc.Map().Cells()) {
    if (c.clear) {
      ++clear;
    } else {
      maxCharacter = std::max(maxCharacter, int(c.character));
    }
  }
  const int total = doc.Width() * doc.Height();
  std::printf("cells: %d set, %d clear\n", total - clear, clear);
  if (maxCharacter >= 0) std::printf("highest character: %03X\n", maxCharacter);
  const ScrCell& code = doc.ClearCode();
  std::printf("clear code: character %03X, palette %d, flip %s\n", code.character, code.palette, FlipText(code));
  const std::string linkPath = doc.LinkPath(0);
  if (!legacy) {
    std::printf("link: %s%s\n", linkPath.empty() ? "(none)" : linkPath.c_str(),
                linkPath.empty() ? "" : (FileExists(linkPath) ? "" : " (not found)"));
  }
  std::printf("screen blocks: %d\n", doc.PreviewBlockCount());
  if (legacy) std::printf("saves as: %s\n", doc.GetPathName().c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, const CliOptions&) {
  CliScreenLink link;
  CScrDoc doc;
  if (!Load(doc, in)) return 1;
  return doc.WriteScreenFile(out) ? 0 : 1;
}

int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  if (!ExtensionIs(out, ".png")) {
    std::fprintf(stderr, "%s: render writes .png files.\n", out.c_str());
    return 2;
  }
  const int zoom = std::atoi(opts.Option("--zoom", "1").c_str());
  if (zoom < 1 || zoom > 16) {
    std::fprintf(stderr, "--zoom takes a whole number from 1 to 16.\n");
    return 2;
  }
  CliScreenLink link;
  // --palette stands for whatever palette the screen's characters would bring, also when they
  // bring none.
  const std::string palette = opts.Option("--palette");
  CDclTypeDoc given;
  if (!palette.empty()) {
    if (!FileExists(palette)) {
      std::fprintf(stderr, "[%s] is not found.\n", palette.c_str());
      return 1;
    }
    if (!OpenReported(palette, [&] { return given.OpenPaletteFile(palette); })) return 1;
  }
  CScrDoc doc;
  if (!Load(doc, in)) return 1;
  if (!doc.LinkPath(0).empty() && !link.FindCharacterDocument(doc.LinkPath(0)))
    std::fprintf(stderr, "%s: the linked character file %s could not be read; its cells are blank.\n",
                 in.c_str(), doc.LinkPath(0).c_str());
  doc.ComposeAll();
  // Without a palette file the character file's own colours stand in, rather than black.
  std::array<uint32_t, 256> table;
  std::copy(doc.ColorTable(), doc.ColorTable() + 256, table.begin());
  if (!palette.empty()) {
    for (int i = 0; i < 256; ++i) table[size_t(i)] = ColorRefToPixel(given.Color(i));
  } else if (!link.PaletteRead()) {
    if (CCadDoc* chars = link.FirstCharacters())
      for (int i = 0; i < 256; ++i) table[size_t(i)] = chars->Bank().GetColor(i) & 0xFFFFFF;
  }
  const CScrMap& map = doc.Map();
  const int w = map.ImageWidth() * zoom, h = map.ImageHeight() * zoom;
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = table[map.ImagePixel(x / zoom, y / zoom)];
  std::string error;
  if (!WritePngFile(out, w, h, pixels.data(), w, &error)) {
    std::fprintf(stderr, "Cannot save the file %s.\n%s\n", out.c_str(), error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void RegisterScreenFormats(std::vector<CliFormat>& out) {
  CliFormat f{"screen", {".asc", ".scr"}, {".asc"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
