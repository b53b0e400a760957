// zqcad for character files.
#include <cstdio>

#include "chardata/AcgTrailer.h"
#include "charedit/CCadDoc.h"
#include "cli/CliFormat.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"

namespace zq::cli {
namespace {

int Info(const std::string& path) {
  CCadDoc doc;
  if (!doc.OnOpenDocument(path)) return 1;
  int four = 0, eight = 0, empty = 0;
  const CCharBank& bank = doc.Bank();
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 32; ++col) {
      const CharAttr& a = bank.Attr(col, row);
      if (a.bitMode == 3) ++eight;
      else if (a.bitMode == 0) ++empty;
      else ++four;
    }
  Bytes file;
  std::string link;
  int version = 0;
  bool hasLink = false;
  if (ExtensionIs(path, ".acg") && ReadWholeFile(path, file) == ReadResult::Ok)
    hasLink = ReadAcgTrailer(file, link, version) && !link.empty();
  std::printf("file: %s\n", path.c_str());
  std::printf("type: character\n");
  std::printf("kind: %d (%s)\n", doc.Kind(),
              doc.Kind() == 6 ? "full 8-bit, screen only" : doc.Kind() == 3 ? "8-bit" : "4-bit");
  std::printf("version: %d\n", version);
  std::printf("characters: %d 4-bit, %d 8-bit, %d empty\n", four, eight, empty);
  std::printf("related palette: %s\n", hasLink ? doc.GetRelatedPalette().c_str() : "(none)");
  if (hasLink) std::printf("stored link: %s\n", link.c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, const CliOptions&) {
  CCadDoc doc;
  if (!doc.OnOpenDocument(in)) return 1;
  return doc.OnSaveDocument(out) ? 0 : 1;
}

}  // namespace

void RegisterCharacterFormats(std::vector<CliFormat>& out) {
  CliFormat f{"character", {".acg"}, {".acg"}};
  f.info = Info;
  f.convert = Convert;
  out.push_back(f);
}

}  // namespace zq::cli
