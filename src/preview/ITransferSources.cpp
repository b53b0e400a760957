/*
 * Supplies the interface's default answers. Each looks up the open document by path through the
 * subclass's Find methods and copies what the target needs out of it. An empty path or a document
 * that is not found gives false. PickPreviewPalette chooses among palette documents by path.
 */
#include "preview/ITransferSources.h"

#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "obj/CObjDoc.h"
#include "palette/CDclTypeDoc.h"
#include "screen/CScrDoc.h"

namespace zq {

bool ITransferSources::CharacterData(const std::string& path, Bytes& out) {
  CCadDoc* doc = path.empty() ? nullptr : FindCharacterSource(path);
  if (!doc) return false;
  out.clear();
  doc->Bank().GetAllCharacterData(out);
  return true;
}

bool ITransferSources::ScreenShape(const std::string& path, PreviewScreenShape& out) {
  CScrDoc* doc = path.empty() ? nullptr : FindScreenSource(path);
  if (!doc) return false;
  out.width = doc->Width();
  out.height = doc->Height();
  out.rotation = doc->IsRotation();
  // Bit mode 3 is reported as 256 colours; every other bit mode is reported as 16 colours.
  out.colours256 = doc->BitMode() == 3;
  out.characterPath = doc->LinkPath(0);
  return true;
}

bool ITransferSources::ScreenMap(const std::string& path, Bytes& out) {
  CScrDoc* doc = path.empty() ? nullptr : FindScreenSource(path);
  if (!doc) return false;
  doc->WritePreviewMap(out);
  return true;
}

bool ITransferSources::BuildObjBlock(const std::string& objPath, int number, uint32_t address, Bytes& out) {
  CObjDoc* doc = objPath.empty() ? nullptr : FindObjSource(objPath);
  return doc && doc->BuildTargetAnimeBlock(number, address, out);
}

const PaletteSet* PickPreviewPalette(const std::vector<CDclTypeDoc*>& palettes, const std::string& path) {
  if (palettes.empty()) return nullptr;
  for (const CDclTypeDoc* p : palettes)
    if (p && PathEqualNoCase(p->GetPathName(), path)) return &p->Colors();
  // When no palette's path matches, the first entry is used. That entry may itself be null, which
  // also gives null.
  return palettes.front() ? &palettes.front()->Colors() : nullptr;
}

}  // namespace zq
