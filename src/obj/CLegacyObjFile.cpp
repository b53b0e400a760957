/*
 * Reads the older tool's OBJ files into an OBJ document. Decode picks the layout from the file
 * size, turns each used cell of the 32 sequences into an ObjEntry, and reads the animation table
 * into the document's first animation. Import reads the file from disk, runs Decode, then renames
 * the document and resets its undo.
 */
#include "obj/CLegacyObjFile.h"

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CObjDoc.h"

namespace zq {

bool CLegacyObjFile::Decode(CObjDoc& doc, const Bytes& file) {
  bool small = file.size() == kSmallSize;
  if (!small && file.size() != kLargeSize && file.size() != kLargeSizeAlt) return false;
  const size_t cellSize = small ? 4 : 6;
  // In the small layout the animation table follows the cells directly: 32 × 64 × 4 = 8192.
  const size_t animeOffset = small ? 8192 : 12544;

  std::vector<ObjSequence> seqs;
  for (int s = 0; s < 32; ++s) {
    ObjSequence seq;
    for (int c = 0; c < 64; ++c) {
      const uint8_t* p = file.data() + size_t(s) * 64 * cellSize + size_t(c) * cellSize;
      ObjEntry e;
      e.colorMode = 2;
      e.sizeCode = 0;
      if (small) {
        // Bit 7 of p[1] marks a used cell. For example, p[1] = 0xE1 gives palette 1, hFlip 1 and
        // vFlip 1.
        if (!(p[1] & 0x80)) continue;
        e.charNo = p[0];
        e.palette = p[1] & 3;
        e.hFlip = (p[1] >> 5) & 1;
        e.vFlip = (p[1] >> 6) & 1;
        e.y = int8_t(p[2]);
        e.x = int8_t(p[3]);
      } else {
        if (!(p[0] & 0x80)) continue;
        e.group = int8_t(p[1]);
        e.y = int8_t(p[2]);
        e.x = int8_t(p[3]);
        // For example, p[4] = 0x34 and p[5] = 0x03 give charNo 0x134 and palette 1.
        e.charNo = uint16_t(p[4] | ((p[5] & 1) << 8));
        e.palette = (p[5] >> 1) & 7;
        e.hFlip = (p[5] >> 6) & 1;
        e.vFlip = (p[5] >> 7) & 1;
      }
      seq[seq.count++] = e;
    }
    // Sequences with no used cell are dropped, so the later ones move down in number.
    if (seq.count > 0) seqs.push_back(seq);
  }
  if (seqs.empty()) return false;

  AnimeData anime;
  anime.frames.clear();
  for (int k = 0; k < 32; ++k) {
    int duration = int8_t(file[animeOffset + 2 * size_t(k)]);
    // A zero duration ends the table. Durations are read as signed bytes and passed through
    // ClampDuration.
    if (duration == 0) break;
    anime.frames.push_back({int8_t(file[animeOffset + 2 * size_t(k) + 1]), AnimeData::ClampDuration(duration)});
  }
  // Only the first animation's frames are replaced; the other animations and the 2D mapping stay
  // as they were.
  std::vector<AnimeData> animes = doc.Animes();
  if (animes.empty()) animes.emplace_back();
  AnimeData& first = animes.front();
  first.frames = anime.frames;

  doc.AdoptLoaded(std::move(seqs), std::move(animes), doc.Mapping2D());
  if (small) doc.SetCharModeDirect(file[9216] ? 2 : 1);
  return true;
}

static_assert(kLargestLegacyObjFile == CLegacyObjFile::kLargeSizeAlt);

bool CLegacyObjFile::Import(CObjDoc& doc, const std::string& path) {
  Bytes file;
  if (!ReadDocumentFile(path, file)) return false;
  if (!Decode(doc, file)) {
    // A size of none of the layouts, or no used cell: nothing to import, and the user is told.
    ReportUnknownFormat(path);
    return false;
  }
  // If PathExtension gives ".obj", "a/walk.obj" becomes "a/walk.aob".
  std::string ext = PathExtension(PathFileName(path));
  std::string named = path.substr(0, path.size() - ext.size()) + ".aob";
  doc.SetPathName(named, true);
  doc.SetModifiedFlag(true);
  // Undo must come back to the imported data, not to the empty document it was read into.
  doc.ResetUndo();
  doc.Notify(nullptr, kObjHintTitle);
  return true;
}

}  // namespace zq
