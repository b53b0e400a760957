// zqcad for OBJ files: ".aob" and the older tool's ".obj".
//   info FILE.aob|FILE.obj
//   convert IN.aob|IN.obj OUT.aob [--link=CHARACTERS.acg]   (the link for a ".obj", which has none)
//   render IN.aob OUT.png [--seq N] [--zoom Z] [--rgb]       (the 256 x 256 sequence area, origin
//                                                             at its centre, colour 0 behind)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "charedit/CCadDoc.h"
#include "cli/CliDocuments.h"
#include "cli/CliFormat.h"
#include "cli/CliPicture.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "obj/CObjDoc.h"

namespace zq::cli {
namespace {

// A ".obj" file goes through Import and every other extension through OnOpenDocument. OpenReported
// names the file if either refuses without a message.
bool Load(CObjDoc& doc, const std::string& path) {
  return OpenReported(path, [&] { return ExtensionIs(path, ".obj") ? doc.Import(path) : doc.OnOpenDocument(path); });
}

// Each command builds its own CliDocuments so the document's character link opens banks from disk.
// It is declared before doc, so it outlives the document.
int Info(const std::string& path) {
  CliDocuments link;
  CObjDoc doc(link.Services());
  if (!Load(doc, path)) return 1;
  int entries = 0;
  // Entries are totalled across every sequence first, for the summary line.
  for (int n = 0; n < doc.SequenceCount(); ++n) entries += doc.Sequence(n).count;
  std::printf("file: %s\n", path.c_str());
  std::printf("type: obj%s\n", ExtensionIs(path, ".obj") ? " (legacy import)" : "");
  std::printf("sequences: %d\n", doc.SequenceCount());
  std::printf("entries: %d\n", entries);
  for (int n = 0; n < doc.SequenceCount(); ++n) {
    CRect box = doc.BoundingBox(n);
    std::printf("  OBJ%d: %d entries, bounds %d,%d - %d,%d\n", n, doc.Sequence(n).count, box.left, box.top, box.right,
                box.bottom);
  }
  std::printf("animations: %d\n", doc.AnimeCount());
  for (int i = 0; i < doc.AnimeCount(); ++i) {
    const AnimeData& a = doc.Animes()[size_t(i)];
    std::printf("  Anime%d: %d frames, offset %d,%d\n", i, a.FrameCount(), a.offsetX, a.offsetY);
  }
  std::printf("mapping: %s\n", doc.Mapping2D() ? "2-D" : "1-D");
  // Mode 2 prints as 8x16; every other value prints as 8x8.
  std::printf("character mode: %s\n", doc.CharMode() == 2 ? "8x16" : "8x8");
  std::printf("character file: %s\n", doc.GetCharacterPath().empty() ? "(none)" : doc.GetCharacterPath().c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, const CliOptions& opts) {
  CliDocuments link;
  CObjDoc doc(link.Services());
  if (!Load(doc, in)) return 1;
  // Each "--link=" word is applied in turn, so the last one wins. The path is made absolute before
  // being stored as bank 0.
  for (const std::string& a : opts.args)
    if (a.rfind("--link=", 0) == 0) doc.SetBankPath(0, MakeAbsolutePath(a.substr(7)));
  return doc.OnSaveDocument(out) ? 0 : 1;
}

// Returns the fallback for empty text and -1 for anything that is not a whole number from 0 to
// 65535, such as "3a" or "70000". Render then rejects -1 as a missing sequence.
int ParseNumber(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  return (end && *end == 0 && v >= 0 && v < 1 << 16) ? int(v) : -1;
}

int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  CliDocuments link;
  CObjDoc doc(link.Services());
  // Wrong extensions are command-line errors with status 2, found before the file is read.
  if (!ExtensionIs(out, ".png")) {
    std::fprintf(stderr, "%s: render writes .png files.\n", out.c_str());
    return 2;
  }
  if (!ExtensionIs(in, ".aob")) {
    std::fprintf(stderr, "%s: only .aob files can be rendered.\n", in.c_str());
    return 2;
  }
  if (!Load(doc, in)) return 1;
  int seq = ParseNumber(opts.Option("--seq"), 0);
  int zoom = 1;
  if (!ParseZoom(opts, 1, zoom)) return 2;
  // When --seq was unreadable, seq is -1, so the message quotes the user's own text rather than
  // the number.
  if (seq < 0 || !doc.HasSequence(seq)) {
    std::fprintf(stderr, "%s: there is no sequence %s (the file holds OBJ0 to OBJ%d).\n", in.c_str(),
                 opts.Option("--seq").c_str(), doc.SequenceCount() - 1);
    return 2;
  }
  CCharCanvas image;
  image.Create(256, 256, 1, 8, 0);
  // The point 128,128 places the sequence origin at the centre of the 256 x 256 canvas.
  if (!doc.RenderSequence(seq, image, 128, 128)) {
    std::string chars = doc.GetCharacterPath();
    std::fprintf(stderr, "%s: the characters of OBJ%d cannot be drawn from [%s].\n", in.c_str(), seq,
                 chars.empty() ? "no character file" : chars.c_str());
    return 1;
  }
  std::vector<uint8_t> values(size_t(256) * 256);
  for (int y = 0; y < 256; ++y) std::copy(image.Row(y), image.Row(y) + 256, values.begin() + y * 256);
  uint32_t table[256];
  // The top byte is cleared because WritePicture expects colours as 0x00RRGGBB.
  for (int i = 0; i < 256; ++i) table[i] = image.GetColor(i) & 0xFFFFFF;
  return WritePicture(out, 256, 256, values, table, opts.Flag("--rgb"), zoom);
}

}  // namespace

void RegisterObjFormats(std::vector<CliFormat>& out) {
  CliFormat f{"obj", {".aob", ".obj"}, {".aob"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
