// zqcad for palette files: ".acl", the earlier edition's ".dcl" and the older tool's ".col";
// palettes out as a swatch picture and back in from one (".png").
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "cli/CliFormat.h"
#include "cli/CliPicture.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/ReadDocumentFile.h"
#include "palette/CDclTypeDoc.h"
#include "palette/PaletteFile.h"
#include "palette/PaletteSet.h"

namespace zq::cli {
namespace {

int Info(const std::string& path) {
  CDclTypeDoc doc;
  if (!OpenReported(path, [&] { return doc.OnOpenDocument(path); })) return 1;
  struct stat st;
  const long long size = ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : 0;
  const bool col = ExtensionIs(path, ".col");
  // What the reader took from the file; every other entry is the default palette's.
  long long words = size / 2 < 256 ? size / 2 : 256;
  const int fromFile = col ? int(words) : (size >= (long long)kPaletteFileBytes ? 256 : 0);
  std::string format = PathExtension(PathFileName(path));
  if (!format.empty()) format.erase(0, 1);
  for (char& c : format) c = char(std::tolower(static_cast<unsigned char>(c)));

  std::printf("file: %s\n", path.c_str());
  std::printf("type: palette\n");
  std::printf("format: %s\n", format.empty() ? "acl" : format.c_str());
  std::printf("size: %lld bytes\n", size);
  if (fromFile == 256)
    std::printf("entries: 256 from the file\n");
  else if (col)
    std::printf("entries: %d from the file, %d default\n", fromFile, 256 - fromFile);
  else
    std::printf("entries: 0 from the file (shorter than %d bytes: the default palette)\n", int(kPaletteFileBytes));
  std::printf("saves as: %s\n", doc.GetPathName().c_str());
  for (int p = 0; p < 16; ++p) {
    std::printf("palette %X:", p);
    for (int c = 0; c < 16; ++c) std::printf(" %04x", unsigned(PackColor(doc.Color(p * 16 + c))));
    std::printf("\n");
  }
  return 0;
}

// The 16 x 16 swatch: palette p is row p, colour c column c, each a square of `zoom` pixels.
int WriteSwatch(const CDclTypeDoc& doc, const std::string& out, const CliOptions& opts) {
  int zoom = 8;
  if (!ParseZoom(opts, 8, zoom)) return 2;
  std::vector<uint8_t> values(256);
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) {
    values[size_t(i)] = uint8_t(i);
    table[i] = ColorTableEntry(doc.Color(i));
  }
  return WritePicture(out, 16, 16, values, table, opts.Flag("--rgb"), zoom);
}

// A picture as a palette: an indexed picture gives its colours in order (entries it lacks
// are black); any other is read as a swatch of 16 x 16 squares, each sampled at its centre.
int ReadSwatch(const std::string& in, PaletteSet& set) {
  // More than any picture the reader takes; a longer file is cut and then refused.
  constexpr size_t kLargestPicture = size_t(128) << 20;
  Bytes file;
  if (!ReadDocumentFile(in, file, kLargestPicture)) return 1;
  PngPicture picture;
  if (DecodePngPicture(file.data(), file.size(), picture) != PngStatus::Ok) {
    ReportUnknownFormat(in);
    return 1;
  }
  auto fromRgb = [](uint32_t c) { return PaletteColor(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16)); };
  set = PaletteSet();
  if (picture.indexedBits != 0) {
    for (size_t i = 0; i < picture.palette.size() && i < 256; ++i) set.entries[i] = fromRgb(picture.palette[i]);
    return 0;
  }
  if (picture.width < 16 || picture.height < 16) {
    std::fprintf(stderr, "%s: a palette picture is indexed, or a swatch of 16 x 16 squares at least 16 x 16 dots.\n",
                 in.c_str());
    return 1;
  }
  for (int p = 0; p < 16; ++p)
    for (int c = 0; c < 16; ++c) {
      const int x = (2 * c + 1) * picture.width / 32, y = (2 * p + 1) * picture.height / 32;
      set.entries[size_t(p * 16 + c)] = fromRgb(picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]);
    }
  return 0;
}

// A palette file, or a swatch picture read back.
int Load(CDclTypeDoc& doc, const std::string& in) {
  if (ExtensionIs(in, ".png")) {
    PaletteSet set;
    if (int rc = ReadSwatch(in, set)) return rc;
    doc.SetColors(set);
    return 0;
  }
  return OpenReported(in, [&] { return doc.OnOpenDocument(in); }) ? 0 : 1;
}

int Convert(const std::string& in, const std::string& out, const CliOptions& opts) {
  CDclTypeDoc doc;
  if (int rc = Load(doc, in)) return rc;
  if (ExtensionIs(out, ".png")) return WriteSwatch(doc, out, opts);
  return doc.WritePaletteFile(out) ? 0 : 1;
}

int Render(const std::string& in, const std::string& out, const CliOptions& opts) {
  if (!ExtensionIs(out, ".png")) {
    std::fprintf(stderr, "%s: render writes .png files.\n", out.c_str());
    return 2;
  }
  CDclTypeDoc doc;
  if (int rc = Load(doc, in)) return rc;
  return WriteSwatch(doc, out, opts);
}

}  // namespace

void RegisterPaletteFormats(std::vector<CliFormat>& out) {
  CliFormat f{"palette", {".acl", ".dcl", ".col", ".png"}, {".acl", ".png"}};
  f.info = Info;
  f.convert = Convert;
  f.render = Render;
  out.push_back(f);
}

}  // namespace zq::cli
