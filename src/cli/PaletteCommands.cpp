// zqcad for palette files: ".acl", the earlier edition's ".dcl" and the older tool's ".col".
#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "cli/CliFormat.h"
#include "common/PathRules.h"
#include "palette/CDclTypeDoc.h"
#include "palette/PaletteFile.h"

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

int Convert(const std::string& in, const std::string& out, const CliOptions&) {
  CDclTypeDoc doc;
  if (!OpenReported(in, [&] { return doc.OnOpenDocument(in); })) return 1;
  return doc.WritePaletteFile(out) ? 0 : 1;
}

}  // namespace

void RegisterPaletteFormats(std::vector<CliFormat>& out) {
  CliFormat f{"palette", {".acl", ".dcl", ".col"}, {".acl"}};
  f.info = Info;
  f.convert = Convert;
  out.push_back(f);
}

}  // namespace zq::cli
